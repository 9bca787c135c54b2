/*
 * Runs the game from one scene component, in stages. Awake registers the shell and analytics
 * seams, seeds the random generator and starts two loading jobs; Start creates the managers but
 * initialises only the scene controller, which Update then drives. CreateLoading puts up the
 * loading screen, and CreateGame later adds the board, initialises the table and picks the first
 * state. The owning list fixes the order of destruction, while the table of plain pointers fixes
 * the order of Init, Update and pause calls.
 */
#include "GameFacade.h"

#include <chrono>

#include "assets/AssetBundleManager.h"
#include "assets/LocalLanguage.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "board/PropManager.h"
#include "board_model/ItemModel.h"
#include "core/Seams.h"
#include "daily/DailyDate.h"
#include "engine/app/Application.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/jobs/Job.h"
#include "engine/scene/TemplateReader.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "flow/GameStateManager.h"
#include "record/RuntimeParam.h"
#include "services/AdManager.h"
#include "services/SDKManager.h"
#include "services/SdkAnalytics.h"
#include "shell/BoardParts.h"
#include "shell/Loading.h"
#include "shell/SceneStateController.h"
#include "ui/UiManager.h"

GameFacade::~GameFacade() {
    // A facade that is not the current instance must leave the seams and board parts alone, as
    // they serve the live one.
    if (_instance == this) {
        // Nothing reaches a manager through a seam once they start to go.
        seams::ClearAll();
        board::SetParts(nullptr);
    }
    // Managers go in reverse order of creation.
    mManagerArray.clear();
    // Popping from the back makes the order certain, which a vector's own clean-up does not
    // promise. After a full start the ItemController goes first and the SceneStateController last.
    // The table was emptied before this because it holds plain pointers to the same objects.
    while (!mOwned.empty()) {
        mOwned.pop_back();
    }
    // The instance stays set until the managers are gone, so GetInstance() still answers during
    // their destructors.
    if (_instance == this) {
        _instance = nullptr;
    }
}

void GameFacade::Awake() {
    _instance = this;
    seams::Register<IShell>(this);
    // The player record's start-up sends its login events.
    seams::Register<IAnalytics>(&SdkAnalytics::Instance());

    // Seed: whole seconds from 1970-01-01 to the local date and time, read as a plain date.
    engine::DateTime now = engine::Clock::LocalNow();
    using namespace std::chrono;
    // Counts whole days since 1970-01-01 with no time zone applied, so the local date is taken as
    // it reads.
    sys_days day{year{now.year} / month{static_cast<unsigned>(now.month)} /
                 static_cast<unsigned>(now.day)};
    // For example, 1970-01-02 at 00:00:01.500 is day 1: 86400000 + 1500 = 86401500 ms, which gives
    // the seed 86401 below.
    double ms = static_cast<double>(day.time_since_epoch().count()) * 86400000.0 +
                (now.hour * 3600.0 + now.minute * 60.0 + now.second) * 1000.0 + now.millisecond;
    // The step through int64_t drops the fraction and holds the full count; the narrowing then
    // keeps the low 32 bits. From 2147483648 seconds on the seed is therefore negative, where a
    // direct conversion from double would be undefined.
    engine::Random::InitState(static_cast<int32_t>(static_cast<int64_t>(ms / 1000.0)));

    AssetBundleManager::GetInstance();
    RuntimeParam::GetInstance();
    engine::World::Get().DontDestroyOnLoad(GetNode());
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetMultiTouchEnabled(false);
    engine::Jobs::Start(GetNode(), LocalLanguage::ReadLocalText(SDKManager::GetLocalLanguage()));
    engine::Jobs::Start(GetNode(), AssetBundleManager::GetInstance().BeforeLoading());
}

// Each manager is stored three ways: a typed pointer for the forwarders, the owning entry in
// mOwned, and, except for the scene controller, a seam. The order here decides the order of
// destruction, not of updates.
void GameFacade::Start() {
    mTableCreated = true;
    mManagerArray.clear();
    auto scene = std::make_unique<SceneStateController>();
    mSceneController = scene.get();
    mOwned.push_back(std::move(scene));
    auto ad = std::make_unique<AdManager>();
    mAdManager = ad.get();
    mOwned.push_back(std::move(ad));
    seams::Register<IAds>(mAdManager);
    auto factory = std::make_unique<FactoryManager>();
    mFactoryManager = factory.get();
    mOwned.push_back(std::move(factory));
    seams::Register<IAssets>(mFactoryManager);
    auto flow = std::make_unique<GameStateManager>();
    mGameStateManager = flow.get();
    mOwned.push_back(std::move(flow));
    seams::Register<IFlow>(mGameStateManager);
    auto ui = std::make_unique<UiManager>();
    mUiManager = ui.get();
    mOwned.push_back(std::move(ui));
    seams::Register<ILayers>(mUiManager);
    auto prop = std::make_unique<PropManager>();
    mPropManager = prop.get();
    mOwned.push_back(std::move(prop));
    seams::Register<IProps>(mPropManager);
    // Only the scene controller starts now, since it has to run during loading. The others wait
    // for InitManagers to enter them in the table.
    mSceneController->Init();
    AddManager("SceneController", mSceneController);
}

// The first manager under a key stays: a second call with the same key changes nothing. New
// entries go to the end, which makes the order of calls the order of updates.
void GameFacade::AddManager(const std::string& key, IManager* manager) {
    for (const auto& [k, m] : mManagerArray) {
        if (k == key) {
            return;
        }
    }
    mManagerArray.push_back({key, manager});
}

void GameFacade::Update() {
    // An index with the size read anew each time stays valid if a manager's Update adds to the
    // table, as InitManagers does; an iterator could dangle. Managers added that way are reached
    // in the same pass.
    for (size_t i = 0; i < mManagerArray.size(); ++i) {
        // Once the game quits no manager runs again (after a deletion of the player's
        // data a write-through setter would fill the store anew).
        if (engine::Application::QuitRequested()) {
            return;
        }
        IManager* m = mManagerArray[i].second;
        // Skips a manager that is in the table but not yet initialised.
        if (m->IsInit()) {
            m->Update();
        }
    }
}

void GameFacade::OnApplicationPause(bool pause) {
    if (mTableCreated) {
        for (size_t i = 0; i < mManagerArray.size(); ++i) {
            IManager* m = mManagerArray[i].second;
            if (m->IsInit()) {
                m->OnApplicationPause(pause);
            }
        }
    }
    // Outside the table check, so time stops and the store is flushed even before Start has run.
    // Resuming sets the scale to 1, not to whatever it was before the pause.
    engine::Time::SetTimeScale(pause ? 0.0f : 1.0f);
    // The managers have had their pause call by now, so anything they put in the store during it
    // is part of this flush.
    if (pause) {
        // The process may be ended in the background: the player record goes to disk now,
        // and the saved board and the calendar are written without waiting a second.
        engine::KeyValueStore::Get().Flush();
        // Without a board there is nothing to save, and asking for the model would create it.
        if (mItemController != nullptr) {
            ItemModel::GetInstance().WriteSoon();
        }
        if (mUiManager != nullptr && mUiManager->dailyDate() != nullptr) {
            mUiManager->dailyDate()->WriteSoon();
        }
    }
}

// Needs Start to have run: LoadAsset goes through the factory manager and returns null without
// one.
void GameFacade::CreateLoading() {
    mGameCanvas = engine::World::Get().Find("GameCanvas");
    mUICanvas = engine::World::Get().Find("UICanvas");
    auto tpl = LoadAsset<engine::Template>("LoadingAssets");
    // Without a GameCanvas nothing is created; the fallback below covers only a template that
    // gives no node.
    if (mGameCanvas != nullptr && engine::Instantiate(tpl.get(), mGameCanvas) == nullptr) {
        // Without its template the loading component still has to run: it loads the
        // second phase and creates the game.
        engine::Node* node = mGameCanvas->CreateChild("LoadingAssets");
        // Anchors from (0, 0) to (1, 1) stretch the node over its whole parent.
        node->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        node->AddComponent<Loading>();
    }
}

// Builds the board, completes the table and initialises it in one pass. The board parts are static
// so that the pointer handed over outlives this call.
void GameFacade::InitManagers() {
    // The board makes its view, effects and tutorial at its Init.
    static BoardParts parts;
    board::SetParts(&parts);
    auto items = std::make_unique<ItemController>();
    mItemController = items.get();
    mOwned.push_back(std::move(items));
    seams::Register<IBoard>(mItemController);
    // SceneController is already at the front from Start, so these follow it in this order, for
    // Init as for each frame's Update.
    AddManager("ItemController", mItemController);
    AddManager("AdManager", mAdManager);
    AddManager("FactoryManager", mFactoryManager);
    AddManager("GameStateManager", mGameStateManager);
    AddManager("UiManager", mUiManager);
    AddManager("PropManager", mPropManager);
    for (size_t i = 0; i < mManagerArray.size(); ++i) {
        // By now the seams are registered and the table is complete, so an Init can reach the
        // other managers, though those later in the table have yet to run theirs.
        mManagerArray[i].second->Init();
    }
    // Connects the props to the board and its item list only after both have been through Init.
    mPropManager->SetItemController(mItemController);
    mPropManager->SetItems(&ItemController::Items());
}

// The managers must be initialised before a state is set, because the state and the layers go
// through them.
void GameFacade::CreateGame() {
    SDKManager::GameLoadFinish();
    InitManagers();
    RuntimeParam& rp = RuntimeParam::GetInstance();
    rp.IsLoading = false;
    // Three ways in: the tutorial while it is not off, even if a saved board exists; then the
    // saved board with the new-game layer over it; otherwise home.
    if (!rp.TutorialOff()) {
        mIsFirstFetchOpenAd = false;
        SetGameState(GameStateType::TutorialStart);
    } else if (ItemModel::GetInstance().CheckHaveLastBoard()) {
        SetGameState(GameStateType::Lastgame);
        ShowLayer(UIType::NewGameUI);
    } else {
        SetGameState(GameStateType::Gohome);
    }
    // Comes after the state is chosen, so the offline layer is requested last, whichever way was
    // taken.
    if (!SDKManager::IsNetworkConnected()) {
        ShowLayer(UIType::InternetOffUI);
    }
    mUiManager->SetCanShowProtocolUI(true);
}

// ---- forwarders

PropType GameFacade::NowPropType() const {
    // Answers None before Start has made the prop manager, and the setter below then does nothing.
    return mPropManager != nullptr ? mPropManager->NowPropType() : PropType::None;
}
void GameFacade::SetNowPropType(PropType type) {
    if (mPropManager != nullptr) {
        mPropManager->SetNowPropType(type);
    }
}

// From here on the forwarders use their manager without a null check. Those for adverts, states,
// layers and props need Start to have run; those for the board need InitManagers, which creates
// the ItemController.
void GameFacade::InitBigAd() {
    mAdManager->InitBigAd();
}
void GameFacade::InitReward() {
    mAdManager->InitReward();
}
void GameFacade::RemoveBanner() {
    mAdManager->RemoveBanner();
}
bool GameFacade::IsFetchBigAd(AdType type) {
    return mAdManager->IsFetchBigAd(type);
}
void GameFacade::ShowBigAd(AdType type) {
    mAdManager->ShowBigAd(type);
}
bool GameFacade::IsFetchReward(RewardType type) {
    return mAdManager->IsFetchReward(type);
}
void GameFacade::ShowReward(RewardType type) {
    mAdManager->ShowReward(type);
}

void GameFacade::SetGameState(GameStateType type) {
    mGameStateManager->SetState(type);
}
bool GameFacade::IsLayerShow(UIType type) {
    return mUiManager->IsLayerShow(type);
}
void GameFacade::ShowLayer(UIType type) {
    mUiManager->ShowLayer(type);
}
void GameFacade::HideLayer(UIType type) {
    mUiManager->HideLayer(type);
}
void GameFacade::ResetProgress() {
    mUiManager->ResetProgress();
}

bool GameFacade::IsItemAllIdle() {
    return mItemController->IsItemAllIdle();
}
void GameFacade::DeleteAllItems() {
    mItemController->DeleteAllItems();
}
void GameFacade::HideTutorial() {
    mItemController->HideTutorial();
}
void GameFacade::CreateItemsByLastGame() {
    mItemController->CreateItemsByLastGame();
}
void GameFacade::CreateItemsByReplay() {
    mItemController->CreateItemsByReplay();
}
void GameFacade::CreateItemsByTutorial() {
    mItemController->CreateItemsByTutorial();
}
void GameFacade::EnterEffects(std::function<void()> callback) {
    mItemController->EnterEffects(std::move(callback));
}
void GameFacade::GameOverEffect(std::function<void()> callback) {
    mItemController->GameOverEffect(std::move(callback));
}
void GameFacade::CreateRowItems() {
    mItemController->CreateRowItems();
}
engine::Vec3 GameFacade::GetItemPosByPropTutorial() {
    return mItemController->GetItemPosByPropTutorial();
}

bool GameFacade::CanUseProp(PropType type, bool isShowTxtHint) {
    return mPropManager->CanUseProp(type, isShowTxtHint);
}
bool GameFacade::IsPropTutorial() {
    return mPropManager->IsTutorial();
}

// Uses the armed prop on an item, then disarms it. A null item returns at once, leaving both the
// prop and its mask as they were.
void GameFacade::UserProp1(Item* item) {
    if (item == nullptr) {
        return;
    }
    if (IsLayerShow(UIType::PropMaskUI)) {
        HideLayer(UIType::PropMaskUI);
    }
    // Refused without a full charge (PropManager), and disarmed all the same: the cover
    // must not stay up refusing every touch.
    mPropManager->UserProp1(item);
    SetNowPropType(PropType::None);
}

void GameFacade::CheckPropTutorial() {
    RuntimeParam& rp = RuntimeParam::GetInstance();
    // The match is exact: at 6 the tutorial starts, at 5 or 7 it does not.
    if (!rp.FirstUsedProp1() && rp.NowPropPercent == 6) {
        // Set before the tutorial starts, so a further call while it is starting finds the flag
        // and does nothing.
        rp.SetFirstUsedProp1(true);
        mUiManager->StartPropTutorial();
    }
}

/*
 * Owns the layers and decides which one reacts to the back key, to the application pausing and to
 * calls from the game. Init fills the list, sorted by the layer table, and only then hooks up the
 * tracking-permission step, whose guide panel is itself a layer. Update steps the created layers
 * each frame, then handles the back key and the waiting consent screen. Whether play is paused is
 * not stored but worked out from the layers shown at that moment. The forwarders find their layer
 * by type and cast it to its operations interface, so callers need not know the layer classes.
 */
#include "UiManager.h"

#include <algorithm>

#include "core/GameStateType.h"
#include "core/IUiBase.h"
#include "core/LayerOps.h"
#include "core/Seams.h"
#include "daily/DailyChallengeInfo.h"
#include "daily/DailyChallengeTrophy.h"
#include "daily/DailyChallengeUI.h"
#include "daily/DailyDate.h"
#include "daily/DailyPlayUI.h"
#include "daily/DailyRankUI.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "record/RuntimeParam.h"
#include "services/ATTUI.h"
#include "services/AttManager.h"
#include "services/ProtocolUI.h"
#include "services/SDKManager.h"
#include "services/WelcomeUI.h"
#include "ui/ContinueUI.h"
#include "ui/GameUI.h"
#include "ui/HomeUI.h"
#include "ui/InfoUI.h"
#include "ui/InternetOffUI.h"
#include "ui/NewGameUI.h"
#include "ui/OverUI.h"
#include "ui/PauseUI.h"
#include "ui/PropMaskUI.h"
#include "ui/PropUI.h"
#include "ui/QuitUI.h"
#include "ui/RateUI.h"
#include "ui/SettingUI.h"
#include "ui/Show20UI.h"
#include "ui/SoftPauseUI.h"

namespace {
// A static inside the function is made on first use, so a registrar can be set before there is any
// manager.
UiManager::Registrar& RegistrarSlot() {
    static UiManager::Registrar r;
    return r;
}
}  // namespace

// Has to be called before Init, since RegisterLayers reads the registrar there.
void UiManager::SetLayerRegistrar(Registrar r) {
    RegistrarSlot() = std::move(r);
}

UiManager::UiManager() : mDailyDate(std::make_unique<DailyDate>()) {}

UiManager::~UiManager() {
    // The hooks reach this manager; they go with it.
    AttManager::ResetForTests();
    // The calendar's writer ends with a last write of what is pending.
    if (mDailyDate) {
        // mLayerList is declared after mDailyDate and is therefore destroyed first: the layers go
        // while the DailyDate object still exists, though already shut down.
        mDailyDate->Shutdown();
    }
}

void UiManager::Init() {
    IManager::Init();
    // Comes before InitAtt, because the guide-panel hook shows GDPRUI and that layer must be in
    // the list by then.
    RegisterLayers();
    mIsInit = true;
    InitAtt();
    if (!RuntimeParam::GetInstance().IsGetGDPRCallBack) {
        SDKManager::SendTGAUserProperties("gga_GDPR_show", "0");
    }
}

// The hooks are set before AttManager::Init, so they are in place for anything it reports at once.
// CallGDPR only raises a flag; the welcome screen itself is shown later by Update.
void UiManager::InitAtt() {
    AttManager::InstanceGuidePanel = [this] { ShowLayer(UIType::GDPRUI); };
    AttManager::AttEndCallback = [](bool accept) {
        SDKManager::SendTGAUserProperties("att", accept ? "yes" : "no");
        SDKManager::SendTGAEvent("gga_ATT", SDKManager::Props{accept ? "YES" : "NO"},
                                 SDKManager::Props{"1"});
    };
    AttManager::CallGDPR = [] { RuntimeParam::GetInstance().IsAttCanCallGDPR = true; };
    AttManager::Init();
}

namespace {
// Gives every layer class the same function signature, so that a table row can hold its maker as a
// plain function pointer.
template <class T>
std::unique_ptr<IUiBase> Make(UiManager* m) {
    return std::make_unique<T>(m);
}
}  // namespace

// In each row the first flag is for the back key and the second for pausing. The order decides
// what a back press closes: DailyPlayUI stands above DailyChallengeUI, so with both open and
// closable the first press closes the former and the second press the latter.
const std::vector<UiManager::LayerRow>& UiManager::LayerTable() {
    // A row's layer class is filled in when the class exists; until then it is nullptr.
    static const std::vector<LayerRow> kTable = {
        {UIType::InternetOffUI, true, true, &Make<InternetOffUI>},
        {UIType::GameUI, false, false, &Make<GameUI>},
        {UIType::OverUI, false, true, &Make<OverUI>},
        {UIType::PauseUI, true, true, &Make<PauseUI>},
        {UIType::HomeUI, false, true, &Make<HomeUI>},
        {UIType::Show20UI, true, true, &Make<Show20UI>},
        {UIType::ContinueUI, false, true, &Make<ContinueUI>},
        {UIType::NewGameUI, false, true, &Make<NewGameUI>},
        {UIType::QuitUI, true, true, &Make<QuitUI>},
        {UIType::SoftPauseUI, false, true, &Make<SoftPauseUI>},
        {UIType::RateUI, false, false, &Make<RateUI>},
        {UIType::ProtoColUI, false, true, &Make<ProtocolUI>},
        {UIType::PropMaskUI, false, true, &Make<PropMaskUI>},
        {UIType::PropUI, false, false, &Make<PropUI>},  // pauses while its power-up tutorial runs
        {UIType::SettingUI, true, false, &Make<SettingUI>},
        {UIType::InfoUI, true, false, &Make<InfoUI>},
        {UIType::DailyPlayUI, true, false, &Make<DailyPlayUI>},
        {UIType::DailyRankUI, true, false, &Make<DailyRankUI>},
        {UIType::DailyChallengeTrophy, true, false, &Make<DailyChallengeTrophy>},
        {UIType::DailyChallengeInfo, true, false, &Make<DailyChallengeInfo>},
        {UIType::DailyChallengeUI, true, false, &Make<DailyChallengeUI>},
        {UIType::ATTUI, false, false, &Make<ATTUI>},
        // Pauses, unlike the table's row: the welcome screen may come over play.
        {UIType::GDPRUI, false, true, &Make<WelcomeUI>},
    };
    return kTable;
}

void UiManager::RegisterLayers() {
    // The registrar goes first because the loop below skips types that already have a layer.
    if (RegistrarSlot()) {
        RegistrarSlot()(*this);
    }
    const auto& table = LayerTable();
    for (const LayerRow& row : table) {
        if (row.make != nullptr && GetLayer(row.type) == nullptr) {
            AddUi(row.type, row.make(this), row.back);
        }
    }
    // Every pass over the layers (the back key above all) goes in the table's order.
    auto rank = [&table](UIType t) {
        for (size_t i = 0; i < table.size(); ++i) {
            if (table[i].type == t) {
                return i;
            }
        }
        // A type that is not in the table ranks after all the rows. The sort is stable, so several
        // such types keep the order they were added in.
        return table.size();
    };
    // Sorting moves only the owning pointers. The layer objects stay where they are, so pointers
    // from GetLayer remain valid.
    std::stable_sort(mLayerList.begin(), mLayerList.end(),
                     [&](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
}

// Takes ownership. The first layer of a type wins: a second one is destroyed when this returns,
// and a null one is ignored.
void UiManager::AddUi(UIType type, std::unique_ptr<IUiBase> layer, bool isAddIBackBtnCloseUI) {
    if (GetLayer(type) != nullptr || !layer) {
        return;
    }
    layer->SetIsBackToClose(isAddIBackBtnCloseUI);
    mLayerList.push_back({type, std::move(layer)});
}

// The list keeps ownership; the pointer is only lent.
IUiBase* UiManager::GetLayer(UIType type) const {
    for (const auto& [t, l] : mLayerList) {
        if (t == type) {
            return l.get();
        }
    }
    return nullptr;
}

void UiManager::ShowLayer(UIType type) {
    IUiBase* layer = GetLayer(type);
    if (layer == nullptr) {
        engine::Log::Error("StateList中没有类型" + UITypeName(type));
        return;
    }
    layer->ShowLayer();
}

void UiManager::HideLayer(UIType type) {
    IUiBase* layer = GetLayer(type);
    if (layer == nullptr) {
        engine::Log::Error("StateList中没有类型" + UITypeName(type));
        return;
    }
    layer->HideLayer();
}

bool UiManager::IsLayerShow(UIType type) const {
    IUiBase* layer = GetLayer(type);
    return layer != nullptr && layer->IsShow();
}

// A shown layer pauses play only if its row says so, so SettingUI alone does not. PropUI has no
// pause flag because it pauses only during its tutorial, which is asked for separately.
bool UiManager::IsPause() const {
    for (const LayerRow& row : LayerTable()) {
        if (row.pause && IsLayerShow(row.type)) {
            return true;
        }
    }
    return IsPropTutorial();
}

bool UiManager::IsPropTutorial() const {
    // The cast of a null pointer gives null, so the one check below covers both an unregistered
    // layer and one without these operations.
    auto* prop = dynamic_cast<PropUIOps*>(GetLayer(UIType::PropUI));
    return prop != nullptr && prop->IsPropTutorial();
}

bool UiManager::CanCloseUIByBackBtn() const {
    return std::any_of(mLayerList.begin(), mLayerList.end(),
                       [](const auto& e) { return e.second->CanBackToClose(); });
}

// Hides one layer per press, the first closable one in table order.
void UiManager::CloseUIByBackBtn() {
    for (auto& [t, l] : mLayerList) {
        if (l->CanBackToClose()) {
            l->HideLayer();
            return;
        }
    }
}

void UiManager::Update() {
    // Goes by index, so the loop stays valid even if a layer's Update adds to the list.
    for (size_t i = 0; i < mLayerList.size(); ++i) {
        // A layer whose scene object was never made has nothing to step.
        if (mLayerList[i].second->IsCreateObject()) {
            mLayerList[i].second->Update();
        }
    }
    RuntimeParam& rp = RuntimeParam::GetInstance();
    // A shown daily result keeps the back key away: only its own button leads back to the
    // calendar (and counts the win run).
    auto* result = dynamic_cast<const Show20UIOps*>(GetLayer(UIType::Show20UI));
    const bool dailyResult = result != nullptr && result->IsDailyResultShown();
    if (!rp.IsLoading && !dailyResult &&
        (engine::Input::GetKeyDown(engine::Key::Escape) ||
         engine::Input::GetKeyDown(engine::Key::Backspace))) {
        // When nothing can be closed, the back key asks about quitting, except over ContinueUI,
        // where it does nothing.
        if (CanCloseUIByBackBtn()) {
            CloseUIByBackBtn();
        } else if (!IsLayerShow(UIType::ContinueUI)) {
            ShowLayer(UIType::QuitUI);
        }
    }
    if (mCanShowProtocolUI && rp.IsGetGDPRCallBack && rp.IsAttCanCallGDPR) {
        // Cleared before showing, because the other two conditions stay true and the screen would
        // otherwise be shown again on every frame.
        mCanShowProtocolUI = false;
        ShowLayer(UIType::GDPRUI);
    }
}

// On the way to the background, puts a cover over running play, so that the player comes back to a
// paused game. Nothing is added during the tutorials or when one of the listed layers is already
// up.
void UiManager::OnApplicationPause(bool pause) {
    IManager::OnApplicationPause(pause);
    if (!pause) {
        seams::Shell().SetIsAndroidClickHome(false);
        return;
    }
    RuntimeParam& rp = RuntimeParam::GetInstance();
    if (!rp.TutorialOff()) {
        return;
    }
    if (IsPropTutorial()) {
        return;
    }
    // The consent welcome screen covers play too (it may come over a game at any time).
    static const UIType kCovering[] = {UIType::HomeUI,   UIType::OverUI,     UIType::PauseUI,
                                       UIType::Show20UI, UIType::ContinueUI, UIType::SoftPauseUI,
                                       UIType::QuitUI,   UIType::NewGameUI,  UIType::PropMaskUI,
                                       UIType::GDPRUI};
    for (UIType t : kCovering) {
        if (IsLayerShow(t)) {
            return;
        }
    }
    seams::Shell().SetIsFirstFetchOpenAd(false);
    // The home-click flag picks the cover: NewGameUI when it is set, SoftPauseUI otherwise. It is
    // cleared on return, so it counts for one trip to the background only.
    ShowLayer(seams::Shell().IsAndroidClickHome() ? UIType::NewGameUI : UIType::SoftPauseUI);
}

// ---- forwarders

namespace {
// The layer of a type as the class of its operations, for forwarders that show it.
template <class T>
T* As(const UiManager* m, UIType t) {
    return dynamic_cast<T*>(m->GetLayer(t));
}
// The same for forwarders that only change a layer: none while its scene object was never
// made (its children are not there to change).
template <class T>
T* Created(const UiManager* m, UIType t) {
    // A call such as SetScore made before the HUD exists is dropped, not kept for later.
    IUiBase* l = m->GetLayer(t);
    return l != nullptr && l->IsCreateObject() ? dynamic_cast<T*>(l) : nullptr;
}
}  // namespace

void UiManager::DailyChallengeUIRunTutorialAction() {
    if (auto* l = Created<DailyChallengeUIOps>(this, UIType::DailyChallengeUI)) {
        l->RunTutorialAction();
    }
}
void UiManager::ShowTrophyUIByTutorial() {
    if (auto* l = As<DailyChallengeTrophyOps>(this, UIType::DailyChallengeTrophy)) {
        l->ShowLayerByTutorial();
    }
}
void UiManager::ShowInfoUI(const std::string& title, const std::string& content, bool isShowImg) {
    if (auto* l = As<InfoUIOps>(this, UIType::InfoUI)) {
        l->ShowLayer(title, content, isShowImg);
    }
}
void UiManager::ShowDailyPlayUI(int year, int month, int day) {
    if (auto* l = As<DailyPlayUIOps>(this, UIType::DailyPlayUI)) {
        l->ShowLayer(year, month, day);
    }
}
void UiManager::RefreshChallengeTaskUI() {
    if (auto* l = Created<GameUIOps>(this, UIType::GameUI)) {
        l->RefreshChallengeTaskUI();
    }
}
void UiManager::DailyChallengeUIRefreshMonth(int year, int month) {
    if (auto* l = Created<DailyChallengeUIOps>(this, UIType::DailyChallengeUI)) {
        l->RefreshMonthItem(year, month);
    }
}
void UiManager::DailyChallengeUIRefreshDay(int day) {
    if (auto* l = Created<DailyChallengeUIOps>(this, UIType::DailyChallengeUI)) {
        l->RefreshDayItem(day);
    }
}
void UiManager::ResetProgress() {
    if (auto* l = Created<GameUIOps>(this, UIType::GameUI)) {
        l->ResetProgress();
    }
}
void UiManager::SetScore(int score) {
    if (auto* l = Created<GameUIOps>(this, UIType::GameUI)) {
        l->SetScore(score);
    }
}
void UiManager::SetBestScore(int score) {
    if (auto* l = Created<GameUIOps>(this, UIType::GameUI)) {
        l->SetBestScore(score);
    }
}
void UiManager::GameUIMoveToShow(std::function<void()> callback) {
    if (auto* l = Created<GameUIOps>(this, UIType::GameUI)) {
        // The callback is moved only in this branch, so the other one still has it. The test there
        // matters because calling an empty std::function throws.
        l->MoveToShow(std::move(callback));
    } else if (callback) {
        callback();  // no HUD to slide in: carry on at once
    }
}
engine::Vec3 UiManager::GetGameUIItemPos() {
    if (auto* l = Created<GameUIOps>(this, UIType::GameUI)) {
        return l->GetGameUIItemPos();
    }
    // With no HUD made, the caller gets a default Vec3.
    return {};
}
void UiManager::ProgressHideByTutorial() {
    if (auto* l = Created<GameUIOps>(this, UIType::GameUI)) {
        l->ProgressHideByTutorial();
    }
}
void UiManager::ProgressShowByTutorial() {
    if (auto* l = Created<GameUIOps>(this, UIType::GameUI)) {
        l->ProgressShowByTutorial();
    }
}
void UiManager::ShowGameTitleMask(float endValue, float time) {
    if (auto* l = Created<GameUIOps>(this, UIType::GameUI)) {
        l->ShowGameTitleMask(endValue, time);
    }
}
// While this tutorial runs, IsPropTutorial makes IsPause true and keeps OnApplicationPause from
// adding a cover.
void UiManager::StartPropTutorial() {
    if (auto* l = Created<PropUIOps>(this, UIType::PropUI)) {
        l->StartPropTutorial();
    }
}
void UiManager::RefreshPropPercent() {
    if (auto* l = Created<PropUIOps>(this, UIType::PropUI)) {
        l->RefreshPropPercent();
    }
}
void UiManager::ShowGetProp1Effect() {
    if (auto* l = Created<PropUIOps>(this, UIType::PropUI)) {
        l->ShowGetProp1Effect();
    }
}
void UiManager::ShowPropMaskByTutorial() {
    if (auto* l = As<PropMaskUIOps>(this, UIType::PropMaskUI)) {
        l->ShowLayer(true);
    }
}
// The flag selects the role: true for a milestone, false for a daily result. The request can be
// turned down, since Show20UI ignores it while a daily result is still on screen.
void UiManager::ShowMiddleUI(int num, bool isShow15or20Ad) {
    if (auto* l = As<Show20UIOps>(this, UIType::Show20UI)) {
        l->ShowLayer(num, isShow15or20Ad);
    }
}

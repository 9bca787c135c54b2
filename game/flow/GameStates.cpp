#include "GameStates.h"

#include "assets/AudioManager.h"
#include "board_model/ItemModel.h"
#include "core/Seams.h"
#include "record/RuntimeParam.h"
#include "services/SDKManager.h"

namespace {

RuntimeParam& Rp() {
    return RuntimeParam::GetInstance();
}

// An armed power-up belongs to the game it was armed in: going home, a new game and the
// loss disarm it and take its cover down (else the next touch would blast for free).
void DisarmProp(ILayers* ui) {
    seams::Props().SetNowPropType(PropType::None);
    if (ui != nullptr && ui->IsLayerShow(UIType::PropMaskUI)) {
        ui->HideLayer(UIType::PropMaskUI);
    }
}

// After the board's entry animation the HUD slides in.
void EnterThenShowHud(ILayers* ui) {
    seams::Board().EnterEffects([ui] {
        if (ui != nullptr) {
            ui->GameUIMoveToShow(nullptr);
        }
    });
}

}  // namespace

void GohomeState::Start() {
    Rp().NowPropPercent = 0;
    DisarmProp(mUiManager);
    seams::Board().DeleteAllItems();
    ItemModel::GetInstance().ClearItemData();
    mUiManager->ShowLayer(UIType::HomeUI);
}

void LastgameState::Start() {
    SDKManager::Shake();
    Rp().NowScore = ItemModel::GetInstance().LastScore();
    mUiManager->ShowLayer(UIType::GameUI);
    mUiManager->ShowLayer(UIType::PropUI);
    mUiManager->SetScore(Rp().NowScore);
    mUiManager->SetBestScore(Rp().NowScore);
    seams::Board().HideTutorial();
    // The difficulty is not saved with the board: a continued daily game restarts (New
    // game, Replay) as a daily game only when it is set again here.
    Rp().NowDifficult = RuntimeParam::NowGameType == GameType::DailyChallenge ? 1 : 0;
    seams::Board().CreateItemsByLastGame();
    EnterThenShowHud(mUiManager);
}

void OverState::Start() {
    Rp().NowPropPercent = 0;
    DisarmProp(mUiManager);
    if (mUiManager->IsLayerShow(UIType::SoftPauseUI)) {
        mUiManager->HideLayer(UIType::SoftPauseUI);
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(SoundType::GameOver);
    }
    ILayers* ui = mUiManager;
    GameStateManager* flow = mGameStateManager;
    const unsigned entry = flow->EntryNumber();
    seams::Board().GameOverEffect([ui, flow, entry] {
        // A new game started during the greying (the pause dialog's replay, a return
        // from the background) must not be wiped.
        if (flow->EntryNumber() != entry) {
            return;
        }
        seams::Board().DeleteAllItems();
        ItemModel::GetInstance().ClearItemData();
        if (RuntimeParam::NowGameType == GameType::DailyChallenge) {
            ui->ShowMiddleUI(RuntimeParam::dailyTargetNumber, false);
        } else {
            ui->ShowLayer(UIType::OverUI);
        }
    });
}

void ReplayState::Start() {
    SDKManager::Shake();
    RuntimeParam::dailyNowCount = 0;
    Rp().NowScore = 0;
    Rp().SetNow20Count(0);
    Rp().SetNowNumber(Rp().NowDifficult * 5 + 5);
    seams::Board().HideTutorial();
    ItemModel::GetInstance().ClearItemData();
    mUiManager->ShowLayer(UIType::GameUI);
    mUiManager->ShowLayer(UIType::PropUI);
    mUiManager->RefreshChallengeTaskUI();
    mUiManager->ResetProgress();
    mUiManager->SetScore(Rp().NowScore);
    mUiManager->SetBestScore(Rp().NowScore);
    Rp().NowPropPercent = 0;
    DisarmProp(mUiManager);
    mUiManager->RefreshPropPercent();
    seams::Board().CreateItemsByReplay();
    EnterThenShowHud(mUiManager);
}

void TutorialStartState::Start() {
    SDKManager::Shake();
    Rp().NowScore = 0;
    Rp().SetNow20Count(0);
    Rp().SetTutorialOff(false);
    // A saved board left by a daily game keeps its mode: the lessons are a normal game.
    RuntimeParam::NowGameType = GameType::Normal;
    Rp().NowDifficult = 0;
    mUiManager->ShowLayer(UIType::GameUI);
    mUiManager->HideLayer(UIType::PropUI);
    mUiManager->SetScore(Rp().NowScore);
    mUiManager->SetBestScore(Rp().NowScore);
    seams::Board().CreateItemsByTutorial();
    EnterThenShowHud(mUiManager);
}

void TutorialEndState::Start() {
    mUiManager->ShowLayer(UIType::PropUI);
    Rp().SetTutorialOff(true);
    seams::Board().HideTutorial();
}

void ReviveState::Start() {
    mUiManager->ShowLayer(UIType::ContinueUI);
}

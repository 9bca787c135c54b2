/*
 * Wires the home screen's buttons and turns each choice into a game type and a state for the flow.
 * BeforeShow settles the daily button's mask ahead of the entrance animation, and AfterShow starts
 * the unlock animation when the record asks for it. The handlers do nothing while mCanClick is
 * false.
 */
#include "HomeUI.h"

#include "core/AdTypes.h"
#include "core/GameStateType.h"
#include "core/ILayers.h"
#include "core/Seams.h"
#include "record/GameType.h"
#include "record/RuntimeParam.h"
#include "services/SDKManager.h"
#include "ui/LayerText.h"

namespace {

constexpr int kPlayText = 21;
constexpr int kDailyText = 74;
// About 30 frames from a hole wider than the screen to one round the daily button.
constexpr DailyButtonLayer::UnlockSteps kUnlock{1500.0f, 43.23f, 46.4f, 400.0f, 108.0f, true};

}  // namespace

void HomeUI::CreateObject() {
    if (!CreateRoot("HomeUI")) {
        return;
    }
    WireButton("ReplayBtn", [this] { PlayEvent(); });
    WireButton("HelpBtn", [this] { HelpEvent(); });
    WireButton("SetBtn", [this] { SetEvent(); });
    WireButton("DailyChangeBtn", [this] { DailyChallenge(); });
    FindDailyParts();
    for (const char* p : {"ReplayBtn", "DailyChangeBtn", "SetBtn", "HelpBtn"}) {
        mActionTransforms.push_back(Need(p));
    }
    SetText("ReplayBtn/Text", layer_text::Get(kPlayText));
    SetDailyLabel(layer_text::Get(kDailyText));
    // Centring comes after the label's text is set, because the width of the pair depends on it.
    layer_text::CentreIconAndLabel(mRoot, "ReplayBtn/Image", "ReplayBtn/Text");
    FinishCreate();
}

void HomeUI::BeforeShow() {
    IUiBase::BeforeShow();
    ForgetEarlierUnlock();
    SetDailyMaskByRule();
}

void HomeUI::AfterShow() {
    IUiBase::AfterShow();
    PopIn();
    RuntimeParam& rp = RuntimeParam::GetInstance();
    if (rp.DailyStartTutorial()) {
        // The flag is cleared before the animation starts, so a later show does not run it again.
        rp.SetDailyStartTutorial(false);
        RunDailyUnlock(kUnlock);
    } else {
        mDailyTutorial->SetActive(false);
    }
}

void HomeUI::PlayEvent() {
    if (!mCanClick) {
        return;
    }
    SDKManager::SendTGAEvent("gga_button", SDKManager::Props{"location"},
                             SDKManager::Props{"start"});
    // The game type and the difficulty are set before the state changes, so the replay starts with
    // them in place.
    RuntimeParam::NowGameType = GameType::Normal;
    HideLayer();
    RuntimeParam::GetInstance().NowDifficult = 0;
    seams::Flow().SetState(GameStateType::Replay);
    IShell& shell = seams::Shell();
    if (shell.IsFirstFetchOpenAd()) {
        // The flag is spent even when no ad is ready. NewGameUI shares it, so its next choice then
        // asks for the "Resume" placement instead of "Open".
        shell.SetIsFirstFetchOpenAd(false);
        if (seams::Ads().IsFetchBigAd(AdType::Open)) {
            mUiManager->ShowLayer(UIType::SoftPauseUI);
            seams::Ads().ShowBigAd(AdType::Open);
        }
    }
}

void HomeUI::HelpEvent() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
    RuntimeParam::NowGameType = GameType::Normal;
    seams::Flow().SetState(GameStateType::TutorialStart);
}

void HomeUI::SetEvent() {
    if (!mCanClick) {
        return;
    }
    // The home screen is not hidden here; the settings open while it is still showing.
    mUiManager->ShowLayer(UIType::SettingUI);
}

/*
 * Builds the pause dialog's node tree, binds each button to a method here, and turns presses into
 * a change of game state, a switch toggle or a call to a platform service. CreateObject has to
 * come first, since it fills the pointers that the later show steps and the switches work on. All
 * handlers but the two page openers drop a press while mCanClick is false. Leaving for a replay or
 * for home hides the layer, then hands control to the flow.
 */
#include "PauseUI.h"

#include "core/GameStateType.h"
#include "core/ILayers.h"
#include "core/Seams.h"
#include "engine/app/Application.h"
#include "engine/scene/Graphic.h"
#include "record/RuntimeParam.h"
#include "services/SDKManager.h"
#include "ui/LayerText.h"

void PauseUI::CreateObject() {
    if (!CreateRoot("PauseUI")) {
        return;
    }
    WireButton("ContinueBtn", [this] { Close(); });
    WireButton("ReplayBtn", [this] { Replay(); });
    WireButton("TermsService", [this] { TermsService(); });
    WireButton("PrivacyPolicy", [this] { PrivacyPolicy(); });
    WireButton("BackBtn", [this] { BackToHome(); });
    WireButton("SoundBtn", [this] { Sound(); });
    WireButton("ShakeBtn", [this] { Shake(); });
    WireButton("RankBtn", [this] { Rank(); });
    for (const char* p : {"SoundBtn", "ShakeBtn", "ContinueBtn", "ReplayBtn", "PrivacyPolicy",
                          "TermsService", "RankBtn", "BackBtn"}) {
        mActionTransforms.push_back(Need(p));
    }
    // The switches draw on this dialog's own nodes, so these pointers must be set before the first
    // Refresh in BeforeShow.
    mSwitches.imgSound = NeedComponent<engine::Image>("SoundBtn");
    mSwitches.imgShake = NeedComponent<engine::Image>("ShakeBtn");
    mSwitches.switchImg1 = Need("SoundBtn/Image1");
    mSwitches.switchImg2 = Need("ShakeBtn/Image1");
    mSwitches.onoff1 = NeedComponent<engine::Text>("SoundBtn/onoff");
    mSwitches.onoff2 = NeedComponent<engine::Text>("ShakeBtn/onoff");
    SetText("SoundBtn/Text", layer_text::Get(60));
    SetText("ShakeBtn/Text", layer_text::Get(62));
    SetText("ContinueBtn/Text", layer_text::Get(2));
    SetText("ReplayBtn/Text", layer_text::Get(35));
    SetText("TermsService/Text", layer_text::Get(112));
    SetText("PrivacyPolicy/Text", layer_text::Get(113));
    layer_text::CentreIconAndLabel(mRoot, "ContinueBtn/Image", "ContinueBtn/Text");
    layer_text::CentreIconAndLabel(mRoot, "ReplayBtn/Image", "ReplayBtn/Text");
    FinishCreate();
}

void PauseUI::BeforeShow() {
    IUiBase::BeforeShow();
    // Done at every show rather than once at creation, so the switches are redrawn before the
    // dialog appears.
    mSwitches.Refresh();
}

void PauseUI::AfterShow() {
    IUiBase::AfterShow();
    PopIn();
}

void PauseUI::Close() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
}

void PauseUI::Replay() {
    if (!mCanClick) {
        return;
    }
    RuntimeParam& rp = RuntimeParam::GetInstance();
    // Counted before the state change, so code run by SetState reads the new number: 4 is already
    // 5 there.
    rp.SetGameTime(rp.GameTime() + 1);
    HideLayer();
    seams::Flow().SetState(GameStateType::Replay);
}

void PauseUI::BackToHome() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
    seams::Flow().SetState(GameStateType::Gohome);
}

void PauseUI::Sound() {
    if (!mCanClick) {
        return;
    }
    mSwitches.ToggleSound();
}

void PauseUI::Shake() {
    if (!mCanClick) {
        return;
    }
    mSwitches.ToggleShake();
}

void PauseUI::Rank() {
    if (!mCanClick) {
        return;
    }
    // The login request and the score go out before the ranking is opened. Nothing here hides the
    // layer, so the dialog stays up.
    SDKManager::LoginGemeCenter(false);
    SDKManager::SubmitScoreToRank();
    SDKManager::Rank();
}

void PauseUI::TermsService() {
    engine::Platform::OpenURL(SDKManager::TermsOfServiceURL);
}

void PauseUI::PrivacyPolicy() {
    engine::Platform::OpenURL(SDKManager::PrivacyPolicyURL);
}

/*
 * Runs the settings dialog: the sound and vibration switches, and a privacy page opened in a web
 * view. The page talks back through two actions registered by name, one for a mail and one for
 * deleting the player's data, which end in the handlers at the bottom. CreateObject must have
 * succeeded before the page can open, since it adds the web view component.
 */
#include "SettingUI.h"

#include "engine/scene/Graphic.h"
#include "engine/tween/Tween.h"
#include "services/SDKManager.h"
#include "services/WebViewTools.h"
#include "ui/DeleteGameData.h"
#include "ui/LayerText.h"

void SettingUI::CreateObject() {
    if (!CreateRoot("SettingUI")) {
        return;
    }
    WireButton("CloseBtn", [this] { Close(); });
    WireButton("SoundBtn", [this] { Sound(); });
    WireButton("ShakeBtn", [this] { Shake(); });
    WireButton("PrivacyWebBtn", [this] { OpenGDPRWebView(); });
    for (const char* p : {"SoundBtn", "ShakeBtn", "CloseBtn", "PrivacyWebBtn"}) {
        mActionTransforms.push_back(Need(p));
    }
    mSwitches.imgSound = NeedComponent<engine::Image>("SoundBtn");
    mSwitches.imgShake = NeedComponent<engine::Image>("ShakeBtn");
    mSwitches.switchImg1 = Need("SoundBtn/Image1");
    mSwitches.switchImg2 = Need("ShakeBtn/Image1");
    mSwitches.onoff1 = NeedComponent<engine::Text>("SoundBtn/onoff");
    mSwitches.onoff2 = NeedComponent<engine::Text>("ShakeBtn/onoff");
    SetText("SoundBtn/Text", layer_text::Get(60));
    SetText("ShakeBtn/Text", layer_text::Get(62));
    SetText("PrivacyWebBtn/Text", layer_text::Get(114));
    layer_text::CentreIconAndLabel(mRoot, "PrivacyWebBtn/Image", "PrivacyWebBtn/Text");
    if (!FinishCreate()) {
        return;
    }
    // Added once, so a repeated CreateObject neither stacks a second component nor registers the
    // actions again. It comes after FinishCreate, so a dialog that failed to build registers
    // nothing.
    if (webViewTools == nullptr) {
        webViewTools = mRoot->AddComponent<WebViewTools>();
        WebViewTools::RegistJsInterfaceAction(
            WebViewTools::OPEN_EMAIL,
            [this](const std::optional<std::string>& m) { PrivacyEmailTo(m.value_or("")); });
        WebViewTools::RegistJsInterfaceAction(
            WebViewTools::DELETE_PLAYER_DATA,
            [this](const std::optional<std::string>& m) { DeletGameData(m.value_or("")); });
    }
}

void SettingUI::BeforeShow() {
    IUiBase::BeforeShow();
    mSwitches.Refresh();
}

void SettingUI::AfterShow() {
    IUiBase::AfterShow();
    PopIn();
}

void SettingUI::Close() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
}

void SettingUI::Sound() {
    if (!mCanClick) {
        return;
    }
    mSwitches.ToggleSound();
}

void SettingUI::Shake() {
    if (!mCanClick) {
        return;
    }
    mSwitches.ToggleShake();
}

void SettingUI::OpenGDPRWebView() {
    if (webBtnState) {
        return;
    }
    // Set before the page is opened and held for one second, so a double press opens it once:
    // presses at 0.0 and 0.4 seconds open one page, and a press at 1.2 opens it again.
    webBtnState = true;
    // Not one of the show's animations: the button must come back even when the dialog
    // is closed and opened again within the second.
    engine::tween::Sequence().AppendInterval(1.0f).AppendCallback([this] { webBtnState = false; });
    if (webViewTools != nullptr && webViewTools->viewTools != nullptr) {
        webViewTools->OpenPrivacyWeb("#", SDKManager::IsGDPRRegion() ? "1" : "0", "#", "#");
    }
}

// Both page handlers ignore the message: the arrival of the action is the whole request.
void SettingUI::PrivacyEmailTo(const std::string& /*message*/) {
    SDKManager::Email("Privacy");
}

void SettingUI::DeletGameData(const std::string& /*message*/) {
    DeleteGameData(mUiManager);
}

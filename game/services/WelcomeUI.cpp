/*
 * Builds the consent screen from its template, fits it to tall displays, and connects the link
 * text and the accept button to their handlers. Both handlers do nothing while mCanClick is false.
 * Accepting hides the layer first and then passes the result to SDKManager.
 */
#include "WelcomeUI.h"

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/scene/LinkText.h"
#include "services/SDKManager.h"

const char* const WelcomeUI::kDescribe =
    " To continue playing, we need your confirmation of reading our <color=#0000FF>Privacy "
    "Policy</color> and agreeing with Varnholt's <color=#0000FF>Terms of Service</color>.";

std::string WelcomeUI::LinkForm() {
    return std::string(" To continue playing, we need your confirmation of reading our <link=") +
           SDKManager::PrivacyPolicyURL +
           ">PrivacyPolicy</link> and agreeing with Varnholt's <link=" +
           SDKManager::TermsOfServiceURL + ">TermsofService</link>.";
}

void WelcomeUI::CreateObject() {
    if (!CreateRoot(kTemplate)) {
        return;
    }
    if (engine::Node* bg = Need("bg")) {
        const auto w = static_cast<float>(engine::Input::ScreenWidth());
        const auto h = static_cast<float>(engine::Input::ScreenHeight());
        if (w > 0.0f && h / w >= kTallScreen) {
            // The width is measured against a 1080 by 1920 layout scaled by height. For 1080 by
            // 2340, h / 1920 is about 1.219, 1080 over that is about 886, and s is about 0.82. The
            // width test above keeps the ratio from dividing by zero.
            const float s = w / (h / 1920.0f) / 1080.0f;
            bg->SetLocalScale({s, s, 1.0f});
        }
    }
    SetText("bg/titleText", kTitle);
    SetText("bg/describeText", kDescribe);
    // The colour form set above stays if the node has no LinkText component; otherwise the link
    // form replaces it.
    if (auto* links = NeedComponent<engine::LinkText>("bg/describeText")) {
        links->SetLinkText(LinkForm());
        links->Rebuild();
        links->AddListener([this](const std::string& target) { OpenLink(target); });
    }
    WireButton("bg/btnAllow", [this] { Allow(); });
    FinishCreate();
}

void WelcomeUI::Allow() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
    SDKManager::SetGDPRResult(1);
}

void WelcomeUI::OpenLink(const std::string& target) {
    if (!mCanClick) {
        return;
    }
    engine::Platform::OpenURL(target);
}

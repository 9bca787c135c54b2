/*
 * Picks the warm-up template by language, wires its two buttons and reacts to them. Both handlers
 * ignore clicks while mCanClick is false.
 */
#include "ATTUI.h"

#include "assets/LocalLanguage.h"
#include "engine/app/Application.h"
#include "services/ATTController.h"
#include "services/SDKManager.h"

// Both Chinese variants share one template, and a language without its own case falls back to
// English.
std::string ATTUI::TemplateName() {
    switch (LocalLanguage::NowLanguage) {
        case LanguageType::ChineseCN:
        case LanguageType::ChineseZN:
            return "ATTUI_CN";
        case LanguageType::Japanese:
            return "ATTUI_JP";
        default:
            return "ATTUI_EN";
    }
}

void ATTUI::CreateObject() {
    // Without a root there is nothing to wire, so the buttons and FinishCreate are skipped.
    if (!CreateRoot(TemplateName())) {
        return;
    }
    WireButton("bg/Button1", [this] { Privacy(); });
    WireButton("bg/Button2", [this] { Agree(); });
    FinishCreate();
}

void ATTUI::Privacy() {
    if (!mCanClick) {
        return;
    }
    engine::Platform::OpenURL(SDKManager::PrivacyPolicyURL);
}

void ATTUI::Agree() {
    if (!mCanClick) {
        return;
    }
    SDKManager::SendTGAEvent("gga_warmup", SDKManager::Props{"YES"}, SDKManager::Props{"1"});
    ATTController::GetInstance()->RequestAtt();
}

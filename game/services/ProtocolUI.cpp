/*
 * Wires the confirmation layer's three buttons and reports when it is shown and accepted. Accept
 * also passes result 1 to the SDK and hides the layer. All three handlers ignore presses while
 * mCanClick is false.
 */
#include "ProtocolUI.h"

#include "engine/app/Application.h"
#include "services/SDKManager.h"

void ProtocolUI::CreateObject() {
    if (!CreateRoot("ProtocolUI")) {
        return;
    }
    WireButton("TermsBtn", [this] { Terms(); });
    WireButton("PrivacyBtn", [this] { Privacy(); });
    WireButton("AcceptBtn", [this] { Accept(); });
    FinishCreate();
}

void ProtocolUI::AfterShow() {
    IUiBase::AfterShow();
    SDKManager::SendTGAEvent("gga_GDPR", SDKManager::Props{"control"}, SDKManager::Props{"show"});
    SDKManager::SendTGAUserProperties("gga_GDPR_show", "1");
    // Each show sets this back to 0 and Accept raises it to 1, so leaving without accepting is
    // recorded as 0.
    SDKManager::SendTGAUserProperties("gga_GDPR_accept", "0");
}

void ProtocolUI::Terms() {
    if (mCanClick) {
        engine::Platform::OpenURL(SDKManager::TermsOfServiceURL);
    }
}

void ProtocolUI::Privacy() {
    if (mCanClick) {
        engine::Platform::OpenURL(SDKManager::PrivacyPolicyURL);
    }
}

void ProtocolUI::Accept() {
    if (!mCanClick) {
        return;
    }
    SDKManager::SendTGAEvent("gga_GDPR", SDKManager::Props{"control"}, SDKManager::Props{"accept"});
    SDKManager::SendTGAUserProperties("gga_GDPR_accept", "1");
    SDKManager::SetGDPRResult(1);
    HideLayer();
}

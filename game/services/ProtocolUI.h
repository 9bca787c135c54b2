#pragma once
// The terms-and-privacy confirmation of the other phone platform (layer ProtoColUI):
// registered and never opened here. Its template "ProtocolUI" is not built on this
// platform, so a show would log the missing template and stay away. Its buttons would
// be "TermsBtn", "PrivacyBtn" and "AcceptBtn".
#include "core/IUiBase.h"

class ProtocolUI : public IUiBase {
  public:
    explicit ProtocolUI(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    // "gga_GDPR" {"control": "show"}, "gga_GDPR_show" = "1", "gga_GDPR_accept" = "0".
    void AfterShow() override;
    void Terms();
    void Privacy();
    // "gga_GDPR" {"control": "accept"}, "gga_GDPR_accept" = "1", the acceptance reported.
    void Accept();
};

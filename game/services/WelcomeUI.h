#pragma once
// The consent welcome screen (layer GDPRUI, template "ATTUI"): a title, the sentence with
// its two links (the privacy and the terms pages) and one accept button, which tells the
// SDK that the player accepted. Shown at most once per run, when the SDK asks for a
// confirmation (the layer manager's frame step decides when). Texts are fixed English.
#include <string>

#include "core/IUiBase.h"

class WelcomeUI : public IUiBase {
  public:
    static constexpr const char* kTemplate = "ATTUI";
    static constexpr const char* kTitle = "Welcome!";
    // The sentence as it shows (colour form) and the same with its links (link form).
    static const char* const kDescribe;
    static std::string LinkForm();
    // From this shape of screen up (height / width) "bg" is scaled down to fit.
    static constexpr float kTallScreen = 1.9f;

    explicit WelcomeUI(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    // "bg/btnAllow": hides the screen and reports the acceptance.
    void Allow();
    // A tap on a link of the sentence: opens its page.
    void OpenLink(const std::string& target);
};

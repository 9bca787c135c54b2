#pragma once
// The tracking-permission warm-up of the other phone platform (layer ATTUI): registered
// and never opened here. Its language's template ("ATTUI_EN", "ATTUI_CN" or "ATTUI_JP")
// is not built on this platform, so a show would log the missing template and stay away.
#include <string>

#include "core/IUiBase.h"

class ATTUI : public IUiBase {
  public:
    explicit ATTUI(ILayers* manager) : IUiBase(manager) {}

    // The template for the game's language.
    static std::string TemplateName();

    void CreateObject() override;
    // "bg/Button1": the privacy page.
    void Privacy();
    // "bg/Button2": "gga_warmup" {"YES": "1"}, then the tracking request.
    void Agree();
};

#pragma once
// The notice at the end of loading when the network is missing: close, or open the
// device's network settings.
#include "core/IUiBase.h"

class InternetOffUI : public IUiBase {
  public:
    explicit InternetOffUI(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    void AfterShow() override;

    void Close();
    void GotoSet();
};

#pragma once
// The quit question of the back key: keep playing, or quit the program (the window
// closes; the quit handlers write what is pending).
#include "core/IUiBase.h"

class QuitUI : public IUiBase {
  public:
    explicit QuitUI(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    void AfterShow() override;

    void Close();
    void Quit();
};

#pragma once
// Continue the saved or interrupted game, or start a new one.
#include "core/IUiBase.h"

class NewGameUI : public IUiBase {
  public:
    explicit NewGameUI(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    void AfterShow() override;
    void AfterHide() override;

    void Continue();
    void NewGame();

  private:
    // The interstitial after either choice: "Open" at the run's first, else "Resume".
    void ShowAd();
};

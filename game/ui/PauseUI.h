#pragma once
// The pause dialog of a running game: continue, replay, home, ranking, the sound and
// vibration switches, and the terms and privacy pages.
#include "core/IUiBase.h"
#include "ui/SoundSwitches.h"

class PauseUI : public IUiBase {
  public:
    explicit PauseUI(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    void BeforeShow() override;
    void AfterShow() override;

    void Close();
    void Replay();
    void BackToHome();
    void Sound();
    void Shake();
    void Rank();
    // Not gated: they only open a page.
    void TermsService();
    void PrivacyPolicy();

    const SoundSwitches& Switches() const { return mSwitches; }

  private:
    SoundSwitches mSwitches;
};

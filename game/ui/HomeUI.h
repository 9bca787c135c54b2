#pragma once
// The home screen: play, the tutorial again (help), settings and the daily challenge, and
// the one-time animation that unlocks the daily challenge.
#include "ui/DailyButtonLayer.h"

class HomeUI : public DailyButtonLayer {
  public:
    explicit HomeUI(ILayers* manager) : DailyButtonLayer(manager) {}

    void CreateObject() override;
    void BeforeShow() override;
    void AfterShow() override;

    void PlayEvent();
    void HelpEvent();
    void SetEvent();
};

#pragma once
// What the rest of the game asks of the advertising manager (AdManager).
#include "core/AdTypes.h"

class IAds {
  public:
    virtual ~IAds() = default;
    virtual void InitBigAd() = 0;
    virtual void InitReward() = 0;
    virtual void RemoveBanner() = 0;
    virtual bool IsFetchBigAd(AdType placement) = 0;
    virtual void ShowBigAd(AdType placement) = 0;
    // Also makes `type` the current reward purpose.
    virtual bool IsFetchReward(RewardType type) = 0;
    virtual void ShowReward(RewardType type) = 0;
};

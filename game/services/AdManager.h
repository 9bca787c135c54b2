#pragma once
// Decides whether an advertisement may be shown at a moment of play and asks the
// native SDK (through the bridge) to show it.
#include <string>
#include <vector>

#include "core/AdSettings.h"
#include "core/AdTypes.h"
#include "core/IAds.h"
#include "core/IManager.h"

// The shared values (CanContinueCount, the gates, NowBigAdType, NowRewardType) come from
// AdSettings: set before any instance exists, changed by the remote configuration.
class AdManager : public IManager, public IAds, public AdSettings {
  public:
    AdManager();
    void Init() override;

    void InitBigAd() override;
    void InitReward() override;
    void RemoveBanner() override;
    bool IsFetchBigAd(AdType placement) override;
    void ShowBigAd(AdType placement) override;
    bool IsFetchReward(RewardType type) override;
    void ShowReward(RewardType type) override;

    // The location name that analytics events of a placement carry ("open", "bigend" ...).
    static std::string LocationName(AdType placement);

    // Tests: the shared values back to their start.
    static void ResetForTests();

    // The game's accounts with the ad networks (build settings).
    static const char* const AdmobId_IOS;
    static const char* const AdmobId_Android;
    static const char* const Amazon_APP_ID;
    static const char* const Amazon_BannerSlot_ID;
    static const char* const Amazon_InterstitialSlot_ID;

    // Ad-unit ids for the SDK's mediation, one each (build settings).
    std::vector<std::string> bannerid;
    std::vector<std::string> interstitialid;
    std::vector<std::string> rewardid;

  private:
    bool mIsInitReward = false;
    bool mIsCallRemoveBanner = false;
    bool mIsFirstShowBigAD = true;
};

#pragma once
// Decides whether an advertisement may be shown at a moment of play and asks the
// native SDK (through the bridge) to show it.
#include <string>
#include <vector>

#include "services/AdTypes.h"
#include "shell/IManager.h"

class AdManager : public IManager {
  public:
    // Shared values, set before any instance exists; remote configuration changes them.
    static inline int CanContinueCount = 1;
    static inline bool CanShowAdBigEnd = true;
    static inline bool CanShowAdOpen = true;
    static inline bool CanShowAdPause = true;
    static inline bool CanShowAdResume = true;
    static inline bool CanShowAdNumer15 = true;
    static inline bool CanShowAdNumer20 = true;
    static inline AdType NowBigAdType = AdType::Open;
    static inline RewardType NowRewardType = RewardType::Revive;

    AdManager();
    void Init() override;

    void InitBigAd();
    void InitReward();
    void RemoveBanner();
    bool IsFetchBigAd(AdType placement);
    void ShowBigAd(AdType placement);
    bool IsFetchReward(RewardType type);
    void ShowReward(RewardType type);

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

/*
 * Stands between the game's moments of play and the native ad bridge. InitBigAd and InitReward set
 * up the ad groups; afterwards a caller asks an IsFetch method whether an ad can run and then
 * calls the matching Show method, which does not repeat the check. Both steps record the placement
 * or reward type in the shared NowBigAdType and NowRewardType. Analytics events are sent along the
 * way, so the order of calls also decides what gets counted.
 */
#include "AdManager.h"

#include <optional>

#include "ServicesSettings.h"
#include "record/RuntimeParam.h"
#include "services/SDKManager.h"
#include "services/TzSDK.h"

const char* const AdManager::AdmobId_IOS = services_settings::kAdmobIdIos;
const char* const AdManager::AdmobId_Android = services_settings::kAdmobIdAndroid;
const char* const AdManager::Amazon_APP_ID = services_settings::kAmazonAppId;
const char* const AdManager::Amazon_BannerSlot_ID = services_settings::kAmazonBannerSlotId;
const char* const AdManager::Amazon_InterstitialSlot_ID =
    services_settings::kAmazonInterstitialSlotId;

namespace {

// The placement's gate, or none for the daily placements (always open).
std::optional<bool> Gate(AdType placement) {
    // With no default label, the compiler can warn when a new placement is added without a
    // decision on its gate.
    switch (placement) {
        case AdType::Open:
            return AdManager::CanShowAdOpen;
        case AdType::Over:
            return AdManager::CanShowAdBigEnd;
        case AdType::Pause:
            return AdManager::CanShowAdPause;
        case AdType::Resume:
            return AdManager::CanShowAdResume;
        case AdType::Show15:
            return AdManager::CanShowAdNumer15;
        case AdType::Show20:
            return AdManager::CanShowAdNumer20;
        case AdType::DailyShow15:
        case AdType::DailySuccess:
        case AdType::DailyFail:
            break;
    }
    return std::nullopt;
}

// Covers the six gated placements; the daily ones have no gate and do not count here.
bool AnyGateOpen() {
    return AdManager::CanShowAdBigEnd || AdManager::CanShowAdOpen || AdManager::CanShowAdPause ||
           AdManager::CanShowAdResume || AdManager::CanShowAdNumer15 || AdManager::CanShowAdNumer20;
}

}  // namespace

AdManager::AdManager()
    : bannerid{services_settings::kBannerUnitId},
      interstitialid{services_settings::kInterstitialUnitId},
      rewardid{services_settings::kRewardUnitId} {}

void AdManager::Init() {
    IManager::Init();
    mIsInit = true;
}

std::string AdManager::LocationName(AdType placement) {
    switch (placement) {
        case AdType::Open:
            return "open";
        case AdType::Over:
            return "bigend";
        case AdType::Pause:
            return "pause";
        case AdType::Resume:
            return "resume";
        case AdType::Show15:
            return "game15";
        case AdType::Show20:
            return "game20";
        case AdType::DailyShow15:
            return "daily_game15";
        case AdType::DailySuccess:
            return "daily_success";
        case AdType::DailyFail:
            return "daily_fail";
    }
    // Reached only by a value outside the listed placements, which then gets an empty name.
    return {};
}

// Reports coverage with false for kinds 0 and 1, then sets up the banner. The gates are read at
// the moment of this call, so they must hold their intended values by then: with all six closed,
// neither the interstitial group nor the Amazon set-up is started.
void AdManager::InitBigAd() {
    SDKManager::GetAdFirebase();
    SDKManager::SendADsCoverageEvent(0, false);
    SDKManager::SendADsCoverageEvent(1, false);
    // The banner stays hidden until the consent answer says no dialog is needed.
    TzSDK::initBannerNav(bannerid, 1, 1, 0);
    if (AnyGateOpen()) {
        TzSDK::initInterstitialGroup(interstitialid, static_cast<int32_t>(interstitialid.size()));
        TzSDK::initAmazon(Amazon_APP_ID, Amazon_BannerSlot_ID, Amazon_InterstitialSlot_ID);
    }
}

void AdManager::InitReward() {
    if (mIsInitReward) {
        return;
    }
    // Set before the count is looked at, so a first call with CanContinueCount at 0 also uses up
    // the single set-up. The count must therefore be settled before this method runs.
    mIsInitReward = true;
    if (CanContinueCount > 0) {
        TzSDK::initRewardVideoGroup(rewardid, static_cast<int32_t>(rewardid.size()));
    }
}

// Later calls on the same instance return early, so the bridge receives a single removal request.
void AdManager::RemoveBanner() {
    if (mIsCallRemoveBanner) {
        return;
    }
    mIsCallRemoveBanner = true;
    TzSDK::removeBanner();
}

// Asking has side effects: each call sends the network event and overwrites NowBigAdType, even
// when the answer is false. For Pause with CanShowAdPause false, only "gga_interstitial_net" goes
// out; with the gate open, "gga_interstitial_should" follows and the SDK's readiness decides the
// result.
bool AdManager::IsFetchBigAd(AdType placement) {
    std::string location = LocationName(placement);
    const char* key = SDKManager::IsNetworkConnected() ? "location_on" : "location_off";
    SDKManager::SendTGAEvent("gga_interstitial_net", SDKManager::Props{key},
                             SDKManager::Props{location});
    NowBigAdType = placement;
    std::optional<bool> gate = Gate(placement);
    // Testing gate alone asks whether a gate exists, and *gate whether it is open. An empty
    // optional passes through, which keeps the daily placements open.
    if (gate && !*gate) {
        return false;
    }
    SDKManager::SendTGAEvent("gga_interstitial_should", SDKManager::Props{"location"},
                             SDKManager::Props{location});
    return TzSDK::isCanShowInterstitialGroup() != 0;
}

void AdManager::ShowBigAd(AdType placement) {
    NowBigAdType = placement;
    SDKManager::SendBigAdSuccessMsg(placement);
    // The first show on this instance reports kind 1 with true, the counterpart of the false
    // report in InitBigAd; later shows skip it.
    if (mIsFirstShowBigAD) {
        mIsFirstShowBigAD = false;
        SDKManager::SendADsCoverageEvent(1, true);
    }
    TzSDK::showInterstitialGroup();
}

bool AdManager::IsFetchReward(RewardType type) {
    NowRewardType = type;
    // The count is tested first, so at 0 or below the SDK is not asked at all.
    return CanContinueCount > 0 && TzSDK::isCanShowRewardVideoGroup() != 0;
}

void AdManager::ShowReward(RewardType type) {
    NowRewardType = type;
    // The game type only selects the event's location text. Any other type sends no event, but the
    // video is still requested.
    if (RuntimeParam::NowGameType == GameType::Normal) {
        SDKManager::SendTGAEvent("gga_video", SDKManager::Props{"location"},
                                 SDKManager::Props{"continue"});
    } else if (RuntimeParam::NowGameType == GameType::DailyChallenge) {
        SDKManager::SendTGAEvent("gga_video", SDKManager::Props{"location"},
                                 SDKManager::Props{"continue_daily"});
    }
    TzSDK::showRewardVideoGroup();
}

// Restores static values only; the once-only flags belong to each instance, so a test that needs
// them fresh must build a new AdManager.
void AdManager::ResetForTests() {
    CanContinueCount = 1;
    CanShowAdBigEnd = true;
    CanShowAdOpen = true;
    CanShowAdPause = true;
    CanShowAdResume = true;
    CanShowAdNumer15 = true;
    CanShowAdNumer20 = true;
    NowBigAdType = AdType::Open;
    NowRewardType = RewardType::Revive;
}

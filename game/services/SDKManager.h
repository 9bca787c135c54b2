#pragma once
// The services facade: every game-level request to the native services SDK (analytics,
// leaderboards, sharing, rating, mail, notifications, remote configuration) goes through
// these static operations, which turn it into calls of the bridge (TzSDK).
#include <optional>
#include <string>
#include <vector>

#include "core/AdTypes.h"

class SDKManager {
  public:
    using Props = std::vector<std::string>;

    // ---- analytics
    // Properties: the pairs (keyProperty[i], valueProperty[i]) for every i below both
    // lengths, as a JSON object; the empty text when either list is absent.
    static void SendTGAEvent(const std::string& eventStr,
                             const std::optional<Props>& keyProperty = std::nullopt,
                             const std::optional<Props>& valueProperty = std::nullopt);
    static void SendFirebaseEvent(const std::string& eventStr,
                                  const std::optional<Props>& keyProperty = std::nullopt,
                                  const std::optional<Props>& valueProperty = std::nullopt);
    static void SendTGAUserProperties(const std::string& property, const std::string& param);
    static void SendTGAPublicProperties(const std::string& property, const std::string& param);
    static void SetTGAFirstUserProperties();
    static void SendKeepEvent();
    static void SendTutorialEvent(int step);
    static void SendBigAdSuccessMsg(AdType placement);
    static void SendADsCoverageEvent(int adId, bool isShow);
    static void SendLevelEventToFB();
    static void AddDayStartLevel();
    static void AddDayCompleteLevel();
    static void GameLoadFinish();
    // The properties JSON object text for a set of pairs (the payload rule).
    static std::string BuildProperties(const std::optional<Props>& keyProperty,
                                       const std::optional<Props>& valueProperty);

    // ---- other services
    static bool IsNetworkConnected();
    static std::string GetNowVersion();
    static std::string GetLocalLanguage();
    static bool IsGDPRRegion();
    static void SetGDPRResult(int result);
    static void GotoSet();
    static void Shake();
    static void LoginGemeCenter(bool isStartCall);
    static void GetGameCenterTopScores();
    static void GetPlayerScore();
    static void SubmitScoreToRank();
    static void SubmitDailyChallengeToRank(int score);
    static void Rank();
    static void Share();
    static void ShareByNumber(int num);
    static void Rate();
    static void Grade();
    static void Email(const std::string& emailType);
    static void StartNotification();
    // One daily notification at hour:minute local time (tomorrow when that is not later
    // than now).
    static void notification(int id, int hour, int minute, const std::string& title,
                             const std::string& content);
    static void GetAdFirebase();

    static inline bool mIsLoginGameCenter = false;

    // Build settings (cmake/Options.cmake).
    static const char* const BundleID;
    static const char* const AppID_Android;
    static const char* const StoreURL_Android;
    // The pages the pause dialog opens in the browser.
    static const char* const TermsOfServiceURL;
    static const char* const PrivacyPolicyURL;
    static const char* const RankID_Score_Android;
    static const char* const RankID_20Coun_Android;
    static const char* const RankID_DailyChallenge_Android;
    static const char* const RankID_Score_IOS;
    static const char* const RankID_20Coun_IOS;
    static const char* const RankID_DailyChallenge_IOS;
    static const char* const TGAID;
    static const char* const FacebookAppID;

    // Tests: a fresh start of the once-per-run state.
    static void ResetForTests();
};

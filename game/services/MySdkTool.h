#pragma once
// The receiver of the native SDK's answers: a persistent scene object that registers its
// callback methods with the SDK at start, gets the answers by method name on the main
// thread, keeps the daily-challenge leaderboard and asks for it until an answer arrives.
//
// It also delivers the bridge's queued answers: its Update calls
// engine::NativeBridge::DispatchAnswers() once per frame, after its own work.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/bridge/NativeBridge.h"
#include "engine/scene/Component.h"
#include "services/GameCenterDate.h"

class MySdkTool : public engine::BehaviourOf<MySdkTool>, public engine::NativeMessageHandler {
  public:
    static constexpr int kLeaderboardRows = 25;
    static constexpr int kLeaderboardRequests = 5;
    static constexpr float kLeaderboardRetrySeconds = 5.0f;

    // The top of the daily-challenge leaderboard (25 rows once the object has started).
    static inline std::vector<GameCenterDate> mGameCenterDates;
    // The player's own row; a negative rank: no rank.
    static inline GameCenterDate mMyGamecenterDate{-1, "name", 0};
    // Sum of the success counts of all leaderboard answers so far.
    static inline int mGetGameCenterStep = 0;
    static inline bool mIsShowBanner = false;
    // Set by the consent answer, cleared in the next frame.
    static inline bool mCanCallGDPRFunc = false;
    // The last consent answer as it arrived, kept for the consent flow.
    static inline std::optional<std::string> mGDPRAnswer;
    // Runs after each well-formed consent answer; none: the consent-string report
    // (GDPRTcfTools). A failure is logged as "gdpr tcf exception:".
    static inline std::function<void()> HandleGDPRAbout;

    MySdkTool() = default;
    MySdkTool(const MySdkTool& o)
        : engine::BehaviourOf<MySdkTool>(o),
          mCheckGameCenterCount(o.mCheckGameCenterCount),
          mGetGameCenterTimer(o.mGetGameCenterTimer) {}

    void Start() override;
    void Update() override;
    bool OnNativeMessage(const std::string& method, const std::optional<std::string>& arg) override;

    // ---- callbacks of the SDK, by these names
    void OnBigAdStartCallBack();
    void OnBigAdCloseCallBack();
    void OnAdClickCallBack();
    void OnRewardedVideoFinishCallBack(const std::string& tag);
    void OnRewardedVideoFailCallBack(const std::string& tag);
    void OnBannerShowCallBack();
    void OnBannerFailedCallBack();
    // "needed#field#field": a non-zero first field asks for the player's confirmation.
    void OnShowGDPRDialogCallBack(const std::string& text);
    // "count#json": the success count and a JSON array of {"name","score","rank"} rows.
    void OnGetGameCenterScoresCallBack(const std::string& content);
    void HomeCallBack();

    // ---- the leaderboard, for the ranking screen
    static const std::vector<GameCenterDate>& GetGameCenterDate();
    // The row at `index`; the last row at or past the end (the first for a negative index).
    static const GameCenterDate& GetGameCenterDate(int index);
    static const GameCenterDate& GetMyGameCenterDate();

    int CheckGameCenterCount() const { return mCheckGameCenterCount; }

    // Tests: the shared values back to their start.
    static void ResetForTests();

  private:
    static void BuildRows();

    int mCheckGameCenterCount = kLeaderboardRequests;
    float mGetGameCenterTimer = 0.0f;
};

#pragma once
// The player record: what must survive a restart (written through to the key-value
// store by every setter) and the values of the game in progress. Also holds the
// board layout, the piece colour table and the curved-path sampler of the effects.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "record/GameType.h"
#include "record/UserData.h"

class RuntimeParam {
  public:
    static RuntimeParam& GetInstance();
    // Tests: forget the instance; the next GetInstance() builds and initialises a new one.
    static void ResetForTests();

    // ---- persistent values (setters write the store at once)
    int BestScore() const { return mBestScore; }
    void SetBestScore(int v);
    int CompleteGameCount() const { return mCompleteGameCount; }
    void SetCompleteGameCount(int v);
    int GameTime() const { return mGameTime; }
    void SetGameTime(int v);  // also sends the user property "gametime"
    float EveryGameTime() const { return mEveryGameTime; }
    void SetEveryGameTime(float v);
    bool TutorialOff() const { return mTutorialOff; }
    void SetTutorialOff(bool v);  // stores 1 when true; false changes memory only
    bool CloseSound() const { return mCloseSound; }
    void SetCloseSound(bool v);
    bool CloseShake() const { return mCloseShake; }
    void SetCloseShake(bool v);
    bool RateOff() const { return mRateOff; }
    void SetRateOff(bool v);  // stores 1 when true; false changes memory only
    int BestNumber() const { return mBestNumber; }
    void SetBestNumber(int v);
    int Now20Count() const { return mNow20Count; }
    void SetNow20Count(int v);  // also raises Best20Count
    int Best20Count() const { return mBest20Count; }
    int DayCount() const { return mDayCount; }
    void SetDayCount(int v);
    int FirstDay() const { return mFirstDay; }
    int OpenAppCount() const { return mOpenAppCount; }
    void SetOpenAppCount(int v);
    int AllAdShowCount() const { return mAllAdShowCount; }
    void SetAllAdShowCount(int v);
    int AllVideoShowSucCount() const { return mAllVideoShowSucCount; }
    void SetAllVideoShowSucCount(int v);
    int AllVideoShowFailCount() const { return mAllVideoShowFailCount; }
    void SetAllVideoShowFailCount(int v);
    int LastGameContinueCount() const { return mLastGameContinueCount; }
    void SetLastGameContinueCount(int v);
    int ReviveVideoCount() const { return mReviveVideoCount; }
    void SetReviveVideoCount(int v);
    int CoverageBannerShould() const { return mCoverageBannerShould; }
    void SetCoverageBannerShould(int v);
    int CoverageBannerShow() const { return mCoverageBannerShow; }
    void SetCoverageBannerShow(int v);
    int CoverageInterShould() const { return mCoverageInterShould; }
    void SetCoverageInterShould(int v);
    int CoverageInterShow() const { return mCoverageInterShow; }
    void SetCoverageInterShow(int v);
    int CoverageVideoShould() const { return mCoverageVideoShould; }
    void SetCoverageVideoShould(int v);
    int CoverageVideoShow() const { return mCoverageVideoShow; }
    void SetCoverageVideoShow(int v);
    int RandomTestNum() const { return mRandomTestNum; }
    void SetRandomTestNum(int v);
    int NowContinueCount() const { return mNowContinueCount; }
    void SetNowContinueCount(int v);
    bool FirstUsedProp1() const { return mFirstUsedProp1; }
    void SetFirstUsedProp1(bool v);
    bool DailyStartTutorial() const { return mDailyStartTutorial; }
    void SetDailyStartTutorial(bool v);
    bool DailyIsUnLock() const { return mDailyIsUnLock; }
    void SetDailyIsUnLock(bool v);
    bool DailyIsSecondPushChangeUI() const { return mDailyIsSecondPushChangeUI; }
    void SetDailyIsSecondPushChangeUI(bool v);
    int DailyCompleteCount() const { return mDailyCompleteCount; }
    void SetDailyCompleteCount(int v);
    int DailyStartCount() const { return mDailyStartCount; }
    void SetDailyStartCount(int v);
    int LastDailyChallengeDay() const { return mLastDailyChallengeDay; }
    void SetLastDailyChallengeDay(int v);
    int ContinuousDailyChallengeDay() const { return mContinuousDailyChallengeDay; }
    void SetContinuousDailyChallengeDay(int v);
    int NowContinuousSuccessCount() const { return mNowContinuousSuccessCount; }
    void SetNowContinuousSuccessCount(int v);
    int BestContinuousSuccessCount() const { return mBestContinuousSuccessCount; }
    void SetBestContinuousSuccessCount(int v);

    // ---- the game in progress (not stored)
    static inline GameType NowGameType = GameType::Normal;
    static inline int selectYear = 0;
    static inline int selectMonth = 0;
    static inline int selectDay = 0;
    static inline int dailyTargetNumber = 0;
    static inline int dailyTargetCount = 0;
    static inline int dailyTargetIndex = 0;
    static inline int dailyNowCount = 0;
    // A daily game whose count has reached its target: it shows its result and is neither
    // saved nor lost nor given new rows any more.
    static bool IsDailyTargetMet() {
        return NowGameType == GameType::DailyChallenge && dailyNowCount > 0 &&
               dailyNowCount >= dailyTargetCount;
    }

    int NowScore = 0;
    // Games that reached the end-of-game screen in this run (kept in memory only).
    int NowStartAppCompleteGameCount = 0;
    int NowNumber() const { return mNowNumber; }
    void SetNowNumber(int v);  // also sets MaxProgressTime
    float MaxProgressTime() const { return mMaxProgressTime; }
    int NowDifficult = 0;
    int NowPropPercent = 0;
    bool IsLoading = true;
    int RewardState = -1;
    bool IsFirstDay = false;
    bool IsAttCanCallGDPR = false;
    bool IsGetGDPRCallBack = false;

    // ---- board layout (computed once by Init from the screen's shape)
    float ItemSpace = 14.0f;
    float ItemSize = 136.0f;
    float HalfItemSize = 68.0f;
    float NormalizePX = 192.0f;
    engine::Vec2 GameSize;
    engine::Vec3 FirstPos;
    engine::Vec2 WorldLefrDown;
    engine::Vec2 WorldRightUp;
    // Centre of a cell by position index (negative: the entering row; 48+: by formula).
    engine::Vec3 GetItemPos(int posIndex) const;
    // Recomputes the layout for a screen of that many pixels.
    void InitItemPos(int screenWidth, int screenHeight);

    // ---- colours and curves
    static const std::vector<engine::Color>& ItemColors();
    static void InitColors();
    // 75 samples of a cubic Bezier curve (t = 0, 1/75, ..., 74/75) then `end` itself.
    static std::vector<engine::Vec3> GetBesierPos(engine::Vec3 start, engine::Vec3 control1,
                                                  engine::Vec3 control2, engine::Vec3 end);

  private:
    RuntimeParam();
    void Init();
    // Init's parts: the stored values (and the A/B group drawn once); today and the day
    // counting; the start-up properties, the first login and the login event 5 s in.
    void LoadValues();
    void CountDays();
    void SendLoginEvents();
    engine::Vec3 CellCentre(int col, int row) const;

    int mBestScore = 0;
    int mCompleteGameCount = 0;
    int mGameTime = 0;
    float mEveryGameTime = 0.0f;
    bool mTutorialOff = false;
    bool mCloseSound = false;
    bool mCloseShake = false;
    bool mRateOff = false;
    int mBestNumber = 0;
    int mNow20Count = 0;
    int mBest20Count = 0;
    int mDayCount = 0;
    int mFirstDay = 0;
    int mOpenAppCount = 0;
    int mAllAdShowCount = 0;
    int mAllVideoShowSucCount = 0;
    int mAllVideoShowFailCount = 0;
    int mLastGameContinueCount = 0;
    int mReviveVideoCount = 0;
    int mCoverageBannerShould = 0;
    int mCoverageBannerShow = 0;
    int mCoverageInterShould = 0;
    int mCoverageInterShow = 0;
    int mCoverageVideoShould = 0;
    int mCoverageVideoShow = 0;
    int mRandomTestNum = 0;
    int mNowContinueCount = 0;
    bool mFirstUsedProp1 = false;
    bool mDailyStartTutorial = false;
    bool mDailyIsUnLock = false;
    bool mDailyIsSecondPushChangeUI = false;
    int mDailyCompleteCount = 0;
    int mDailyStartCount = 0;
    int mLastDailyChallengeDay = 0;
    int mContinuousDailyChallengeDay = 0;
    int mNowContinuousSuccessCount = 0;
    int mBestContinuousSuccessCount = 0;

    int mNowNumber = 5;
    float mMaxProgressTime = 13.0f;
    std::array<engine::Vec3, UserData::CellCount> mItemPos{};
    std::string mStartTime;
};

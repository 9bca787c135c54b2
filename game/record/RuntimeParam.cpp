/*
 * Keeps the game's counters, flags, board layout and item colours in one object that is built and
 * loaded from the key-value store on first use. Loading also counts the start and the day and
 * sends the login analytics, so creating the instance has lasting effects. After that, getters can
 * work from memory while the setters for stored values update the field and its key together. The
 * layout part turns a cell index into a position, from a cached table for cells on the board and
 * by formula for others.
 */
#include "RuntimeParam.h"

#include <memory>

#include "core/AdSettings.h"
#include "core/Seams.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/Tween.h"
#include "record/Saturating.h"
#include "record/UserData.h"

namespace {

std::unique_ptr<RuntimeParam>& Slot() {
    static std::unique_ptr<RuntimeParam> instance;
    return instance;
}

engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Get();
}

void WriteInt(const char* key, int v) {
    Store().SetInt(key, v);
}
void WriteFlag(const char* key, bool v) {
    Store().SetInt(key, v ? 1 : 0);
}
int ReadInt(const char* key) {
    return Store().GetInt(key);
}
// Flags read in two ways: only a stored 1 is true, or any non-zero value is true.
bool ReadFlagOne(const char* key) {
    return Store().GetInt(key) == 1;
}
bool ReadFlagNonZero(const char* key) {
    return Store().GetInt(key) != 0;
}

}  // namespace

// The slot is filled before Init runs, so a nested call to GetInstance during Init gets the same
// object and does not start a second one.
RuntimeParam& RuntimeParam::GetInstance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new RuntimeParam());
        slot->Init();
    }
    return *slot;
}

// References taken from GetInstance earlier are invalid after this. The stored keys are left
// alone, so the next GetInstance loads them again and counts one more start.
void RuntimeParam::ResetForTests() {
    Slot().reset();
    NowGameType = GameType::Normal;
    selectYear = selectMonth = selectDay = 0;
    dailyTargetNumber = dailyTargetCount = dailyTargetIndex = dailyNowCount = 0;
}

// Sets only the values that do not come from the store; the rest waits for Init.
RuntimeParam::RuntimeParam() {
    mNowNumber = UserData::FirstNumber;
    mMaxProgressTime = static_cast<float>(UserData::NormalProgressTime);
    IsLoading = true;
    RewardState = -1;
}

// Init, in the order of its three parts: the stored values, the day counting, the
// start-up properties and login events; then the colours and the board layout.
void RuntimeParam::Init() {
    LoadValues();
    // Needs the day count that LoadValues has read, since it raises that number.
    CountDays();
    // Reports the start time, day count and first-start flag that CountDays has just set.
    SendLoginEvents();
    InitColors();
    InitItemPos(engine::Input::ScreenWidth(), engine::Input::ScreenHeight());
}

void RuntimeParam::LoadValues() {
    // 1. daily counters
    mDailyCompleteCount = ReadInt(UserData::KeyDailyTimeEvent);
    mDailyStartCount = ReadInt(UserData::KeyDailyStartCount);
    mLastDailyChallengeDay = ReadInt(UserData::KeyLastPlayDailyChallengeTime);
    mContinuousDailyChallengeDay = ReadInt(UserData::KeyContinuousDailyChallengeDay);
    // Sent on every start for as long as the stored count is still zero.
    if (mDailyCompleteCount == 0) {
        seams::Analytics().SendTGAUserProperties("daily_time", "0");
    }

    // 2. daily flags, runs and the selected day
    mDailyStartTutorial = ReadFlagOne(UserData::KeyDailyStartTutorial);
    mDailyIsUnLock = ReadFlagOne(UserData::KeyDailyIsUnlock);
    mDailyIsSecondPushChangeUI = ReadFlagOne(UserData::KeyDailyIsSecondPushChangeUI);
    mNowContinuousSuccessCount = ReadInt(UserData::KeyNowContinuousSuccessCount);
    mBestContinuousSuccessCount = ReadInt(UserData::KeyBestContinuousSuccessCount);
    // The selected day starts as today in UTC, whereas CountDays works with local time.
    engine::DateTime utc = engine::Clock::UtcNow();
    selectYear = utc.year;
    selectMonth = utc.month;
    selectDay = utc.day;

    // 3. everything else
    mBestScore = ReadInt(UserData::KeyBestScore);
    mCompleteGameCount = ReadInt(UserData::KeyPlayCount);
    mGameTime = ReadInt(UserData::KeyGameTime);
    mEveryGameTime = Store().GetFloat(UserData::KeyEveryGameTime);
    // These four flags accept any non-zero value, unlike the daily flags above, which need exactly
    // 1.
    mTutorialOff = ReadFlagNonZero(UserData::KeyTutorial);
    mCloseSound = ReadFlagNonZero(UserData::KeySound);
    mCloseShake = ReadFlagNonZero(UserData::KeyShake);
    mRateOff = ReadFlagNonZero(UserData::KeyRate);
    mBestNumber = ReadInt(UserData::KeyBestNumber);
    mNow20Count = ReadInt(UserData::KeyNow20Count);
    mBest20Count = ReadInt(UserData::KeyBest20Count);
    mDayCount = ReadInt(UserData::KeyDayCount);
    mOpenAppCount = ReadInt(UserData::KeyOpenAppCount);
    // Goes through the setter so that this start is in the store at once, even if the run ends
    // early.
    SetOpenAppCount(record::Incremented(mOpenAppCount));
    mAllAdShowCount = ReadInt(UserData::KeyAllAdShowCount);
    mAllVideoShowSucCount = ReadInt(UserData::KeyAllVideoShowSucCount);
    mAllVideoShowFailCount = ReadInt(UserData::KeyAllVideoShowFailCount);
    mLastGameContinueCount = ReadInt(UserData::KeyContinueLastGameCount);
    mReviveVideoCount = ReadInt(UserData::KeyReviveVideoCount);
    mCoverageBannerShould = ReadInt(UserData::KeyCoverageBannerShould);
    mCoverageBannerShow = ReadInt(UserData::KeyCoverageBannerShow);
    mCoverageInterShould = ReadInt(UserData::KeyCoverageInterShould);
    mCoverageInterShow = ReadInt(UserData::KeyCoverageInterShow);
    mCoverageVideoShould = ReadInt(UserData::KeyCoverageVideoShould);
    mCoverageVideoShow = ReadInt(UserData::KeyCoverageVideoShow);
    mRandomTestNum = ReadInt(UserData::KeyRandomTest);
    mNowContinueCount = ReadInt(UserData::KeyNowContinueCount);
    mFirstUsedProp1 = ReadFlagOne(UserData::KeyFirstUsedProp1);

    // 4. the A/B group, drawn once
    if (ReadInt(UserData::KeyRandomTest) == 0) {
        SetRandomTestNum(engine::Random::Range(1, 5));
    }
}

void RuntimeParam::CountDays() {
    // 5. today, local time
    engine::DateTime now = engine::Clock::LocalNow();
    mStartTime = now.ToString();
    int today = now.DayKey();

    // 6. day counting (a clock set back changes nothing)
    IsFirstDay = false;
    int lastDay = ReadInt(UserData::KeyLastDay);
    // Adds at most one per start, however long the gap: coming back after three days away raises
    // the day count by one, and a second start on the same day adds nothing.
    if (lastDay < today) {
        // Written only while it is still zero, so later days do not move the first day.
        if (ReadInt(UserData::KeyFirstDay) == 0) {
            WriteInt(UserData::KeyFirstDay, today);
        }
        // True only for the very first start. A second start on that same day finds the last day
        // already stored, so IsFirstDay stays false.
        if (lastDay == 0) {
            IsFirstDay = true;
            SetNowContinueCount(AdSettings::CanContinueCount);
        }
        WriteInt(UserData::KeyLastDay, today);
        SetDayCount(record::Incremented(mDayCount));
    }

    // 7. the first day, as stored
    mFirstDay = ReadInt(UserData::KeyFirstDay);
}

void RuntimeParam::SendLoginEvents() {
    // 8. start-up properties
    IAnalytics& analytics = seams::Analytics();
    analytics.SendTGAPublicProperties("channel", "Android");
    analytics.SetTGAFirstUserProperties();
    analytics.SendTGAUserProperties("gga_last_login", mStartTime);
    analytics.SendTGAUserProperties("gamedays", std::to_string(mDayCount));

    // 9. the very first start
    if (IsFirstDay) {
        analytics.SendTGAEvent("gga_first_login", std::nullopt, std::nullopt);
        analytics.SendFirebaseEvent("gga_first_login", std::nullopt, std::nullopt);
    }

    // 10. the login event, five seconds in
    engine::tween::Sequence().AppendInterval(5.0f).AppendCallback([] {
        // Whatever analytics seam is registered when the five seconds are up.
        IAnalytics& later = seams::Analytics();
        // Keys and values are matched by position, so both lists need the same length and order.
        IAnalytics::Props keys{"version_code"};
        IAnalytics::Props values{later.GetNowVersion()};
        later.SendTGAEvent("gga_game_login", keys, values);
        later.SendFirebaseEvent("gga_game_login", keys, values);
    });
}

// ---- setters

void RuntimeParam::SetBestScore(int v) {
    mBestScore = v;
    WriteInt(UserData::KeyBestScore, v);
}
void RuntimeParam::SetCompleteGameCount(int v) {
    mCompleteGameCount = v;
    WriteInt(UserData::KeyPlayCount, v);
}
// Each call also sends the new total to analytics, so its cost is more than a store write.
void RuntimeParam::SetGameTime(int v) {
    mGameTime = v;
    WriteInt(UserData::KeyGameTime, v);
    seams::Analytics().SendTGAUserProperties("gametime", std::to_string(v));
}
void RuntimeParam::SetEveryGameTime(float v) {
    mEveryGameTime = v;
    Store().SetFloat(UserData::KeyEveryGameTime, v);
}
// Only true is stored. Passing false changes this run alone, and a 1 already in the store turns
// the flag on again at the next start.
void RuntimeParam::SetTutorialOff(bool v) {
    mTutorialOff = v;
    if (v) {
        WriteInt(UserData::KeyTutorial, 1);
    }
}
// The key holds the "closed" state: 1 means sound off and 0 means sound on. SetCloseShake follows
// the same sense.
void RuntimeParam::SetCloseSound(bool v) {
    mCloseSound = v;
    WriteFlag(UserData::KeySound, v);
}
void RuntimeParam::SetCloseShake(bool v) {
    mCloseShake = v;
    WriteFlag(UserData::KeyShake, v);
}
// Stores only true, in the same way as SetTutorialOff.
void RuntimeParam::SetRateOff(bool v) {
    mRateOff = v;
    if (v) {
        WriteInt(UserData::KeyRate, 1);
    }
}
void RuntimeParam::SetBestNumber(int v) {
    mBestNumber = v;
    WriteInt(UserData::KeyBestNumber, v);
}
// Carries the best value along: with a best of 2, setting 3 raises the best to 3, and a later
// reset to 0 leaves it there.
void RuntimeParam::SetNow20Count(int v) {
    mNow20Count = v;
    WriteInt(UserData::KeyNow20Count, v);
    if (v > mBest20Count) {
        mBest20Count = v;
        WriteInt(UserData::KeyBest20Count, v);
    }
}
// Takes the finished total, not an increment; CountDays does the adding.
void RuntimeParam::SetDayCount(int v) {
    mDayCount = v;
    WriteInt(UserData::KeyDayCount, v);
}
void RuntimeParam::SetOpenAppCount(int v) {
    mOpenAppCount = v;
    WriteInt(UserData::KeyOpenAppCount, v);
}
void RuntimeParam::SetAllAdShowCount(int v) {
    mAllAdShowCount = v;
    WriteInt(UserData::KeyAllAdShowCount, v);
}
void RuntimeParam::SetAllVideoShowSucCount(int v) {
    mAllVideoShowSucCount = v;
    WriteInt(UserData::KeyAllVideoShowSucCount, v);
}
void RuntimeParam::SetAllVideoShowFailCount(int v) {
    mAllVideoShowFailCount = v;
    WriteInt(UserData::KeyAllVideoShowFailCount, v);
}
void RuntimeParam::SetLastGameContinueCount(int v) {
    mLastGameContinueCount = v;
    WriteInt(UserData::KeyContinueLastGameCount, v);
}
void RuntimeParam::SetReviveVideoCount(int v) {
    mReviveVideoCount = v;
    WriteInt(UserData::KeyReviveVideoCount, v);
}
// The "should" and "show" counters are stored separately, and setting one does not touch its
// partner.
void RuntimeParam::SetCoverageBannerShould(int v) {
    mCoverageBannerShould = v;
    WriteInt(UserData::KeyCoverageBannerShould, v);
}
void RuntimeParam::SetCoverageBannerShow(int v) {
    mCoverageBannerShow = v;
    WriteInt(UserData::KeyCoverageBannerShow, v);
}
void RuntimeParam::SetCoverageInterShould(int v) {
    mCoverageInterShould = v;
    WriteInt(UserData::KeyCoverageInterShould, v);
}
void RuntimeParam::SetCoverageInterShow(int v) {
    mCoverageInterShow = v;
    WriteInt(UserData::KeyCoverageInterShow, v);
}
void RuntimeParam::SetCoverageVideoShould(int v) {
    mCoverageVideoShould = v;
    WriteInt(UserData::KeyCoverageVideoShould, v);
}
void RuntimeParam::SetCoverageVideoShow(int v) {
    mCoverageVideoShow = v;
    WriteInt(UserData::KeyCoverageVideoShow, v);
}
// Storing 0 would make the next start draw a new group.
void RuntimeParam::SetRandomTestNum(int v) {
    mRandomTestNum = v;
    WriteInt(UserData::KeyRandomTest, v);
}
void RuntimeParam::SetNowContinueCount(int v) {
    mNowContinueCount = v;
    WriteInt(UserData::KeyNowContinueCount, v);
}
void RuntimeParam::SetFirstUsedProp1(bool v) {
    mFirstUsedProp1 = v;
    WriteFlag(UserData::KeyFirstUsedProp1, v);
}
void RuntimeParam::SetDailyStartTutorial(bool v) {
    mDailyStartTutorial = v;
    WriteFlag(UserData::KeyDailyStartTutorial, v);
}
// WriteFlag stores 1 or 0, which fits the exact test for 1 that LoadValues applies to this key.
void RuntimeParam::SetDailyIsUnLock(bool v) {
    mDailyIsUnLock = v;
    WriteFlag(UserData::KeyDailyIsUnlock, v);
}
void RuntimeParam::SetDailyIsSecondPushChangeUI(bool v) {
    mDailyIsSecondPushChangeUI = v;
    WriteFlag(UserData::KeyDailyIsSecondPushChangeUI, v);
}
void RuntimeParam::SetDailyCompleteCount(int v) {
    mDailyCompleteCount = v;
    WriteInt(UserData::KeyDailyTimeEvent, v);
}
void RuntimeParam::SetDailyStartCount(int v) {
    mDailyStartCount = v;
    WriteInt(UserData::KeyDailyStartCount, v);
}
void RuntimeParam::SetLastDailyChallengeDay(int v) {
    mLastDailyChallengeDay = v;
    WriteInt(UserData::KeyLastPlayDailyChallengeTime, v);
}
void RuntimeParam::SetContinuousDailyChallengeDay(int v) {
    mContinuousDailyChallengeDay = v;
    WriteInt(UserData::KeyContinuousDailyChallengeDay, v);
}
// Unlike SetNow20Count, this does not raise the matching best value; the caller sets that through
// SetBestContinuousSuccessCount.
void RuntimeParam::SetNowContinuousSuccessCount(int v) {
    mNowContinuousSuccessCount = v;
    WriteInt(UserData::KeyNowContinuousSuccessCount, v);
}
void RuntimeParam::SetBestContinuousSuccessCount(int v) {
    mBestContinuousSuccessCount = v;
    WriteInt(UserData::KeyBestContinuousSuccessCount, v);
}

// Kept in memory only. The time limit shrinks in steps as the number grows: 9 gives 13, 10 to 14
// give 12, 15 to 19 give 11, and 20 or more gives 10.
void RuntimeParam::SetNowNumber(int v) {
    mNowNumber = v;
    if (v < 10) {
        mMaxProgressTime = 13.0f;
    } else if (v < 15) {
        mMaxProgressTime = 12.0f;
    } else if (v < 20) {
        mMaxProgressTime = 11.0f;
    } else {
        mMaxProgressTime = 10.0f;
    }
}

// ---- layout

engine::Vec3 RuntimeParam::CellCentre(int col, int row) const {
    return FirstPos + engine::Vec3((col + 0.5f) * ItemSize + ItemSpace * (col + 1),
                                   ItemSpace * (row + 1) + (row + 0.5f) * ItemSize, 0.0f);
}

// The order matters: CellCentre reads FirstPos, ItemSize and ItemSpace, so these must be set
// before the table is filled.
void RuntimeParam::InitItemPos(int screenWidth, int screenHeight) {
    ItemSpace = 14.0f;
    // Whole-number ratio: 2 and more means a screen at least twice as tall as wide.
    int ratio = screenWidth > 0 ? screenHeight / screenWidth : 1;
    ItemSize = ratio > 1 ? 116.0f : 136.0f;
    HalfItemSize = ItemSize * 0.5f;
    NormalizePX = 192.0f;
    // The cells with a gap around each: one gap more than cells, both ways.
    GameSize = {UserData::MaxCol * ItemSize + (UserData::MaxCol + 1) * ItemSpace,
                UserData::MaxRow * ItemSize + (UserData::MaxRow + 1) * ItemSpace};
    // The lower left corner of a board centred on the origin, then raised by 30 units.
    FirstPos = {-GameSize.x * 0.5f, -GameSize.y * 0.5f + 30.0f, 0.0f};
    for (int i = 0; i < UserData::CellCount; ++i) {
        mItemPos[static_cast<size_t>(i)] = CellCentre(UserData::ColOf(i), UserData::RowOf(i));
    }
    // The bounds come from the centres of the first and last cells, moved outward by one gap and
    // not by half a cell, then divided by NormalizePX.
    const engine::Vec3 last = mItemPos[UserData::CellCount - 1];
    WorldLefrDown = {(mItemPos[0].x - ItemSpace) / NormalizePX,
                     (mItemPos[0].y - ItemSpace) / NormalizePX};
    WorldRightUp = {(last.x + ItemSpace) / NormalizePX, (last.y + ItemSpace) / NormalizePX};
}

// Table entries come from the same formula, so positions continue evenly across the edge of the
// board. The table is valid only after InitItemPos.
engine::Vec3 RuntimeParam::GetItemPos(int posIndex) const {
    if (posIndex >= 0 && posIndex < UserData::CellCount) {
        return mItemPos[static_cast<size_t>(posIndex)];
    }
    // The entering row below, and rows above the board, by the formula.
    return CellCentre(UserData::ColOf(posIndex), UserData::RowOf(posIndex));
}

// ---- colours and curves

namespace {
// One list for the whole process; it is separate from the instance, so ResetForTests does not
// empty it.
std::vector<engine::Color>& Colors() {
    static std::vector<engine::Color> colors;
    return colors;
}
}  // namespace

// Fills the list on demand, so the colours can be read before Init has run.
const std::vector<engine::Color>& RuntimeParam::ItemColors() {
    if (Colors().empty()) {
        InitColors();
    }
    return Colors();
}

void RuntimeParam::InitColors() {
    // The position in this table is the colour's index in the returned list, so reordering rows
    // changes which colour an index gets.
    static const int kRgb[30][3] = {
        {239, 178, 65},  {236, 79, 119},  {106, 54, 172},  {25, 191, 118},  {0, 185, 204},
        {169, 13, 129},  {132, 138, 217}, {232, 216, 83},  {222, 163, 253}, {179, 148, 166},
        {176, 203, 8},   {241, 123, 222}, {229, 1, 127},   {0, 141, 210},   {240, 139, 56},
        {205, 48, 217},  {116, 197, 0},   {254, 229, 163}, {135, 217, 255}, {240, 60, 69},
        {100, 206, 180}, {90, 82, 240},   {101, 241, 131}, {180, 76, 151},  {0, 163, 175},
        {143, 113, 255}, {217, 108, 177}, {217, 132, 132}, {95, 198, 225},  {245, 88, 57}};
    auto& c = Colors();
    // Without this, a second call, such as Init after ItemColors, would leave 60 entries.
    // Refilling keeps the list itself in place, but references to single colours do not survive
    // it.
    c.clear();
    for (const auto& rgb : kRgb) {
        c.push_back(engine::Color::FromBytes(rgb[0], rgb[1], rgb[2]));
    }
}

// Samples a cubic Bezier curve at 76 points: 75 at even steps of t from 0, then the end point. The
// first point has the start's x and y.
std::vector<engine::Vec3> RuntimeParam::GetBesierPos(engine::Vec3 start, engine::Vec3 control1,
                                                     engine::Vec3 control2, engine::Vec3 end) {
    std::vector<engine::Vec3> points;
    points.reserve(76);
    float t = 0.0f;
    for (int i = 0; i < 75; ++i) {
        float u = 1.0f - t;
        // The four weights add up to 1. At i = 25, t is about 1/3 and they are 8/27, 12/27, 6/27
        // and 1/27.
        float a = u * u * u;
        float b = 3.0f * t * u * u;
        float c = 3.0f * t * t * u;
        float d = t * t * t;
        // Sampled points are flattened to z = 0; only the final point keeps the z that was passed
        // in.
        points.push_back({a * start.x + b * control1.x + c * control2.x + d * end.x,
                          a * start.y + b * control1.y + c * control2.y + d * end.y, 0.0f});
        t += 1.0f / 75.0f;
    }
    // The loop stops at t of about 74/75. Adding the end itself makes the path finish exactly
    // there, without the rounding error gathered in t.
    points.push_back(end);
    return points;
}

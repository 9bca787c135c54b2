/*
 * Pins how the player record starts, loads and saves: day and start counters, flags, stored key
 * names, analytics events, board layout, and the curve and colour helpers. Most cases seed the
 * store, call StartApp to build the record over it, then compare the record's readers with the
 * store. Seeding has to come before StartApp, because the stored values are loaded at the start. A
 * second StartApp in a test plays a later launch, with the clock moved in between where the day
 * matters.
 */
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "RecordFixture.h"
#include "engine/base/Time.h"
#include "engine/tween/Tween.h"
#include "record/Saturating.h"
#include "record/UserData.h"

namespace {

engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Get();
}

using RuntimeParamStart = RecordFixture;

TEST_F(RuntimeParamStart, FreshInstallCountsTheFirstDay) {
    // On this first start the record takes its continue count from here, hence the 3 expected
    // below. StoredIntKey shows the other path: with the last day already stored as today, a
    // stored count of 2 is kept.
    AdManager::CanContinueCount = 3;
    RuntimeParam& rp = StartApp();
    EXPECT_TRUE(rp.IsFirstDay);
    // Days are stored as one integer, year * 10000 + month * 100 + day, so 2026-03-10 becomes
    // 20260310 and a later date always compares greater.
    EXPECT_EQ(Store().GetInt(UserData::KeyLastDay), 20260310);
    EXPECT_EQ(Store().GetInt(UserData::KeyFirstDay), 20260310);
    EXPECT_EQ(rp.FirstDay(), 20260310);
    EXPECT_EQ(rp.DayCount(), 1);
    EXPECT_EQ(rp.OpenAppCount(), 1);
    EXPECT_EQ(rp.NowContinueCount(), 3);
    EXPECT_EQ(CountEvents("TGE", "gga_first_login"), 1);
    EXPECT_EQ(CountEvents("fiEV", "gga_first_login"), 1);
}

TEST_F(RuntimeParamStart, FirstLoginIsSentOnlyOnTheVeryFirstStart) {
    StartApp();
    // Two days on, this start falls on a new day and still must not send the event again. The
    // recorder is not reset by StartApp, so the counts below cover both starts.
    SetLocalTime("2026-03-12 10:00:00");
    RuntimeParam& rp = StartApp();
    EXPECT_FALSE(rp.IsFirstDay);
    EXPECT_EQ(CountEvents("TGE", "gga_first_login"), 1) << "sent on the first start only";
    EXPECT_EQ(CountEvents("fiEV", "gga_first_login"), 1);
}

// Regression: a start with a counter already at the limit in the store used to overflow.
TEST_F(RuntimeParamStart, CountersAtTheLimitStayThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    Store().SetInt(UserData::KeyOpenAppCount, kMax);
    Store().SetInt(UserData::KeyDayCount, kMax);
    RuntimeParam& rp = StartApp();  // a first start: the day is counted too
    EXPECT_EQ(rp.OpenAppCount(), kMax);
    EXPECT_EQ(rp.DayCount(), kMax);
    EXPECT_EQ(Store().GetInt(UserData::KeyOpenAppCount), kMax);
    EXPECT_EQ(Store().GetInt(UserData::KeyDayCount), kMax);
}

struct SaturatingCase {
    const char* name;
    int a, b, sum;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the case type; without it a failing case is printed as raw bytes.
void PrintTo(const SaturatingCase& c, std::ostream* os) {
    *os << c.a << " + " << c.b << " = " << c.sum;
}

class Saturating : public ::testing::TestWithParam<SaturatingCase> {};

// Signed overflow is undefined behaviour in C++, so a sum outside the range of int has to be
// clamped without ever being formed as an int.
TEST_P(Saturating, AddsWithoutWrapping) {
    EXPECT_EQ(record::SaturatingAdd(GetParam().a, GetParam().b), GetParam().sum);
}

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// The rows approach each limit from inside and also push past it: kIntMax - 3 plus 100 would pass
// the top by 97 and stops there. Operands of opposite sign cannot overflow, so kIntMin + kIntMax
// must come out as plain -1, unclamped.
INSTANTIATE_TEST_SUITE_P(
    Counters, Saturating,
    ::testing::Values(SaturatingCase{"Plain", 5, 7, 12}, SaturatingCase{"Negative", 5, -7, -2},
                      SaturatingCase{"ReachesTheTop", kIntMax - 1, 1, kIntMax},
                      SaturatingCase{"StaysAtTheTop", kIntMax, 1, kIntMax},
                      SaturatingCase{"StopsAtTheTop", kIntMax - 3, 100, kIntMax},
                      SaturatingCase{"StaysAtTheBottom", kIntMin, -1, kIntMin},
                      SaturatingCase{"ReachesTheBottom", kIntMin + 1, -1, kIntMin},
                      SaturatingCase{"BottomPlusTop", kIntMin, kIntMax, -1}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(SaturatingIncrement, StopsAtTheLimit) {
    EXPECT_EQ(record::Incremented(41), 42);
    EXPECT_EQ(record::Incremented(-1), 0);
    EXPECT_EQ(record::Incremented(kIntMax), kIntMax);
}

struct DayCase {
    const char* name;
    // Local time in the form that SetLocalTime parses; it becomes the fixed clock of the second
    // start.
    const char* secondStart;
    int dayCount;
    int lastDay;
};

void PrintTo(const DayCase& c, std::ostream* os) {
    *os << "second start " << c.secondStart << ": day " << c.dayCount << ", last day " << c.lastDay;
}

// RecordFixture already derives from testing::Test, so the parameter is mixed in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class DayCounting : public RecordFixture, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayCounting, OnTheSecondStart) {
    StartApp();  // 2026-03-10
    SetLocalTime(GetParam().secondStart);
    RuntimeParam& rp = StartApp();
    EXPECT_EQ(rp.DayCount(), GetParam().dayCount);
    EXPECT_EQ(Store().GetInt(UserData::KeyLastDay), GetParam().lastDay);
    EXPECT_EQ(rp.OpenAppCount(), 2) << "every start counts";
    EXPECT_EQ(Store().GetInt(UserData::KeyFirstDay), 20260310) << "the first day never moves";
}

// The counter follows days with a start, not days elapsed: from 10 March to 1 July it goes from 1
// to 2. NextDay lies about 14 and a half hours after the first start, so the calendar date decides
// rather than a span of 24 hours. With the clock set back, 20260301 is below the stored 20260310,
// and neither the counter nor the last day moves.
INSTANTIATE_TEST_SUITE_P(
    Starts, DayCounting,
    ::testing::Values(DayCase{"SameDay", "2026-03-10 23:59:00", 1, 20260310},
                      DayCase{"NextDay", "2026-03-11 00:00:01", 2, 20260311},
                      DayCase{"ManyDaysLater", "2026-07-01 08:00:00", 2, 20260701},
                      DayCase{"ClockSetBack", "2026-03-01 08:00:00", 1, 20260310}),
    [](const ::testing::TestParamInfo<DayCase>& p) { return std::string(p.param.name); });

struct FlagCase {
    const char* name;  // of the flag's reader
    const char* key;
    // A pointer to a const member function, so one test body can call a different reader for each
    // row through (rp.*read)().
    bool (RuntimeParam::*read)() const;
    bool expectedForTwo;
};

void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << c.name << " with key \"" << c.key << "\" at 2 reads " << std::boolalpha
        << c.expectedForTwo;
}

class FlagRead : public RecordFixture, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FlagRead, StoredTwo) {
    // 2 tells two reading rules apart: a reader that wants exactly 1 gives false, one that accepts
    // 2 as set gives true. A stored 1 would not show the difference.
    Store().SetInt(GetParam().key, 2);
    RuntimeParam& rp = StartApp();
    EXPECT_EQ((rp.*GetParam().read)(), GetParam().expectedForTwo) << GetParam().key;
}

// The first four flags read a stored 2 as true, the last four as false. Moving a flag from one
// group to the other changes the meaning of values already in players' stores.
INSTANTIATE_TEST_SUITE_P(
    Flags, FlagRead,
    ::testing::Values(
        FlagCase{"TutorialOff", UserData::KeyTutorial, &RuntimeParam::TutorialOff, true},
        FlagCase{"CloseSound", UserData::KeySound, &RuntimeParam::CloseSound, true},
        FlagCase{"CloseShake", UserData::KeyShake, &RuntimeParam::CloseShake, true},
        FlagCase{"RateOff", UserData::KeyRate, &RuntimeParam::RateOff, true},
        FlagCase{"FirstUsedProp1", UserData::KeyFirstUsedProp1, &RuntimeParam::FirstUsedProp1,
                 false},
        FlagCase{"DailyStartTutorial", UserData::KeyDailyStartTutorial,
                 &RuntimeParam::DailyStartTutorial, false},
        FlagCase{"DailyIsUnLock", UserData::KeyDailyIsUnlock, &RuntimeParam::DailyIsUnLock, false},
        FlagCase{"DailyIsSecondPushChangeUI", UserData::KeyDailyIsSecondPushChangeUI,
                 &RuntimeParam::DailyIsSecondPushChangeUI, false}),
    [](const auto& p) { return std::string(p.param.name); });

// The store's key names are those that earlier installs wrote: a value stored under the
// exact name must come back at the next start.
struct StoredIntCase {
    const char* key;
    int (RuntimeParam::*read)() const;
    int stored;
    // Differs from stored only where the start itself changes the value.
    int loaded;
};

void PrintTo(const StoredIntCase& c, std::ostream* os) {
    *os << "key \"" << c.key << "\" stored " << c.stored << ", loads " << c.loaded;
}

class StoredIntKey : public RecordFixture, public ::testing::WithParamInterface<StoredIntCase> {};

TEST_P(StoredIntKey, LoadsUnderItsExactName) {
    const auto& c = GetParam();
    Store().SetInt("lastday", 20260310);  // not a new day: Init leaves the counters alone
    Store().SetInt(c.key, c.stored);
    RuntimeParam& rp = StartApp();
    EXPECT_EQ((rp.*c.read)(), c.loaded) << c.key;
}

// The keys are written out as literals instead of taken from UserData, so changing a constant
// there fails here. They also serve as test names, which GoogleTest requires to be unique and free
// of punctuation such as dots or dashes. The start counts itself, so openappcount goes in as 40
// and comes out as 41, while the random group 3 comes back as stored and is not drawn again.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredIntKey,
    ::testing::Values(
        StoredIntCase{"best", &RuntimeParam::BestScore, 812, 812},
        StoredIntCase{"playcount", &RuntimeParam::CompleteGameCount, 9, 9},
        StoredIntCase{"qwdsffgjgfrjs", &RuntimeParam::GameTime, 11, 11},
        StoredIntCase{"bestNumber", &RuntimeParam::BestNumber, 17, 17},
        StoredIntCase{"qweqwenwqeqweoqweqwew20", &RuntimeParam::Now20Count, 2, 2},
        StoredIntCase{"qweqwbqweqweeqweqweqwest20", &RuntimeParam::Best20Count, 4, 4},
        StoredIntCase{"dayCo", &RuntimeParam::DayCount, 30, 30},
        StoredIntCase{"qfqiqrqwsetrdtayy", &RuntimeParam::FirstDay, 20250101, 20250101},
        StoredIntCase{"openappcount", &RuntimeParam::OpenAppCount, 40, 41},
        StoredIntCase{"aqzdcrfjklcijk", &RuntimeParam::AllAdShowCount, 5, 5},
        StoredIntCase{"aqzdcrfjklcijk1", &RuntimeParam::AllVideoShowSucCount, 6, 6},
        StoredIntCase{"aqzdcrfjklcijk2", &RuntimeParam::AllVideoShowFailCount, 7, 7},
        StoredIntCase{"weqwasdzxvasfwe", &RuntimeParam::LastGameContinueCount, 8, 8},
        StoredIntCase{"rujnhbgfuilyktje", &RuntimeParam::ReviveVideoCount, 9, 9},
        StoredIntCase{"wqedsfdhweqtdfg1", &RuntimeParam::CoverageBannerShould, 21, 21},
        StoredIntCase{"wqedsfdhweqtdfg2", &RuntimeParam::CoverageBannerShow, 22, 22},
        StoredIntCase{"wqedsfdhweqtdfg3", &RuntimeParam::CoverageInterShould, 23, 23},
        StoredIntCase{"wqedsfdhweqtdfg4", &RuntimeParam::CoverageInterShow, 24, 24},
        StoredIntCase{"wqedsfdhweqtdfg5", &RuntimeParam::CoverageVideoShould, 25, 25},
        StoredIntCase{"wqedsfdhweqtdfg6", &RuntimeParam::CoverageVideoShow, 26, 26},
        StoredIntCase{"wqedsfdhweqtdfg2sdkbgksdg1", &RuntimeParam::RandomTestNum, 3, 3},
        StoredIntCase{"mqweqweqowqweontqweinueqwouqwent", &RuntimeParam::NowContinueCount, 2, 2},
        StoredIntCase{"safasoignmofrehnteohpnaoanfgosndgh", &RuntimeParam::DailyCompleteCount, 12,
                      12},
        StoredIntCase{"sadnadsgisdnghidfsnhidnfhidsnh", &RuntimeParam::DailyStartCount, 13, 13},
        StoredIntCase{"ndfhobneoihnetouihneroinghieobhoitbrw", &RuntimeParam::LastDailyChallengeDay,
                      20260309, 20260309},
        StoredIntCase{"ctvbyguhnijmokctfvygbuhnjm", &RuntimeParam::ContinuousDailyChallengeDay, 4,
                      4},
        StoredIntCase{"crtfvbgnhjmkafmgagnmangiad", &RuntimeParam::NowContinuousSuccessCount, 3, 3},
        StoredIntCase{"crtfvbgnhjmkafmgagnmangiadasd", &RuntimeParam::BestContinuousSuccessCount, 5,
                      5}),
    [](const ::testing::TestParamInfo<StoredIntCase>& p) { return std::string(p.param.key); });

struct StoredFlagCase {
    const char* key;
    bool (RuntimeParam::*read)() const;
};

void PrintTo(const StoredFlagCase& c, std::ostream* os) {
    *os << "key \"" << c.key << '"';
}

class StoredFlagKey : public RecordFixture, public ::testing::WithParamInterface<StoredFlagCase> {};

TEST_P(StoredFlagKey, LoadsUnderItsExactName) {
    // 1 reads as true under both rules that FlagRead tells apart, so this case is about the key
    // name and not about how the number is read.
    Store().SetInt(GetParam().key, 1);
    RuntimeParam& rp = StartApp();
    EXPECT_TRUE((rp.*GetParam().read)()) << GetParam().key;
}

// As with the integer keys, the spelling is part of the stored format: tidying up "turorial" would
// lose the flag for every install that has already written it.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredFlagKey,
    ::testing::Values(StoredFlagCase{"turorial", &RuntimeParam::TutorialOff},
                      StoredFlagCase{"sound", &RuntimeParam::CloseSound},
                      StoredFlagCase{"shake", &RuntimeParam::CloseShake},
                      StoredFlagCase{"rate", &RuntimeParam::RateOff},
                      StoredFlagCase{"asdfqggaasgagusdasepraosadp1", &RuntimeParam::FirstUsedProp1},
                      StoredFlagCase{"aailyCdasdfghdfadfglldfedfgsadasdsafhdhdh",
                                     &RuntimeParam::DailyStartTutorial},
                      StoredFlagCase{"aailyCdasdasdadgsdgldfedfgndfggefasgsfhdhdh",
                                     &RuntimeParam::DailyIsUnLock},
                      StoredFlagCase{"masdDafdsagdfidfgldfgyIdfgsSdfg",
                                     &RuntimeParam::DailyIsSecondPushChangeUI}),
    [](const ::testing::TestParamInfo<StoredFlagCase>& p) { return std::string(p.param.key); });

TEST_F(RuntimeParamStart, Now20CountAndTotalPlayTimeWriteUnderTheirExactNames) {
    Store().SetFloat("qwewqeqweqweq", 61.5f);
    RuntimeParam& rp = StartApp();
    EXPECT_FLOAT_EQ(rp.EveryGameTime(), 61.5f);
    // One call writes two keys: 3 becomes the current count and, being above the best so far, the
    // best count as well.
    rp.SetNow20Count(3);
    EXPECT_EQ(Store().GetInt("qweqwenwqeqweoqweqwew20"), 3);
    EXPECT_EQ(Store().GetInt("qweqwbqweqweeqweqweqwest20"), 3);
}

TEST_F(RuntimeParamStart, TurningTutorialAndRateOffLeavesTheStoredOne) {
    RuntimeParam& rp = StartApp();
    rp.SetTutorialOff(true);
    rp.SetRateOff(true);
    // Turning the flag off changes memory only. The store keeps the 1 written above, so the value
    // lasts until the next start, which reads true again.
    rp.SetTutorialOff(false);
    rp.SetRateOff(false);
    EXPECT_FALSE(rp.TutorialOff()) << "the value in memory follows the setter";
    EXPECT_EQ(Store().GetInt(UserData::KeyTutorial), 1);
    EXPECT_EQ(Store().GetInt(UserData::KeyRate), 1);
    RuntimeParam& again = StartApp();
    EXPECT_TRUE(again.TutorialOff());
    EXPECT_TRUE(again.RateOff());
}

TEST_F(RuntimeParamStart, Now20CountRaisesBest20CountOnly) {
    RuntimeParam& rp = StartApp();
    rp.SetNow20Count(3);
    EXPECT_EQ(rp.Best20Count(), 3);
    // 1 is below the best of 3, so the current count drops to 1 in the store while the best stays
    // at 3.
    rp.SetNow20Count(1);
    EXPECT_EQ(rp.Best20Count(), 3);
    EXPECT_EQ(Store().GetInt(UserData::KeyBest20Count), 3);
    EXPECT_EQ(Store().GetInt(UserData::KeyNow20Count), 1);
    rp.SetNow20Count(4);
    // Reads the best through a fresh start, which proves that the raise to 4 reached the store and
    // not just memory.
    EXPECT_EQ(StartApp().Best20Count(), 4);
}

struct ProgressCase {
    int number;
    float seconds;
};

void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << "number " << c.number << ": " << c.seconds << " s";
}

class ProgressTime : public RecordFixture, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTime, FollowsNowNumber) {
    RuntimeParam& rp = StartApp();
    // The time is derived from the number set here, so no restart is needed between the setter and
    // the read.
    rp.SetNowNumber(GetParam().number);
    EXPECT_FLOAT_EQ(rp.MaxProgressTime(), GetParam().seconds);
}

// The rows sit on both sides of each step: 9 still gives 13 seconds and 10 gives 12, 14 gives 12
// and 15 gives 11, 19 gives 11 and 20 gives 10. The row for 35 shows no further drop after that.
INSTANTIATE_TEST_SUITE_P(Numbers, ProgressTime,
                         ::testing::Values(ProgressCase{5, 13}, ProgressCase{9, 13},
                                           ProgressCase{10, 12}, ProgressCase{14, 12},
                                           ProgressCase{15, 11}, ProgressCase{19, 11},
                                           ProgressCase{20, 10}, ProgressCase{35, 10}),
                         [](const auto& p) { return "Number" + std::to_string(p.param.number); });

TEST_F(RuntimeParamStart, ThePropertiesWriteThrough) {
    RuntimeParam& rp = StartApp();
    rp.SetBestScore(1234);
    rp.SetEveryGameTime(12.5f);
    rp.SetCloseSound(true);
    rp.SetGameTime(7);
    EXPECT_EQ(Store().GetInt(UserData::KeyBestScore), 1234);
    EXPECT_FLOAT_EQ(Store().GetFloat(UserData::KeyEveryGameTime), 12.5f);
    EXPECT_EQ(Store().GetInt(UserData::KeySound), 1);
    // Searches every argument of every recorded setTGUP call for the JSON text, so neither the
    // argument's position nor other properties sent at the start matter.
    bool sent = false;
    for (const auto& c : mRec->CallsOf("setTGUP")) {
        for (const auto& d : c.Described()) {
            sent = sent || d.find("\"gametime\":7") != std::string::npos;
        }
    }
    EXPECT_TRUE(sent) << "GameTime's setter sends the user property gametime";
}

TEST_F(RuntimeParamStart, RandomGroupIsDrawnOnceFromOneToFour) {
    RuntimeParam& rp = StartApp();
    // The draw is random, so only its range can be checked; that it happens once shows in the
    // second start returning the same group.
    int group = rp.RandomTestNum();
    EXPECT_GE(group, 1);
    EXPECT_LE(group, 4);
    EXPECT_EQ(StartApp().RandomTestNum(), group);
}

TEST_F(RuntimeParamStart, LoginEventGoesOutFiveSecondsIn) {
    StartApp();
    // Plays time as frames of 1/60 second. BeginFrame has to come first, since it sets the delta
    // that the tween step then consumes. lround keeps the frame count exact where seconds * 60
    // lands just under a whole number: 4.9 gives 294 frames.
    auto step = [](float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
            engine::Time::BeginFrame(1.0f / 60.0f);
            engine::tween::Step(engine::Time::DeltaTime());
        }
    };
    step(4.9f);
    EXPECT_EQ(CountEvents("TGE", "gga_game_login"), 0);
    // 12 more frames make 306 in all, or 5.1 seconds, which is just past the five-second mark.
    step(0.2f);
    EXPECT_EQ(CountEvents("TGE", "gga_game_login"), 1);
    EXPECT_EQ(CountEvents("fiEV", "gga_game_login"), 1);
    bool hasVersion = false;
    for (const auto& c : mRec->CallsOf("TGE")) {
        for (const auto& d : c.Described()) {
            // 321 is the answer RecordFixture scripts for the bridge call "TzgVe", so finding it
            // in the event shows that the version code came through the bridge.
            hasVersion = hasVersion || d.find("\"version_code\":321") != std::string::npos;
        }
    }
    EXPECT_TRUE(hasVersion);
}

struct LayoutCase {
    int width;
    int height;
    float itemSize;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << ": cells of " << c.itemSize;
}

class BoardLayout : public RecordFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BoardLayout, CellSizeFollowsTheScreenShape) {
    // Replaces the 1080x1920 from SetUp before the record is built, so that its layout is worked
    // out for this shape.
    engine::Input::SetScreenSize(GetParam().width, GetParam().height);
    RuntimeParam& rp = StartApp();
    float s = GetParam().itemSize;
    EXPECT_FLOAT_EQ(rp.ItemSize, s);
    EXPECT_FLOAT_EQ(rp.ItemSpace, 14.0f);
    // The board has 6 columns and 8 rows with a gap of 14 between cells and along the outer edges,
    // hence 7 and 9 gaps. For cells of 136 this gives 816 + 98 = 914 by 1088 + 126 = 1214.
    float gw = 6 * s + 7 * 14;
    float gh = 8 * s + 9 * 14;
    EXPECT_FLOAT_EQ(rp.FirstPos.x, -gw / 2);
    // The board is centred and then raised by 30: with a height of 1214 its lower edge is at -607
    // + 30 = -577.
    EXPECT_FLOAT_EQ(rp.FirstPos.y, -gh / 2 + 30);
    engine::Vec3 c0 = rp.GetItemPos(0);
    EXPECT_FLOAT_EQ(c0.x, -gw / 2 + 0.5f * s + 14);
    EXPECT_FLOAT_EQ(c0.y, -gh / 2 + 30 + 14 + 0.5f * s);
    // 47 = 7 * 6 + 5 is the last cell, row 7 and column 5. With cells of 136 its centre is at
    // (375, 555), and cell 0 is at (-375, -495); the x values mirror each other, the y values do
    // not because of the shift by 30.
    engine::Vec3 c47 = rp.GetItemPos(47);
    EXPECT_FLOAT_EQ(c47.x, -gw / 2 + 5.5f * s + 14 * 6);
    EXPECT_FLOAT_EQ(c47.y, -gh / 2 + 30 + 14 * 8 + 7.5f * s);
    // These bounds lie 14 outside the centres of the corner cells, not their edges, and are scaled
    // down by 192. With cells of 136 the left bound is (-375 - 14) / 192, about -2.03.
    EXPECT_FLOAT_EQ(rp.WorldLefrDown.x, (c0.x - 14) / 192);
    EXPECT_FLOAT_EQ(rp.WorldRightUp.y, (c47.y + 14) / 192);
    // Index -6 is the entering row, column 0; 48 is computed by the formula.
    EXPECT_FLOAT_EQ(rp.GetItemPos(-6).x, c0.x);
    EXPECT_FLOAT_EQ(rp.GetItemPos(-6).y, c0.y - s - 14);
    // -1 belongs to column 5 of the entering row. C++ division truncates towards zero, so -1 / 6
    // is 0 and -1 % 6 is -1; plain row and column arithmetic would put this cell in the wrong
    // place.
    EXPECT_FLOAT_EQ(rp.GetItemPos(-1).x, rp.GetItemPos(5).x);
    // Index 48 starts row 8, one pitch above the top row: with cells of 136, 555 + 136 + 14 = 705.
    EXPECT_FLOAT_EQ(rp.GetItemPos(48).y, c47.y + s + 14);
}

// The ratio of height to width decides, not the pixel count: 540x960 gets the same 136 as
// 1080x1920. The smaller cells begin where the height is exactly twice the width, so 1080x2160
// gives 116 and 1080x2159 still gives 136.
INSTANTIATE_TEST_SUITE_P(Screens, BoardLayout,
                         ::testing::Values(LayoutCase{1080, 1920, 136}, LayoutCase{540, 960, 136},
                                           LayoutCase{1080, 2160, 116}, LayoutCase{1080, 2400, 116},
                                           LayoutCase{1080, 2159, 136},
                                           LayoutCase{1000, 1000, 136}),
                         [](const auto& p) {
                             return std::to_string(p.param.width) + "x" +
                                    std::to_string(p.param.height);
                         });

TEST(RuntimeParamCurve, BezierHasSeventySixPointsEndingExactly) {
    engine::Vec3 s{0, 0, 0}, c1{0, 100, 0}, c2{100, 100, 0}, e{100, 0, 5};
    auto pts = RuntimeParam::GetBesierPos(s, c1, c2, e);
    // ASSERT rather than EXPECT, since the lines below index up to 75 and must not run on a
    // shorter result.
    ASSERT_EQ(pts.size(), 76u);
    EXPECT_FLOAT_EQ(pts[0].x, 0.0f);
    EXPECT_FLOAT_EQ(pts[0].y, 0.0f);
    // The end has z = 5 while sample 74 still has z = 0, so z is not interpolated along the curve
    // and changes only at the final point.
    EXPECT_EQ(pts[75], e) << "the last point is the end itself, its z included";
    EXPECT_FLOAT_EQ(pts[74].z, 0.0f);
    EXPECT_NEAR(pts[74].x, 100.0f, 5.0f) << "sample 74 is at t = 74/75";
    // The symmetric curve passes (50, 75) halfway, at sample 37.5; check the neighbours.
    EXPECT_LT(pts[37].x, 50.0f);
    EXPECT_GT(pts[38].x, 50.0f);
}

TEST(RuntimeParamColours, ThirtyOpaqueColoursFromTheTable) {
    const auto& c = RuntimeParam::ItemColors();
    // Stops the test on a wrong count before the fixed indices below are used.
    ASSERT_EQ(c.size(), 30u);
    // The first row, one from the middle and the last are compared; together with the size they
    // reveal a row dropped or inserted before them.
    EXPECT_EQ(c[0], engine::Color::FromBytes(239, 178, 65));
    EXPECT_EQ(c[19], engine::Color::FromBytes(240, 60, 69));
    EXPECT_EQ(c[29], engine::Color::FromBytes(245, 88, 57));
    for (const auto& col : c) {
        EXPECT_FLOAT_EQ(col.a, 1.0f);
    }
}

}  // namespace

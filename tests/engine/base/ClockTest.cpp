/*
 * Checks the conversion between instants and calendar fields in local time and UTC, the clock that
 * can be held fixed, and the parsing of local time text. Expected instants are built by calendar
 * arithmetic that knows no time zone, so a fault in the zone handling cannot hide in both sides of
 * a comparison. The time zone and the clock's mode belong to the whole process, so the fixture
 * puts both back after each test. A test has to choose its zone before it converts anything.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

#include "engine/base/Clock.h"

namespace engine {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// An instant given in UTC, built with the calendar rather than the C library.
Clock::TimePoint Utc(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms = 0) {
    using namespace std::chrono;
    // The calendar types count days in UTC and never look at TZ.
    sys_days date = year{y} / month{mo} / day{d};
    // The sum is in milliseconds and is cast to the system clock's own tick, so that it compares
    // equal to what Clock returns.
    return time_point_cast<system_clock::duration>(date + hours{h} + minutes{mi} + seconds{s} +
                                                   milliseconds{ms});
}

// Runs each case in a known time zone (POSIX rules, so no zone database is needed).
class ClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Copied into a string at once, because a later setenv may invalidate the pointer from
        // getenv.
        if (const char* tz = std::getenv("TZ")) {
            mOldTz = tz;
        }
        Clock::UseSystem();
    }
    // Puts TZ back as it was, and removes it if it was not set before. tzset has to come after the
    // change, or the C library may keep using the test's zone.
    void TearDown() override {
        if (mOldTz) {
            setenv("TZ", mOldTz->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        Clock::UseSystem();
    }
    // POSIX zone strings count hours west of Greenwich, so JST-9 is nine hours ahead of UTC. tzset
    // makes the C library read the new value.
    static void Zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

  private:
    // Empty when TZ was not set, which is not the same as set to an empty text.
    std::optional<std::string> mOldTz;
};

// One instant with both of its breakdowns written out by hand. The fields of DateTime run from
// year to millisecond.
struct BreakdownCase {
    const char* label;
    const char* tz;
    Clock::TimePoint instant;
    DateTime local;
    DateTime utc;
};

// GoogleTest finds PrintTo through the argument's namespace and uses it to show the parameter in
// messages.
void PrintTo(const BreakdownCase& c, std::ostream* os) {
    *os << "zone " << c.tz << ": local " << c.local.ToString() << ", UTC " << c.utc.ToString();
}

class ClockBreakdown : public ClockTest, public ::testing::WithParamInterface<BreakdownCase> {};

// Checks the pure conversions first, then the same instant through the fixed clock, so a failure
// tells which of the two paths is wrong.
TEST_P(ClockBreakdown, LocalAndUtcFollowTheZone) {
    const BreakdownCase& c = GetParam();
    Zone(c.tz);
    EXPECT_EQ(Clock::ToLocal(c.instant), c.local) << Clock::ToLocal(c.instant).ToString();
    EXPECT_EQ(Clock::ToUtc(c.instant), c.utc) << Clock::ToUtc(c.instant).ToString();
    // The fixed clock reports the same through the *Now calls.
    Clock::SetFixed(c.instant);
    EXPECT_EQ(Clock::LocalNow(), c.local);
    EXPECT_EQ(Clock::UtcNow(), c.utc);
}

// Each case crosses a boundary or pins an offset. New York in July is UTC-4, so 02:00 becomes
// 22:00 on the last day of June; in January it is UTC-5, so 12:00 becomes 07:00. The half-hour
// zone adds 5:30 to 20:00 and lands at 01:30 in the next year. The instant before the epoch is
// half a second below zero: seconds must round down, not toward zero, to give 59 s and 500 ms.
INSTANTIATE_TEST_SUITE_P(Zones, ClockBreakdown,
                         ::testing::Values(BreakdownCase{"tokyo_next_day",
                                                         "JST-9",
                                                         Utc(2024, 3, 9, 23, 30, 15, 250),
                                                         {2024, 3, 10, 8, 30, 15, 250},
                                                         {2024, 3, 9, 23, 30, 15, 250}},
                                           BreakdownCase{"new_york_summer",
                                                         "EST5EDT,M3.2.0,M11.1.0",
                                                         Utc(2024, 7, 1, 2, 0, 0),
                                                         {2024, 6, 30, 22, 0, 0, 0},
                                                         {2024, 7, 1, 2, 0, 0, 0}},
                                           BreakdownCase{"new_york_winter",
                                                         "EST5EDT,M3.2.0,M11.1.0",
                                                         Utc(2024, 1, 15, 12, 0, 0),
                                                         {2024, 1, 15, 7, 0, 0, 0},
                                                         {2024, 1, 15, 12, 0, 0, 0}},
                                           BreakdownCase{"half_hour_zone_new_year",
                                                         "IST-5:30",
                                                         Utc(2023, 12, 31, 20, 0, 0),
                                                         {2024, 1, 1, 1, 30, 0, 0},
                                                         {2023, 12, 31, 20, 0, 0, 0}},
                                           BreakdownCase{"before_the_epoch",
                                                         "UTC0",
                                                         Utc(1969, 12, 31, 23, 59, 59, 500),
                                                         {1969, 12, 31, 23, 59, 59, 500},
                                                         {1969, 12, 31, 23, 59, 59, 500}}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(ClockTest, DayKeyAndTextOfABreakdown) {
    DateTime d{2024, 3, 10, 8, 5, 9, 0};
    // The key is year * 10000 + month * 100 + day, so keys sort by date: 20240000 + 300 + 10 =
    // 20240310.
    EXPECT_EQ(d.DayKey(), 20240310);
    EXPECT_EQ(d.ToString(), "2024-03-10 08:05:09");
    // The 999 ms must not show in the text, neither as digits nor by rounding the seconds up. The
    // year is padded in the text, but the numeric key just gets shorter.
    DateTime early{987, 1, 2, 3, 4, 5, 999};
    EXPECT_EQ(early.ToString(), "0987-01-02 03:04:05") << "fields are zero-padded";
    EXPECT_EQ(early.DayKey(), 9870102);
}

TEST_F(ClockTest, LocalDayKeyDiffersFromUtcAcrossMidnight) {
    Zone("JST-9");
    // 16:00 UTC is 01:00 the next morning in Tokyo, so the day, the month and the year all differ
    // between the two keys.
    Clock::SetFixed(Utc(2024, 12, 31, 16, 0, 0));
    EXPECT_EQ(Clock::LocalNow().DayKey(), 20250101);
    EXPECT_EQ(Clock::UtcNow().DayKey(), 20241231);
}

TEST_F(ClockTest, FixedClockMovesOnlyThroughAdvance) {
    Zone("UTC0");
    // One second before midnight, so the first half-second step stays on the 28th and the second
    // one reaches the 29th exactly.
    Clock::TimePoint t0 = Utc(2024, 2, 28, 23, 59, 59);
    Clock::SetFixed(t0);
    EXPECT_TRUE(Clock::IsFixed());
    EXPECT_EQ(Clock::Now(), t0);
    EXPECT_EQ(Clock::Now(), t0) << "a fixed clock must not drift on its own";
    Clock::Advance(0.5);
    EXPECT_EQ(Clock::Now(), t0 + milliseconds(500));
    EXPECT_EQ(Clock::UtcNow().millisecond, 500);
    Clock::Advance(0.5);
    EXPECT_EQ(Clock::UtcNow(), (DateTime{2024, 2, 29, 0, 0, 0, 0})) << "2024 is a leap year";
    // A full day of seconds from midnight on 29 February leads to 1 March.
    Clock::Advance(86400.0);
    EXPECT_EQ(Clock::UtcNow().DayKey(), 20240301);

    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsFixed());
    auto diff = Clock::Now() - std::chrono::system_clock::now();
    // The two clocks are read one after the other, so they can only be close. The 5 s leave room
    // for a slow machine.
    EXPECT_LT(std::chrono::abs(diff), seconds(5)) << "back on the system clock";
    Clock::Advance(1000.0);  // ignored without a fixed clock
    // Had Advance moved anything, the difference would now be about 1000 s.
    diff = Clock::Now() - std::chrono::system_clock::now();
    EXPECT_LT(std::chrono::abs(diff), seconds(5));
}

TEST_F(ClockTest, FromLocalInvertsToLocal) {
    Zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // Covers winter, summer, the day on which summer time ends, and a leap day. On 27 October the
    // local hour from 02:00 to 03:00 happens twice and could not be inverted uniquely; 03:30 UTC
    // is 04:30 local, after that hour.
    for (Clock::TimePoint t : {Utc(2024, 1, 1, 0, 0, 0), Utc(2024, 7, 15, 13, 14, 15),
                               Utc(2024, 10, 27, 3, 30, 0), Utc(2000, 2, 29, 12, 0, 0)}) {
        DateTime local = Clock::ToLocal(t);
        EXPECT_EQ(Clock::FromLocal(local), t) << local.ToString();
    }
}

struct ParseCase {
    const char* name;
    const char* text;
    Clock::TimePoint expected;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ClockParseAccepts : public ClockTest, public ::testing::WithParamInterface<ParseCase> {};

// Needs the text in the exact form that ToString writes, as the round trip compares the strings.
TEST_P(ClockParseAccepts, GivesTheInstantOfTheLocalTime) {
    Zone("CET-1CEST,M3.5.0,M10.5.0/3");
    Clock::TimePoint out{};
    // For the epoch case the expected instant equals the initial value of out, so there only this
    // result shows that parsing succeeded.
    ASSERT_TRUE(Clock::ParseLocal(GetParam().text, &out)) << GetParam().text;
    EXPECT_EQ(out, GetParam().expected) << GetParam().text;
    EXPECT_EQ(Clock::ToLocal(out).ToString(), GetParam().text) << "round trip through ToString";
}

// The zone is one hour ahead of UTC in winter and two in summer: 23:59:59 in February gives
// 22:59:59, 12:00 in July gives 10:00. Midnight on 31 December is still 30 December in UTC.
INSTANTIATE_TEST_SUITE_P(
    Texts, ClockParseAccepts,
    ::testing::Values(
        ParseCase{"LastSecondOfALeapDay", "2024-02-29 23:59:59", Utc(2024, 2, 29, 22, 59, 59)},
        ParseCase{"SummerTime", "2024-07-01 12:00:00", Utc(2024, 7, 1, 10, 0, 0)},
        ParseCase{"TheEpoch", "1970-01-01 01:00:00", Utc(1970, 1, 1, 0, 0, 0)},
        ParseCase{"MidnightBeforeNewYear", "2023-12-31 00:00:00", Utc(2023, 12, 30, 23, 0, 0)}),
    [](const auto& p) { return std::string(p.param.name); });

struct RejectCase {
    const char* name;
    const char* text;
};

void PrintTo(const RejectCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ClockParseRejects : public ClockTest, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(ClockParseRejects, LeavesTheOutputAlone) {
    Zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // An instant that none of the texts means, so any write to out would show.
    const Clock::TimePoint sentinel = Utc(2001, 1, 1, 0, 0, 0);
    Clock::TimePoint out = sentinel;
    EXPECT_FALSE(Clock::ParseLocal(GetParam().text, &out)) << "'" << GetParam().text << "'";
    EXPECT_EQ(out, sentinel);
}

// Impossible dates must be refused, not carried over as mktime does, which turns 30 February into
// 1 March. Signs, blanks and unpadded numbers are listed because scanf-style reading would let
// many of them through. A 64-bit count of nanoseconds from 1970 reaches only from 1677 to 2262, so
// years 1 and 9999 do not fit.
INSTANTIATE_TEST_SUITE_P(
    Texts, ClockParseRejects,
    ::testing::Values(
        RejectCase{"Empty", ""}, RejectCase{"NotADate", "not a date"},
        RejectCase{"February30", "2024-02-30 10:00:00"},
        RejectCase{"February29OfACommonYear", "2023-02-29 10:00:00"},
        RejectCase{"April31", "2024-04-31 00:00:00"}, RejectCase{"Month13", "2024-13-01 00:00:00"},
        RejectCase{"Month0", "2024-00-10 00:00:00"}, RejectCase{"Day0", "2024-01-00 00:00:00"},
        RejectCase{"Hour24", "2024-01-01 24:00:00"}, RejectCase{"Minute60", "2024-01-01 10:60:00"},
        RejectCase{"Second60", "2024-01-01 10:00:60"}, RejectCase{"NoSeconds", "2024-01-01 10:00"},
        RejectCase{"LetterTBetween", "2024-01-01T10:00:00"},
        RejectCase{"TrailingBlank", "2024-01-01 10:00:00 "},
        RejectCase{"TrailingLetter", "2024-01-01 10:00:00x"},
        RejectCase{"LeadingBlank", " 2024-01-01 10:00:00"},
        RejectCase{"LeadingPlus", "+2024-01-01 10:00:00"},
        RejectCase{"UnpaddedFields", "2024-1-1 1:2:3"},
        RejectCase{"TwoBlanksBetween", "2024-01-01  10:00:00"},
        RejectCase{"NegativeMinute", "2024-01-01 10:-5:00"},
        RejectCase{"FiveDigitYear", "99999-01-01 00:00:00"},
        // beyond the nanosecond clock's reach (once an overflow)
        RejectCase{"YearOne", "0001-01-01 00:00:00"},
        RejectCase{"Year9999", "9999-12-31 23:59:59"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestNameRules.h"

namespace testnames {
namespace {

struct RuleCase {
    const char* name;
    std::vector<std::string> names;
    std::vector<std::string> reasons;  // expected, in order
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.names.size() << " name(s), " << c.reasons.size() << " problem(s) expected";
}

class NameRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(NameRules, ReportExactlyTheUnreadableOrRepeatedNames) {
    std::vector<std::string> reasons;
    for (const Problem& p : CheckNames(GetParam().names)) {
        reasons.push_back(p.reason);
    }
    EXPECT_EQ(reasons, GetParam().reasons);
}

const char* const kBytes = "holds the bytes of a printed object";
const char* const kParam = "holds a printed parameter";
const char* const kAddress = "holds a raw address";
const char* const kIndex = "is known only by its index: give the suite a name generator";
const char* const kTwice = "is not unique";

INSTANTIATE_TEST_SUITE_P(
    Names, NameRules,
    ::testing::Values(
        RuleCase{"ReadableNamesPass",
                 {"Zones/ClockBreakdown.LocalAndUtcFollowTheZone/tokyo_next_day",
                  "ClockTest.DayKeyAndTextOfABreakdown", "autoplay_bot", "fuzz_board_replay",
                  "Screens/BoardLayout.CellSizeFollowsTheScreenShape/1080x1920",
                  "Numbers/ProgressTime.FollowsNowNumber/Number5", "RuntimeParamCurve.Bezier76"},
                 {}},
        RuleCase{"PrintedObjectBytes",
                 {"Cases/StoreTypeTest.Reads/Int  # GetParam() = 12-byte object <E7-07 00-00>"},
                 {kBytes, kParam}},
        RuleCase{"ObjectBytesAsTheSuffix",
                 {"Cases/StoreTypeTest.Reads/12-byte object <E7-07>"},
                 {kBytes}},
        RuleCase{"PrintedPointer",
                 {"Paths/NodeFind.Follows/Missing  # GetParam() = 0x55d0c3a1b2c0"},
                 {kParam, kAddress}},
        RuleCase{
            "AddressInAGeneratedName", {"Ops/NodeSiblings.Reorder/At0x7ffd5e3c1a08"}, {kAddress}},
        RuleCase{"ShortHexIsANumber", {"Colours/Tint.MatchesTheTable/Colour0xFF00FF"}, {}},
        RuleCase{"IndexOnly", {"Board/Soak.RandomPlayKeepsTheInvariants/3"}, {kIndex}},
        RuleCase{"IndexOnlyWithAPrintedValue",
                 {"Board/Soak.RandomPlayKeepsTheInvariants/3  # GetParam() = 6"},
                 {kParam}},
        RuleCase{"RepeatedNameReportedOnce", {"A.B", "A.C", "A.B", "A.B"}, {kTwice, kTwice}},
        RuleCase{"SameCaseInTwoSuitesIsFine", {"One/Foo.Bar/Empty", "Two/Foo.Bar/Empty"}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CtestListing, ReadsEveryNameAndTheTotal) {
    std::istringstream in(
        "Internal ctest changing into directory: /tmp/build\n"
        "Test project /tmp/build\n"
        "  Test    #1: autoplay_bot\n"
        "  Test    #2: ClockTest.DayKeyAndTextOfABreakdown\r\n"
        "  Test  #100: Zones/ClockBreakdown.Local/tokyo  # GetParam() = 80-byte object <60-04>\n"
        "\n"
        "Total Tests: 3\n");
    const Listing listing = ParseCtestListing(in);
    EXPECT_EQ(listing.names,
              (std::vector<std::string>{
                  "autoplay_bot", "ClockTest.DayKeyAndTextOfABreakdown",
                  "Zones/ClockBreakdown.Local/tokyo  # GetParam() = 80-byte object <60-04>"}));
    EXPECT_EQ(listing.total, 3);
}

TEST(CtestListing, WithoutATotalTheTotalIsUnknown) {
    std::istringstream in("  Test #1: A.B\nTotal Tests: 99999999999999999999\n");
    const Listing listing = ParseCtestListing(in);
    EXPECT_EQ(listing.names, std::vector<std::string>{"A.B"});
    EXPECT_EQ(listing.total, -1);
}

}  // namespace
}  // namespace testnames

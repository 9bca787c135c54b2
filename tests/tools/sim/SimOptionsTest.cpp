// plonkit-sim's command line: every number bounded, options that would be ignored in
// the kind of run asked for are refused, and each refusal says what the option takes.
#include "SimOptions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Takes the arguments as a user would type them, without the program name, and passes on the
// parser's own result and message.
bool Parse(const std::vector<std::string>& args, SimOptions* o, std::string* error) {
    // The program name fills the first place, as in main, so that the parser finds the first real
    // option at index 1.
    std::vector<const char*> argv{"plonkit-sim"};
    for (const std::string& a : args) {
        // These pointers borrow from args and hold just while it lives, which covers the call
        // below. The list has no closing null pointer, so its length is all that marks the end.
        argv.push_back(a.c_str());
    }
    return ParseSimOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

// One command line that must be refused. The error is only a fragment to look for, so the wording
// around it can change without breaking the case.
struct BadCase {
    const char* name;
    std::vector<std::string> args;
    const char* error;  // a part of the message
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class SimOptionsRefuses : public ::testing::TestWithParam<BadCase> {};

// Both halves matter: the parser must return false, and its message must lead the user to the
// option or to the values it takes.
TEST_P(SimOptionsRefuses, WithAMessageThatNamesTheOption) {
    SimOptions o;
    std::string error;
    EXPECT_FALSE(Parse(GetParam().args, &o, &error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// The values are picked to fail for one reason each. 2000000000 still fits in an int, so only a
// bound can refuse it, while 99999999999 does not fit in 32 bits at all. 30 February has the right
// form but is no day. Some options are fine alone and refused in company: --frames with --autoplay
// points to --max-frames, and --max-frames without --autoplay is refused too.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimOptionsRefuses,
    ::testing::Values(
        BadCase{"FramesAboveTheBound", {"--frames", "2000000000"}, "--frames"},
        BadCase{"FramesNegative", {"--frames", "-1"}, "--frames"},
        BadCase{"FramesNotANumber", {"--frames", "12x"}, "--frames"},
        BadCase{"FramesMissingValue", {"--frames"}, "--frames needs a value"},
        BadCase{"SeedOutside32Bits", {"--seed", "99999999999"}, "--seed"},
        BadCase{"SizeTooSmall", {"--size", "8x8"}, "--size"},
        BadCase{"SizeWithoutSeparator", {"--size", "1080"}, "--size"},
        BadCase{"ClockThatIsNoDate", {"--clock", "2026-02-30 12:00:00"}, "--clock"},
        BadCase{"ClockBeyondTheClocksReach", {"--clock", "9999-12-31 23:59:59"}, "1900 to 2200"},
        BadCase{"LanguageWithControlCharacters", {"--lang", "en\nUS"}, "--lang"},
        BadCase{"SetWithoutEquals", {"--set", "turorial"}, "KEY=VALUE"},
        BadCase{"SetIntegerOutside32Bits", {"--set", "openappcount=99999999999"}, "integer"},
        BadCase{"SetNotFinite", {"--set", "EveryGameTime=nan"}, "finite"},
        BadCase{"ShotAtFrameZero", {"--shot", "0:a.png"}, "--shot"},
        BadCase{"DumpWithoutFile", {"--dump", "60:"}, "--dump"},
        BadCase{"AutoplayZeroGames", {"--autoplay", "0"}, "--autoplay"},
        BadCase{"AutoplayWithFrames", {"--autoplay", "20", "--frames", "0"}, "--max-frames"},
        BadCase{"AutoplayWithScript", {"--autoplay", "2", "--script", "s.txt"}, "--script"},
        BadCase{"MaxFramesZero", {"--autoplay", "2", "--max-frames", "0"}, "--max-frames"},
        BadCase{"MaxFramesAboveTheBound",
                {"--autoplay", "2", "--max-frames", "1000000001"},
                "--max-frames"},
        BadCase{"MaxFramesWithoutAutoplay", {"--max-frames", "100"}, "go with --autoplay"},
        BadCase{"UnknownPolicy", {"--autoplay", "2", "--policy", "smart"}, "random or greedy"},
        BadCase{"UnknownOption", {"--fast"}, "unknown option --fast"},
        BadCase{"ConsentRegionNotABit", {"--consent-region", "yes"}, "0 or 1"},
        BadCase{"ConsentWithoutTheDesktopServices",
                {"--recording-services", "--consent", "1#a#b"},
                "--recording-services"},
        BadCase{
            "TcfLongerThanTheBound", {"--tcf", std::string(65537, 'A')}, "--tcf takes at most"}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

// The -3 after --seed must be read as its value and not as another option. A value with a blank
// arrives as one argument, so "two words" stays whole after the equals sign.
TEST(SimOptions, ReadsAnAutoplayRun) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--autoplay", "12", "--policy", "greedy", "--max-frames", "5000", "--seed",
                       "-3", "--set", "turorial=1", "--set", "name=two words"},
                      &o, &error))
        << error;
    EXPECT_EQ(o.autoplayGames, 12);
    EXPECT_EQ(o.policy, BotPolicy::Greedy);
    EXPECT_EQ(o.autoplayMaxFrames, 5000);
    EXPECT_EQ(o.seed, -3);
    // Repeated --set options add up in the order given, and the size is asserted first because the
    // next line indexes the list.
    ASSERT_EQ(o.sets.size(), 2u);
    EXPECT_EQ(o.sets[1].second, "two words");
}

// Frames and the autoplay cap are not given here, so they show the defaults, while the shot and
// dump options split at the colon into a frame and a file name.
TEST(SimOptions, ReadsAPlainRunWithItsDefaults) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(
        Parse({"--shot", "60:a.png", "--dump", "61:b.json", "--size", "540x960"}, &o, &error))
        << error;
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.autoplayMaxFrames, kDefaultAutoplayMaxFrames);
    // at throws when the list is empty, so a shot that was not stored fails the test instead of
    // reading past the end.
    EXPECT_EQ(o.shots.at(0).first, 60);
    EXPECT_EQ(o.dumps.at(0).second, "b.json");
    EXPECT_EQ(o.width, 540);
}

// The answer is optional so that "not given" can be told from any text that was given.
TEST(SimOptions, ReadsTheConsentAsTheNativeSideWouldGiveIt) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(Parse({}, &o, &error)) << error;
    EXPECT_FALSE(o.consentAnswer.has_value()) << "the desktop's own default answer";
    ASSERT_TRUE(Parse({"--consent", "1#two words#x", "--tcf", "CPAA.YA", "--consent-region", "1"},
                      &o, &error))
        << error;
    // The text is kept unsplit, with its # marks and blanks.
    EXPECT_EQ(o.consentAnswer, std::optional<std::string>("1#two words#x"));
    EXPECT_EQ(o.tcf, "CPAA.YA");
    EXPECT_TRUE(o.consentRegion);
    // A malformed answer is the game's to refuse, not the simulator's.
    SimOptions bad;
    // This has two fields where the answer above has three, and the parser still accepts it.
    ASSERT_TRUE(Parse({"--consent", "1#only-two"}, &bad, &error)) << error;
}

// Reading ends at --help, so the unknown option behind it is never reached and the result is true.
// A true result therefore does not mean there is a run to start: the caller has to look at help
// first.
TEST(SimOptions, HelpStopsReadingAndAsksForTheUsage) {
    SimOptions o;
    std::string error;
    EXPECT_TRUE(Parse({"--help", "--unknown"}, &o, &error));
    EXPECT_TRUE(o.help);
    EXPECT_NE(std::string(SimUsage()).find("--max-frames"), std::string::npos);
}

}  // namespace

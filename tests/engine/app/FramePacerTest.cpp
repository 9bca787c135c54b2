#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>

#include "engine/app/Application.h"

namespace engine {
namespace {

// A display of some rate drives the pacer for ten seconds (timestamps with jitter, as a
// browser's animation frames come); the game must get its 60 frames a second, or every
// display frame when the display is slower.
struct DisplayCase {
    const char* name;
    double hz;
    double jitterMs;
    int expectedPerSecond;
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << c.name << " (" << c.hz << " Hz, jitter " << c.jitterMs << " ms)";
}

class FramePacerDisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(FramePacerDisplayTest, GivesSixtyGameFramesASecondOrEveryFrameOfASlowerDisplay) {
    const DisplayCase& c = GetParam();
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> jitter(-c.jitterMs, c.jitterMs);
    FramePacer pacer(60);
    const double period = 1000.0 / c.hz;
    int frames = 0;
    int longestGap = 0;  // display frames between two game frames
    int gap = 0;
    const int displayFrames = static_cast<int>(std::lround(c.hz * 10.0));
    for (int i = 0; i < displayFrames; ++i) {
        const double now = 5000.0 + i * period + jitter(rng);
        if (pacer.Due(now)) {
            ++frames;
            longestGap = std::max(longestGap, gap);
            gap = 0;
        } else {
            ++gap;
        }
    }
    EXPECT_NEAR(frames, c.expectedPerSecond * 10, c.expectedPerSecond * 10 / 100 + 1)
        << "game frames in ten seconds of a " << c.hz << " Hz display";
    // Never more than the display frames that one game frame needs at that rate.
    EXPECT_LE(longestGap, static_cast<int>(std::ceil(c.hz / 60.0)));
}

const DisplayCase kDisplays[] = {
    {"Display60Hz", 60.0, 1.5, 60},       {"Display59Hz", 59.94, 0.5, 60},
    {"Display75Hz", 75.0, 0.5, 60},       {"Display90Hz", 90.0, 0.5, 60},
    {"Display120Hz", 120.0, 0.5, 60},     {"Display144Hz", 144.0, 0.5, 60},
    {"Display240Hz", 240.0, 0.3, 60},     {"Display30HzSlower", 30.0, 1.0, 30},
    {"Display50HzSlower", 50.0, 1.0, 50},
};

INSTANTIATE_TEST_SUITE_P(Rates, FramePacerDisplayTest, ::testing::ValuesIn(kDisplays),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(FramePacer, AfterAPauseInTheDisplaysFramesItStartsAgainWithoutCatchingUp) {
    FramePacer pacer(60);
    double now = 1000.0;
    for (int i = 0; i < 60; ++i, now += 1000.0 / 60.0) {
        EXPECT_TRUE(pacer.Due(now));
    }
    now += 30000.0;  // a hidden tab gets no animation frames for half a minute
    int frames = 0;
    for (int i = 0; i < 60; ++i, now += 1000.0 / 60.0) {
        frames += pacer.Due(now) ? 1 : 0;
    }
    EXPECT_EQ(frames, 60) << "the frames after the pause must neither burst nor be skipped";
}

TEST(FramePacer, AClockThatGoesBackStartsTheCountAgain) {
    FramePacer pacer(60);
    EXPECT_TRUE(pacer.Due(100000.0));
    EXPECT_TRUE(pacer.Due(50.0)) << "a clock set back must not stop the frames for minutes";
    EXPECT_FALSE(pacer.Due(51.0));
    EXPECT_TRUE(pacer.Due(50.0 + 1000.0 / 60.0));
}

// ---- a browser's language tag as the game's "ll_CC"

struct TagCase {
    const char* name;
    const char* tag;
    const char* locale;
};

void PrintTo(const TagCase& c, std::ostream* os) {
    *os << '"' << c.tag << "\" -> \"" << c.locale << '"';
}

class LanguageTagTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(LanguageTagTest, BecomesLanguageAndRegion) {
    EXPECT_EQ(Platform::LocaleFromLanguageTag(GetParam().tag), GetParam().locale);
}

const TagCase kTags[] = {
    {"EnglishUs", "en-US", "en_US"},
    {"LowerCaseRegion", "pt-br", "pt_BR"},
    {"UpperCaseLanguage", "RU-ru", "ru_RU"},
    {"LanguageOnly", "ja", "ja"},
    {"ScriptAndRegion", "zh-Hant-TW", "zh_TW"},
    {"TraditionalScriptOnly", "zh-Hant", "zh_TW"},
    {"SimplifiedScriptOnly", "zh-Hans", "zh_CN"},
    {"RegionWinsOverScript", "zh-Hans-SG", "zh_SG"},
    {"UnderscoreForm", "en_GB", "en_GB"},
    {"NumericRegionIgnored", "es-419", "es"},
    {"Empty", "", ""},
    {"NotALanguage", "12-34", ""},
    {"TooLongLanguage", "english-US", ""},
};

INSTANTIATE_TEST_SUITE_P(Tags, LanguageTagTest, ::testing::ValuesIn(kTags),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace engine

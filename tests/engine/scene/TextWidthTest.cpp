// The width a text needs when no font measures it (headless runs): wide scripts count a
// whole em per character, so labels in Japanese or Chinese are not laid out as if they
// were three times as wide as they are, nor Russian twice.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/scene/Graphic.h"

namespace engine {
namespace {

struct WidthCase {
    const char* name;
    const char* text;
    float ems;  // expected width in ems
};

void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << c.name;
}

class TextEstimate : public ::testing::TestWithParam<WidthCase> {};

TEST_P(TextEstimate, CountsLettersNotBytes) {
    const WidthCase& c = GetParam();
    Text::SetMeasure(nullptr);
    Text t;
    t.fontSize = 40;
    t.text = c.text;
    EXPECT_NEAR(t.PreferredWidth(), c.ems * 40.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, TextEstimate,
    ::testing::Values(WidthCase{"Latin", "Replay", 6 * 0.55f},
                      WidthCase{"Cyrillic", "Заново", 6 * 0.55f},
                      WidthCase{"AccentedLatin", "diário", 6 * 0.55f},
                      WidthCase{"Kana", "リトライ", 4.0f}, WidthCase{"Han", "每日挑战", 4.0f},
                      WidthCase{"FullWidthPunctuation", "すごい！", 4.0f},
                      WidthCase{"Mixed", "Plonkit、楽しんでる？", 7 * 0.55f + 7.0f},
                      WidthCase{"Empty", "", 0.0f}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace engine

/*
 * Checks a float writer and a number reader that have to agree with each other. The writer is held
 * to the text std::to_chars gives, first by a fixed table and then, where the library offers that
 * function, by a sweep over bit patterns. Another sweep feeds the written text to the reader and
 * expects the same float back. The reader's own table fixes which texts count as a number at all.
 */
#include "engine/base/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

namespace engine {
namespace {

// Copies the bytes, because reading an integer through a float pointer would be undefined
// behaviour.
float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// --- ShortestFloatText ---------------------------------------------------------------------

struct TextCase {
    const char* label;
    float value;
    const char* text;
};
// Shows the label in messages, as several values are hard to tell apart when printed as floats.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.label;
}

class ShortestFloatTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(ShortestFloatTextCases, WritesWhatToCharsWrites) {
    const TextCase& c = GetParam();
    EXPECT_EQ(ShortestFloatText(c.value), c.text);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// The shorter of fixed and scientific form wins, and a tie goes to fixed: 100000 has six
// characters against five in 1e+05, while 0.001 and 1e-03 both have five. Whole numbers in fixed
// form are written exactly. Floats near 33554472 are 4 apart, so 33554470 would read back as the
// same value, yet the true digits are expected.
INSTANTIATE_TEST_SUITE_P(
    Table, ShortestFloatTextCases,
    ::testing::Values(
        TextCase{"zero", 0.0f, "0"}, TextCase{"negative_zero", -0.0f, "-0"},
        TextCase{"tenth_is_not_its_binary_value", 0.1f, "0.1"}, TextCase{"half", 3.5f, "3.5"},
        TextCase{"negative_fraction", -2.25f, "-2.25"},
        TextCase{"hundred_stays_fixed", 100.0f, "100"},
        TextCase{"scientific_when_shorter", 100000.0f, "1e+05"},
        TextCase{"fixed_when_shorter", 123456.0f, "123456"},
        TextCase{"fixed_on_a_tie", 0.001f, "0.001"}, TextCase{"small_scientific", 0.0001f, "1e-04"},
        TextCase{"many_digits_below_one", 0.2345678f, "0.2345678"},
        TextCase{"whole_number_written_exactly", 33554472.0f, "33554472"},
        TextCase{"whole_number_above_2_pow_24", 16777218.0f, "16777218"},
        TextCase{"large_scientific", 1e10f, "1e+10"},
        TextCase{"largest", std::numeric_limits<float>::max(), "3.4028235e+38"},
        TextCase{"smallest_normal", std::numeric_limits<float>::min(), "1.1754944e-38"},
        TextCase{"smallest_subnormal", std::numeric_limits<float>::denorm_min(), "1e-45"},
        TextCase{"infinity", kInf, "inf"}, TextCase{"negative_infinity", -kInf, "-inf"},
        TextCase{"nan", kNan, "nan"}, TextCase{"negative_nan", -kNan, "-nan"}),
    [](const auto& p) { return std::string(p.param.label); });

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Where the library has floating-point to_chars (the desktop), the two agree on a spread
// of bit patterns covering every exponent, subnormals and both signs. (The whole range of
// 2^32 patterns was compared once when this was written, with no difference.)
TEST(ShortestFloatText, AgreesWithToCharsAcrossTheRange) {
    int mismatches = 0;
    // The counter has 64 bits because a 32-bit one would wrap around and never pass the limit. The
    // odd step makes the low bits vary and visits about a million patterns, some 2000 for each
    // exponent and sign.
    for (uint64_t bits = 0; bits <= 0xffffffffull; bits += 4093) {
        const float f = FromBits(static_cast<uint32_t>(bits));
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, f);
        // to_chars writes no terminating zero, so the end comes from res.ptr.
        const std::string want(buf, res.ptr);
        const std::string got = ShortestFloatText(f);
        // The increment runs for each mismatch, but only the first ten are reported; the total is
        // checked after the loop.
        if (got != want && ++mismatches <= 10) {
            ADD_FAILURE() << "bits 0x" << std::hex << bits << ": to_chars " << want << ", got "
                          << got;
        }
    }
    EXPECT_EQ(mismatches, 0);
}
#endif

TEST(ShortestFloatText, ReadsBackAsTheSameFloat) {
    // 0x7f800000 is the pattern of infinity, so the loop covers zero and positive finite values
    // only. Infinity has to stay out because ParseDouble refuses its text.
    for (uint64_t bits = 0; bits < 0x7f800000ull; bits += 65521) {
        const float f = FromBits(static_cast<uint32_t>(bits));
        const std::string text = ShortestFloatText(f);
        const std::optional<double> back = ParseDouble(text);
        ASSERT_TRUE(back.has_value()) << text;
        // The text is only long enough to identify a float, so the double read from it is narrowed
        // before the comparison.
        EXPECT_EQ(static_cast<float>(*back), f) << text;
    }
}

// --- ParseDouble ---------------------------------------------------------------------------

struct ParseCase {
    const char* label;
    const char* text;
    // No value means that the text must be refused.
    std::optional<double> value;
};
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << "\"" << c.text << "\"";
}

class ParseDoubleCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDoubleCases, ReadsWholeDecimalsOnly) {
    const ParseCase& c = GetParam();
    const std::optional<double> got = ParseDouble(c.text);
    // Has to stop the test on a difference, since the lines below read both values.
    ASSERT_EQ(got.has_value(), c.value.has_value()) << "\"" << c.text << "\"";
    if (got) {
        EXPECT_EQ(*got, *c.value);
        // -0.0 and 0.0 compare equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(*got), std::signbit(*c.value));
    }
}

// The refused texts include several that strtod takes: a leading blank or plus, hexadecimal, inf
// and nan. Others start with a valid number and must fail because something follows it. The comma
// guards against a reader that follows the locale's decimal point.
INSTANTIATE_TEST_SUITE_P(Table, ParseDoubleCases,
                         ::testing::Values(ParseCase{"tenth", "0.1", 0.1},
                                           ParseCase{"negative", "-2.25", -2.25},
                                           ParseCase{"negative_zero", "-0", -0.0},
                                           ParseCase{"exponent", "1e+10", 1e10},
                                           ParseCase{"negative_exponent", "1.5e-07", 1.5e-07},
                                           ParseCase{"empty", "", std::nullopt},
                                           ParseCase{"leading_blank", " 1", std::nullopt},
                                           ParseCase{"trailing_blank", "1 ", std::nullopt},
                                           ParseCase{"leading_plus", "+1", std::nullopt},
                                           ParseCase{"trailing_text", "1x", std::nullopt},
                                           ParseCase{"two_numbers", "1-2", std::nullopt},
                                           ParseCase{"comma_as_point", "0,5", std::nullopt},
                                           ParseCase{"hexadecimal", "0x10", std::nullopt},
                                           ParseCase{"infinity_word", "inf", std::nullopt},
                                           ParseCase{"nan_word", "nan", std::nullopt}),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace engine

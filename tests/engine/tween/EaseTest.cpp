/*
 * Checks each listed easing curve at its two ends, at its middle and outside the 0 to 1 range. One
 * parameterized test body runs over a table of cases that pair a curve with its value at t = 0.5.
 * A separate test samples the back eases to see how far they leave the range.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

constexpr float kS = ease::kBackOvershoot;

struct EaseCase {
    const char* label;
    Ease ease;
    float mid;  // value at t = 0.5
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of EaseCase.
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << c.label << ": " << c.mid << " halfway";
}

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurve, ExactEndsAndTheMiddleValue) {
    const EaseCase& c = GetParam();
    // The ends are compared exactly, without the tolerance the middle value gets.
    EXPECT_EQ(ease::Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(ease::Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(ease::Evaluate(c.ease, 0.5f), c.mid, 1e-6f);
    EXPECT_EQ(ease::Evaluate(c.ease, -0.5f), 0.0f) << "t is clamped";
    EXPECT_EQ(ease::Evaluate(c.ease, 1.5f), 1.0f) << "t is clamped";
}

// Back eases: f(t) = t^2 ((s + 1) t - s) and its mirror 1 - f(1 - t).
constexpr float kInBackMid = 0.25f * ((kS + 1.0f) * 0.5f - kS);
// With an overshoot of 1.70158, in-back gives 0.25 * (1.35079 - 1.70158) = -0.0877 and out-back
// 1.0877.
constexpr float kOutBackMid = 1.0f - kInBackMid;

// The label becomes part of the test name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Curves, EaseCurve,
                         ::testing::Values(EaseCase{"Linear", Ease::Linear, 0.5f},
                                           EaseCase{"Default", Ease::Default, 0.75f},
                                           EaseCase{"OutQuad", Ease::OutQuad, 0.75f},
                                           EaseCase{"OutQuart", Ease::OutQuart, 0.9375f},
                                           EaseCase{"OutBack", Ease::OutBack, kOutBackMid},
                                           EaseCase{"InBack", Ease::InBack, kInBackMid},
                                           EaseCase{"InQuad", Ease::InQuad, 0.25f},
                                           EaseCase{"InOutQuad", Ease::InOutQuad, 0.5f},
                                           EaseCase{"OutCubic", Ease::OutCubic, 0.875f},
                                           EaseCase{"InOutSine", Ease::InOutSine, 0.5f}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(EaseTest, BackEasesOvershoot) {
    EXPECT_NEAR(kOutBackMid, 1.0876975f, 1e-6f);
    EXPECT_NEAR(kInBackMid, -0.0876975f, 1e-6f);
    float peak = 0.0f;
    float dip = 0.0f;
    // The extremes are flat, so steps of 0.01 come well within the 0.005 tolerance.
    for (int i = 1; i < 100; ++i) {
        float t = static_cast<float>(i) / 100.0f;
        peak = std::max(peak, ease::Evaluate(Ease::OutBack, t));
        dip = std::min(dip, ease::Evaluate(Ease::InBack, t));
    }
    EXPECT_NEAR(peak, 1.1f, 0.005f) << "out-back rises about 10 % past its end";
    EXPECT_NEAR(dip, -0.1f, 0.005f);
}

}  // namespace
}  // namespace engine

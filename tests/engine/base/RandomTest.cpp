/*
 * Checks the engine's shared random generator: int ranges that leave out their upper end, float
 * ranges that include both ends, and sequences that repeat for a seed. The tests share the
 * generator's state, so each one calls InitState before it draws and does not depend on what ran
 * earlier. For the ranges, a case struct gives the bounds, a parameterized fixture carries it, and
 * 20000 draws test limits and spread together. Two special seeds reach the exact float ends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <set>
#include <vector>

#include "engine/base/Random.h"

namespace engine {
namespace {

constexpr int32_t kSeed = 20240611;

struct IntRangeCase {
    // Becomes the end of the test's name, so it must be unique in the suite and hold just letters,
    // digits and underscores.
    const char* label;
    int lo;
    int hi;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type.
void PrintTo(const IntRangeCase& c, std::ostream* os) {
    *os << "ints from " << c.lo << " below " << c.hi;
}

class RandomIntRange : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRange, StaysBelowTheUpperBoundAndCoversEveryValue) {
    const IntRangeCase& c = GetParam();
    Random::InitState(kSeed);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(c.lo, c.hi);
        ASSERT_GE(v, c.lo) << "seed " << kSeed << " draw " << i;
        ASSERT_LT(v, c.hi) << "the upper bound is exclusive; seed " << kSeed << " draw " << i;
        seen.insert(v);
    }
    // With the bounds already asserted, a full count means no value was missed: "die" needs 7 - 1
    // = 6. The widest case has 100 values, so an even generator gives about 200 draws to each.
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo))
        << "some value of lo..hi-1 never came up";
}

INSTANTIATE_TEST_SUITE_P(Spans, RandomIntRange,
                         ::testing::Values(IntRangeCase{"single", 3, 4}, IntRangeCase{"die", 1, 7},
                                           IntRangeCase{"board_columns", 0, 6},
                                           IntRangeCase{"around_zero", -3, 3},
                                           IntRangeCase{"negative", -10, -2},
                                           IntRangeCase{"hundred", 0, 100}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(RandomTest, IntRangeGivesLoWhenHiIsNotAboveLo) {
    Random::InitState(kSeed);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(9, 2), 9);
    EXPECT_EQ(Random::Range(-1, -4), -1);
}

TEST(RandomTest, IntRangeHandlesTheWidestSpan) {
    Random::InitState(kSeed);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 4294967295, which does not fit in an int: computing hi - lo in int would
        // overflow.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        sawNegative = sawNegative || v < 0;
        sawPositive = sawPositive || v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

struct FloatRangeCase {
    const char* label;
    float lo;
    float hi;
};

void PrintTo(const FloatRangeCase& c, std::ostream* os) {
    *os << "floats from " << c.lo << " to " << c.hi;
}

class RandomFloatRange : public ::testing::TestWithParam<FloatRangeCase> {};

TEST_P(RandomFloatRange, StaysWithinBothBounds) {
    const FloatRangeCase& c = GetParam();
    Random::InitState(kSeed);
    float minSeen = c.hi;
    float maxSeen = c.lo;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Range(c.lo, c.hi);
        ASSERT_GE(v, c.lo) << "seed " << kSeed << " draw " << i;
        ASSERT_LE(v, c.hi) << "seed " << kSeed << " draw " << i;
        minSeen = std::min(minSeen, v);
        maxSeen = std::max(maxSeen, v);
    }
    // Spread over the whole interval, not stuck in a corner of it.
    float span = c.hi - c.lo;
    // For "unit", some draw must fall below 0.01 and another above 0.99.
    EXPECT_LT(minSeen, c.lo + span * 0.01f);
    EXPECT_GT(maxSeen, c.hi - span * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Spans, RandomFloatRange,
                         ::testing::Values(FloatRangeCase{"unit", 0.0f, 1.0f},
                                           FloatRangeCase{"symmetric", -0.35f, 0.35f},
                                           FloatRangeCase{"odd", -1.7f, 2.9f},
                                           FloatRangeCase{"wide", 0.7f, 100.1f}),
                         [](const auto& p) { return std::string(p.param.label); });

// These seeds were searched for: their first draw is the generator's largest (smallest)
// value, so the inclusive ends of Range(float) are reached exactly.
constexpr int32_t kSeedFirstDrawIsOne = 3789442;
constexpr int32_t kSeedFirstDrawIsZero = 9399116;

TEST(RandomTest, FloatRangeReachesItsUpperBoundWithoutPassingIt) {
    // lo + (hi - lo) * 1 rounds above hi in single precision for this pair.
    Random::InitState(kSeedFirstDrawIsOne);
    EXPECT_EQ(Random::Range(-1.7f, 2.9f), 2.9f);
    // Range used up the first draw, so the seed is set again to let Value see the same one;
    // getting 1 confirms the seed's special property.
    Random::InitState(kSeedFirstDrawIsOne);
    EXPECT_EQ(Random::Value(), 1.0f);
}

TEST(RandomTest, FloatRangeReachesItsLowerBound) {
    Random::InitState(kSeedFirstDrawIsZero);
    EXPECT_EQ(Random::Range(-1.7f, 2.9f), -1.7f);
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    auto draw = [](int32_t seed) {
        Random::InitState(seed);
        std::vector<float> v;
        for (int i = 0; i < 64; ++i) {
            // Ints and floats alternate on one stream, 128 numbers in all. Ints below 1000 convert
            // to float exactly, so the comparison loses nothing.
            v.push_back(static_cast<float>(Random::Range(0, 1000)));
            v.push_back(Random::Range(-1.0f, 1.0f));
        }
        return v;
    };
    EXPECT_EQ(draw(kSeed), draw(kSeed));
    EXPECT_NE(draw(kSeed), draw(kSeed + 1));
    Random::InitState(77);
    EXPECT_EQ(Random::Seed(), 77);
}

TEST(RandomTest, SeedZeroStillProducesValues) {
    Random::InitState(0);
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        seen.insert(Random::Range(0, 1000));
    }
    // An even spread gives about 95 distinct values in 100 draws; a generator stuck on one value
    // gives 1.
    EXPECT_GT(seen.size(), 50u);
}

}  // namespace
}  // namespace engine

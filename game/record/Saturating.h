#pragma once
// Counters and scores that stop at the ends of int instead of wrapping: a stored value is
// outside input and may already stand at the limit.
#include <limits>

namespace record {

constexpr int SaturatingAdd(int a, int b) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    if (b > 0 && a > kMax - b) {
        return kMax;
    }
    if (b < 0 && a < kMin - b) {
        return kMin;
    }
    return a + b;
}

// The one increment of every persistent counter (and of the game's running counts).
constexpr int Incremented(int counter) {
    return SaturatingAdd(counter, 1);
}

}  // namespace record

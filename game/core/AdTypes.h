#pragma once
// Interstitial placements and rewarded-video purposes (values are fixed).
#include <cstdint>

enum class AdType : int32_t {
    Open = 0,
    Over = 1,
    Pause = 2,
    Resume = 3,
    Show15 = 4,
    Show20 = 5,
    DailyShow15 = 6,
    DailySuccess = 7,
    DailyFail = 8,
};

enum class RewardType : int32_t {
    Revive = 0,
};

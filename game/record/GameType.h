#pragma once
#include <cstdint>

// The mode of the current game.
enum class GameType : int32_t {
    Normal = 0,
    DailyChallenge = 1,
};

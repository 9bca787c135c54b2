#pragma once
#include <cstdint>

// The game's flow states (values are fixed).
enum class GameStateType : int32_t {
    Gohome = 0,
    Lastgame = 1,
    Over = 2,
    Replay = 3,
    TutorialStart = 4,
    TutorialEnd = 5,
    Revive = 6,
};

const char* GameStateTypeName(GameStateType t);

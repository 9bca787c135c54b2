#pragma once
// plonkit-sim's bot: plays whole games through the real touch path with random drags,
// checks the board's invariants after every frame and stops at the first violation.
#include <cstdint>
#include <string>

class GameHarness;

struct AutoplayResult {
    bool ok = true;
    int games = 0;
    int64_t frames = 0;
    int64_t merges = 0;
    int highestNumber = 0;
    double seconds = 0.0;
    std::string report;  // the violation: seed, frame and the board
};

AutoplayResult RunAutoplay(GameHarness& h, int games, int seed, int64_t maxFrames);

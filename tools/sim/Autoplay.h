#pragma once
// plonkit-sim's bot: plays whole games as a player does, through the real touch path and
// the screens' buttons (ScreenDriver), checks the board's invariants and its progress
// after every frame, and stops at the first violation or at its frame cap. Two
// policies: random drags (mostly toward an equal piece), and greedy drags chosen on a
// model of the board with a one-move look-ahead.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ProgressWatch.h"
#include "SimOptions.h"

class GameHarness;

struct AutoplayConfig {
    int games = 1;
    int seed = 1;
    int64_t maxFrames = kDefaultAutoplayMaxFrames;
    BotPolicy policy = BotPolicy::Random;
    ProgressBounds bounds;
};

// GameQuit: the game ended itself (the bot never asks it to).
enum class AutoplayStop { Done, FrameCap, BrokenInvariant, GameQuit };

struct AutoplayResult {
    AutoplayStop stop = AutoplayStop::Done;
    int games = 0;      // games played to their end
    int abandoned = 0;  // games left for a new one or the home screen
    int64_t frames = 0;
    int64_t merges = 0;
    int highestNumber = 0;
    int twenties = 0;                 // 20s made (they leave the board)
    std::vector<int> gameHighest;     // the highest number of each game played to its end
    int longestBusy = 0;              // frames, the longest stretch with the board unsettled
    int longestRowDue = 0;            // frames, the longest wait of a due row
    int longestStuck = 0;             // frames, the longest stretch with nothing for the bot to do
    std::map<std::string, int> taps;  // the screens' buttons tapped, by path
    double seconds = 0.0;
    std::string report;  // the violation: seed, frame, what broke and the board

    int GamesReaching(int number) const;
};

AutoplayResult RunAutoplay(GameHarness& h, const AutoplayConfig& config);

// The summary printed at the end of a run: what was played, the share of games that
// reached 12, 15 and 20, the progress figures, and how the run ended.
std::string AutoplaySummary(const AutoplayConfig& config, const AutoplayResult& r);

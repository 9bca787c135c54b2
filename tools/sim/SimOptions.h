#pragma once
// Command line of plonkit-sim. Every number it takes is bounded, so that no option can
// make the run allocate without end or push the engine's frame counter (an int) over.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The longest run, in frames (about 190 days of game time; well inside the engine's
// int frame counter together with the frames of the start-up).
inline constexpr int kMaxRunFrames = 1'000'000'000;
// Default frame cap of --autoplay: far above any number of games asked for in practice
// (a random game lasts about 36,000 frames), yet a run that never ends still stops.
inline constexpr int64_t kDefaultAutoplayMaxFrames = 100'000'000;
inline constexpr int kMaxAutoplayGames = 1'000'000;
// The longest consent answer and consent string an option takes (real ones are far
// shorter; a longer one still reaches the game, as bad input should).
inline constexpr size_t kMaxConsentBytes = 64u << 10;

enum class BotPolicy { Random, Greedy };
const char* BotPolicyName(BotPolicy p);

struct SimOptions {
    int frames = 600;
    bool framesGiven = false;
    std::optional<int> seed;
    std::string dataDir;
    int width = 1080;
    int height = 1920;
    std::string clock = "2026-12-23 12:00:00";
    std::string lang = "en_US";
    std::vector<std::pair<std::string, std::string>> sets;
    std::vector<std::pair<int, std::string>> shots;
    std::vector<std::pair<int, std::string>> dumps;
    std::string script;
    int autoplayGames = 0;
    int64_t autoplayMaxFrames = kDefaultAutoplayMaxFrames;
    bool maxFramesGiven = false;
    BotPolicy policy = BotPolicy::Random;
    bool policyGiven = false;
    bool desktopServices = true;
    bool offline = false;  // the network is reported as disconnected
    // The desktop services' consent: the answer to the consent question ("N#a#b"), the
    // stored consent string, whether the device is in a consent region.
    std::optional<std::string> consentAnswer;
    std::string tcf;
    bool consentRegion = false;
    bool quiet = false;
    bool help = false;
};

// Parses argv; on failure returns false with a message in `error`. --help returns true
// with `help` set.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions* out, std::string* error);
const char* SimUsage();

// Exit statuses of plonkit-sim (also listed in the usage text).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;   // a broken invariant, a game that did not load, a file
inline constexpr int kExitUsage = 2;    // bad options or a bad script
inline constexpr int kExitStopped = 3;  // a cap stopped the run before it did all it was asked

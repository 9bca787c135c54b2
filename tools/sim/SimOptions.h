#pragma once
// Command line of plonkit-sim.
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SimOptions {
    int frames = 600;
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
    bool desktopServices = true;
    bool quiet = false;
};

// Parses argv; on failure returns false with a message in `error`.
bool ParseSimOptions(int argc, char** argv, SimOptions* out, std::string* error);
const char* SimUsage();

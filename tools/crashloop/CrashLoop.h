#pragma once
// The crash loop: starts the files child again and again, kills it with SIGKILL at a
// random moment, and after every kill checks that the saved board and the calendar each
// hold one whole version: the one from before the child started or one of the states the
// child asked to have written (it prints a digest of each before asking).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace crashloop {

struct Options {
    std::string childPath;  // plonkit_files_child
    std::string folder;     // the persistent-data folder, kept across kills
    int kills = 30;
    int periodMs = 5;     // the writers' wake-up period in the child
    int maxDelayMs = 60;  // a kill comes 0..maxDelayMs after the start
    uint64_t seed = 1;
};

struct Result {
    int kills = 0;
    int badBoardFiles = 0;
    int badDailyFiles = 0;
    int childFailures = 0;  // a child that reported a problem or ended by itself
    int boardChanged = 0;   // kills after which the board file differed from before
    int dailyChanged = 0;
    int leftoverTempFiles = 0;  // kills that caught a write between open and rename
    int boardStates = 0;        // states the children asked for
    int dailyStates = 0;
    std::vector<std::string> problems;  // the first few, for the report
};

Result Run(const Options& options);

// 64-bit FNV-1a: the digest by which child and parent name a file's content.
inline uint64_t Digest(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Whole, canonical files of either kind (empty counts: it is the state before the first
// write).
bool IsWellFormedBoard(const std::string& text);
bool IsWellFormedDaily(const std::string& text);

}  // namespace crashloop

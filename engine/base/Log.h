#pragma once
// The engine's log: ordinary and error lines. Thread-safe; writer threads log too.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LogLine {
    bool error = false;
    std::string text;
};

class Log {
  public:
    static void Info(std::string_view line);
    static void Error(std::string_view line);

    // Echo to stdout/stderr (on by default).
    static void SetEcho(bool echo);
    // Appends every line to this file from a background thread; empty path stops it.
    static void SetFile(const std::string& path);

    // Tests: keep every line from now on, readable with Captured().
    static void StartCapture();
    static void StopCapture();
    static std::vector<LogLine> Captured();
    // True when some captured line contains `part`.
    static bool CapturedContains(std::string_view part);
    // Lines seen so far this run (kept for the simulator's dump), at most the last 2000.
    static std::vector<LogLine> Recent();
    static void ClearRecent();
};

}  // namespace engine

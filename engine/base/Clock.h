#pragma once
// Wall-clock time, local and UTC. Tests and the simulator replace the system clock
// with a fixed start that advances only when told (one frame at a time).
#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

struct DateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // year * 10000 + month * 100 + day
    int32_t DayKey() const { return year * 10000 + month * 100 + day; }
    // "yyyy-MM-dd HH:mm:ss"
    std::string ToString() const;
    bool operator==(const DateTime&) const = default;
};

class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    static DateTime LocalNow();
    static DateTime UtcNow();

    static DateTime ToLocal(TimePoint t);
    static DateTime ToUtc(TimePoint t);
    // Interprets a broken-down local time (seconds precision) in the process's time zone.
    static TimePoint FromLocal(const DateTime& local);
    // Parses "YYYY-MM-DD HH:MM:SS" (local time, years 1900 to 2200); false when the text is
    // not such a date.
    static bool ParseLocal(const std::string& text, TimePoint* out);

    // Freezes the clock at `t`; it then moves only through Advance().
    static void SetFixed(TimePoint t);
    static void Advance(double seconds);
    // Back to the system clock.
    static void UseSystem();
    static bool IsFixed();
};

}  // namespace engine

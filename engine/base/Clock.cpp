/*
 * Serves the current time and converts between time points, broken-down dates and text. Now() is
 * the single source that LocalNow() and UtcNow() convert, so fixing the clock moves all three
 * together. One mutex guards the fixed flag and the fixed time, which SetFixed, Advance and
 * UseSystem change. ParseLocal checks a text completely before FromLocal sees it.
 */
#include "Clock.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

struct ClockState {
    std::mutex mutex;
    bool fixed = false;
    Clock::TimePoint fixedNow{};
};

ClockState& State() {
    static ClockState s;
    return s;
}

DateTime FromTm(const std::tm& tm, int ms) {
    DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.millisecond = ms;
    return d;
}

// Rounds down rather than toward zero, so the milliseconds stay in 0..999 before 1970 as well: 250
// ms before the epoch splits into second -1 and 750 ms.
void Split(Clock::TimePoint t, std::time_t* secs, int* ms) {
    auto since = t.time_since_epoch();
    auto whole = std::chrono::floor<std::chrono::seconds>(since);
    *secs = static_cast<std::time_t>(whole.count());
    *ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since - whole).count());
}

}  // namespace

std::string DateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buf;
}

Clock::TimePoint Clock::Now() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.fixed) {
        return s.fixedNow;
    }
    return std::chrono::system_clock::now();
}

DateTime Clock::LocalNow() {
    return ToLocal(Now());
}
DateTime Clock::UtcNow() {
    return ToUtc(Now());
}

DateTime Clock::ToLocal(TimePoint t) {
    std::time_t secs;
    int ms;
    Split(t, &secs, &ms);
    std::tm tm{};
    localtime_r(&secs, &tm);
    return FromTm(tm, ms);
}

DateTime Clock::ToUtc(TimePoint t) {
    std::time_t secs;
    int ms;
    Split(t, &secs, &ms);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    return FromTm(tm, ms);
}

Clock::TimePoint Clock::FromLocal(const DateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // -1 leaves it to mktime to work out whether summer time applies at that date; the 0 from the
    // initialiser would claim standard time.
    tm.tm_isdst = -1;
    std::time_t secs = mktime(&tm);
    return std::chrono::system_clock::from_time_t(secs) +
           std::chrono::milliseconds(local.millisecond);
}

// The checks come before the one write to *out, so a refused text leaves it untouched.
bool Clock::ParseLocal(const std::string& text, TimePoint* out) {
    // Exactly "YYYY-MM-DD HH:MM:SS": fixed widths, digits only, nothing before or after.
    static const char kShape[] = "DDDD-DD-DD DD:DD:DD";
    // sizeof counts the terminating zero, hence the - 1: 19 characters. The loop below can then
    // index both strings with the same i.
    if (text.size() != sizeof kShape - 1) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'D' ? !digit : text[i] != kShape[i]) {
            return false;
        }
    }
    // Needs no checks of its own, since the shape loop has proved these places to be digits.
    // num(0, 4) on "2024" builds 2, 20, 202, 2024.
    auto num = [&](size_t at, size_t len) {
        int v = 0;
        for (size_t i = at; i < at + len; ++i) {
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    DateTime d;
    d.year = num(0, 4);
    d.month = num(5, 2);
    d.day = num(8, 2);
    d.hour = num(11, 2);
    d.minute = num(14, 2);
    d.second = num(17, 2);
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    // The clock counts nanoseconds from 1970 in 64 bits (about 292 years either way);
    // a year it cannot hold is refused rather than overflowed.
    if (d.year < 1900 || d.year > 2200 || d.month < 1 || d.month > 12) {
        return false;
    }
    // The month is known to be 1..12 here, so the index stays inside kDays. February 2024 gets 28
    // + 1 = 29 days; February 1900 keeps 28, since 1900 divides by 100 but not by 400.
    int monthDays = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
    // mktime would quietly turn 30 February into 1 March; such a text is not a date.
    if (d.day < 1 || d.day > monthDays || d.hour > 23 || d.minute > 59 || d.second > 59) {
        return false;
    }
    *out = FromLocal(d);
    return true;
}

void Clock::SetFixed(TimePoint t) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.fixed = true;
    s.fixedNow = t;
}

// Does nothing while the system clock is in use. The cast cuts off whatever is finer than the
// clock's tick: with nanoseconds, 1/60 s adds 16666666 ns.
void Clock::Advance(double seconds) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.fixed) {
        s.fixedNow += std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(seconds));
    }
}

void Clock::UseSystem() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.fixed = false;
}

bool Clock::IsFixed() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    return s.fixed;
}

}  // namespace engine

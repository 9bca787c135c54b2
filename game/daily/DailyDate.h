#pragma once
// The daily-challenge calendar: for every day that was ever looked at, its six tasks and
// which are done, kept in "/daily.bytes" (one line per day, in the order the days were
// first seen). A day's record is made, with its tasks drawn, the first time anything asks
// about it, so a day's tasks never change.
//
// The file is written by a thread of the calendar's own that wakes once a second; the
// game thread only changes the records and marks the file due. The file is replaced
// atomically (SafeFile), and a write that fails is tried again at every wake-up.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "daily/DailyDateItem.h"
#include "util/PeriodicWriter.h"

class DailyDate {
  public:
    static constexpr int kWriterPeriodMs = 1000;
    static constexpr const char* kFileName = "/daily.bytes";

    // Day records in the order they were first seen.
    using Records = std::vector<std::pair<int32_t, DailyDateItem>>;

    // Reads the file and starts the writer, which wakes every `writerPeriodMs`.
    explicit DailyDate(int writerPeriodMs = kWriterPeriodMs);
    ~DailyDate();
    DailyDate(const DailyDate&) = delete;
    DailyDate& operator=(const DailyDate&) = delete;

    // year * 10000 + month * 100 + day
    static int32_t DayKey(int year, int month, int day);
    // A real calendar date from 1970 on (no phone clock reports earlier ones).
    static bool IsDayKey(int32_t key);

    // The first month the calendar shows, year * 100 + month: the earlier of the first
    // start's month (the player record's FirstDay) and January 2020. A FirstDay that is no
    // date (0, or garbage from a damaged store) counts as none: January 2020.
    static constexpr int kCalendarFirstMonth = 202001;
    static int CalendarFirstMonth();
    static int CalendarFirstYear() { return CalendarFirstMonth() / 100; }
    // The year the trophy count starts at: the first start's, and the calendar's first
    // year when FirstDay is no date (so that a bad value never makes it walk the ages).
    static int TrophyFirstYear();

    // These three make the day's record (with drawn tasks) when it is missing.
    // The sum of the day's done flags.
    int GetDailyCompleteCount(int year, int month, int day);
    // Whether task 1..6 is done (its flag is exactly 1).
    bool IsDailyCompleteIndex(int year, int month, int day, int task);
    // The number to make and how many times, for task 1..6 (0 and 0 for another task).
    void GetDailyNumCount(int year, int month, int day, int task, int& number, int& count);

    // Marks task 1..6 done (a missing day gets a record without drawn tasks), counts the
    // completion in the player record and sends its analytics.
    void SetDayDate(int year, int month, int day, int task);

    // These make no records.
    // Days of the month whose record has at least three tasks done.
    int GetMonthCompleteCount(int year, int month) const;
    // Every day of the month has a record with at least three tasks done.
    bool IsMonthComplete(int year, int month) const;
    // Complete months from the first-start year (TrophyFirstYear) to this UTC year.
    int GetTrophyCount() const;
    // Done tasks over all days.
    int GetAllCompleteCount() const;
    // A copy of the day's record, or none: makes no record (for dumps and tests).
    std::optional<DailyDateItem> FindDay(int32_t key) const;

    const std::string& LevelPath() const { return mLevelPath; }
    // The file's text as the writer would write it now.
    std::string FileText() const;
    // Whether a change waits for the writer (or a failed write for its retry).
    bool HasPendingWrite() const;

    // Stops the writer after a last write of what is pending (a quit handler).
    void Shutdown();
    // Stops the writer without writing what is pending (the player's data is being
    // deleted); later changes stay in memory.
    void Discard() { mWriter.Abandon(); }
    // Writes what is pending now rather than at the next wake-up (the app goes to the
    // background); does not wait for the write.
    void WriteSoon() { mWriter.Poke(); }
    // Tests: wakes the writer at once and waits for that pass.
    void RunWriterPassForTests();

    // ---- the file's text, pure so that tests and tools use the very same rules
    // Reads a file's text into records by the tolerant rules; true when some line had
    // fewer than six task parts, so that tasks were drawn and the file must be rewritten.
    static bool ParseText(std::string_view text, Records* records);
    static std::string BuildText(const Records& records);

  private:
    void ReadFileData();
    // The day's record, made with drawn tasks when missing.
    DailyDateItem& GetItemLocked(int32_t key);
    const DailyDateItem* FindLocked(int32_t key) const;
    void AddLocked(int32_t key, DailyDateItem item);
    bool IsMonthCompleteLocked(int year, int month) const;
    // The writer's pass: the text of the records when they changed, then the file.
    void ThreadSaveDate(bool last);
    bool SaveDataToFile(const std::string& text);

    std::string mLevelPath;

    mutable std::mutex mMutex;
    Records mDatas;
    std::unordered_map<int32_t, size_t> mIndex;  // day key -> position in mDatas
    bool mIsSave = false;
    std::optional<std::string> mUnwritten;

    PeriodicWriter mWriter;
};

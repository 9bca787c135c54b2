/*
 * Keeps a record of six tasks per day in memory and mirrors the records to a text file. The
 * constructor parses the file into mDatas and mIndex, then starts the writer. Later calls look a
 * day up by its key under mMutex, and those that add or change a record raise mIsSave. The
 * writer's pass, ThreadSaveDate, turns changed records into text under the lock and writes the
 * file outside it. Functions ending in Locked don't take mMutex themselves, so the caller must
 * hold it.
 */
#include "DailyDate.h"

#include "util/TextParse.h"

#include <algorithm>
#include <charconv>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "record/RuntimeParam.h"
#include "record/Saturating.h"
#include "services/SDKManager.h"
#include "util/CommUtils.h"
#include "util/SafeFile.h"

namespace {

std::string_view TrimChar(std::string_view t, char c) {
    while (!t.empty() && t.front() == c) {
        t.remove_prefix(1);
    }
    while (!t.empty() && t.back() == c) {
        t.remove_suffix(1);
    }
    return t;
}

// Carriage returns first, then spaces; any other white space stays part of the line.
std::string_view TrimLine(std::string_view t) {
    // The order matters: "5 \r" becomes "5", but "5\r " loses only its space and keeps the
    // carriage return.
    return TrimChar(TrimChar(t, '\r'), ' ');
}

int32_t ParseIntOrZero(std::string_view t) {
    return textutil::ParseIntOrZero(t);
}

// Empty parts are passed on too: "a||b" gives three calls and an empty text gives one. The views
// point into `text`, so they must not outlive it.
template <class F>
void ForEachPart(std::string_view text, char sep, F&& f) {
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            f(text.substr(start));
            return;
        }
        f(text.substr(start, at - start));
        start = at + 1;
    }
}

// Only a flag of exactly 1 counts. A stored 2 adds nothing here but adds 2 in FlagSum.
int DoneCount(const DailyDateItem& item) {
    int n = 0;
    for (int32_t flag : item.TaskIsComplete) {
        n += flag == 1 ? 1 : 0;
    }
    return n;
}

int FlagSum(const DailyDateItem& item) {
    // Wider than the flags, so that stored nonsense cannot overflow.
    int64_t sum = 0;
    for (int32_t flag : item.TaskIsComplete) {
        sum += flag;
    }
    return static_cast<int>(sum);
}

}  // namespace

// ---- life cycle

DailyDate::DailyDate(int writerPeriodMs) {
    mLevelPath = engine::Paths::PersistentDataPath() + kFileName;
    SafeFile::RemoveLeftover(mLevelPath);
    ReadFileData();
    // Started last, because the writer's thread reads the path and the records set up above.
    mWriter.Start(writerPeriodMs, [this](bool last) { ThreadSaveDate(last); });
}

DailyDate::~DailyDate() {
    Shutdown();
}

void DailyDate::Shutdown() {
    mWriter.Stop();
}

void DailyDate::RunWriterPassForTests() {
    mWriter.RunPassForTests();
}

int32_t DailyDate::DayKey(int year, int month, int day) {
    // Computed wide: a nonsense year must not overflow.
    return static_cast<int32_t>(static_cast<int64_t>(year) * 10000 +
                                static_cast<int64_t>(month) * 100 + day);
}

// Splits the key back into its parts: 20240230 gives 2024, 2 and 30, and fails because that
// February has 29 days. The month is checked before its day count is asked for.
bool DailyDate::IsDayKey(int32_t key) {
    const int year = key / 10000;
    const int month = key / 100 % 100;
    const int day = key % 100;
    return year >= 1970 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= CommUtils::getDayCountByMonth(year, month);
}

int DailyDate::CalendarFirstMonth() {
    const int32_t first = RuntimeParam::GetInstance().FirstDay();
    if (!IsDayKey(first)) {
        return kCalendarFirstMonth;
    }
    // Dividing by 100 drops the day: 20190815 gives 201908, which is earlier than 202001 and wins,
    // while 20230510 gives 202305 and loses to it.
    return std::min(first / 100, kCalendarFirstMonth);
}

int DailyDate::TrophyFirstYear() {
    const int32_t first = RuntimeParam::GetInstance().FirstDay();
    // Not capped at the calendar's first month: a first start on 20230510 gives 2023 here,
    // although the calendar still begins in 2020.
    return IsDayKey(first) ? first / 10000 : CalendarFirstYear();
}

// ---- the file's text

void DailyDate::ReadFileData() {
    std::string bytes;
    std::string error;
    if (!SafeFile::ReadOrCreate(mLevelPath, &bytes, &error)) {
        engine::Log::Error("DailyDate ReadFileData faild:" + error);
        return;
    }
    Records records;
    bool drew = ParseText(SafeFile::DecodeUtf8(bytes), &records);
    std::lock_guard lock(mMutex);
    for (auto& [key, item] : records) {
        AddLocked(key, std::move(item));
    }
    // Tasks drawn while parsing exist only in memory so far. Unless they are written, the next
    // start would draw again and could give the day other tasks.
    mIsSave = drew;
}

bool DailyDate::ParseText(std::string_view text, Records* records) {
    records->clear();
    std::unordered_map<int32_t, bool> seen;
    bool drew = false;
    ForEachPart(text, '\n', [&](std::string_view line) {
        line = TrimLine(line);
        if (line.empty()) {
            return;
        }
        int part = 0;
        int32_t key = 0;
        std::optional<DailyDateItem> item;
        ForEachPart(line, '|', [&](std::string_view p) {
            if (part == 0) {
                // The key is not checked to be a real date here, so a record may carry a nonsense
                // key. GetTrophyCount filters those out itself.
                key = ParseIntOrZero(p);
                // The first line for a day wins.
                if (seen.emplace(key, true).second) {
                    item.emplace(key);
                }
            } else if (item && part - 1 < DailyDateItem::kTaskCount) {
                int32_t values[3] = {0, 0, 0};
                int fields = 0;
                ForEachPart(p, ',', [&](std::string_view f) {
                    if (fields < 3) {
                        values[fields] = ParseIntOrZero(f);
                    }
                    ++fields;
                });
                // A part without exactly three fields leaves its task as the constructor made it.
                // It still counts as a part, so no task is drawn in its place.
                if (fields == 3) {
                    const auto i = static_cast<size_t>(part - 1);
                    item->TaskNum[i] = values[0];
                    item->TaskCount[i] = values[1];
                    item->TaskIsComplete[i] = values[2];
                }
            }
            ++part;
        });
        // A repeated day has no item and is dropped, which keeps keys unique as mIndex needs.
        if (!item) {
            return;
        }
        // `part` also counted the key. For "20240105|20,4,1" it is 2, so one task was read and
        // indexes 1 to 5 are drawn below.
        const int taskParts = part - 1;
        if (taskParts < DailyDateItem::kTaskCount) {
            for (int i = taskParts; i < DailyDateItem::kTaskCount; ++i) {
                item->InitRandomNumCountByIndex(i);
            }
            drew = true;
        }
        records->emplace_back(key, *item);
    });
    return drew;
}

std::string DailyDate::BuildText(const Records& records) {
    std::string out;
    // Only spares reallocations; the string still grows when lines are longer than this estimate.
    out.reserve(records.size() * 56);
    for (const auto& [key, item] : records) {
        out += std::to_string(key);
        for (size_t i = 0; i < DailyDateItem::kTaskCount; ++i) {
            out += '|';
            out += std::to_string(item.TaskNum[i]);
            out += ',';
            out += std::to_string(item.TaskCount[i]);
            out += ',';
            out += std::to_string(item.TaskIsComplete[i]);
        }
        out += '\n';
    }
    return out;
}

std::string DailyDate::FileText() const {
    std::lock_guard lock(mMutex);
    return BuildText(mDatas);
}

bool DailyDate::HasPendingWrite() const {
    std::lock_guard lock(mMutex);
    return mIsSave || mUnwritten.has_value();
}

// ---- the writer's side

void DailyDate::ThreadSaveDate(bool /*last*/) {
    std::string text;
    {
        std::lock_guard lock(mMutex);
        if (mIsSave) {
            mIsSave = false;
            mUnwritten = BuildText(mDatas);
        }
        if (!mUnwritten) {
            return;
        }
        text = *mUnwritten;
    }
    // Written without the lock, so the game thread never waits for the disk to read or change a
    // record.
    if (SaveDataToFile(text)) {
        std::lock_guard lock(mMutex);
        // Only the writer sets it, so it still holds `text`.
        mUnwritten.reset();
    }
}

bool DailyDate::SaveDataToFile(const std::string& text) {
    std::string error;
    if (!SafeFile::Replace(mLevelPath, text, &error)) {
        engine::Log::Error("SaveDataToFile faild:" + error);
        return false;
    }
    return true;
}

// ---- records

const DailyDateItem* DailyDate::FindLocked(int32_t key) const {
    auto it = mIndex.find(key);
    return it == mIndex.end() ? nullptr : &mDatas[it->second].second;
}

// The key must be new. The index takes the size before the append, which is the position the
// record is about to get.
void DailyDate::AddLocked(int32_t key, DailyDateItem item) {
    mIndex.emplace(key, mDatas.size());
    mDatas.emplace_back(key, std::move(item));
}

DailyDateItem& DailyDate::GetItemLocked(int32_t key) {
    auto it = mIndex.find(key);
    if (it != mIndex.end()) {
        return mDatas[it->second].second;
    }
    DailyDateItem item(key);
    item.InitRandomNumCount();
    AddLocked(key, item);
    // The fresh draw has to reach the file, so even a mere query can cause a write.
    mIsSave = true;
    return mDatas.back().second;
}

// ---- queries

int DailyDate::GetDailyCompleteCount(int year, int month, int day) {
    std::lock_guard lock(mMutex);
    return FlagSum(GetItemLocked(DayKey(year, month, day)));
}

bool DailyDate::IsDailyCompleteIndex(int year, int month, int day, int task) {
    std::lock_guard lock(mMutex);
    // Fetched before the task is checked, so a bad task number still makes the day's record.
    const DailyDateItem& item = GetItemLocked(DayKey(year, month, day));
    if (task < 1 || task > DailyDateItem::kTaskCount) {
        return false;
    }
    return item.TaskIsComplete[static_cast<size_t>(task - 1)] == 1;
}

void DailyDate::GetDailyNumCount(int year, int month, int day, int task, int& number, int& count) {
    std::lock_guard lock(mMutex);
    const DailyDateItem& item = GetItemLocked(DayKey(year, month, day));
    if (task < 1 || task > DailyDateItem::kTaskCount) {
        number = 0;
        count = 0;
        return;
    }
    number = item.TaskNum[static_cast<size_t>(task - 1)];
    count = item.TaskCount[static_cast<size_t>(task - 1)];
}

void DailyDate::SetDayDate(int year, int month, int day, int task) {
    if (task < 1 || task > DailyDateItem::kTaskCount) {
        return;
    }
    const int32_t key = DayKey(year, month, day);
    const auto i = static_cast<size_t>(task - 1);
    int done = 0;
    {
        std::lock_guard lock(mMutex);
        auto it = mIndex.find(key);
        if (it != mIndex.end()) {
            mDatas[it->second].second.TaskIsComplete[i] = 1;
        } else {
            // Marked without drawing: a day is only completed after it was shown, so
            // this is a safety net that keeps the mark.
            DailyDateItem item(key);
            item.TaskIsComplete[i] = 1;
            AddLocked(key, item);
        }
        mIsSave = true;
        // Never null, since the record was found or added just above. The sum is taken under the
        // lock, and the player record and analytics calls below run after its release.
        done = FlagSum(*FindLocked(key));
    }
    RuntimeParam& rp = RuntimeParam::GetInstance();
    rp.SetDailyCompleteCount(record::Incremented(rp.DailyCompleteCount()));
    SDKManager::SendTGAUserProperties("daily_time", std::to_string(rp.DailyCompleteCount()));
    if (done == DailyDateItem::kTaskCount) {
        SDKManager::SendTGAEvent("gga_daily_complete", SDKManager::Props{"date"},
                                 SDKManager::Props{std::to_string(key)});
    }
    if (done == 3) {
        SDKManager::SendTGAEvent("gga_daily_complete", SDKManager::Props{"date2"},
                                 SDKManager::Props{std::to_string(key)});
    }
}

int DailyDate::GetMonthCompleteCount(int year, int month) const {
    std::lock_guard lock(mMutex);
    int n = 0;
    const int days = CommUtils::getDayCountByMonth(year, month);
    for (int d = 1; d <= days; ++d) {
        const DailyDateItem* item = FindLocked(DayKey(year, month, d));
        // Days without a record count as not done; looking at a month here draws no tasks.
        if (item != nullptr && DoneCount(*item) >= 3) {
            ++n;
        }
    }
    return n;
}

bool DailyDate::IsMonthCompleteLocked(int year, int month) const {
    const int days = CommUtils::getDayCountByMonth(year, month);
    for (int d = 1; d <= days; ++d) {
        const DailyDateItem* item = FindLocked(DayKey(year, month, d));
        if (item == nullptr || DoneCount(*item) < 3) {
            return false;
        }
    }
    return true;
}

bool DailyDate::IsMonthComplete(int year, int month) const {
    std::lock_guard lock(mMutex);
    return IsMonthCompleteLocked(year, month);
}

int DailyDate::GetTrophyCount() const {
    const int first = TrophyFirstYear();
    const int last = engine::Clock::UtcNow().year;
    // A clock set before the first start's year would make the size below negative, and huge once
    // cast to size_t.
    if (last < first) {
        return 0;
    }
    // One pass over the records: the complete days of every month in the range. Keys are
    // unique and a key that is no date (day 31 of a 30-day month) counts for no month, so a
    // month is complete exactly when all its days are counted.
    std::vector<uint8_t> completeDays(static_cast<size_t>(last - first + 1) * 12, 0);
    std::lock_guard lock(mMutex);
    for (const auto& [key, item] : mDatas) {
        const int year = key / 10000;
        // The year range and IsDayKey together keep the slot index inside the vector; a month of 0
        // or 13 would otherwise hit a wrong slot.
        if (year < first || year > last || !IsDayKey(key) || DoneCount(item) < 3) {
            continue;
        }
        ++completeDays[static_cast<size_t>((year - first) * 12 + key / 100 % 100 - 1)];
    }
    int n = 0;
    for (size_t i = 0; i < completeDays.size(); ++i) {
        const int year = first + static_cast<int>(i / 12);
        const int month = static_cast<int>(i % 12) + 1;
        n += completeDays[i] == CommUtils::getDayCountByMonth(year, month) ? 1 : 0;
    }
    return n;
}

// Returns a copy, because a pointer into mDatas could dangle once the lock is released.
std::optional<DailyDateItem> DailyDate::FindDay(int32_t key) const {
    std::lock_guard lock(mMutex);
    const DailyDateItem* item = FindLocked(key);
    return item != nullptr ? std::optional<DailyDateItem>(*item) : std::nullopt;
}

int DailyDate::GetAllCompleteCount() const {
    std::lock_guard lock(mMutex);
    int n = 0;
    for (const auto& [key, item] : mDatas) {
        n += DoneCount(item);
    }
    return n;
}

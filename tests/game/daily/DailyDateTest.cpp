// The daily calendar: its records and task tables, the tolerant reader, SetDayDate with
// its analytics, the month and trophy queries, and the writer.
#include "daily/DailyDate.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "PersistentFolderTest.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/bridge/RecordingBackend.h"
#include "engine/store/KeyValueStore.h"
#include "record/RuntimeParam.h"
#include "record/UserData.h"
#include "util/CommUtils.h"

namespace {

// Takes the daily calendar from text file to records, queries and marks, and back to the file.
// Most tests put a file in the temporary folder, build the calendar on it with Open(), query or
// mark days, then run a writer pass and compare the file with FileText() or with a literal. File
// and store values have to be in place before Open() and before the player record is first asked
// for. Analytics end in a recording backend, which SentOf() reads as plain triples. The reader's
// rules are tested apart, on text alone, through ParseText.
const std::string kFile = DailyDate::kFileName;
using Flags = std::array<int32_t, 6>;

// A well-formed line (without its line feed) with the usual numbers and the given flags.
std::string Body(int32_t key, Flags flags) {
    // These values lie inside the ranges that drawn days may hold, so a line built here looks like
    // one the calendar could have drawn itself.
    static constexpr int32_t kNum[6] = {20, 22, 25, 27, 29, 31};
    static constexpr int32_t kCount[6] = {4, 3, 2, 2, 2, 1};
    // Body(20240305, {1, 0, 0, 0, 0, 0}) gives
    // "20240305|20,4,1|22,3,0|25,2,0|27,2,0|29,2,0|31,1,0": the day key, then six parts of number,
    // count and flag, each led by a separator.
    std::string s = std::to_string(key);
    for (size_t i = 0; i < 6; ++i) {
        s += "|" + std::to_string(kNum[i]) + "," + std::to_string(kCount[i]) + "," +
             std::to_string(flags[i]);
    }
    return s;
}
// The calendar ends each record with a line feed, so text built from Line can be compared with its
// file byte for byte. Body alone serves the cases with another line ending, or with none.
std::string Line(int32_t key, Flags flags) {
    return Body(key, flags) + "\n";
}

// One analytics call as it reached the native SDK: an event (or "user" for a user
// property) with its properties.
struct Sent {
    std::string name;
    std::string key;
    // Kept as text whatever its JSON type, so a number 6 and a string "6" compare equal here.
    std::string value;
    // Lets whole vectors be compared, so a missing, extra or reordered call fails a test.
    bool operator==(const Sent&) const = default;
};

// gtest uses this to print the calls when two lists differ.
std::ostream& operator<<(std::ostream& os, const Sent& s) {
    return os << s.name << " {" << s.key << ": " << s.value << "}";
}

class DailyDateTest : public plonkit::testing::PersistentFolderTest {
  protected:
    void SetUp() override {
        PersistentFolderTest::SetUp();
        auto backend = std::make_unique<engine::RecordingBackend>();
        // The raw pointer has to be taken before the move: afterwards the bridge owns the backend
        // and the local pointer is null.
        mBridge = backend.get();
        engine::NativeBridge::SetBackend(std::move(backend));
    }
    void TearDown() override {
        // The calendar goes first, while the store is open and its folder still exists; the base
        // TearDown closes the one and deletes the other.
        mDaily.reset();
        engine::NativeBridge::ResetForTests();
        PersistentFolderTest::TearDown();
    }

    // The calendar, with a writer that runs only when asked or at Shutdown().
    DailyDate& Open() {
        mDaily = std::make_unique<DailyDate>(kManualPeriodMs);
        return *mDaily;
    }

    // The analytics calls of one kind since the last Forget(): TGA events ("TGE") or
    // user properties ("setTGUP"), one entry per property.
    std::vector<Sent> SentOf(const std::string& method) const {
        // For "TGE" the first argument holds the event name and the second the JSON properties;
        // for other methods the JSON is the first argument. A call with too few arguments throws
        // from at() and so fails the test.
        std::vector<Sent> out;
        for (const auto& call : mBridge->CallsOf(method)) {
            std::vector<std::string> args = call.Described();
            const bool event = method == "TGE";
            // The first five characters of a described argument are a prefix, not part of the
            // value, and are cut off here and for the properties below.
            const std::string name = event ? args.at(0).substr(5) : "user";
            const std::string props = args.at(event ? 1 : 0).substr(5);
            const nlohmann::json parsed = nlohmann::json::parse(props);
            // nlohmann::json keeps object keys sorted, so the properties of one call come out in
            // key order, not in the order they were sent.
            for (const auto& [k, v] : parsed.items()) {
                // dump() would put quotes around a string, so strings are taken out directly and
                // other values are dumped: 6 becomes "6".
                out.push_back({name, k, v.is_string() ? v.get<std::string>() : v.dump()});
            }
        }
        return out;
    }
    // Needed after set-up that sends calls of its own; otherwise SentOf() would mix them with
    // those of the step under test.
    void Forget() { mBridge->Clear(); }

    engine::RecordingBackend* mBridge = nullptr;
    std::unique_ptr<DailyDate> mDaily;
};

// ---- records made on first query, with the two task tables

TEST_F(DailyDateTest, FirstStartShowingAMonthWritesEveryDayWithinOnePass) {
    DailyDate& d = Open();
    EXPECT_TRUE(Exists(kFile)) << "the first read creates the file";
    EXPECT_EQ(ReadFile(kFile), "");
    // Creating the empty file is not a change to the records, so nothing waits for the writer yet.
    EXPECT_FALSE(d.HasPendingWrite());
    EXPECT_EQ(d.LevelPath(), mDir + "/daily.bytes");

    for (int day = 1; day <= 31; ++day) {  // what the calendar screen asks for a month
        EXPECT_EQ(d.GetDailyCompleteCount(2024, 3, day), 0);
    }
    // The queries alone made 31 records with drawn tasks. They have to be saved, or the next start
    // would draw other tasks for the same days.
    EXPECT_TRUE(d.HasPendingWrite());
    d.RunWriterPassForTests();
    const std::string text = ReadFile(kFile);
    EXPECT_EQ(text, d.FileText());
    DailyDate::Records back;
    // False means that no line lacked tasks, so the drawn values were written out in full.
    EXPECT_FALSE(DailyDate::ParseText(text, &back));
    ASSERT_EQ(back.size(), 31u);
    for (int day = 1; day <= 31; ++day) {
        // A key is year, month and day as decimal digits: 20240300 + 5 is 20240305. Records keep
        // the order in which they were made.
        EXPECT_EQ(back[static_cast<size_t>(day - 1)].first, 20240300 + day) << "in query order";
    }
}

TEST_F(DailyDateTest, BeginnerDaysHoldTheFixedTasks) {
    DailyDate& d = Open();
    // One row per task, number then count. The same rows hold for days 1 and 2 of months before,
    // in and after the fixed "now".
    const int want[6][2] = {{15, 5}, {16, 5}, {17, 5}, {17, 10}, {18, 10}, {19, 10}};
    for (auto [y, m, day] : {std::array{2024, 3, 1}, std::array{2024, 3, 2},
                             std::array{2023, 12, 1}, std::array{2025, 2, 2}}) {
        for (int task = 1; task <= 6; ++task) {
            // -1 is no valid answer, so an output left untouched shows up as a failure.
            int number = -1;
            int count = -1;
            d.GetDailyNumCount(y, m, day, task, number, count);
            EXPECT_EQ(number, want[task - 1][0]) << y << "-" << m << "-" << day << " task " << task;
            EXPECT_EQ(count, want[task - 1][1]) << y << "-" << m << "-" << day << " task " << task;
        }
    }
}

TEST_F(DailyDateTest, OtherDaysDrawEveryValueOfTheirRangesAndNoOther) {
    DailyDate& d = Open();
    // Per task: number range and count range, both inclusive.
    const int range[6][4] = {{20, 20, 4, 5}, {21, 23, 1, 3}, {24, 26, 2, 2},
                             {27, 28, 2, 2}, {29, 30, 2, 2}, {31, 35, 1, 1}};
    std::set<int> numbers[6];
    std::set<int> counts[6];
    // Each turn asks for a different day: 26 days (3 to 28) in 12 months make 312 for 2024, and
    // the other 88 fall in January to April 2025. Stopping at 28 keeps every date real in every
    // month.
    for (int i = 0; i < 400; ++i) {
        const int year = 2024 + i / (12 * 26);
        const int month = 1 + (i / 26) % 12;
        const int day = 3 + i % 26;  // never day 1 or 2
        int first[6][2] = {};
        for (int task = 1; task <= 6; ++task) {
            int& number = first[task - 1][0];
            int& count = first[task - 1][1];
            d.GetDailyNumCount(year, month, day, task, number, count);
            numbers[task - 1].insert(number);
            counts[task - 1].insert(count);
        }
        // Asking again never draws again.
        for (int task = 1; task <= 6; ++task) {
            // Zero lies outside every range, so the second query has to fill the outputs again to
            // match the first answer.
            int number = 0;
            int count = 0;
            d.GetDailyNumCount(year, month, day, task, number, count);
            ASSERT_EQ(number, first[task - 1][0]);
            ASSERT_EQ(count, first[task - 1][1]);
        }
    }
    for (int t = 0; t < 6; ++t) {
        std::set<int> wantNumbers;
        std::set<int> wantCounts;
        for (int v = range[t][0]; v <= range[t][1]; ++v) {
            wantNumbers.insert(v);
        }
        for (int v = range[t][2]; v <= range[t][3]; ++v) {
            wantCounts.insert(v);
        }
        // Comparing whole sets fails on a value outside the range and also on one inside it that
        // never came up in 400 days.
        EXPECT_EQ(numbers[t], wantNumbers)
            << "numbers of task " << t + 1 << " (seed " << kSeed << ")";
        EXPECT_EQ(counts[t], wantCounts) << "counts of task " << t + 1 << " (seed " << kSeed << ")";
    }
}

TEST_F(DailyDateTest, ATaskOutsideOneToSixAnswersNothingButTheDayIsMade) {
    DailyDate& d = Open();
    int number = -1;
    int count = -1;
    d.GetDailyNumCount(2024, 3, 5, 7, number, count);
    // The outputs started at -1, so an unknown task clears them to 0 instead of leaving them
    // alone.
    EXPECT_EQ(number, 0);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(d.IsDailyCompleteIndex(2024, 3, 5, 0));
    (void)RuntimeParam::GetInstance();
    Forget();
    // Task 0 is out of range as well: no flag is set, so the total stays 0, and the completion
    // counter is not reported.
    d.SetDayDate(2024, 3, 5, 0);
    EXPECT_EQ(d.GetAllCompleteCount(), 0);
    EXPECT_TRUE(SentOf("setTGUP").empty());
    // Nine characters are the eight digits of the key and the first separator. The query for task
    // 7 already made this day's record.
    EXPECT_EQ(d.FileText().substr(0, 9), "20240305|");
}

// ---- the tolerant reader

struct ParseCase {
    const char* name;
    std::string text;
    bool drew;                  // some line lacked tasks
    // Duplicate days appear once, at the place of their first line.
    std::vector<int32_t> keys;  // records, in order
    // Task numbers, counts and flags of the first record (-1: drawn, not checked).
    std::array<int32_t, 6> num;
    // Compared only where the number is not -1, since a drawn task has a drawn count too.
    std::array<int32_t, 6> count;
    // Checked for all six tasks, drawn ones included: a drawn task must start as not done.
    Flags flags;
};
// Without this, gtest would print the parameter as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

// ParseText is static and needs no folder, store or clock, so the plain gtest base is enough. No
// seed is set here either, which is why drawn tasks are checked only for being above zero.
class DailyDateParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DailyDateParseTest, ReadsByTheRules) {
    const ParseCase& c = GetParam();
    DailyDate::Records records;
    // The return value tells the caller that tasks were drawn and the text no longer matches the
    // records; Open() on such a file leaves a write pending.
    EXPECT_EQ(DailyDate::ParseText(c.text, &records), c.drew);
    std::vector<int32_t> keys;
    for (const auto& r : records) {
        keys.push_back(r.first);
    }
    // Has to stop the test on a mismatch, because the code below reads the first record.
    ASSERT_EQ(keys, c.keys);
    // front() on an empty list is undefined, and the empty file is a valid case.
    if (records.empty()) {
        return;
    }
    const DailyDateItem& item = records.front().second;
    for (size_t i = 0; i < 6; ++i) {
        if (c.num[i] >= 0) {
            EXPECT_EQ(item.TaskNum[i], c.num[i]) << "task " << i + 1;
            EXPECT_EQ(item.TaskCount[i], c.count[i]) << "task " << i + 1;
        } else {
            EXPECT_GT(item.TaskNum[i], 0) << "task " << i + 1 << " must have been drawn";
        }
        EXPECT_EQ(item.TaskIsComplete[i], c.flags[i]) << "task " << i + 1;
    }
}

// The same values that Body() writes, as the expected result for lines built with it.
constexpr std::array<int32_t, 6> kNum = {20, 22, 25, 27, 29, 31};
constexpr std::array<int32_t, 6> kCount = {4, 3, 2, 2, 2, 1};
// Marks a drawn task in the tables below. Real numbers there are zero or more, so the sign alone
// tells the two apart.
constexpr int32_t D = -1;

// A missing part and a malformed one are treated differently. With three parts present, tasks 4 to
// 6 are drawn and the reader returns true. In "20,4|22,3,0,9||27,2,1" the first three parts have
// two, four and no fields: each still takes its place and stays 0,0,0, so 27 lands in task 4 and
// nothing is drawn. Inside a part of three fields, a bad number costs only itself: "x,4,1" reads
// as 0,4,1. A bad key makes day 0 and keeps its tasks.
INSTANTIATE_TEST_SUITE_P(
    Files, DailyDateParseTest,
    ::testing::Values(ParseCase{"Empty", "", false, {}, {}, {}, {}},
                      ParseCase{"OneDay",
                                Line(20240305, {1, 0, 1, 0, 0, 0}),
                                false,
                                {20240305},
                                kNum,
                                kCount,
                                {1, 0, 1, 0, 0, 0}},
                      ParseCase{"ThreeTaskPartsGetTheRestDrawn",
                                "20240305|20,4,1|22,3,0|25,2,1\n",
                                true,
                                {20240305},
                                {20, 22, 25, D, D, D},
                                {4, 3, 2, D, D, D},
                                {1, 0, 1, 0, 0, 0}},
                      ParseCase{"KeyOnlyGetsAllDrawn",
                                "20240305",
                                true,
                                {20240305},
                                {D, D, D, D, D, D},
                                {D, D, D, D, D, D},
                                {0, 0, 0, 0, 0, 0}},
                      ParseCase{"DuplicateKeyFirstLineWins",
                                Line(20240305, {1, 1, 0, 0, 0, 0}) + Line(20240306, {}) +
                                    Line(20240305, {0, 0, 1, 1, 1, 1}),
                                false,
                                {20240305, 20240306},
                                kNum,
                                kCount,
                                {1, 1, 0, 0, 0, 0}},
                      ParseCase{"DoneFlagOfTwoIsKept",
                                Line(20240305, {2, 1, 0, 0, 0, 0}),
                                false,
                                {20240305},
                                kNum,
                                kCount,
                                {2, 1, 0, 0, 0, 0}},
                      ParseCase{"CarriageReturnsBlankLinesAndSpaces",
                                "\r\n  " + Body(20240305, {1, 0, 0, 0, 0, 0}) + " \r\n\r\n  \n" +
                                    Body(20240306, {}) + "\r",
                                false,
                                {20240305, 20240306},
                                kNum,
                                kCount,
                                {1, 0, 0, 0, 0, 0}},
                      // Only carriage returns and spaces are trimmed: a line holding a
                      // tab is a record, of day 0 since the tab is no key.
                      ParseCase{"ATabOnlyLineIsDayZero",
                                " \t \r\n" + Line(20240305, {1, 0, 0, 0, 0, 0}),
                                true,
                                {0, 20240305},
                                {D, D, D, D, D, D},
                                {D, D, D, D, D, D},
                                {0, 0, 0, 0, 0, 0}},
                      ParseCase{"UnusableTaskPartsStayZero",
                                "20240305|20,4|22,3,0,9||27,2,1|29,2,0|31,1,0\n",
                                false,
                                {20240305},
                                {0, 0, 0, 27, 29, 31},
                                {0, 0, 0, 2, 2, 1},
                                {0, 0, 0, 1, 0, 0}},
                      ParseCase{"PartsAfterTheSixthIgnored",
                                "20240305|20,4,1|22,3,0|25,2,0|27,2,0|29,2,0|31,1,0|99,9,1|1,1,1\n",
                                false,
                                {20240305},
                                kNum,
                                kCount,
                                {1, 0, 0, 0, 0, 0}},
                      ParseCase{"UnparsableNumbersReadAsZero",
                                "20240305|x,4,1|22,y,0|25,2,z|27,2,0|29,2,0|31,1,0",
                                false,
                                {20240305},
                                {0, 22, 25, 27, 29, 31},
                                {4, 0, 2, 2, 2, 1},
                                {1, 0, 0, 0, 0, 0}},
                      ParseCase{"UnparsableKeyIsDayZero",
                                "tomorrow|20,4,1|22,3,0|25,2,0|27,2,0|29,2,0|31,1,0",
                                false,
                                {0},
                                kNum,
                                kCount,
                                {1, 0, 0, 0, 0, 0}},
                      ParseCase{"SignsAndSpacesInNumbers",
                                "+20240305| 20 ,+4, 1|22,3,-1|25,2,0|27,2,0|29,2,0|31,1,0",
                                false,
                                {20240305},
                                kNum,
                                kCount,
                                {1, -1, 0, 0, 0, 0}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(DailyDateTest, ALineWithThreeTaskPartsIsCompletedAndRewritten) {
    // The second line is whole, to show that completing one record leaves its neighbour alone.
    WriteFile(kFile, "20240305|20,4,1|22,3,0|25,2,1\n" + Line(20240306, {}));
    DailyDate& d = Open();
    EXPECT_TRUE(d.HasPendingWrite()) << "drawn tasks must reach the file";
    d.RunWriterPassForTests();
    const std::string text = ReadFile(kFile);
    ASSERT_EQ(text, d.FileText());
    // Thirty characters cover the key and the three original parts, up to the separator before the
    // first drawn one: 9 + 7 + 7 + 7.
    EXPECT_EQ(text.substr(0, 30), "20240305|20,4,1|22,3,0|25,2,1|");
    EXPECT_EQ(text.substr(text.size() - Line(20240306, {}).size()), Line(20240306, {}));
    // Two lines with six separators each, so the first line now has all six parts and the second
    // gained none.
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 12);
}

TEST_F(DailyDateTest, ADuplicateDayDisappearsAtTheNextWrite) {
    WriteFile(kFile, Line(20240305, {1, 1, 1, 0, 0, 0}) + Line(20240305, {0, 0, 0, 0, 0, 0}));
    DailyDate& d = Open();
    EXPECT_FALSE(d.HasPendingWrite()) << "a duplicate alone is no reason to write";
    // Three comes from the first line; had the second one won, this would be 0.
    EXPECT_EQ(d.GetDailyCompleteCount(2024, 3, 5), 3);
    // Reading dropped the duplicate in memory only. A real change is needed to make the writer
    // replace the file.
    d.SetDayDate(2024, 3, 5, 4);
    d.RunWriterPassForTests();
    EXPECT_EQ(ReadFile(kFile), Line(20240305, {1, 1, 1, 1, 0, 0}));
}

TEST_F(DailyDateTest, ADoneFlagOfTwoAddsTwoToTheDayButIsNotDone) {
    std::string text;
    // Days other than the 5th have three tasks done, which is enough to complete a day.
    for (int day = 1; day <= 31; ++day) {  // a month that would be complete with flag 2 as done
        text += Line(20240300 + day, day == 5 ? Flags{2, 1, 1, 0, 0, 0} : Flags{1, 1, 1, 0, 0, 0});
    }
    WriteFile(kFile, text);
    DailyDate& d = Open();
    // The day's count is the plain sum of its flags: 2 + 1 + 1 = 4. The checks below count a task
    // as done only when its flag is exactly 1.
    EXPECT_EQ(d.GetDailyCompleteCount(2024, 3, 5), 4);
    EXPECT_FALSE(d.IsDailyCompleteIndex(2024, 3, 5, 1));
    EXPECT_TRUE(d.IsDailyCompleteIndex(2024, 3, 5, 2));
    // Thirty days give 90 and the 5th adds its two flags of 1, for 92; the flag of 2 adds nothing
    // to this total.
    EXPECT_EQ(d.GetAllCompleteCount(), 30 * 3 + 2);
    // The 5th has just two tasks with a flag of 1, one short of the three a complete day needs.
    EXPECT_EQ(d.GetMonthCompleteCount(2024, 3), 30);
    EXPECT_FALSE(d.IsMonthComplete(2024, 3));
}

TEST_F(DailyDateTest, BadFilesNeverStopTheStart) {
    struct Case {
        const char* name;
        std::string bytes;
        size_t records;
    };
    std::string huge(3'000'000, '7');
    // Lines whose keys cannot be read share day 0, so only the first of them stays: both broken
    // lines in NotUtf8 make one record, and so do all three in OnlySeparators. NulBytes passes its
    // length, 5 + 12 = 17, because a string built from the bare literal would end at the zero
    // byte. The literal is split because "\0" followed by "03" would read as one octal escape.
    const Case cases[] = {
        {"HugeLine", huge + "|1,2,3\n" + Line(20240305, {}), 2},
        {"NotUtf8", "\xff\xfe\xfd|20,4,1\n\xc3\x28\n" + Line(20240305, {}), 2},
        {"CutShort", Line(20240305, {}) + "20240306|20,4,1|22,", 2},
        {"OnlySeparators", "|||\n,,,\n|\n", 1},
        {"NulBytes",
         std::string("2024\0"
                     "0305|20,4,1\n",
                     17),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(kFile, c.bytes);
        DailyDate& d = Open();
        DailyDate::Records back;
        EXPECT_FALSE(DailyDate::ParseText(d.FileText(), &back))
            << "what the calendar writes is always whole";
        // Counted before the query below, which makes a record for 5 March when the file had none,
        // as with NulBytes.
        EXPECT_EQ(back.size(), c.records);
        EXPECT_EQ(d.GetDailyCompleteCount(2024, 3, 5), 0);
        // Matches the spelling in the calendar's own failure messages, for reading as well as
        // saving. Bad content is not a read failure and must not be logged as one.
        EXPECT_FALSE(engine::Log::CapturedContains("faild"));
        // Destroys the calendar before the next case rewrites the file. Open() builds the new
        // calendar before its assignment releases the old one, so without this two would share the
        // file for a moment.
        mDaily.reset();
    }
}

TEST_F(DailyDateTest, AnUnreadableFileIsLoggedAndTheCalendarWorks) {
    // A folder under the file's name can be neither read as a file nor replaced by one, whatever
    // rights the test runs with.
    std::filesystem::create_directories(PathOf(kFile));
    DailyDate& d = Open();
    EXPECT_TRUE(engine::Log::CapturedContains("DailyDate ReadFileData faild:"));
    // Marks live in memory, so they work although nothing could be read and nothing can be saved.
    d.SetDayDate(2024, 3, 5, 1);
    EXPECT_TRUE(d.IsDailyCompleteIndex(2024, 3, 5, 1));
    d.RunWriterPassForTests();
    EXPECT_TRUE(engine::Log::CapturedContains("SaveDataToFile faild:"));
    EXPECT_TRUE(d.HasPendingWrite()) << "the write waits for the folder to become a file again";
}

TEST_F(DailyDateTest, ALeftoverTemporaryFileIsIgnoredAndRemoved) {
    WriteFile(kFile, Line(20240305, {1, 0, 0, 0, 0, 0}));
    // All six tasks are done here against one in the real file, so the count below shows which of
    // the two was read.
    WriteFile(kFile + ".tmp", Line(20240305, {1, 1, 1, 1, 1, 1}) + "2024");
    DailyDate& d = Open();
    EXPECT_EQ(d.GetDailyCompleteCount(2024, 3, 5), 1);
    // Gone after opening alone; no writer pass has run.
    EXPECT_FALSE(Exists(kFile + ".tmp"));
}

// ---- SetDayDate

struct SetCase {
    const char* name;
    std::string file;  // before
    int task;
    // Expected in the file after a writer pass, not just in memory.
    Flags flagsAfter;
    // In sending order; an empty list means that no event may be sent.
    std::vector<Sent> events;
};
void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.name;
}

// DailyDateTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DailyDateSetTest : public DailyDateTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(DailyDateSetTest, MarksCountsAndReports) {
    const SetCase& c = GetParam();
    // Stored before the player record is created, so that the record starts from 5 and one
    // completion makes 6.
    engine::KeyValueStore::Get().SetInt(UserData::KeyDailyTimeEvent, 5);
    WriteFile(kFile, c.file);
    DailyDate& d = Open();
    (void)RuntimeParam::GetInstance();  // its start-up sends properties of its own
    Forget();
    d.SetDayDate(2024, 3, 5, c.task);

    // Goes up by one in every case, also when the task was done before: the counter counts calls,
    // not distinct tasks.
    EXPECT_EQ(RuntimeParam::GetInstance().DailyCompleteCount(), 6);
    EXPECT_EQ(engine::KeyValueStore::Get().GetInt(UserData::KeyDailyTimeEvent), 6)
        << "the completion counter is written through";
    EXPECT_EQ(SentOf("setTGUP"), (std::vector<Sent>{{"user", "daily_time", "6"}}));
    EXPECT_EQ(SentOf("TGE"), c.events);
    EXPECT_TRUE(d.HasPendingWrite());
    d.RunWriterPassForTests();
    DailyDate::Records back;
    DailyDate::ParseText(ReadFile(kFile), &back);
    // The cases all use 5 March, so a second record would mean that the mark went to another day
    // or made a duplicate.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].second.TaskIsComplete, c.flagsAfter);
}

// Regression: a completion counter already at the limit in the store used to overflow.
TEST_F(DailyDateTest, TheCompletionCounterAtTheLimitStaysThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    engine::KeyValueStore::Get().SetInt(UserData::KeyDailyTimeEvent, kMax);
    WriteFile(kFile, Line(20240305, {0, 0, 0, 0, 0, 0}));
    DailyDate& d = Open();
    (void)RuntimeParam::GetInstance();
    // Adding one to the largest int is undefined behaviour, so the counter has to stop at its
    // limit. Both the record and the store must still hold that limit afterwards.
    d.SetDayDate(2024, 3, 5, 1);
    EXPECT_EQ(RuntimeParam::GetInstance().DailyCompleteCount(), kMax);
    EXPECT_EQ(engine::KeyValueStore::Get().GetInt(UserData::KeyDailyTimeEvent), kMax);
}

// Both milestones use one event name and differ in the property: "date2" goes with a flag sum of
// 3, "date" with a sum of 6.
const Sent kDate2{"gga_daily_complete", "date2", "20240305"};
const Sent kDate{"gga_daily_complete", "date", "20240305"};

// The event depends on the flag sum after the mark, not on what the mark changed. {1, 1, 0, 0, 0,
// 0} plus task 6 sums to 3 and sends date2; marking task 3 again on a day that already sums to 3
// sends it again. A flag of 2 weighs double: {2, 1, 0, 0, 0, 0} reaches 3 with two tasks. Sums of
// 1 and 2 send nothing.
INSTANTIATE_TEST_SUITE_P(
    Days, DailyDateSetTest,
    ::testing::Values(SetCase{"SecondTaskSendsNothing",
                              Line(20240305, {1, 0, 0, 0, 0, 0}),
                              4,
                              {1, 0, 0, 1, 0, 0},
                              {}},
                      SetCase{"ThirdTaskSendsDate2",
                              Line(20240305, {1, 1, 0, 0, 0, 0}),
                              6,
                              {1, 1, 0, 0, 0, 1},
                              {kDate2}},
                      SetCase{"SixthTaskSendsDate",
                              Line(20240305, {1, 1, 1, 0, 1, 1}),
                              4,
                              {1, 1, 1, 1, 1, 1},
                              {kDate}},
                      SetCase{"TaskAlreadyDoneRepeatsTheSteps",
                              Line(20240305, {1, 1, 1, 0, 0, 0}),
                              3,
                              {1, 1, 1, 0, 0, 0},
                              {kDate2}},
                      SetCase{"AllDoneAgainSendsDateAgain",
                              Line(20240305, {1, 1, 1, 1, 1, 1}),
                              1,
                              {1, 1, 1, 1, 1, 1},
                              {kDate}},
                      SetCase{"AFlagOfTwoCountsInTheSum",
                              Line(20240305, {2, 0, 0, 0, 0, 0}),
                              2,
                              {2, 1, 0, 0, 0, 0},
                              {kDate2}},
                      SetCase{"AMissingDayIsMadeWithoutTasks", "", 4, {0, 0, 0, 1, 0, 0}, {}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(DailyDateTest, AMissingDayMarkedDoneHasNoDrawnTasks) {
    DailyDate& d = Open();
    d.SetDayDate(2024, 3, 9, 2);
    // A mark on an unknown day makes a record of zeros, whereas a query would draw its tasks. The
    // line has all six parts, so reading it back draws nothing either.
    EXPECT_EQ(d.FileText(), "20240309|0,0,0|0,0,1|0,0,0|0,0,0|0,0,0|0,0,0\n");
}

// ---- months and trophies

TEST_F(DailyDateTest, MonthsAndTrophiesAcrossYears) {
    // First start in January 2022; "now" is March 2024.
    engine::KeyValueStore::Get().SetInt(UserData::KeyFirstDay, 20220105);
    std::string text;
    // Appends one line per day with the same flags; passing fewer days than the month has leaves
    // it incomplete.
    auto month = [&](int y, int m, int days, Flags flags) {
        for (int day = 1; day <= days; ++day) {
            text += Line(DailyDate::DayKey(y, m, day), flags);
        }
    };
    // Three done tasks, whichever they are, are the least that completes a day.
    const Flags three{1, 0, 1, 0, 1, 0};
    month(2021, 1, 31, three);                     // before the first-start year: not a trophy
    month(2022, 2, 28, three);                     // complete
    month(2023, 12, 31, Flags{1, 1, 1, 1, 1, 1});  // complete
    month(2024, 2, 28, three);                     // a leap year: the 29th is missing
    month(2024, 3, 31, three);
    text += Line(20240315, {0, 0, 0, 0, 0, 0});  // a duplicate, ignored: March stays complete
    month(2025, 1, 31, three);                   // after this year: not a trophy
    text += Line(20230601, three) + Line(20230602, {1, 1, 0, 0, 0, 0});  // June 2023: partial
    WriteFile(kFile, text);
    DailyDate& d = Open();
    const std::string before = d.FileText();

    // completeDays counts days with at least three tasks done, so June 2023 gives 1: its second
    // day has two. January 2022 has no records at all and must answer 0 without making some.
    struct Case {
        int year, month;
        bool complete;
        int completeDays;
    };
    const Case cases[] = {{2021, 1, true, 31},  {2022, 2, true, 28}, {2023, 12, true, 31},
                          {2024, 2, false, 28}, {2024, 3, true, 31}, {2025, 1, true, 31},
                          {2023, 6, false, 1},  {2022, 1, false, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(d.IsMonthComplete(c.year, c.month), c.complete) << c.year << "-" << c.month;
        EXPECT_EQ(d.GetMonthCompleteCount(c.year, c.month), c.completeDays)
            << c.year << "-" << c.month;
    }
    // January 2021 and January 2025 are complete months too, but their years lie outside the span
    // from the first start to now.
    EXPECT_EQ(d.GetTrophyCount(), 3) << "February 2022, December 2023 and March 2024";
    // The total has no such year limits. In file order it is 93 + 84 + 186 + 84 + 93 + 93, then 3
    // + 2 for June 2023, or 638; the ignored duplicate adds nothing.
    EXPECT_EQ(d.GetAllCompleteCount(), 31 * 3 + 28 * 3 + 31 * 6 + 28 * 3 + 31 * 3 + 31 * 3 + 3 + 2);
    // Unlike GetDailyCompleteCount, which makes the day it is asked about.
    EXPECT_EQ(d.FileText(), before) << "the month queries make no records";
    EXPECT_FALSE(d.HasPendingWrite());

    // The first call makes the missing day, and the third brings it to three done tasks. That
    // completes the leap-year February and adds a fourth trophy.
    d.SetDayDate(2024, 2, 29, 1);
    d.SetDayDate(2024, 2, 29, 2);
    d.SetDayDate(2024, 2, 29, 3);
    EXPECT_TRUE(d.IsMonthComplete(2024, 2));
    EXPECT_EQ(d.GetTrophyCount(), 4);
}

// The calendar's first month and the trophy count's first year by the first start's day,
// with the values a damaged store may hold.
struct FirstDayCase {
    // Becomes part of the test's name, where gtest accepts only letters, digits and underscores; a
    // negative day could not be used directly.
    const char* label;
    int32_t firstDay;
    // Year and month as digits: 201806 is June 2018.
    int calendarFirstMonth;
    int trophies;
};
void PrintTo(const FirstDayCase& c, std::ostream* os) {
    *os << "FirstDay " << c.firstDay;
}

class DailyDateFirstDayTest : public DailyDateTest,
                              public ::testing::WithParamInterface<FirstDayCase> {};

TEST_P(DailyDateFirstDayTest, BoundsTheCalendarAndTheTrophyCount) {
    const FirstDayCase& c = GetParam();
    engine::KeyValueStore::Get().SetInt(UserData::KeyFirstDay, c.firstDay);
    // A stored last start after today keeps the player record from writing today over a 0.
    engine::KeyValueStore::Get().SetInt(UserData::KeyLastDay, 20991231);
    std::string text;
    // Three complete months, one in each year that matters: the trophy count tells how many of
    // them the first start's year lets in.
    for (auto [y, m] : {std::pair{2018, 3}, std::pair{2019, 7}, std::pair{2024, 2}}) {
        // The real month length matters: February 2024 needs all 29 days to count as complete.
        for (int day = 1; day <= CommUtils::getDayCountByMonth(y, m); ++day) {
            text += Line(DailyDate::DayKey(y, m, day), {1, 1, 1, 0, 0, 0});
        }
    }
    WriteFile(kFile, text);
    DailyDate& d = Open();
    // The record must hand on the stored day unchanged, even an impossible one; otherwise the
    // checks below would test a different value.
    ASSERT_EQ(RuntimeParam::GetInstance().FirstDay(), c.firstDay);
    EXPECT_EQ(DailyDate::CalendarFirstMonth(), c.calendarFirstMonth);
    EXPECT_EQ(d.GetTrophyCount(), c.trophies);
}

// A first start on 20180607 opens the calendar at June 2018, yet March 2018 still earns its
// trophy, because trophies go by year. With 20220105 the calendar starts at January 2020 and only
// February 2024 counts. A start in 2025 lies after "now", which leaves no year to count.
// Impossible dates, such as month 13 or 31 April, also give January 2020 and the one trophy of
// 2024.
INSTANTIATE_TEST_SUITE_P(
    Values, DailyDateFirstDayTest,
    ::testing::Values(FirstDayCase{"first_start_2018", 20180607, 201806, 3},
                      FirstDayCase{"first_start_2022", 20220105, 202001, 1},
                      FirstDayCase{"first_start_next_year", 20250101, 202001, 0},
                      FirstDayCase{"zero", 0, 202001, 1},
                      FirstDayCase{"a_small_number", 5, 202001, 1},
                      FirstDayCase{"month_13", 20231340, 202001, 1},
                      FirstDayCase{"day_31_of_april", 20230431, 202001, 1},
                      FirstDayCase{"negative", -20240101, 202001, 1},
                      FirstDayCase{"before_1970", 19691231, 202001, 1},
                      FirstDayCase{"largest", std::numeric_limits<int32_t>::max(), 202001, 1}),
    [](const auto& p) { return std::string(p.param.label); });

// ---- the writer

TEST_F(DailyDateTest, ABurstOfChangesIsOneWriteAndShutdownWritesWhatIsPending) {
    struct CountingOps : SafeFile::Ops {
        // Atomic because the calendar's writer may rename from its own thread while the test reads
        // the count.
        std::atomic<int> renames{0};
        int Rename(const std::string& from, const std::string& to) override {
            ++renames;
            // Still does the real rename, so the file's content can be checked along with the
            // count.
            return SafeFile::Ops::Rename(from, to);
        }
    } ops;
    // Set before Open() so that no write is missed. The object lives on this test's stack, so the
    // calendar has to be shut down before the body ends.
    SafeFile::SetOpsForTests(&ops);
    DailyDate& d = Open();
    for (int day = 1; day <= 28; ++day) {
        d.SetDayDate(2024, 2, day, 1 + day % 6);
    }
    d.RunWriterPassForTests();
    // Nothing is pending for the second pass, so the count must stay at one for all 28 changes.
    d.RunWriterPassForTests();
    EXPECT_EQ(ops.renames.load(), 1);
    EXPECT_EQ(ReadFile(kFile), d.FileText());

    // No pass is asked for after this change, which leaves Shutdown() to write it.
    d.SetDayDate(2024, 3, 5, 1);
    d.Shutdown();
    EXPECT_EQ(ops.renames.load(), 2) << "the last change is written on the way out";
    EXPECT_EQ(ReadFile(kFile), d.FileText());
}

TEST_F(DailyDateTest, TheGameThreadChangesDaysWhileTheWriterWrites) {
    // A period of one millisecond makes the writer run on its own, side by side with the loop.
    mDaily = std::make_unique<DailyDate>(1);
    DailyDate& d = *mDaily;
    for (int i = 0; i < 3000; ++i) {
        // The days repeat after 28 * 12 = 336 turns, so the first round adds records while the
        // writer copies them, and later rounds change records that exist.
        const int day = 1 + i % 28;
        const int month = 1 + (i / 28) % 12;
        (void)d.GetDailyCompleteCount(2026, month, day);
        d.SetDayDate(2026, month, day, 1 + i % 6);
        (void)d.GetMonthCompleteCount(2026, month);
        // Six pauses of two milliseconds, each longer than the writer's period, give it time to
        // run between changes as well as during them.
        if (i % 500 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Comes before the comparison: while the writer still runs, the file may lag behind the
    // records.
    d.Shutdown();
    EXPECT_EQ(ReadFile(kFile), d.FileText());
    EXPECT_FALSE(d.HasPendingWrite());
}

}  // namespace

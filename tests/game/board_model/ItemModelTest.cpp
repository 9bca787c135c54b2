// The saved board: the file read at start, the requests, the writer and the texts.
#include "board_model/ItemModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PersistentFolderTest.h"
#include "record/GameType.h"
#include "record/RuntimeParam.h"

namespace {

using Piece = ItemModel::PieceRecord;
// Stands for a side without a link in the lists below, which run up, down, left, right.
constexpr int32_t N = ItemModel::kNoLink;
const std::string kFile = ItemModel::kFileName;

class ItemModelTest : public plonkit::testing::PersistentFolderTest {
  protected:
    void SetUp() override {
        // The model and the player values are shared by the whole process, so each test starts and
        // ends with a reset model. The folder is set up before that and taken down after it.
        PersistentFolderTest::SetUp();
        ItemModel::ResetForTests();
    }
    void TearDown() override {
        ItemModel::ResetForTests();
        PersistentFolderTest::TearDown();
    }

    // The model, with a writer that runs only when asked (RunWriterPassForTests) or at
    // Shutdown().
    static ItemModel& Model() {
        // The period is set before GetInstance(), which creates the model and reads the file. A
        // test that needs certain file content or player values must therefore put them in place
        // before its first call of Model().
        ItemModel::SetWriterPeriodMs(kManualPeriodMs);
        return ItemModel::GetInstance();
    }
    // Needed before a test's saves, because the model drops them while the tutorial is on.
    static void FinishTutorial() { RuntimeParam::GetInstance().SetTutorialOff(true); }
    // The arguments follow the order of fields 4 to 10 in the file.
    static void SetDaily(int number, int count, int index, int now, int y, int m, int d) {
        RuntimeParam::dailyTargetNumber = number;
        RuntimeParam::dailyTargetCount = count;
        RuntimeParam::dailyTargetIndex = index;
        RuntimeParam::dailyNowCount = now;
        RuntimeParam::selectYear = y;
        RuntimeParam::selectMonth = m;
        RuntimeParam::selectDay = d;
    }
    static ItemModel::DailyValues Daily() {
        return {RuntimeParam::dailyTargetNumber, RuntimeParam::dailyTargetCount,
                RuntimeParam::dailyTargetIndex,  RuntimeParam::dailyNowCount,
                RuntimeParam::selectYear,        RuntimeParam::selectMonth,
                RuntimeParam::selectDay};
    }
    // As after a restart: the model and the game's values are gone, the file stays.
    static void Restart() {
        // Both are reset, so a value seen after the next Model() must have come from the file and
        // not from memory.
        ItemModel::ResetForTests();
        RuntimeParam::ResetForTests();
    }
};

TEST_F(ItemModelTest, FirstStartCreatesAnEmptyFileAndKeepsTheDefaults) {
    ASSERT_FALSE(Exists(kFile));
    (void)RuntimeParam::GetInstance();
    // Taken after the player record exists and before the model reads the file, so a difference
    // further down could come only from that read.
    const ItemModel::DailyValues before = Daily();
    ItemModel& m = Model();
    EXPECT_TRUE(Exists(kFile)) << "the first read creates the file";
    EXPECT_EQ(ReadFile(kFile), "");
    EXPECT_FALSE(m.CheckHaveLastBoard());
    EXPECT_EQ(m.LastScore(), 0);
    EXPECT_EQ(m.LastItemData(), "");
    EXPECT_EQ(m.LastItemConnect(), "");
    EXPECT_EQ(m.GameMode(), 0);
    EXPECT_EQ(RuntimeParam::NowGameType, GameType::Normal);
    EXPECT_EQ(Daily(), before) << "today's date from the player record stays";
    EXPECT_EQ(m.LevelPath(), mDir + "/qaszv.bytes");
    // A missing file is the normal first start, so creating it must not be logged as a failure.
    EXPECT_FALSE(engine::Log::CapturedContains("faild"));
}

// ---- reading by the number of fields

struct ReadCase {
    const char* name;
    const char* file;
    const char* items;
    const char* connect;
    int32_t score;
    // Whether field 3 is taken. In the table this holds from seven fields up and not for three.
    bool setsMode;
    int32_t mode;
    bool setsTask;  // fields 4..7
    // Only the parts that setsTask and setsDate mark are compared. The others must keep the values
    // of kBefore.
    ItemModel::DailyValues daily;
    bool setsDate;  // fields 8..10
};
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// Values the player record holds before the file is read, to see which ones it replaces.
constexpr ItemModel::DailyValues kBefore{71, 72, 73, 74, 2031, 7, 17};

class ItemModelReadTest : public ItemModelTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ItemModelReadTest, TakesTheFieldsThatArePresent) {
    const ReadCase& c = GetParam();
    WriteFile(kFile, c.file);
    (void)RuntimeParam::GetInstance();
    // Set to the daily mode so that a record without a mode shows a difference: the model then
    // reports 0, while the player's game type must stay DailyChallenge.
    RuntimeParam::NowGameType = GameType::DailyChallenge;
    SetDaily(kBefore.dailyTargetNumber, kBefore.dailyTargetCount, kBefore.dailyTargetIndex,
             kBefore.dailyNowCount, kBefore.selectYear, kBefore.selectMonth, kBefore.selectDay);
    ItemModel& m = Model();

    EXPECT_EQ(m.LastItemData(), c.items);
    EXPECT_EQ(m.LastItemConnect(), c.connect);
    EXPECT_EQ(m.LastScore(), c.score);
    EXPECT_EQ(m.GameMode(), c.setsMode ? c.mode : 0);
    EXPECT_EQ(static_cast<int32_t>(RuntimeParam::NowGameType),
              c.setsMode ? c.mode : static_cast<int32_t>(GameType::DailyChallenge));
    // Starts from the values set before the read and replaces only the groups the record holds.
    // None of kBefore's values equals what the table expects in the same field, so a field wrongly
    // read or wrongly skipped shows up.
    ItemModel::DailyValues want = kBefore;
    if (c.setsTask) {
        want.dailyTargetNumber = c.daily.dailyTargetNumber;
        want.dailyTargetCount = c.daily.dailyTargetCount;
        want.dailyTargetIndex = c.daily.dailyTargetIndex;
        want.dailyNowCount = c.daily.dailyNowCount;
    }
    if (c.setsDate) {
        want.selectYear = c.daily.selectYear;
        want.selectMonth = c.daily.selectMonth;
        want.selectDay = c.daily.selectDay;
    }
    EXPECT_EQ(Daily(), want);
    EXPECT_FALSE(engine::Log::CapturedContains("faild")) << "no field-count case is a failure";
}

// The number of commas decides what is taken. Two fields give nothing, three give pieces, links
// and score, seven add the mode, eight the daily task and eleven the date; later fields are
// ignored. A number must parse as a whole: "1a" reads as 0, not 1, and 99999999999 does not fit
// and reads as 0 too, while a sign, spaces around it or a final line end do no harm. The month
// "five" first reads as 0 and is then raised to 1 by the date correction.
INSTANTIATE_TEST_SUITE_P(
    Records, ItemModelReadTest,
    ::testing::Values(
        ReadCase{"Empty", "", "", "", 0, false, 0, false, {}, false},
        ReadCase{"TwoFields", "0_3,0_1", "", "", 0, false, 0, false, {}, false},
        ReadCase{"ThreeFields",
                 "0_3|1_3|6_100,0_1,42",
                 "0_3|1_3|6_100",
                 "0_1",
                 42,
                 false,
                 0,
                 false,
                 {},
                 false},
        ReadCase{"SevenFields", "0_3,,15,1,20,3,2", "0_3", "", 15, true, 1, false, {}, false},
        ReadCase{"EightFields",
                 "0_3,,15,1,20,3,2,1",
                 "0_3",
                 "",
                 15,
                 true,
                 1,
                 true,
                 {20, 3, 2, 1, 0, 0, 0},
                 false},
        ReadCase{"ElevenFields",
                 "0_3|1_4,0_1,99,1,21,2,3,1,2024,3,5",
                 "0_3|1_4",
                 "0_1",
                 99,
                 true,
                 1,
                 true,
                 {21, 2, 3, 1, 2024, 3, 5},
                 true},
        ReadCase{"ExtraFieldsIgnored",
                 "0_3,,7,0,20,1,1,0,2023,11,30,junk,12",
                 "0_3",
                 "",
                 7,
                 true,
                 0,
                 true,
                 {20, 1, 1, 0, 2023, 11, 30},
                 true},
        ReadCase{"UnparsableNumbersReadAsZero",
                 "x,y,zz,abc,1a,,3,4,2022,five,6",
                 "x",
                 "y",
                 0,
                 true,
                 0,
                 true,
                 {0, 0, 3, 4, 2022, 1, 6},
                 true},
        ReadCase{"CarriageReturnLineEnd",
                 "0_3,,7,1,20,5,2,1,2024,3,5\r\n",
                 "0_3",
                 "",
                 7,
                 true,
                 1,
                 true,
                 {20, 5, 2, 1, 2024, 3, 5},
                 true},
        ReadCase{"SignsAndSpaces",
                 "0_3,, +12 ,-1,-20,5,2,1,2025, 4 ,+9",
                 "0_3",
                 "",
                 12,
                 true,
                 -1,
                 true,
                 {-20, 5, 2, 1, 2025, 4, 9},
                 true},
        ReadCase{"OutOfRangeNumber",
                 "0_3,,99999999999,1,20,5,2,1,2024,3,5",
                 "0_3",
                 "",
                 0,
                 true,
                 1,
                 true,
                 {20, 5, 2, 1, 2024, 3, 5},
                 true}),
    [](const auto& tp) { return std::string(tp.param.name); });

// ---- the date corrections

struct DateCase {
    const char* name;
    const char* stored;  // fields 8..10
    int32_t firstYear;   // the calendar's first year
    int32_t year, month, day;
};
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

// Needs neither the folder nor the model, since ParseRecord() gets the current year and the
// calendar's first year as arguments.
class ItemModelDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(ItemModelDateTest, CorrectsTheStoredDate) {
    const DateCase& c = GetParam();
    // The fixed part holds fields 0 to 7, so the three date fields bring the record to eleven, the
    // count at which the date is taken.
    std::string text = std::string("0_3,,0,1,20,5,2,1,") + c.stored;
    // 2031 plays the current year. No case stores it, so 2031 in the result means the stored year
    // was replaced.
    ItemModel::FileContent got = ItemModel::ParseRecord(text, 2031, c.firstYear);
    ASSERT_EQ(got.fieldCount, 11u);
    EXPECT_EQ(got.record.daily.selectYear, c.year);
    EXPECT_EQ(got.record.daily.selectMonth, c.month);
    EXPECT_EQ(got.record.daily.selectDay, c.day);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, ItemModelDateTest,
    ::testing::Values(DateCase{"Kept", "2021,12,31", 2020, 2021, 12, 31},
                      // The calendar reaches 2020: its days keep their year (and a leap
                      // day stays a day that exists).
                      DateCase{"Year2020IsKept", "2020,2,29", 2020, 2020, 2, 29},
                      DateCase{"YearBeforeTheCalendarIsThisYear", "2019,6,15", 2020, 2031, 6, 15},
                      DateCase{"EarlierFirstStartKeepsItsYear", "2018,6,15", 2018, 2018, 6, 15},
                      DateCase{"YearBeforeAnEarlierFirstStart", "2017,6,15", 2018, 2031, 6, 15},
                      DateCase{"OldYearIsThisYear", "1999,6,15", 2020, 2031, 6, 15},
                      DateCase{"MonthZeroIsJanuary", "2024,0,15", 2020, 2024, 1, 15},
                      DateCase{"Month13IsDecember", "2024,13,15", 2020, 2024, 12, 15},
                      DateCase{"DayZeroIsFirst", "2024,2,0", 2020, 2024, 2, 1},
                      DateCase{"Day40Is31", "2024,2,40", 2020, 2024, 2, 31},
                      DateCase{"NegativesClamped", "-3,-4,-5", 2020, 2031, 1, 1},
                      DateCase{"UnparsableYearIsThisYear", "soon,3,5", 2020, 2031, 3, 5}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(ItemModelTest, OldYearTakesTheYearOfTheUtcClock) {
    // The corrections on the path of a real start: 2019 gives way to kYear, month 13 becomes 12
    // and day 0 becomes 1.
    WriteFile(kFile, "0_3,,0,1,20,5,2,1,2019,13,0");
    (void)Model();
    EXPECT_EQ(RuntimeParam::selectYear, kYear);
    EXPECT_EQ(RuntimeParam::selectMonth, 12);
    EXPECT_EQ(RuntimeParam::selectDay, 1);
}

TEST_F(ItemModelTest, AContinuedGameOfADayOf2020KeepsItsDate) {
    // A leap day shows a wrongly changed year best, because most other years have no 29 February.
    WriteFile(kFile, "0_3,,0,1,20,5,2,1,2020,2,29");
    (void)Model();
    EXPECT_EQ(RuntimeParam::selectYear, 2020);
    EXPECT_EQ(RuntimeParam::selectMonth, 2);
    EXPECT_EQ(RuntimeParam::selectDay, 29);
}

// ---- requests

TEST_F(ItemModelTest, OnlyTheNewestRequestOfAPassCounts) {
    struct Case {
        const char* name;
        std::vector<bool> requests;  // true save, false clear
        bool saved;
    };
    const Case cases[] = {{"SaveThenClear", {true, false}, false},
                          {"ClearThenSave", {false, true}, true},
                          {"ManySavesThenClear", {true, true, true, false}, false},
                          {"ClearsThenSave", {false, false, true}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Differs from both possible results, so a pass that wrote nothing would be noticed.
        WriteFile(kFile, "5_9,,3,0,0,0,0,0,2024,3,5");
        ItemModel& m = Model();
        FinishTutorial();
        RuntimeParam::GetInstance().NowScore = 40;
        for (bool save : c.requests) {
            if (save) {
                m.SaveItemRecords({Piece{0, 3}, Piece{1, 4}});
            } else {
                m.ClearItemData();
            }
        }
        // The pending request is one optional flag that each call replaces: true for a save, false
        // for a clear, empty when nothing is due. After {true, true, true, false} it holds false.
        EXPECT_EQ(m.PendingRequest(), std::optional<bool>(c.requests.back()));
        m.RunWriterPassForTests();
        EXPECT_EQ(m.PendingRequest(), std::nullopt);
        // Only the start is compared, up to the comma after the score. The mode and the daily
        // values that follow are not the subject here.
        const std::string want = c.saved ? "0_3|1_4,,40," : ",,0,";
        EXPECT_EQ(ReadFile(kFile).substr(0, want.size()), want);
        EXPECT_EQ(m.CheckHaveLastBoard(), c.saved);
        EXPECT_EQ(m.LastScore(), c.saved ? 40 : 0);
        // Drops the model, so the next case reads the file it has just written instead of carrying
        // this one's state on.
        Restart();
    }
}

TEST_F(ItemModelTest, SavesDuringTheTutorialAreDroppedClearsAreNot) {
    WriteFile(kFile, "5_9,,3,0,0,0,0,0,2024,3,5");
    ItemModel& m = Model();
    // The test rests on a new player record starting with the tutorial still on.
    ASSERT_FALSE(RuntimeParam::GetInstance().TutorialOff());
    // Both ways to save must check the tutorial, so both are called before the single check for a
    // pending request.
    m.SaveItemData();
    m.SaveItemRecords({Piece{0, 3}});
    EXPECT_EQ(m.PendingRequest(), std::nullopt) << "a save during the tutorial must be dropped";
    m.RunWriterPassForTests();
    EXPECT_EQ(ReadFile(kFile), "5_9,,3,0,0,0,0,0,2024,3,5") << "nothing was due, nothing written";

    // A clear must get through even now, otherwise the old board would be offered again at the
    // next start.
    m.ClearItemData();
    EXPECT_EQ(m.PendingRequest(), std::optional<bool>(false));
    m.RunWriterPassForTests();
    EXPECT_FALSE(m.CheckHaveLastBoard());
    EXPECT_EQ(ReadFile(kFile).substr(0, 4), ",,0,");
}

TEST_F(ItemModelTest, ASaveWithoutAttachedPiecesKeepsTheTextsAndTakesScoreAndMode) {
    WriteFile(kFile, "0_7|1_7,0_1,12,0,0,0,0,0,2024,3,5");
    ItemModel& m = Model();
    FinishTutorial();
    RuntimeParam::GetInstance().NowScore = 30;
    RuntimeParam::NowGameType = GameType::DailyChallenge;
    // SetItems() was not called, so there is no list to build texts from. The texts read from the
    // file must stay, while the score and mode come from the player values set above.
    m.SaveItemData();
    m.RunWriterPassForTests();
    EXPECT_EQ(m.LastItemData(), "0_7|1_7");
    EXPECT_EQ(m.LastItemConnect(), "0_1");
    EXPECT_EQ(m.LastScore(), 30);
    EXPECT_EQ(m.GameMode(), 1);
}

TEST_F(ItemModelTest, AnAttachedEmptyBoardSavesEmptyTexts) {
    WriteFile(kFile, "0_7|1_7,0_1,12,0,0,0,0,0,2024,3,5");
    ItemModel& m = Model();
    FinishTutorial();
    // An attached list without pieces means an empty board. This differs from having no list
    // attached, where the old texts stay.
    std::vector<Item*> board;
    m.SetItems(&board);
    m.SaveItemData();
    m.RunWriterPassForTests();
    EXPECT_EQ(m.LastItemData(), "");
    EXPECT_EQ(m.LastItemConnect(), "");
    EXPECT_FALSE(m.CheckHaveLastBoard());
}

TEST_F(ItemModelTest, TheRequestCarriesTheValuesOfItsMoment) {
    ItemModel& m = Model();
    FinishTutorial();
    RuntimeParam::GetInstance().NowScore = 10;
    RuntimeParam::NowGameType = GameType::DailyChallenge;
    SetDaily(22, 3, 2, 1, 2024, 3, 5);
    // Pieces 6 and 0 name each other as neighbours. That makes one link, written from piece 6
    // because it comes first in the list.
    m.SaveItemRecords({Piece{6, 22, {N, 0, N, N}}, Piece{0, 5, {6, N, N, N}}});
    // The game goes on before the writer wakes; the file must show the requested moment.
    RuntimeParam::GetInstance().NowScore = 99;
    RuntimeParam::NowGameType = GameType::Normal;
    SetDaily(0, 0, 0, 0, 2025, 1, 1);
    m.RunWriterPassForTests();
    // Pieces, link 6_0, score 10, mode 1, task 22,3,2,1 and the date all belong to the request. A
    // writer that read the player values only when it woke would give 99, 0 and 2025 instead.
    EXPECT_EQ(ReadFile(kFile), "6_22|0_5,6_0,10,1,22,3,2,1,2024,3,5");
}

TEST_F(ItemModelTest, AClearAfterADailyGameKeepsTheMode) {
    ItemModel& m = Model();
    FinishTutorial();
    RuntimeParam::NowGameType = GameType::DailyChallenge;
    SetDaily(24, 2, 3, 1, 2024, 3, 5);
    RuntimeParam::GetInstance().NowScore = 55;
    m.SaveItemRecords({Piece{0, 24}});
    m.RunWriterPassForTests();
    RuntimeParam::NowGameType = GameType::Normal;  // the home screen's play button
    m.ClearItemData();
    m.RunWriterPassForTests();
    // The clear empties both texts and sets the score to 0. The mode stays 1 although the game
    // type is Normal by now, and the daily values stay as well.
    EXPECT_EQ(ReadFile(kFile), ",,0,1,24,2,3,1,2024,3,5");

    Restart();
    ItemModel& again = Model();
    // The record still has eleven fields, so the mode is read even though there is no board to
    // continue.
    EXPECT_EQ(RuntimeParam::NowGameType, GameType::DailyChallenge);
    EXPECT_FALSE(again.CheckHaveLastBoard());
    EXPECT_EQ(again.LastScore(), 0);
}

TEST_F(ItemModelTest, BoardScoreModeAndDailyValuesComeBackAfterARestart) {
    ItemModel& m = Model();
    FinishTutorial();
    RuntimeParam::GetInstance().NowScore = 1234;
    RuntimeParam::NowGameType = GameType::DailyChallenge;
    SetDaily(27, 2, 4, 1, 2023, 12, 31);
    // Piece 0 links up to 6 and right to 1, which gives "0_6|0_1". The entries 1 to 0 and 6 to 0
    // are the same links seen from the other end and add nothing. The number -10 checks that a
    // minus sign survives writing and reading.
    const std::vector<Piece> board = {Piece{0, 7, {6, N, N, 1}}, Piece{1, 7, {N, N, 0, N}},
                                      Piece{6, 3, {N, 0, N, N}}, Piece{2, 100}, Piece{3, -10}};
    // No writer pass is run after this save, so the board reaches the file only if Shutdown()
    // writes what is still pending.
    m.SaveItemRecords(board);
    // The quit handler: the last write happens before the writer stops.
    m.Shutdown();

    Restart();
    ItemModel& again = Model();
    EXPECT_TRUE(again.CheckHaveLastBoard());
    EXPECT_EQ(again.LastItemData(), "0_7|1_7|6_3|2_100|3_-10");
    EXPECT_EQ(again.LastItemConnect(), "0_6|0_1");
    EXPECT_EQ(again.LastScore(), 1234);
    EXPECT_EQ(RuntimeParam::NowGameType, GameType::DailyChallenge);
    EXPECT_EQ(Daily(), (ItemModel::DailyValues{27, 2, 4, 1, 2023, 12, 31}));
}

TEST_F(ItemModelTest, ABurstOfRequestsIsOneWrite) {
    struct CountingOps : SafeFile::Ops {
        // A finished write ends in one rename over the real file, so counting renames counts the
        // writes.
        int renames = 0;
        int Rename(const std::string& from, const std::string& to) override {
            ++renames;
            return SafeFile::Ops::Rename(from, to);
        }
    } ops;
    SafeFile::SetOpsForTests(&ops);
    ItemModel& m = Model();
    FinishTutorial();
    // The last round has i = 199, at position 199 % 48 = 7, and so the file must start with
    // "7_199,,199". Any other start would mean that an older request was written.
    for (int i = 0; i < 200; ++i) {
        RuntimeParam::GetInstance().NowScore = i;
        m.SaveItemRecords({Piece{i % 48, i}});
    }
    m.RunWriterPassForTests();
    m.RunWriterPassForTests();  // nothing new: no second write
    EXPECT_EQ(ops.renames, 1);
    EXPECT_EQ(ReadFile(kFile).substr(0, 10), "7_199,,199");
}

TEST_F(ItemModelTest, ALeftoverTemporaryFileIsIgnoredAndRemoved) {
    WriteFile(kFile, "0_3,,8");
    // Looks like a write cut off halfway. Its pieces and score differ from those of the real file,
    // so reading the wrong one could not go unnoticed.
    WriteFile(kFile + ".tmp", "9_9|9_9,,777,1,");
    ItemModel& m = Model();
    EXPECT_EQ(m.LastItemData(), "0_3");
    EXPECT_EQ(m.LastScore(), 8);
    EXPECT_FALSE(Exists(kFile + ".tmp"));
}

// ---- bad files never stop the start

TEST_F(ItemModelTest, BytesThatAreNotUtf8AreReadAsReplacementCharacters) {
    // The bytes ff and fe can occur nowhere in UTF-8, so each becomes its own replacement
    // character, EF BF BD. The byte c3 starts a two-byte character but "(" cannot continue it, so
    // only c3 is replaced and "(" is kept. The commas and bars are untouched, and the record still
    // splits into three fields.
    WriteFile(kFile, "0_3|\xff\xfe_1,\xc3(,5");
    ItemModel& m = Model();
    EXPECT_EQ(m.LastItemData(), "0_3|\xEF\xBF\xBD\xEF\xBF\xBD_1");
    EXPECT_EQ(m.LastItemConnect(), "\xEF\xBF\xBD(");
    EXPECT_EQ(m.LastScore(), 5);
    EXPECT_TRUE(m.CheckHaveLastBoard());
}

TEST_F(ItemModelTest, AHugeLineIsRead) {
    std::string pieces;
    // About a megabyte of pieces in one line. The score stands behind them, so reading 77 shows
    // that the line was read to its end.
    for (int i = 0; i < 200000; ++i) {
        pieces += (i ? "|" : "") + std::to_string(i % 48) + "_" + std::to_string(i % 20 + 1);
    }
    WriteFile(kFile, pieces + ",,77");
    ItemModel& m = Model();
    EXPECT_EQ(m.LastItemData().size(), pieces.size());
    EXPECT_EQ(m.LastScore(), 77);
}

struct ScoreTextCase {
    const char* name;
    const char* text;  // field 2 as the file holds it
    int32_t score;
};

void PrintTo(const ScoreTextCase& c, std::ostream* os) {
    *os << "\"" << c.text << "\" reads as " << c.score;
}

class ItemModelScoreTest : public ItemModelTest,
                           public ::testing::WithParamInterface<ScoreTextCase> {};

// A score the game cannot hold comes back clamped (the text itself is kept as read).
TEST_P(ItemModelScoreTest, LastScoreIsWithinZeroAndTheLimit) {
    // Three fields are enough for the score to be taken.
    WriteFile(kFile, std::string("0_3,,") + GetParam().text);
    ItemModel& m = Model();
    EXPECT_EQ(m.LastScore(), GetParam().score);
}

// The range is applied after parsing. 2147483647 is a valid number and comes down to the limit,
// and -1 goes up to 0. 99999999999 cannot be parsed at all, so it ends as 0 and not at the limit.
INSTANTIATE_TEST_SUITE_P(
    Records, ItemModelScoreTest,
    ::testing::Values(ScoreTextCase{"Ordinary", "1234", 1234},
                      ScoreTextCase{"AtTheLimit", "1073741824", ItemModel::kHighestScore},
                      ScoreTextCase{"JustAbove", "1073741825", ItemModel::kHighestScore},
                      ScoreTextCase{"LargestInt", "2147483647", ItemModel::kHighestScore},
                      ScoreTextCase{"Negative", "-1", 0},
                      ScoreTextCase{"SmallestInt", "-2147483648", 0},
                      ScoreTextCase{"TooLongToParse", "99999999999", 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(ItemModelTest, AnUnreadableFileIsLoggedAndTheWriterStillRuns) {
    std::filesystem::create_directories(PathOf(kFile));  // a folder where the file should be
    ItemModel& m = Model();
    // The failed read is logged and the model still starts, with no board and score 0.
    EXPECT_TRUE(engine::Log::CapturedContains("ReadFileData faild:"));
    EXPECT_FALSE(m.CheckHaveLastBoard());
    EXPECT_EQ(m.LastScore(), 0);
    // A clear is used because it is accepted during the tutorial, which is still on in this test.
    m.ClearItemData();
    m.RunWriterPassForTests();
    EXPECT_TRUE(engine::Log::CapturedContains("SaveDataToFile faild:"))
        << "the writer ran and reported that it cannot replace a folder";
    // The failed record is kept for a later pass instead of being dropped after the error.
    EXPECT_TRUE(m.HasUnwrittenRecord());
}

// ---- the texts

TEST(ItemModelText, PiecesTextListsEveryPieceInListOrder) {
    EXPECT_EQ(ItemModel::BuildItemText({}), "");
    EXPECT_EQ(ItemModel::BuildItemText({Piece{0, 3}, Piece{1, 3}, Piece{6, 100}}), "0_3|1_3|6_100");
    // Positions and numbers are written as they are, with no sorting and no range check, so
    // negative ones pass through.
    EXPECT_EQ(ItemModel::BuildItemText({Piece{47, -10}, Piece{-6, 2}}), "47_-10|-6_2");
}

// One board, in list order, with the link text it must give.
struct LinkCase {
    const char* name;
    std::vector<Piece> pieces;
    const char* links;
};
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemModelLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ItemModelLinkTest, WritesEachLinkOnce) {
    EXPECT_EQ(ItemModel::BuildConnectText(GetParam().pieces), GetParam().links);
}

// The list is walked once and each piece writes its links in the order up, down, left, right,
// leaving out a link its partner has already written. For 12 and 13 the result is "12_13", or
// "13_12" when 13 is listed first. When a position occurs twice, only its first entry counts: 0
// comes first without links, so the link is left for piece 1 to write as "1_0". A link to a
// position with no piece in the list is still written, as "30_24" shows.
INSTANTIATE_TEST_SUITE_P(
    Links, ItemModelLinkTest,
    ::testing::Values(
        LinkCase{"NoPieces", {}, ""}, LinkCase{"NoLinks", {Piece{0, 3}, Piece{1, 3}}, ""},
        LinkCase{"TwoLinkedPiecesOneEntry",
                 {Piece{12, 4, {N, N, N, 13}}, Piece{13, 5, {N, N, 12, N}}},
                 "12_13"},
        LinkCase{"WrittenFromTheSideFirstInTheList",
                 {Piece{13, 5, {N, N, 12, N}}, Piece{12, 4, {N, N, N, 13}}},
                 "13_12"},
        LinkCase{"TwoPairs",
                 {Piece{12, 4, {N, N, N, 13}}, Piece{13, 5, {N, N, 12, N}},
                  Piece{20, 6, {26, N, N, N}}, Piece{26, 7, {N, 20, N, N}}},
                 "12_13|20_26"},
        LinkCase{"GroupInUpDownLeftRightOrder",
                 {Piece{7, 2, {13, 1, 6, 8}}, Piece{13, 3, {N, 7, N, N}}, Piece{1, 4, {7, N, N, N}},
                  Piece{6, 5, {N, N, N, 7}}, Piece{8, 6, {N, N, 7, N}}},
                 "7_13|7_1|7_6|7_8"},
        LinkCase{"LShapeOfThree",
                 {Piece{0, 2, {6, N, N, 1}}, Piece{1, 3, {N, N, 0, N}}, Piece{6, 4, {N, 0, N, N}}},
                 "0_6|0_1"},
        LinkCase{"APositionSeenTwiceKeepsItsFirstLinks",
                 {Piece{0, 2}, Piece{0, 3, {N, N, N, 1}}, Piece{1, 4, {N, N, 0, N}}},
                 "1_0"},
        LinkCase{"OneSidedLinkStillWritten", {Piece{30, 9, {N, 24, N, N}}}, "30_24"}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(ItemModelText, CheckForALastBoard) {
    struct Case {
        const char* items;
        bool board;
    };
    // The text must not be empty, and each part between bars must hold an underscore. What stands
    // around it is not checked, so "x_y" and even "_" count as a board. A bar at either end leaves
    // an empty part, which makes "0_3|" fail.
    const Case cases[] = {
        {"", false},     {"0_3", true},   {"0_3|1_3|6_100", true}, {"0_3|bad|1_2", false},
        {"0_3|", false}, {"|0_3", false}, {"x_y", true},           {"0_3_5|1_", true},
        {"_", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(ItemModel::HasBoard(c.items), c.board) << '"' << c.items << '"';
    }
}

TEST(ItemModelText, RecordFormatRoundTrips) {
    // The score is kept as text in the record. The date lies within every limit, so parsing
    // corrects nothing and the record can come back equal.
    ItemModel::Record r{"0_3|1_3", "0_1", "250", 1, {20, 4, 0, 2, 2024, 2, 29}};
    const std::string text = ItemModel::FormatRecord(r);
    EXPECT_EQ(text, "0_3|1_3,0_1,250,1,20,4,0,2,2024,2,29");
    ItemModel::FileContent back = ItemModel::ParseRecord(text, 2031, 2020);
    EXPECT_EQ(back.fieldCount, 11u);
    EXPECT_EQ(back.record, r);
}

}  // namespace

// The daily challenge played through the real screens, taps and frames: the calendar and
// its arrows, the task sheet starting a task (the day run, the start count, the daily board),
// the first visit's introduction and the back key, the statistics, the trophies of 2020,
// the rank list scrolled through its rows, damaged calendars and tasks, the unlock by a
// first 20, a won daily game that takes no more rows and is not saved, and whole daily games
// from the home screen: won (marked once, back on the task sheet), lost, and a month's
// trophy won by its last day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/Item.h"
#include "board/ItemController.h"
#include "board_model/ItemModel.h"
#include "core/IUiBase.h"
#include "core/LayerOps.h"
#include "daily/DailyDate.h"
#include "engine/base/Log.h"
#include "engine/bridge/RecordingBackend.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "record/GameType.h"
#include "record/RuntimeParam.h"
#include "record/UserData.h"
#include "services/SDKManager.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

namespace fs = std::filesystem;

// The harness's clock: 2026-12-23, noon.
constexpr int kYear = 2026;
constexpr int kMonth = 12;
constexpr int kToday = 23;

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, so a check
// that searches the text fails and prints it instead of crashing.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A calendar line: a day key and six tasks "number,count,done".
std::string DayLine(int key, int done, int number = 9, int count = 1) {
    // DayLine(20261202, 2) gives "20261202|9,1,1|9,1,1|9,1,0|9,1,0|9,1,0|9,1,0" and a line end.
    // The done tasks are the first ones, so `done` runs from 0 to 6, and a test that plays task t
    // must pass less than t.
    std::string s = std::to_string(key);
    for (int t = 1; t <= 6; ++t) {
        s += "|" + std::to_string(number) + "," + std::to_string(count) + "," +
             (t <= done ? "1" : "0");
    }
    return s + "\n";
}

class DailyFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log is echoed when the variable exists, whatever its value. TearDown turns the echo
        // on again for tests outside this fixture.
        engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests carry slashes in both names, as in "Days/DailyRun" and
        // "AStartCountsTheRunOfDays/Yesterday". With dashes instead, the name makes one directory
        // level, which TearDown removes whole.
        for (char& ch : name) {
            ch = (ch == '/') ? '-' : ch;
        }
        mDir = fs::temp_directory_path() / ("plonkit-daily-" + name);
        // The directory name depends on the test's name alone, so an interrupted run leaves its
        // saves exactly where the next one starts. They must go before the harness reads the
        // directory.
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override {
        // The harness goes first, because its writers still write pending data while it is
        // destroyed. Removing the directory before that would pull it from under them.
        mH.reset();
        fs::remove_all(mDir);
        engine::Log::SetEcho(true);
    }

    // Tutorial done and the mode unlocked; its first visit seen unless `introduction`.
    GameHarness& Boot(std::vector<std::pair<std::string, std::string>> sets = {},
                      bool introduction = false) {
        // Starts the game on mDir, so any WriteData must come before this call. The fixed seed
        // keeps the random draws the same from run to run.
        HarnessConfig cfg;
        cfg.dataDir = mDir.string();
        cfg.seed = 7;
        cfg.storeSets = {{UserData::KeyTutorial, "1"}, {UserData::KeyDailyIsUnlock, "1"}};
        if (!introduction) {
            cfg.storeSets.push_back({UserData::KeyDailyIsSecondPushChangeUI, "1"});
        }
        // A test's own values go in after the defaults above.
        for (auto& s : sets) {
            cfg.storeSets.push_back(s);
        }
        mH = std::make_unique<GameHarness>(cfg);
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and this function
        // returns a reference. A failed boot is therefore reported, but the test goes on.
        EXPECT_TRUE(mH->BootToGame());
        // A second and a half at 60 frames a second, for the home screen to come up before the
        // first tap.
        mH->Step(90);
        return *mH;
    }
    void WriteData(const std::string& file, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk when the function returns.
        std::ofstream(mDir / file, std::ios::binary) << text;
    }
    // This and the helpers below reach through mH without a check, so they may be called only
    // between Boot and a reset of mH.
    UiManager& Ui() { return *mH->Facade()->uiManager(); }
    DailyDate& Calendar() { return *Ui().dailyDate(); }
    bool Shown(UIType t) { return Ui().IsLayerShow(t); }
    engine::Node* Node(const std::string& path) {
        engine::Node* n = nullptr;
        // The result of the search is ignored on purpose: n stays null when nothing is found, and
        // the tests use that null as "not on the screen".
        mH->FindLayerNode(path, &n);
        return n;
    }
    std::string TextOf(const std::string& path) {
        engine::Node* n = Node(path);
        auto* t = n != nullptr ? n->GetComponent<engine::Text>() : nullptr;
        // A missing node or text comes back as a message holding the path. The EXPECT_EQ around
        // the call then fails and shows which path was wrong, with no null to follow.
        return t != nullptr ? t->text : "<no text at " + path + ">";
    }
    engine::Image* ImageOf(const std::string& path) {
        engine::Node* n = Node(path);
        return n != nullptr ? n->GetComponent<engine::Image>() : nullptr;
    }
    std::string SpriteOf(const std::string& path) {
        engine::Image* i = ImageOf(path);
        return i != nullptr ? i->SpriteName() : "<no image at " + path + ">";
    }
    // Shown without the grey material.
    bool InColour(const std::string& path) {
        // A missing image also counts as not in colour. A test that expects grey has to check
        // first that the image exists, or a wrong path would pass.
        engine::Image* i = ImageOf(path);
        return i != nullptr && i->GetMaterial() == nullptr;
    }
    // Taps once the node can take it (grown in, uncovered), within two seconds.
    void Tap(const std::string& path) {
        // An ASSERT in a helper leaves the helper and not the test. After a failed tap the test
        // runs on, which is why the tests assert the layer they need after tapping.
        ASSERT_TRUE(mH->StepUntil([&] { return mH->CanTap(path); }, 120))
            << path << " never became tappable: a tap reaches "
            << mH->PathOf(mH->NodeUnderLayerNode(path));
        std::string why;
        ASSERT_TRUE(mH->TapLayer(path, &why)) << why;
        // Two frames for the tap to be taken in before the caller looks at the result.
        mH->Step(2);
    }
    // The calendar, by the home screen's daily button.
    void OpenCalendar() {
        // Needs the home screen in front. The second of frames that follows lets the calendar
        // finish its entrance before anything in it is read or tapped.
        Tap("HomeUI/DailyChangeBtn");
        mH->Step(60);
        ASSERT_TRUE(Shown(UIType::DailyChallengeUI));
    }
    // Year and month as one number, 202612 for December 2026, so a single comparison covers a step
    // across the new year.
    static int MonthShown() { return RuntimeParam::selectYear * 100 + RuntimeParam::selectMonth; }
    int Sent(const std::string& event) {
        int n = 0;
        for (const auto& call : mH->Recorder()->CallsOf("TGE")) {
            const std::vector<std::string> args = call.Described();
            // The emptiness test guards args[0]. The conditional binds weaker than &&, so the
            // whole condition decides between adding 1 and 0. Only the event's name is compared,
            // whatever its other arguments are.
            n += !args.empty() && args[0] == "text:" + event ? 1 : 0;
        }
        return n;
    }
    GameStateType State() { return mH->Facade()->gameStateManager()->CurrentState(); }

    fs::path mDir;
    // Null until a test boots, and null again after a reset. Two tests reset it themselves to make
    // the game write its files and then read them.
    std::unique_ptr<GameHarness> mH;
};

// ---- the calendar and the task sheet

TEST_F(DailyFlow, ADayAndATaskChosenByTapsStartTheDailyGame) {
    // No calendar file is written here, so the game supplies the tasks itself, and the test asks
    // the calendar for their values instead of fixing them.
    Boot();
    OpenCalendar();
    EXPECT_EQ(MonthShown(), kYear * 100 + kMonth);
    EXPECT_EQ(RuntimeParam::selectDay, kToday) << "this month opens on today";
    EXPECT_EQ(TextOf("DailyChallengeUI/month"), "December 23");
    Tap("DailyChallengeUI/middle/5");
    EXPECT_EQ(RuntimeParam::selectDay, 5);
    EXPECT_EQ(TextOf("DailyChallengeUI/month"), "December 5");
    EXPECT_EQ(TextOf("DailyChallengeUI/down/Unsolved/num"), "6");
    Tap("DailyChallengeUI/down/StartBtn");
    ASSERT_TRUE(Shown(UIType::DailyPlayUI));
    int number = 0;
    int count = 0;
    // Tasks are counted from 1, so 2 is the row "task2" below. Number and count come back through
    // the last two arguments.
    Calendar().GetDailyNumCount(kYear, kMonth, 5, 2, number, count);
    const std::string row = "DailyPlayUI/Bg/ScrollView/Viewport/Content/task2";
    EXPECT_EQ(TextOf(row + "/middleTxt2"),
              "Make " + std::to_string(number) + " x " + std::to_string(count));
    // One tap on the row does everything checked below: it closes both layers, fills the daily
    // fields of RuntimeParam and counts the start.
    Tap(row);
    EXPECT_FALSE(Shown(UIType::DailyPlayUI));
    EXPECT_FALSE(Shown(UIType::DailyChallengeUI));
    EXPECT_EQ(RuntimeParam::NowGameType, GameType::DailyChallenge);
    EXPECT_EQ(RuntimeParam::dailyTargetIndex, 2);
    EXPECT_EQ(RuntimeParam::dailyTargetNumber, number);
    EXPECT_EQ(RuntimeParam::dailyTargetCount, count);
    EXPECT_EQ(RuntimeParam::dailyNowCount, 0);
    RuntimeParam& rp = RuntimeParam::GetInstance();
    EXPECT_EQ(rp.NowDifficult, 1);
    EXPECT_EQ(rp.DailyStartCount(), 1);
    EXPECT_EQ(rp.ContinuousDailyChallengeDay(), 1);
    // The stored day is the day of playing, 20261223, and not the chosen 5th. The run of days is
    // counted from it, so playing an old day still counts for today.
    EXPECT_EQ(rp.LastDailyChallengeDay(), kYear * 10000 + kMonth * 100 + kToday);
    EXPECT_EQ(Sent("gga_daily_gametime"), 1);
    // Three seconds for the change of state and for the opening rows to arrive.
    mH->Step(180);
    EXPECT_EQ(State(), GameStateType::Replay);
    ASSERT_NE(mH->Board(), nullptr);
    int highest = 0;
    for (Item* item : mH->Board()->Items()) {
        // Bubbles are left out, so that the limit below speaks of numbered pieces alone.
        highest = item->IsBubble() ? highest : std::max(highest, item->Number());
    }
    // With six columns, two full rows hold 12 pieces. More than 12 therefore means that a third
    // row is there, even if it has gaps.
    EXPECT_GT(mH->Board()->Items().size(), 12u) << "the daily board opens with three rows";
    EXPECT_LE(highest, 10);
    EXPECT_TRUE(Shown(UIType::GameUI));
    EXPECT_NE(Node("GameUI/Rect/DailyTarget"), nullptr) << "the HUD shows the task";
    EXPECT_EQ(TextOf("GameUI/Rect/DailyTarget/TargetCount"), "X" + std::to_string(count));
}

// One start on 2026-12-23 with a given history. `expected` is the run after that start.
struct RunCase {
    const char* name;
    int lastDay;  // the stored day of the last daily start, 0 for none
    int run;      // the stored run
    int expected;
};
// GoogleTest finds this function through the type's namespace and prints the case's name in a
// failure. Without it the struct would appear as raw bytes. The other case types have one for the
// same reason.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class DailyRun : public DailyFlow, public ::testing::WithParamInterface<RunCase> {};

TEST_P(DailyRun, AStartCountsTheRunOfDays) {
    const RunCase& c = GetParam();
    // The history goes in as stored strings before the boot, so the test also covers reading it
    // back.
    Boot({{UserData::KeyLastPlayDailyChallengeTime, std::to_string(c.lastDay)},
          {UserData::KeyContinuousDailyChallengeDay, std::to_string(c.run)}});
    OpenCalendar();
    // No day is tapped: the calendar opens on today, and the start belongs to the day of playing
    // anyway.
    Tap("DailyChallengeUI/down/StartBtn");
    Tap("DailyPlayUI/Bg/ScrollView/Viewport/Content/task1");
    EXPECT_EQ(RuntimeParam::GetInstance().ContinuousDailyChallengeDay(), c.expected);
    EXPECT_EQ(RuntimeParam::GetInstance().LastDailyChallengeDay(), 20261223);
}

// A stored day just before today adds one, 4 to 5, and a second start on the same day leaves 3 at
// 3. After a gap the run is 0 and not 1, while a player with no stored day at all begins with 1.
INSTANTIATE_TEST_SUITE_P(Days, DailyRun,
                         ::testing::Values(RunCase{"FirstStartEver", 0, 0, 1},
                                           RunCase{"Yesterday", 20261222, 4, 5},
                                           RunCase{"SameDay", 20261223, 3, 3},
                                           RunCase{"AfterAGap", 20261220, 6, 0},
                                           // The clock moved back: the run stays.
                                           RunCase{"ALaterDayStored", 20261225, 3, 3}),
                         [](const auto& p) { return std::string(p.param.name); });

// One tap on an arrow. A case with a dialog expects the month to stay, one without expects a step.
struct ArrowCase {
    const char* name;
    int firstDay;  // the stored first start, 0 for the fresh default (today)
    int from;      // year * 100 + month shown
    const char* arrow;
    int to;              // the month then shown
    const char* dialog;  // the information dialog's content, or none
};
void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << c.name;
}

class DailyArrows : public DailyFlow, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(DailyArrows, StepOneMonthWithinTheCalendarsReach) {
    const ArrowCase& c = GetParam();
    std::vector<std::pair<std::string, std::string>> sets;
    // With 0 nothing is stored, and the game's own default for the first day applies.
    if (c.firstDay != 0) {
        sets.push_back({UserData::KeyFirstDay, std::to_string(c.firstDay)});
    }
    Boot(sets);
    // Set after the boot and before the calendar opens, which shows the month these fields name.
    // In this way a far month is reached without tapping through all those between.
    RuntimeParam::selectYear = c.from / 100;
    RuntimeParam::selectMonth = c.from % 100;
    OpenCalendar();
    ASSERT_EQ(MonthShown(), c.from);
    Tap(std::string("DailyChallengeUI/month/") + c.arrow);
    mH->Step(30);
    EXPECT_EQ(MonthShown(), c.to);
    // The two outcomes exclude each other: at a limit the dialog explains why nothing moved, and
    // after a real step no dialog may appear.
    if (c.dialog != nullptr) {
        ASSERT_TRUE(Shown(UIType::InfoUI));
        EXPECT_EQ(TextOf("InfoUI/content"), c.dialog);
    } else {
        EXPECT_FALSE(Shown(UIType::InfoUI));
        // A step also resets the day. From 202611 to the right comes 202612, the running month,
        // with day 23; from 202601 to the left comes 202512 with day 1.
        EXPECT_EQ(RuntimeParam::selectDay, c.to == 202612 ? kToday : 1);
    }
}

// The lower limit is January 2020, or the month of the first start when that is earlier: 20190315
// opens the way down to 201903. The upper limit is the month of the clock.
INSTANTIATE_TEST_SUITE_P(
    Limits, DailyArrows,
    ::testing::Values(ArrowCase{"BackAYear", 0, 202601, "leftBtn", 202512, nullptr},
                      ArrowCase{"BackToJanuary2020", 0, 202002, "leftBtn", 202001, nullptr},
                      ArrowCase{"NotBeforeJanuary2020", 0, 202001, "leftBtn", 202001,
                                "There are no earlier challenges."},
                      ArrowCase{"AnEarlierFirstStartReachesFurther", 20190315, 202001, "leftBtn",
                                201912, nullptr},
                      ArrowCase{"NotBeforeAnEarlierFirstStart", 20190315, 201903, "leftBtn", 201903,
                                "There are no earlier challenges."},
                      ArrowCase{"OnToThisMonth", 0, 202611, "rightBtn", 202612, nullptr},
                      ArrowCase{"OnAcrossTheYear", 0, 202512, "rightBtn", 202601, nullptr},
                      ArrowCase{"NotPastThisMonth", 0, 202612, "rightBtn", 202612,
                                "This month hasn't started yet. Come back later!"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DailyFlow, ADay31FromADamagedSaveIsNotSelectedInAThirtyDayMonth) {
    Boot();
    // A date that cannot exist: November 2026 with day 31. Opening the calendar has to fall back
    // to day 1, since there is no cell to mark.
    RuntimeParam::selectYear = 2026;
    RuntimeParam::selectMonth = 11;
    RuntimeParam::selectDay = 31;
    OpenCalendar();
    EXPECT_EQ(RuntimeParam::selectDay, 1);
    EXPECT_EQ(TextOf("DailyChallengeUI/month"), "November 1");
    // The same day given straight to the refresh, past the check made on opening, must be turned
    // down there as well.
    Ui().DailyChallengeUIRefreshDay(31);
    EXPECT_EQ(RuntimeParam::selectDay, 1);
    EXPECT_EQ(Node("DailyChallengeUI/middle/31"), nullptr) << "November has no 31st cell";
}

// ---- the first visit

TEST_F(DailyFlow, TheBackKeyWaitsForTheFirstVisitsIntroduction) {
    // True leaves out the flag of the second visit, so the introduction plays. The test follows it
    // in order: trophies, then the hand, then the start button.
    Boot({}, true);
    OpenCalendar();
    // Nothing the back key may close is shown: it offers to quit, as anywhere else.
    auto backKeepsTheCalendar = [&](const char* when) {
        // Presses back once and checks that the calendar is still there. The quit dialog, if it
        // came, is closed again, because it would cover the introduction and take the taps that
        // follow.
        mH->PressBack();
        mH->Step(10);
        EXPECT_TRUE(Shown(UIType::DailyChallengeUI)) << when;
        if (Shown(UIType::QuitUI)) {
            Tap("QuitUI/ContinueBtn");
            mH->Step(30);
        }
    };
    // Pressed at once after opening, in the short time when the calendar stands alone and the
    // trophies are still to come.
    backKeepsTheCalendar("before the trophies come");
    ASSERT_TRUE(mH->StepUntil([&] { return Shown(UIType::DailyChallengeTrophy); }, 120));
    backKeepsTheCalendar("under the trophies");
    EXPECT_TRUE(Shown(UIType::DailyChallengeTrophy));
    // Nearly seven seconds are allowed, as the trophies must be shown and then fly off before the
    // hand appears.
    ASSERT_TRUE(mH->StepUntil([&] { return Node("DailyChallengeUI/Tutorial") != nullptr; }, 400))
        << "the hand comes once the trophies have flown away";
    EXPECT_FALSE(Shown(UIType::DailyChallengeTrophy));
    EXPECT_EQ(Node("DailyChallengeUI/select"), nullptr) << "the marker waits for the start";
    backKeepsTheCalendar("with the hand over the start button");
    Tap("DailyChallengeUI/down/StartBtn");
    EXPECT_TRUE(Shown(UIType::DailyPlayUI));
    EXPECT_EQ(Node("DailyChallengeUI/Tutorial"), nullptr);
    // The tap on the start button ends the introduction and sets the flag, after which the back
    // key closes layers again.
    EXPECT_TRUE(RuntimeParam::GetInstance().DailyIsSecondPushChangeUI());
    // Two presses, one layer each: the first closes the task sheet and brings the marker to the
    // calendar, the second closes the calendar. No quit dialog may come from either.
    mH->PressBack();
    mH->Step(30);
    EXPECT_FALSE(Shown(UIType::DailyPlayUI));
    EXPECT_NE(Node("DailyChallengeUI/select"), nullptr);
    mH->PressBack();
    mH->Step(30);
    EXPECT_FALSE(Shown(UIType::DailyChallengeUI)) << "after the introduction back closes it";
    EXPECT_FALSE(Shown(UIType::QuitUI));
}

TEST_F(DailyFlow, EveryShowOfTheCalendarSubmitsTheDailyScoreAndItsButtonsAreCounted) {
    // Two days with 3 and 6 tasks done make the score of 9 that the submission must carry.
    WriteData("daily.bytes", DayLine(20261201, 3) + DayLine(20261202, 6));
    Boot();
    const std::string board = std::string("text:") + SDKManager::RankID_DailyChallenge_Android;
    auto submits = [&] {
        int n = 0;
        for (const auto& call : mH->Recorder()->CallsOf("sbScTC")) {
            const std::vector<std::string> args = call.Described();
            // Counts a call only if both the score and the board match, so a submission of another
            // score or to another board is not taken for the daily one.
            n += args.size() == 2 && args[0] == "int:9" && args[1] == board ? 1 : 0;
        }
        return n;
    };
    auto buttonEvents = [&](const std::string& location) {
        int n = 0;
        for (const auto& call : mH->Recorder()->CallsOf("TGE")) {
            const std::vector<std::string> args = call.Described();
            // The location is searched together with its quotes, so a longer name that merely
            // contains it does not count.
            n += args.size() == 2 && args[0] == "text:gga_button" &&
                         args[1].find("\"" + location + "\"") != std::string::npos
                     ? 1
                     : 0;
        }
        return n;
    };
    OpenCalendar();
    EXPECT_EQ(submits(), 1) << "all done tasks over all days: 3 + 6";
    struct Button {
        const char* path;
        const char* location;
        UIType layer;
    };
    // Each layer is closed with the back key before the next button is tapped, since an open one
    // would cover the buttons. The expected count is 1 each time because the three locations
    // differ.
    for (const Button& b : {Button{"TrophyBtn", "daily_wincup", UIType::DailyChallengeTrophy},
                            Button{"down/InfoBtn", "daily_addup", UIType::DailyChallengeInfo},
                            Button{"down/RankBtn", "daily_rank", UIType::DailyRankUI}}) {
        Tap(std::string("DailyChallengeUI/") + b.path);
        EXPECT_TRUE(Shown(b.layer)) << b.path;
        EXPECT_EQ(buttonEvents(b.location), 1) << b.path;
        mH->PressBack();
        mH->Step(30);
        EXPECT_FALSE(Shown(b.layer)) << "the back key closes it first";
        EXPECT_TRUE(Shown(UIType::DailyChallengeUI));
    }
    mH->PressBack();
    mH->Step(30);
    OpenCalendar();
    // The recorder keeps the calls of the whole run, so the second show brings the total to 2.
    EXPECT_EQ(submits(), 2);
}

// ---- statistics, trophies and the rank list

struct StatsCase {
    // `started` is what the save holds, `startsShown` what the screen must show after the game has
    // corrected it.
    const char* name;
    int completed;
    int started;
    const char* rate;
    int startsShown;
};
void PrintTo(const StatsCase& c, std::ostream* os) {
    *os << c.name;
}

class DailyStats : public DailyFlow, public ::testing::WithParamInterface<StatsCase> {};

// The rate is completed by started, cut and not rounded: 3 of 7 is 42.86 and shows "42%", 2 of 3
// shows "66%". No starts at all must give "0%" without a division by zero. When 5 completed stand
// against 4 starts, the starts are raised to 5, which keeps the rate at 100%.
TEST_P(DailyStats, ShowTheSuccessRateOfTheStarts) {
    const StatsCase& c = GetParam();
    Boot({{UserData::KeyDailyTimeEvent, std::to_string(c.completed)},
          {UserData::KeyDailyStartCount, std::to_string(c.started)}});
    OpenCalendar();
    Tap("DailyChallengeUI/down/InfoBtn");
    ASSERT_TRUE(Shown(UIType::DailyChallengeInfo));
    const std::string items = "DailyChallengeInfo/Scroll View/Viewport/Content/item";
    EXPECT_EQ(TextOf(items + "4/txt2"), std::to_string(c.startsShown));
    EXPECT_EQ(TextOf(items + "5/txt2"), std::to_string(c.completed));
    EXPECT_EQ(TextOf(items + "6/txt2"), c.rate);
    // The corrected number must be in the game's own data too, not just on the screen.
    EXPECT_EQ(RuntimeParam::GetInstance().DailyStartCount(), c.startsShown);
}

INSTANTIATE_TEST_SUITE_P(Rates, DailyStats,
                         ::testing::Values(StatsCase{"NothingYet", 0, 0, "0%", 0},
                                           StatsCase{"StartedOnly", 0, 4, "0%", 4},
                                           StatsCase{"ThreeOfSevenTruncated", 3, 7, "42%", 7},
                                           StatsCase{"TwoOfThree", 2, 3, "66%", 3},
                                           StatsCase{"StartsRaisedToTheCompleted", 5, 4, "100%",
                                                     5}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DailyFlow, ATrophyOf2020ShowsItsMonthAndJumpsToAnUnfinishedOne) {
    std::string file;
    // Writes 20200301 to 20200331 with three of six tasks done each. Three are enough for a day to
    // count as complete, so the whole of March is won.
    for (int d = 1; d <= 31; ++d) {
        file += DayLine(20200300 + d, 3);
    }
    WriteData("daily.bytes", file);
    Boot();
    OpenCalendar();
    Tap("DailyChallengeUI/TrophyBtn");
    ASSERT_TRUE(Shown(UIType::DailyChallengeTrophy));
    // The trophies under this path are named from 0, so "2" is March, "3" April and "4" May.
    const std::string trophy =
        "DailyChallengeTrophy/bg/Scroll View/Viewport/Content/"
        "DailyChangeTrophyItem/Trophy/";
    EXPECT_TRUE(InColour(trophy + "2/Image")) << "March 2020 is complete";
    // Needed before the next check, because InColour is false for a missing image as well.
    ASSERT_NE(ImageOf(trophy + "3/Image"), nullptr);
    EXPECT_FALSE(InColour(trophy + "3/Image")) << "April 2020 is grey";
    EXPECT_EQ(TextOf(trophy + "3/Text"), "April");
    Tap(trophy + "2");
    EXPECT_TRUE(Shown(UIType::DailyChallengeTrophy)) << "a complete month is not opened";
    Tap(trophy + "4");
    mH->Step(30);
    EXPECT_FALSE(Shown(UIType::DailyChallengeTrophy));
    EXPECT_EQ(MonthShown(), 202005);
    EXPECT_EQ(RuntimeParam::selectDay, 1);
    EXPECT_EQ(TextOf("DailyChallengeUI/month"), "May 1");
    // Two steps back from May 2020 lead to March, the won month, where the light stands in place
    // of the count.
    Tap("DailyChallengeUI/month/leftBtn");
    Tap("DailyChallengeUI/month/leftBtn");
    EXPECT_EQ(MonthShown(), 202003);
    EXPECT_EQ(Node("DailyChallengeUI/month/trophy/Text"), nullptr) << "a won month has no count";
    EXPECT_NE(Node("DailyChallengeUI/trophyLight"), nullptr);
}

// 25 rows of the services' answer: "p1" to "p25" with falling scores.
std::string Leaderboard() {
    // The answer is a number, a '#' and a JSON array:
    // 25#[{"name":"p1","score":999,"rank":1},{"name":"p2","score":998,"rank":2}, and so on. The
    // comma is put before each row but the first, so none is left over at the end.
    std::string rows = "[";
    for (int r = 1; r <= 25; ++r) {
        rows += std::string(r > 1 ? "," : "") + "{\"name\":\"p" + std::to_string(r) +
                "\",\"score\":" + std::to_string(1000 - r) + ",\"rank\":" + std::to_string(r) + "}";
    }
    return "25#" + rows + "]";
}

TEST_F(DailyFlow, TheRankListScrollsThroughItsRowsReusingAFew) {
    Boot();
    OpenCalendar();
    Tap("DailyChallengeUI/down/RankBtn");
    ASSERT_TRUE(Shown(UIType::DailyRankUI));
    const std::string content = "DailyRankUI/Bg/Scroll View/Viewport/Content";
    engine::Node* list = Node(content);
    ASSERT_NE(list, nullptr);
    // Taken before the first swipe and compared at the end, to show that scrolling created no row.
    const size_t rows = list->ChildCount();
    ASSERT_GT(rows, 0u);
    ASSERT_LT(rows, 25u) << "only the rows in view (and a few spare) exist";
    // The answer comes after the first show; the next show fills the rows in view.
    engine::RecordingBackend::PushCallback("MySdkTool", "OnGetGameCenterScoresCallBack",
                                           Leaderboard());
    mH->Step(2);
    // Closing and opening the list again is what makes it show the answer that came in meanwhile.
    mH->PressBack();
    mH->Step(30);
    Tap("DailyChallengeUI/down/RankBtn");
    ASSERT_TRUE(Shown(UIType::DailyRankUI));
    EXPECT_EQ(TextOf(content + "/0/name"), "p1");
    EXPECT_EQ(TextOf(content + "/0/index"), "1");
    EXPECT_NE(Node(content + "/0/medal"), nullptr) << "rank 1 has its medal";
    EXPECT_EQ(Node(content + "/3/medal"), nullptr) << "rank 4 has none";
    // `objects` collects the row nodes themselves, `seen` the places in the ranking they have
    // shown. Reuse means that few nodes cover all 25 places.
    std::set<engine::Node*> objects;
    std::set<int> seen;
    // Ends when the last place, index 24, has been seen. The limit of 12 swipes keeps a list that
    // is stuck from looping for ever.
    for (int swipe = 0; swipe < 12 && seen.count(24) == 0; ++swipe) {
        for (size_t i = 0; i < list->ChildCount(); ++i) {
            engine::Node* row = list->Child(i);
            // Recorded before the skip below, so that spare rows are in the count of nodes too.
            objects.insert(row);
            // An inactive row, or one named "-1", stands for no place at the moment, and its text
            // means nothing.
            if (!row->ActiveSelf() || row->Name() == "-1") {
                continue;
            }
            // A row in use is named after its index from 0, while the players are numbered from 1:
            // the row "7" must show "p8". A reused row that kept its old text fails here.
            const int index = std::stoi(row->Name());
            seen.insert(index);
            EXPECT_EQ(TextOf(content + "/" + row->Name() + "/name"),
                      "p" + std::to_string(index + 1))
                << "row " << index << " after " << swipe << " swipes";
        }
        std::string why;
        // Short swipes on purpose. Rows are looked at only between swipes, so one that carried the
        // list further than the view is high would leave places unseen and the count of 25 short.
        ASSERT_TRUE(mH->SwipeLayer("DailyRankUI/Bg/Scroll View", {0.0f, 500.0f}, 12, &why)) << why;
        mH->Step(20);
    }
    EXPECT_EQ(seen.count(24), 1u) << "the list reaches its last row";
    EXPECT_EQ(seen.size(), 25u) << "every row was shown on the way";
    EXPECT_EQ(objects.size(), rows) << "rows are reused, never added";
    EXPECT_EQ(list->ChildCount(), rows);
}

struct AnswerCase {
    // An answer of the services and what two rows must then show. The text "name" stands for a row
    // the answer did not fill.
    const char* name;
    std::string answer;
    const char* first;  // the names shown in rows 0 and 2
    const char* third;
};
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

// Rows "p1", "p2", ... with ranks from 1.
std::string Rows(int n) {
    // Rows(2) gives 1#[{"name":"p1","score":1,"rank":1},{"name":"p2","score":0,"rank":2}]. The
    // scores fall to 0 at the last row.
    std::string rows = "1#[";
    for (int r = 1; r <= n; ++r) {
        rows += std::string(r > 1 ? "," : "") + "{\"name\":\"p" + std::to_string(r) +
                "\",\"score\":" + std::to_string(n - r) + ",\"rank\":" + std::to_string(r) + "}";
    }
    return rows + "]";
}

class DailyRankAnswers : public DailyFlow, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DailyRankAnswers, FillWhatTheyCanAndTheListStaysWhole) {
    Boot();
    // Here the answer arrives before the list is opened for the first time, so one show is enough
    // to see it.
    engine::RecordingBackend::PushCallback("MySdkTool", "OnGetGameCenterScoresCallBack",
                                           GetParam().answer);
    mH->Step(2);
    OpenCalendar();
    Tap("DailyChallengeUI/down/RankBtn");
    ASSERT_TRUE(Shown(UIType::DailyRankUI));
    const std::string content = "DailyRankUI/Bg/Scroll View/Viewport/Content";
    EXPECT_EQ(TextOf(content + "/0/name"), GetParam().first);
    // Row 2 is the third place. It tells the cases apart: two rows of answer leave it unfilled,
    // 3000 rows give it "p3".
    EXPECT_EQ(TextOf(content + "/2/name"), GetParam().third);
    engine::Node* list = Node(content);
    ASSERT_NE(list, nullptr);
    const size_t rows = list->ChildCount();
    std::string why;
    // A single swipe far longer than the list, followed by two seconds to come to rest, to drive
    // the scrolling to its end whatever the rows hold.
    ASSERT_TRUE(mH->SwipeLayer("DailyRankUI/Bg/Scroll View", {0.0f, 3000.0f}, 12, &why)) << why;
    mH->Step(120);
    EXPECT_EQ(list->ChildCount(), rows) << "the list has its 25 rows whatever the answer";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DailyRankAnswers,
    ::testing::Values(AnswerCase{"Short", Rows(2), "p1", "name"},
                      AnswerCase{"Malformed", "1#[{\"name\":\"p1\",", "name", "name"},
                      // Ranks past 25 are refused, and the rows before them stay.
                      AnswerCase{"Huge", Rows(3000), "p1", "p3"}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- bad input

TEST_F(DailyFlow, ADamagedCalendarShowsAndItsEmptyTaskCannotBeStarted) {
    // Three years of days (1,100 and more), holes (no day after the 28th), duplicates,
    // garbage lines and an empty task.
    std::string file = "garbage line\n\n20261205|0,0,0|0,0,0|0,0,0|0,0,0|0,0,0|0,0,0\n";
    // 36 months of 28 days make 1008 different days, and the 9th, 18th and 27th of each month come
    // a second time, which adds 108 lines.
    for (int y = 2024; y <= 2026; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= 28; ++d) {
                const int key = y * 10000 + m * 100 + d;
                // The 5th of December 2026 already has its line of empty tasks at the top of the
                // file. A second one would bring real tasks to the day under test.
                if (key == 20261205) {
                    continue;
                }
                // Between 0 and 3 tasks done, so complete and incomplete days are mixed.
                file += DayLine(key, d % 4);
                if (d % 9 == 0) {
                    // The repeated day claims six done tasks, against the one before it. After it
                    // come a line of separators alone and a real key with an unreadable task.
                    file += DayLine(key, 6) + "|||,,\n" + std::to_string(key) + "|x\n";
                }
            }
        }
    }
    WriteData("daily.bytes", file);
    Boot();
    OpenCalendar();
    Tap("DailyChallengeUI/middle/5");
    // Tasks without a target still count as unsolved, all six of them.
    EXPECT_EQ(TextOf("DailyChallengeUI/down/Unsolved/num"), "6");
    Tap("DailyChallengeUI/down/StartBtn");
    ASSERT_TRUE(Shown(UIType::DailyPlayUI));
    EXPECT_EQ(TextOf("DailyPlayUI/Bg/ScrollView/Viewport/Content/task1/middleTxt2"), "Make 0 x 0");
    Tap("DailyPlayUI/Bg/ScrollView/Viewport/Content/task1");
    EXPECT_TRUE(Shown(UIType::DailyPlayUI)) << "a task without a target is not started";
    // The refused tap must leave nothing behind: no change of the game type and no counted start.
    EXPECT_EQ(RuntimeParam::NowGameType, GameType::Normal);
    EXPECT_EQ(RuntimeParam::GetInstance().DailyStartCount(), 0);
    mH->PressBack();
    mH->Step(30);
    // Thirty months back from December 2026 is June 2024, two years and a half, so the loop
    // crosses two new years within the damaged data.
    for (int i = 0; i < 30; ++i) {
        Tap("DailyChallengeUI/month/leftBtn");
    }
    EXPECT_EQ(MonthShown(), 202406);
    EXPECT_TRUE(Shown(UIType::DailyChallengeUI));
}

// ---- the unlock, and a won daily game

TEST_F(DailyFlow, AFirst20UnlocksTheModeOnce) {
    // The board is a list of cell_number pairs. The 19s lie in cells 0, 2, 3 and 5 of the bottom
    // row, two pairs for two merges into 20.
    WriteData("qaszv.bytes", "0_19|2_19|3_19|5_19,,0,0,0,0,0,0,2026,12,23");
    // Boot is not used because it sets the unlock flag, and this test needs a save where the mode
    // is still locked.
    HarnessConfig cfg;
    cfg.dataDir = mDir.string();
    cfg.storeSets = {{UserData::KeyTutorial, "1"}};
    mH = std::make_unique<GameHarness>(cfg);
    ASSERT_TRUE(mH->BootToGame());
    Tap("NewGameUI/ContinueBtn");
    mH->Step(120);
    ASSERT_FALSE(RuntimeParam::GetInstance().DailyIsUnLock());
    mH->DragCells(0, 2);
    ASSERT_TRUE(mH->StepUntil([] { return RuntimeParam::GetInstance().DailyIsUnLock(); }, 300));
    EXPECT_TRUE(RuntimeParam::GetInstance().DailyStartTutorial());
    // The result is not checked: whether the layer has gone by itself or is still open, the
    // conditional tap below leaves the board free for the second drag.
    mH->StepUntil([&] { return !Shown(UIType::Show20UI); }, 60);
    mH->TapLayerIf("Show20UI/Button");
    mH->Step(60);
    // The second pair makes another 20. The event must still have been sent once, so the count is
    // read after this merge and not before.
    mH->DragCells(3, 5);
    mH->Step(300);
    EXPECT_EQ(Sent("gga_daily_unlock"), 1);
}

TEST_F(DailyFlow, AWonDailyGameTakesNoRowAndIsNotOfferedAgain) {
    // A daily game of 2026-12-05's first task: one 6, from the merge of two 5s.
    WriteData("qaszv.bytes", "0_5|2_5|3_4|5_3,,0,1,6,1,1,0,2026,12,5");
    HarnessConfig cfg;
    cfg.dataDir = mDir.string();
    cfg.storeSets = {{UserData::KeyTutorial, "1"}, {UserData::KeyDailyIsUnlock, "1"}};
    mH = std::make_unique<GameHarness>(cfg);
    ASSERT_TRUE(mH->BootToGame());
    Tap("NewGameUI/ContinueBtn");
    mH->Step(120);
    ASSERT_EQ(RuntimeParam::NowGameType, GameType::DailyChallenge);
    // Cells 0 and 2 hold the 5s. Their merge gives the one 6 the task asks for, so this single
    // drag wins the game.
    mH->DragCells(0, 2);
    ASSERT_TRUE(mH->StepUntil([] { return RuntimeParam::dailyNowCount == 1; }, 300));
    // Counted after the win, when the merge has already taken its piece away.
    const size_t pieces = mH->Board()->Items().size();
    // Long enough for several rows to be due.
    mH->Step(60 * 40);
    EXPECT_EQ(mH->Board()->Items().size(), pieces) << "no row rises under the result";
    EXPECT_NE(State(), GameStateType::Over) << "a won game cannot be lost";
    // Compared with an optional holding true, so both "nothing pending" and a pending false pass.
    // Only a pending request to save fails.
    EXPECT_NE(ItemModel::GetInstance().PendingRequest(), std::optional<bool>(true))
        << "no save is asked for";
    // A kill now (what is pending is written): the next start offers no game.
    mH.reset();
    const std::string saved = Slurp(mDir / "qaszv.bytes");
    // The board is the part of the save before the first comma. In a file without a comma, the
    // whole text is tested.
    EXPECT_FALSE(ItemModel::HasBoard(saved.substr(0, saved.find(','))))
        << "the won game is not saved: " << saved;
    // The same settings and the same directory, so this start finds just what the first one wrote
    // on its way out.
    mH = std::make_unique<GameHarness>(cfg);
    ASSERT_TRUE(mH->BootToGame());
    EXPECT_EQ(State(), GameStateType::Gohome);
    EXPECT_FALSE(Shown(UIType::NewGameUI));
}

// ---- whole daily games from the home screen

// Today's tasks all ask for `count` pieces of `number`; the first `done` are done. A daily
// opening board nearly always holds ones (every number of 1 to 8 not drawn gets two
// pieces, the lowest first), so "1 x 1" is met at the first check after a merge.
std::string Today(int done, int number, int count) {
    // The tasks are all alike, so a test may start any that is not done and knows the target in
    // advance. Today(2, 1, 1) has tasks 1 and 2 done, each asking for one 1.
    return DayLine(kYear * 10000 + kMonth * 100 + kToday, done, number, count);
}

class DailyGame : public DailyFlow {
  protected:
    // The daily button of the home screen, today's task sheet, task `task`.
    void StartFromHome(int task) {
        // Must begin on the home screen with the calendar closed. No day is tapped, as the
        // calendar opens on today.
        OpenCalendar();
        Tap("DailyChallengeUI/down/StartBtn");
        Tap("DailyPlayUI/Bg/ScrollView/Viewport/Content/task" + std::to_string(task));
        ASSERT_EQ(RuntimeParam::NowGameType, GameType::DailyChallenge);
        ASSERT_EQ(RuntimeParam::dailyTargetIndex, task);
        // The advertisement does not have to come. When it does, the game stays paused until the
        // close callback arrives, and no piece could be moved.
        if (Shown(UIType::SoftPauseUI)) {
            // The start's interstitial: the player watches it to its end.
            engine::RecordingBackend::PushCallback("MySdkTool", "OnBigAdCloseCallBack");
            ASSERT_TRUE(mH->StepUntil([&] { return !Shown(UIType::SoftPauseUI); }, 120));
        }
    }
    bool ResultShown() {
        // The layer also serves for an ordinary 20, so being shown is not enough: it must report
        // that it shows a daily result. The pointer is null when the layer does not exist.
        auto* result = dynamic_cast<const Show20UIOps*>(Ui().GetLayer(UIType::Show20UI));
        return Shown(UIType::Show20UI) && result != nullptr && result->IsDailyResultShown();
    }
    // The task's pieces are collected when the board settles after a merge: a free top
    // piece is lifted a row, carried over a column whose top piece has its number and let
    // fall onto it. Tries again as rows rise; true once the result shows.
    bool WinByAMerge() {
        for (int attempt = 0; attempt < 20 && !ResultShown(); ++attempt) {
            // Rows and columns are read only when the pieces are at rest. Read during a fall or a
            // rising row, they would be out of date by the time of the press.
            mH->StepUntil([&] { return mH->Facade()->IsItemAllIdle(); }, 600);
            // The highest occupied row of each of the six columns, with -1 for an empty column,
            // and the piece lying there.
            int top[6] = {-1, -1, -1, -1, -1, -1};
            Item* tops[6] = {};
            for (Item* it : mH->Board()->Items()) {
                if (it->Row() > top[it->Col()]) {
                    top[it->Col()] = it->Row();
                    tops[it->Col()] = it;
                }
            }
            // A piece can be carried alone if it is no bubble and is linked to no neighbour on any
            // of its four sides.
            auto free = [](const Item* it) {
                return it != nullptr && !it->IsBubble() && it->ItemUp == nullptr &&
                       it->ItemDown == nullptr && it->ItemLeft == nullptr &&
                       it->ItemRight == nullptr;
            };
            int from = -1;
            int to = -1;
            for (int a = 0; a < 6 && from < 0; ++a) {
                for (int b = 0; b < 6 && from < 0; ++b) {
                    // The carried piece must be free, but the target only needs the same number,
                    // since it stays where it is. Row 7 is the highest used, so a piece already
                    // there has no row left to be lifted into.
                    if (a != b && free(tops[a]) && tops[b] != nullptr &&
                        tops[a]->Number() == tops[b]->Number() && top[a] < 7) {
                        from = a;
                        to = b;
                    }
                }
            }
            if (from < 0) {
                mH->Step(120);  // a row may bring a pair
                continue;
            }
            // Over every column on the way, one row above the highest of them.
            int lane = top[from] + 1;
            // Example: from column 1 with top row 2 to column 4 with top row 1, past column 2 with
            // top row 4. The lane is row 5, one above the highest. An empty column gives 0 and
            // does not raise it.
            for (int c = std::min(from, to); c <= std::max(from, to); ++c) {
                lane = std::max(lane, top[c] + 1);
            }
            // No row is left above the highest column, so the way is blocked. Waiting lets the
            // board change before the next try.
            if (lane > 7) {
                mH->Step(120);
                continue;
            }
            // Cells are numbered row * 6 + column from the bottom left, so row 2 in column 1 is
            // cell 13.
            mH->PressCell(top[from] * 6 + from);
            mH->Step();
            // One cell a frame. A jump straight to the target would lead the piece through the
            // columns between instead of over them.
            auto moveTo = [&](int cell) {
                const engine::Vec2 a = mH->CellToScreen(cell);
                mH->MoveTo(a);
                mH->Step();
            };
            // Straight up first, and sideways only once the lane is reached, for the same reason.
            for (int r = top[from] + 1; r <= lane; ++r) {
                moveTo(r * 6 + from);
            }
            for (int c = from; c != to;) {
                c += to > from ? 1 : -1;
                moveTo(lane * 6 + c);
            }
            mH->Release();
            // Not asserted: if the merge did not bring the result within four seconds, the loop
            // looks for another pair.
            mH->StepUntil([&] { return ResultShown(); }, 240);
        }
        return ResultShown();
    }
    // Rows rise until the board overflows; the revive offer is declined.
    bool LoseToTheResult() {
        // At most 10,800 frames, three minutes of play. Each pass steps one frame, so i is also
        // the clock for the taps and rows below.
        for (int i = 0; i < 60 * 180; ++i) {
            if (ResultShown()) {
                return true;
            }
            const GameStateType s = State();
            // Once a second while the offer is up, so a tap that comes too early is repeated.
            if (s == GameStateType::Revive && Shown(UIType::ContinueUI) && i % 60 == 0) {
                mH->TapLayerIf("ContinueUI/Close");
            } else if (s == GameStateType::Replay && mH->Facade()->IsItemAllIdle() && i % 20 == 0) {
                // Rows are added by hand to fill the board faster than play would, and only when
                // the pieces are at rest.
                mH->Facade()->CreateRowItems();
            }
            mH->Step();
        }
        return false;
    }
    std::string CalendarFileAfterTheWriter() {
        // This ends the game: mH is null afterwards, so it has to be the last step of a test.
        mH.reset();  // the writers write what is pending
        return Slurp(mDir / "daily.bytes");
    }
};

TEST_F(DailyGame, WonFromTheHomeScreenMarksTheTaskOnceAndLeadsBackToItsSheet) {
    WriteData("daily.bytes", Today(0, 1, 1));
    Boot({{UserData::KeyNowContinuousSuccessCount, "1"},
          {UserData::KeyBestContinuousSuccessCount, "1"}});
    StartFromHome(1);
    ASSERT_TRUE(WinByAMerge());
    // At least one and not exactly one, as an opening board may hold several 1s, which are all
    // collected in the same check.
    EXPECT_GE(RuntimeParam::dailyNowCount, 1) << "every one of the batch counts";
    EXPECT_TRUE(Calendar().IsDailyCompleteIndex(kYear, kMonth, kToday, 1));
    EXPECT_EQ(RuntimeParam::GetInstance().DailyCompleteCount(), 1);
    EXPECT_EQ(Sent("gga_daily_success"), 1);
    mH->Step(90);
    EXPECT_NE(Node("Show20UI/DailyBar"), nullptr) << "the medal bar shows the day's medal";
    EXPECT_NE(Node("Show20UI/DailyBar/Image (1)"), nullptr);
    // The back key leaves the result alone, and no milestone replaces it.
    mH->PressBack();
    mH->Step(10);
    EXPECT_TRUE(ResultShown());
    EXPECT_FALSE(Shown(UIType::QuitUI));
    // Asks for a milestone layer by hand, as a merge under the result might. The daily result has
    // to stay in front.
    Ui().ShowMiddleUI(15, true);
    mH->Step(10);
    EXPECT_TRUE(ResultShown());
    const size_t pieces = mH->Board()->Items().size();
    // Twenty seconds, long enough for a row to be due if the game were still running.
    mH->Step(60 * 20);
    EXPECT_EQ(mH->Board()->Items().size(), pieces) << "no row rises under the result";
    Tap("Show20UI/Button");
    mH->Step(60);
    EXPECT_FALSE(Shown(UIType::Show20UI));
    EXPECT_EQ(State(), GameStateType::Gohome);
    ASSERT_TRUE(Shown(UIType::DailyChallengeUI));
    ASSERT_TRUE(Shown(UIType::DailyPlayUI));
    EXPECT_EQ(RuntimeParam::selectDay, kToday);
    const std::string row = "DailyPlayUI/Bg/ScrollView/Viewport/Content/task1";
    EXPECT_EQ(SpriteOf(row + "/right"), "btn_done");
    // The stored run and best were both 1. The win makes the run 2, and the best follows because
    // it has been passed.
    EXPECT_EQ(RuntimeParam::GetInstance().NowContinuousSuccessCount(), 2);
    EXPECT_EQ(RuntimeParam::GetInstance().BestContinuousSuccessCount(), 2);
    // A done task is not started again.
    Tap(row);
    EXPECT_TRUE(Shown(UIType::DailyPlayUI));
    EXPECT_EQ(RuntimeParam::GetInstance().DailyStartCount(), 1);
    EXPECT_EQ(RuntimeParam::GetInstance().DailyCompleteCount(), 1) << "marked once";
    const std::string file = CalendarFileAfterTheWriter();
    // The first task has its mark and the second, with the same target, still has none, so the win
    // was written to the right place.
    EXPECT_NE(file.find("20261223|1,1,1|1,1,0|"), std::string::npos) << file;
}

TEST_F(DailyGame, LostFromTheHomeScreenEndsTheWinRun) {
    // Five pieces of 25 are out of reach of a board that only fills with rows, so the game has to
    // end in a loss.
    WriteData("daily.bytes", Today(0, 25, 5));
    Boot({{UserData::KeyNowContinuousSuccessCount, "2"},
          {UserData::KeyBestContinuousSuccessCount, "3"}});
    StartFromHome(2);
    ASSERT_TRUE(LoseToTheResult());
    EXPECT_LT(RuntimeParam::dailyNowCount, 5);
    EXPECT_EQ(Sent("gga_daily_fail"), 1);
    EXPECT_EQ(Sent("gga_daily_success"), 0);
    mH->Step(90);
    EXPECT_EQ(Node("Show20UI/DailyBar"), nullptr) << "a miss has no medal bar";
    Tap("Show20UI/Button");
    mH->Step(60);
    EXPECT_TRUE(Shown(UIType::DailyChallengeUI));
    EXPECT_TRUE(Shown(UIType::DailyPlayUI));
    // The loss puts the run from 2 to 0, while the best stays at 3.
    EXPECT_EQ(RuntimeParam::GetInstance().NowContinuousSuccessCount(), 0);
    EXPECT_EQ(RuntimeParam::GetInstance().BestContinuousSuccessCount(), 3);
    EXPECT_FALSE(Calendar().IsDailyCompleteIndex(kYear, kMonth, kToday, 2));
    EXPECT_EQ(RuntimeParam::GetInstance().DailyCompleteCount(), 0);
}

TEST_F(DailyGame, TheLastDayOfAMonthWonWinsItsTrophy) {
    std::string file;
    for (int d = 1; d <= 31; ++d) {
        // Three done tasks complete a day, and today has two. That makes 30 of 31 days, with one
        // task missing for the month.
        file += d == kToday ? Today(2, 1, 1) : DayLine(20261200 + d, 3);
    }
    WriteData("daily.bytes", file);
    Boot();
    OpenCalendar();
    EXPECT_EQ(TextOf("DailyChallengeUI/month/trophy/Text"), "30/31");
    EXPECT_EQ(Node("DailyChallengeUI/trophyLight"), nullptr);
    // The calendar was opened just to read the count. StartFromHome opens it again by the home
    // screen's button, which must be uncovered first.
    mH->PressBack();
    mH->Step(30);
    // Tasks 1 and 2 are already done and would not start, so the third is played. It completes the
    // day and with it the month.
    StartFromHome(3);
    ASSERT_TRUE(WinByAMerge());
    EXPECT_TRUE(Calendar().IsMonthComplete(kYear, kMonth));
    EXPECT_EQ(Calendar().GetTrophyCount(), 1);
    Tap("Show20UI/Button");
    mH->Step(60);
    mH->PressBack();  // the task sheet
    mH->Step(30);
    ASSERT_TRUE(Shown(UIType::DailyChallengeUI));
    EXPECT_EQ(Node("DailyChallengeUI/month/trophy/Text"), nullptr) << "no count on a won month";
    EXPECT_NE(Node("DailyChallengeUI/trophyLight"), nullptr);
    EXPECT_TRUE(InColour("DailyChallengeUI/month/trophy"));
    // The cell of the 23rd gets its medal in the same visit, so the day and the month are both
    // shown as won.
    EXPECT_EQ(SpriteOf("DailyChallengeUI/middle/23/medal"), "img_Medal");
}

}  // namespace

// plonkit-sim's scripts: bounded frames and drag steps with a message naming the line,
// commands in frame order (line order within a frame), and the commands a shorter run
// cuts off.
#include "SimScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>

#include "core/GameStateType.h"
#include "core/PropType.h"
#include "engine/base/Log.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "record/UserData.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

// A whole script, line ends included, that must not parse, with a fragment of the message expected
// for it.
struct BadScript {
    const char* name;
    const char* text;
    const char* error;
};

// Makes a failing case show its name instead of the bytes of its three pointers.
void PrintTo(const BadScript& c, std::ostream* os) {
    *os << c.name;
}

class SimScriptRefuses : public ::testing::TestWithParam<BadScript> {};

// Parse gets only text and no game, so each of these errors is found before a single frame is run.
TEST_P(SimScriptRefuses, NamingTheLine) {
    SimScript s;
    std::string error;
    EXPECT_FALSE(s.Parse(GetParam().text, &error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimScriptRefuses,
    ::testing::Values(
        // Once allocated a move for every one of two billion steps.
        BadScript{"DragWithTwoBillionSteps", "10 drag 0 1 2000000000\n", "line 1: bad command"},
        BadScript{"DragStepsAboveTheBound", "# a comment\n10 drag 0 1 601\n", "line 2"},
        // Once overflowed the frame number of the drag's release.
        BadScript{"FrameNearTheIntLimit", "2147483600 drag 0 1 100\n", "frame from 1"},
        BadScript{"DragEndingPastTheLastFrame", "999999999 drag 0 1 100\n", "would end after"},
        BadScript{"FrameZero", "0 row\n", "frame from 1"},
        BadScript{"FrameNegative", "-5 row\n", "frame from 1"},
        BadScript{"FrameWithoutCommand", "12\n", "expected FRAME COMMAND"},
        BadScript{"UnknownCommand", "12 jump\n", "unknown command 'jump'"},
        BadScript{"CellAboveTheBoard", "12 press 48\n", "bad command"},
        BadScript{"CellBelowTheEnteringRow", "12 move -7\n", "bad command"},
        BadScript{"DragWithoutTarget", "12 drag 5\n", "bad command"},
        BadScript{"ReleaseWithArguments", "12 release 3\n", "bad command"},
        BadScript{"TapWithoutPath", "12 tap\n", "bad command"},
        BadScript{"TapIfWithOnlyBlanks", "12 tapif   \n", "tapif LAYER/CHILD/PATH"},
        BadScript{"TapWithAnUnclosedQuote", "12 tap \"HomeUI/ReplayBtn\n", "bad command"},
        BadScript{"TapWithWordsAfterTheQuote", "12 tap \"HomeUI\" ReplayBtn\n", "bad command"},
        BadScript{"TapWithEmptyQuotes", "12 tap \"\"\n", "bad command"},
        BadScript{"PropWithoutCell", "12 prop\n", "bad command"},
        BadScript{"ShowOfAnUnknownLayer", "12 show PlayUI\n", "show LAYER: a UIType name"},
        BadScript{"HideWithoutLayer", "12 hide\n", "bad command"},
        BadScript{"NativeWithoutMethod", "12 native MySdkTool\n", "bad command"},
        BadScript{"SwipeWithoutDistances", "12 swipe DailyRankUI/Bg\n",
                  "swipe LAYER/CHILD/PATH DX DY"},
        BadScript{"SwipeWithOneDistance", "12 swipe DailyRankUI/Bg 300\n", "bad command"},
        BadScript{"SwipeWithoutPath", "12 swipe 0 300\n", "bad command"},
        BadScript{"SwipeFarBeyondTheScreen", "12 swipe DailyRankUI/Bg 0 1e9\n", "bad command"},
        BadScript{"SwipeByNotANumber", "12 swipe DailyRankUI/Bg 0 nan\n", "bad command"},
        BadScript{"SwipeEndingPastTheLastFrame", "999999999 swipe DailyRankUI 0 10\n",
                  "would end after"}),
    [](const ::testing::TestParamInfo<BadScript>& i) { return std::string(i.param.name); });

TEST(SimScript, CommandsRunInFrameOrderAndLineOrderWithinAFrame) {
    SimScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("30 row\n10 drag 0 5 4\n10 back\n\n  # note\n10 press 3\n", &error))
        << error;
    const auto& c = s.Commands();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].line, 3);
    EXPECT_EQ(c[2].line, 6);
    EXPECT_EQ(c[3].verb, SimVerb::Row);
    EXPECT_EQ(c[0].steps, 4);
    EXPECT_EQ(c[0].LastFrame(), 15);  // press at 10, moves at 11 to 14, release at 15
    // The script's last frame is the latest end among its commands, here the row at 30, not the
    // drag's release at 15.
    EXPECT_EQ(s.LastFrame(), 30);
}

// Without quotes the blanks at both ends are dropped, and so are a tab and the carriage return of
// a Windows line end. Quotes are needed for a name that ends in a blank. Inside them a backslash
// keeps a quote or a backslash as text, so the third path is read as A"B\C.
TEST(SimScript, ATapsPathIsTheRestOfTheLineOrAQuotedText) {
    SimScript s;
    std::string error;
    ASSERT_TRUE(
        s.Parse("10 tap Show20UI/Button (1)\n"
                "11 tapif \"GameUI/Rect/DailyTarget/NowCount \"\n"
                "12 tap \"A\\\"B\\\\C\"  \n"
                "13 tap   HomeUI/ReplayBtn \t\r\n"
                "14 tapif SoftPauseUI\n",
                &error))
        << error;
    const auto& c = s.Commands();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].path, "Show20UI/Button (1)") << "blanks inside a name stay";
    EXPECT_EQ(c[1].verb, SimVerb::TapIf);
    EXPECT_EQ(c[1].path, "GameUI/Rect/DailyTarget/NowCount ") << "the quotes keep the blank";
    EXPECT_EQ(c[2].path, "A\"B\\C");
    EXPECT_EQ(c[3].path, "HomeUI/ReplayBtn") << "blanks at the ends go";
    EXPECT_EQ(c[4].path, "SoftPauseUI");
}

// Blanks between the earlier words do not matter, but the text begins right after the single blank
// that follows the method. The second line has two blanks there, so one of them stays in the text,
// while its carriage return goes.
TEST(SimScript, NativeAnswersKeepTheirTextAsItStands) {
    SimScript s;
    std::string error;
    ASSERT_TRUE(
        s.Parse("5 native MySdkTool OnShowGDPRDialogCallBack 1#a b#c\n"
                "6  native  UICanvas/SettingUI OnJsCall  DeletePlayerData?x y\r\n"
                "7 native UICanvas/SettingUI OnJsCall\n",
                &error))
        << error;
    const auto& c = s.Commands();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].verb, SimVerb::Native);
    EXPECT_EQ(c[0].path, "MySdkTool");
    EXPECT_EQ(c[0].method, "OnShowGDPRDialogCallBack");
    EXPECT_EQ(c[0].text, std::optional<std::string>("1#a b#c"));
    EXPECT_EQ(c[1].path, "UICanvas/SettingUI");
    EXPECT_EQ(c[1].text, std::optional<std::string>(" DeletePlayerData?x y"))
        << "only the one blank after the method goes";
    // A missing text stays apart from an empty one, because the call is then to be made without an
    // argument.
    EXPECT_FALSE(c[2].text.has_value()) << "no text: no argument";
}

// The two distances are taken from the end of the line, so a path with a blank such as "Scroll
// View" needs no quotes. Quotes are still needed when the blank is the last character of the path.
TEST(SimScript, ASwipesPathIsAllButItsTwoDistancesAndItLastsTwelveFramesOfMoving) {
    SimScript s;
    std::string error;
    ASSERT_TRUE(
        s.Parse("10 swipe DailyRankUI/Bg/Scroll View 0 600\n"
                "40 swipe \"GameUI/Rect/DailyTarget/NowCount \" -12.5 -3\n",
                &error))
        << error;
    const auto& c = s.Commands();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].verb, SimVerb::Swipe);
    EXPECT_EQ(c[0].path, "DailyRankUI/Bg/Scroll View") << "a blank inside the path stays";
    // Exact comparison works here because 0, 600, -12.5 and -3 can all be held by a float without
    // rounding.
    EXPECT_EQ(c[0].dx, 0.0f);
    EXPECT_EQ(c[0].dy, 600.0f);
    // The finger goes down on the command's own frame, moves for kSwipeSteps frames and comes up
    // on the frame after, as in a drag.
    EXPECT_EQ(c[0].LastFrame(), 10 + SimScript::kSwipeSteps + 1);
    EXPECT_EQ(c[1].path, "GameUI/Rect/DailyTarget/NowCount ");
    EXPECT_EQ(c[1].dx, -12.5f);
    EXPECT_EQ(c[1].dy, -3.0f);
}

// A command counts as cut off when its last frame lies beyond the run, even if it starts within
// it. The drag has no step count and still ends at 19, so the default is 8 moves: press at 10,
// moves at 11 to 18, release at 19. With 18 frames it is the first one lost, with 19 it is the
// back command at 40.
TEST(SimScript, TellsWhichCommandAShorterRunCutsOff) {
    SimScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("5 row\n10 drag 0 1\n40 back\n", &error)) << error;
    EXPECT_EQ(s.FirstCutOffAfter(100), nullptr);
    // FirstCutOffAfter gives null when everything fits, so it is checked before the next line
    // reads through it.
    ASSERT_NE(s.FirstCutOffAfter(18), nullptr);  // the drag releases at frame 19
    EXPECT_EQ(s.FirstCutOffAfter(18)->line, 2);
    EXPECT_EQ(s.FirstCutOffAfter(19)->line, 3);
}

TEST(SimScript, AScriptLargerThanTheBoundIsNotRead) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "plonkit-sim-large-script.txt").string();
    {
        // Binary mode keeps each line end at one byte, so the bytes counted are the bytes written.
        // The stream closes at the end of this block, which puts the whole file on disk before
        // Load reads it.
        std::ofstream out(path, std::ios::binary);
        // Each line is a comment of 1025 bytes, so nothing in the script is wrong except its size.
        std::string line = "# " + std::string(1022, 'x') + "\n";
        // The loop goes on while the count is at the bound or below, so the file ends up larger
        // than kMaxBytes.
        for (size_t written = 0; written <= SimScript::kMaxBytes; written += line.size()) {
            out << line;
        }
    }
    SimScript s;
    std::string error;
    EXPECT_FALSE(s.Load(path, &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    std::filesystem::remove(path);
    // The same path is loaded again after the file is removed, to tell a missing file from one
    // that is too large.
    EXPECT_FALSE(s.Load(path, &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

// Parsing accepts the command, since whether the power-up is charged is known only when its frame
// is run. RunFrame then returns false with the script line in its message, and no power-up is left
// armed.
TEST(SimScript, APowerUpCommandNeedsACharge) {
    // The log is echoed when the variable is set at all, whatever its value.
    engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
    HarnessConfig cfg;
    // Without this stored value the game starts in its tutorial, as the first-start test below
    // relies on.
    cfg.storeSets.push_back({"turorial", "1"});
    GameHarness h(cfg);
    ASSERT_TRUE(h.BootToGame());
    h.Facade()->SetGameState(GameStateType::Replay);
    SimScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("1 prop 3\n", &error)) << error;
    EXPECT_FALSE(s.RunFrame(1, h, &error));
    EXPECT_EQ(error, "line 1: the power-up is not charged");
    EXPECT_EQ(h.Facade()->NowPropType(), PropType::None);
    engine::Log::SetEcho(true);
}

// The harness exists but has not booted for the first RunFrame, which must fail with a message
// naming the line, not crash on missing layers.
TEST(SimScript, ShowAndHideALayerByItsName) {
    engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
    HarnessConfig cfg;
    cfg.storeSets.push_back({"turorial", "1"});
    GameHarness h(cfg);
    SimScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("1 show SettingUI\n2 hide SettingUI\n", &error)) << error;
    EXPECT_FALSE(s.RunFrame(1, h, &error)) << "no layers before the game is loaded";
    EXPECT_NE(error.find("line 1: "), std::string::npos) << error;
    ASSERT_TRUE(h.BootToGame());
    UiManager* ui = h.Facade()->uiManager();
    // The script is parsed again so that frame 1 is run from a fresh state after the failed
    // attempt.
    ASSERT_TRUE(s.Parse("1 show SettingUI\n2 hide SettingUI\n", &error)) << error;
    ASSERT_TRUE(s.RunFrame(1, h, &error)) << error;
    // Showing takes effect within RunFrame itself, so the layer is checked before the game is
    // stepped.
    EXPECT_TRUE(ui->IsLayerShow(UIType::SettingUI));
    h.Step();
    ASSERT_TRUE(s.RunFrame(2, h, &error)) << error;
    EXPECT_FALSE(ui->IsLayerShow(UIType::SettingUI));
    engine::Log::SetEcho(true);
}

// A first start played by a script that follows the hints: the six lessons, the tap on the
// first row's text, free play until the next row ends the tutorial.
TEST(SimScript, AFirstStartIsPlayedByFollowingTheHints) {
    engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
    GameHarness h;  // a fresh install
    ASSERT_TRUE(h.BootToGame());
    // The drags below fit only the tutorial's fixed boards, so the test stops here if the game
    // began in another state.
    ASSERT_EQ(h.Facade()->gameStateManager()->CurrentState(), GameStateType::TutorialStart);
    std::string text;
    int frame = 150;  // script frames from now: the board has come in by then
    // A finger along neighbouring cells, three frames a cell, and time to settle.
    auto drag = [&](std::initializer_list<int> cells) {
        // Writes the drag as script lines and moves frame on, so the calls must stay in playing
        // order. The first drag has seven cells: press at 150, moves at 153 to 168, release at
        // 171, and the next drag begins at 231.
        bool first = true;
        for (int cell : cells) {
            text += std::to_string(frame) + (first ? " press " : " move ") + std::to_string(cell) +
                    "\n";
            first = false;
            frame += 3;
        }
        text += std::to_string(frame) + " release\n";
        frame += 60;
    };
    // Cells count six to a row from the bottom left, so a step of 6 goes up a row and a step of 1
    // sideways. This path climbs column 0 to row 2, crosses to column 2 and comes down on cell 2.
    drag({0, 6, 12, 13, 14, 8, 2});       // 2 onto 2
    drag({11, 17, 16, 15, 9, 3});         // the 4 into the gap
    drag({5, 11, 17, 16, 15, 14, 8, 2});  // 3 onto 3
    drag({2, 3});
    drag({1, 2, 3});
    drag({3, 4});
    frame += 240;  // the first row rises and its text waits for a tap
    // A press with a release one frame later and no move between them makes a tap, here on row 4,
    // column 2.
    text += std::to_string(frame) + " press 26\n" + std::to_string(frame + 1) + " release\n";
    frame += 60;
    drag({10, 16, 15, 14, 13, 12, 6});  // the 7 out of the way, as the idle hint shows
    drag({2, 8, 9, 10, 4});
    drag({3, 4});
    drag({4, 5});  // no pair is left: the next row ends the tutorial
    SimScript s;
    std::string error;
    ASSERT_TRUE(s.Parse(text, &error)) << error;
    // RunFrame comes before Step in each frame, so a command acts on the board the previous frame
    // left. The 300 frames after the last command leave time for the next row to rise and end the
    // tutorial.
    for (int f = 1; f <= frame + 300; ++f) {
        ASSERT_TRUE(s.RunFrame(f, h, &error)) << error;
        h.Step();
    }
    EXPECT_EQ(h.Facade()->gameStateManager()->CurrentState(), GameStateType::TutorialEnd)
        << h.DumpJson();
    EXPECT_TRUE(RuntimeParam::GetInstance().TutorialOff());
    engine::Log::SetEcho(true);
}

// The script's tap goes through the button, unlike the prop command, which names a cell.
// Afterwards the power-up is armed and PropMaskUI is showing.
TEST(SimScript, ATapOnThePowerUpButtonArmsIt) {
    engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
    HarnessConfig cfg;
    cfg.storeSets.push_back({"turorial", "1"});
    cfg.storeSets.push_back({UserData::KeyFirstUsedProp1, "1"});  // its tutorial seen
    GameHarness h(cfg);
    ASSERT_TRUE(h.BootToGame());
    UiManager* ui = h.Facade()->uiManager();
    // The home layer is hidden before play starts, as its own play button does, so that it does
    // not cover the button to be tapped.
    ui->HideLayer(UIType::HomeUI);
    h.Facade()->SetGameState(GameStateType::Replay);
    h.Step(150);
    // The charge is written directly instead of being earned by play, so the layers must be told
    // with RefreshPropPercent before the tap.
    RuntimeParam::GetInstance().NowPropPercent = 6;
    ui->RefreshPropPercent();
    SimScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("1 tap PropUI/PropBtn1\n", &error)) << error;
    ASSERT_TRUE(s.RunFrame(1, h, &error)) << error;
    h.Step(2);
    EXPECT_EQ(h.Facade()->NowPropType(), PropType::Prop1);
    EXPECT_TRUE(ui->IsLayerShow(UIType::PropMaskUI));
    engine::Log::SetEcho(true);
}

}  // namespace

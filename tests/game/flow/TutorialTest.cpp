// The first game's lessons played as a new player plays them: through touches on the real
// board, following the hint, with the texts, the mask's tap, the idle hint and the end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "../board/BoardGame.h"
#include "assets/LocalLanguage.h"
#include "engine/bridge/RecordingBackend.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "flow/GameStateManager.h"
#include "flow/GameTutorial.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

constexpr int C(int col, int row) {
    return row * 6 + col;
}

class Tutorial : public BoardGame {
  protected:
    GameTutorial& T() {
        auto* t = dynamic_cast<GameTutorial*>(Board()->gameTutorial());
        if (t == nullptr) {
            std::abort();  // the board always makes its tutorial
        }
        return *t;
    }
    GameStateType State() { return mHarness->Facade()->gameStateManager()->CurrentState(); }
    UiManager& Ui() { return *mHarness->Facade()->uiManager(); }
    // A fresh install: the first state is the tutorial.
    void FirstStart(const std::string& dataDir = "") {
        HarnessConfig cfg;
        cfg.dataDir = dataDir;
        Boot(cfg);
        ASSERT_EQ(State(), GameStateType::TutorialStart);
        ASSERT_TRUE(Settle());
    }
    // A finger along the cells: pressed on the first, moved leg by leg, let go on the last.
    void DragPath(std::initializer_list<int> cells, bool settle = true, int stepsPerLeg = 14) {
        const std::vector<int> path(cells);
        PressAt(Cell(path.front()));
        Step();
        for (size_t leg = 1; leg < path.size(); ++leg) {
            const engine::Vec3 a = Cell(path[leg - 1]);
            const engine::Vec3 b = Cell(path[leg]);
            for (int i = 1; i <= stepsPerLeg; ++i) {
                MoveToPoint(a + (b - a) * (static_cast<float>(i) / stepsPerLeg));
                Step();
            }
            Step(4);  // the piece catches up with the finger
        }
        ReleaseAt(Cell(path.back()));
        Step();
        if (settle) {
            ASSERT_TRUE(Settle()) << Describe();
        }
    }
    // A tap in the middle of the screen (on the mask when it is up).
    void TapScreen() {
        const engine::Vec2 middle = mHarness->CellToScreen(C(2, 4));
        mHarness->Press(middle);
        Step();
        mHarness->Release(middle);
        Step();
    }
    // The bridge calls of analytics events whose arguments mention `needle`.
    int Events(const std::string& needle) {
        int n = 0;
        for (const auto& c : mHarness->Recorder()->Calls()) {
            std::string all = c.method;
            for (const auto& a : c.Described()) {
                all += " " + a;
            }
            n += all.find("gga_tutorial") != std::string::npos &&
                         all.find(needle) != std::string::npos
                     ? 1
                     : 0;
        }
        return n;
    }
    bool MarkerShown() {
        engine::Node* n =
            engine::World::Get().Find("GameCanvas/GameArea/TutorialTxts/TutorialSelect");
        return n != nullptr && n->ActiveInHierarchy();
    }
};

// ---- the lessons

TEST_F(Tutorial, OnlyTheLessonsPieceReactsAndAWrongDropGoesBackToColumnZero) {
    FirstStart();
    EXPECT_EQ(T().TextIds(), std::vector<int>{GameTutorial::kTextMerge});
    ASSERT_TRUE(T().HintShown());
    EXPECT_EQ(T().HintCell(), C(0, 0));
    EXPECT_EQ(T().HintNumber(), 2);
    EXPECT_EQ(Events("\"Step\":1001"), 1) << "the first lesson's step";

    // Any other piece stays put.
    DragPath({C(5, 1), C(5, 2), C(3, 2)});
    EXPECT_EQ(NumberAt(C(5, 1)), 4) << Describe();
    DragPath({C(4, 0), C(3, 0)});
    EXPECT_EQ(NumberAt(C(4, 0)), 6) << Describe();
    EXPECT_EQ(Events("StepErro"), 0) << "an untouchable piece is no mistake";

    // The lesson's piece dropped in the wrong column comes back to column 0.
    DragPath({C(0, 0), C(0, 2), C(1, 2)});
    EXPECT_EQ(NumberAt(C(0, 0)), 2) << Describe();
    EXPECT_EQ(NumberAt(C(2, 0)), 2);
    EXPECT_EQ(Events("StepErro_1_1001"), 1);
    EXPECT_EQ(Events("StepErro_2_1001"), 1);
    DragPath({C(0, 0), C(0, 3), C(4, 3)});
    EXPECT_EQ(NumberAt(C(0, 0)), 2) << Describe();
    EXPECT_EQ(Events("StepErro_1_1001"), 1) << "the first-error event goes out once";
    EXPECT_EQ(Events("StepErro_2_1001"), 2) << "the error event every time";
    EXPECT_EQ(T().TutorialIndex(), 0);
}

TEST_F(Tutorial, TheMoveLessonGoesOnWithoutAMergeAndAWrongDropReturnsToItsCell) {
    FirstStart();
    DragPath({C(0, 0), C(0, 2), C(2, 2), C(2, 0)});
    ASSERT_EQ(NumberAt(C(2, 0)), 3) << Describe();
    EXPECT_EQ(T().TutorialIndex(), 1);
    EXPECT_EQ(T().TextIds(), std::vector<int>{GameTutorial::kTextMove}) << "33 replaces 4";
    EXPECT_EQ(T().HintCell(), C(5, 1));
    EXPECT_EQ(T().HintNumber(), 4);
    EXPECT_TRUE(MarkerShown()) << "the target cell is marked";

    DragPath({C(5, 1), C(5, 2), C(4, 2)});
    EXPECT_EQ(NumberAt(C(5, 1)), 4) << "back to its cell\n" << Describe();
    EXPECT_EQ(Events("StepErro_1_1002"), 1);

    DragPath({C(5, 1), C(5, 2), C(3, 2), C(3, 0)});
    EXPECT_EQ(NumberAt(C(3, 0)), 4) << Describe();
    EXPECT_EQ(T().TutorialIndex(), 2) << "no merge needed";
    EXPECT_EQ(T().TextIds(), std::vector<int>{GameTutorial::kTextMerge});
    EXPECT_EQ(T().HintCell(), C(5, 0));
    EXPECT_EQ(T().HintNumber(), 3);
    EXPECT_FALSE(MarkerShown());
}

// During the tutorial a released piece keeps the cell it was dragged into, where a
// finished tutorial would snap it to the nearest free cell.
TEST_F(Tutorial, AnAcceptedReleaseDoesNotSnap) {
    FirstStart();
    DragPath({C(0, 0), C(0, 2), C(2, 2), C(2, 0)});
    Item* four = At(C(5, 1));
    ASSERT_EQ(four->Number(), 4);
    const engine::Vec3 between = (Cell(C(2, 1)) + Cell(C(3, 1))) * 0.5f;
    PressAt(Cell(C(5, 1)));
    Step();
    for (int i = 1; i <= 20; ++i) {
        MoveToPoint(Cell(C(5, 1)) + (between - Cell(C(5, 1))) * (i / 20.0f));
        Step();
    }
    ReleaseAt(between);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(four->PosIndex(), C(3, 0)) << "it falls from the last cell it entered\n"
                                         << Describe();
}

TEST_F(Tutorial, AFreshInstallPlaysTheWholeTutorialByFollowingItsHints) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("plonkit-tutorial-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    FirstStart(dir.string());
    // The texts in their order, and the lesson's hint each time.
    DragPath({C(0, 0), C(0, 2), C(2, 2), C(2, 0)});
    DragPath({C(5, 1), C(5, 2), C(3, 2), C(3, 0)});
    EXPECT_EQ(T().TextIds(), std::vector<int>{GameTutorial::kTextMerge});
    DragPath({C(5, 0), C(5, 2), C(2, 2), C(2, 0)});
    EXPECT_EQ(T().TextIds(), std::vector<int>{GameTutorial::kTextMerge}) << "unchanged";
    EXPECT_EQ(T().HintNumber(), 4);
    DragPath({C(2, 0), C(3, 0)});
    EXPECT_TRUE(T().TextIds().empty()) << "lesson 4 takes the text away";
    EXPECT_EQ(T().HintNumber(), 5);
    DragPath({C(1, 0), C(3, 0)});
    EXPECT_EQ(T().HintNumber(), 6);
    DragPath({C(3, 0), C(4, 0)}, false);
    ASSERT_TRUE(mHarness->StepUntil([this] { return T().TutorialStep() == 1; }, 600)) << Describe();
    // A tap before the prompt has grown does nothing.
    TapScreen();
    EXPECT_FALSE(T().CanClickMask());
    EXPECT_EQ(T().TextIds(), std::vector<int>{GameTutorial::kTextNewRow}) << "an early tap";
    ASSERT_TRUE(Settle());

    // No pair left: the scripted row rises, text 7 waits for a tap on the dimmed board.
    ASSERT_EQ(T().TutorialStep(), 1) << Describe();
    const int row[6] = {1, 2, 3, 4, 3, 5};
    for (int col = 0; col < 6; ++col) {
        EXPECT_EQ(NumberAt(C(col, 0)), row[col]) << Describe();
    }
    EXPECT_EQ(NumberAt(C(4, 1)), 7);
    EXPECT_EQ(T().TextIds(), std::vector<int>{GameTutorial::kTextNewRow});
    EXPECT_FALSE(T().HintShown());
    engine::Node* prompt =
        engine::World::Get().Find("GameCanvas/GameArea/TutorialTxts/TutorialTxt/Image/Text");
    ASSERT_NE(prompt, nullptr);
    const engine::Text* promptText = prompt->GetComponent<engine::Text>();
    ASSERT_NE(promptText, nullptr);
    EXPECT_EQ(promptText->text, LocalLanguage::GetStringById(34));
    // The board takes no touch meanwhile.
    DragPath({C(2, 0), C(2, 1)});
    EXPECT_EQ(NumberAt(C(2, 0)), 3) << "the mask holds the board";
    Step(60);
    ASSERT_TRUE(T().CanClickMask());
    TapScreen();
    EXPECT_FALSE(T().CanClickMask());
    EXPECT_TRUE(T().TextIds().empty());
    EXPECT_EQ(T().SendEventStep(), 8);

    // Five idle seconds bring the free-play hint: the 7 over the second 3 goes out of the
    // way, up to row 2, across to column 0 and down to row 1.
    Step(5 * 60 - 30);
    EXPECT_FALSE(T().HintShown()) << "not before five seconds";
    Step(40);
    ASSERT_TRUE(T().HintShown());
    EXPECT_EQ(T().HintCell(), C(4, 1));
    EXPECT_EQ(T().HintNumber(), 7);
    // A touch hides it and starts the five seconds again.
    TapCell(C(0, 0));
    EXPECT_FALSE(T().HintShown());
    EXPECT_GT(T().IdleCountdown(), 4.5f);

    // Free play on; the next row ends the tutorial.
    DragPath({C(4, 1), C(4, 2), C(0, 2), C(0, 1)});
    DragPath({C(2, 0), C(2, 1), C(4, 1), C(4, 0)});
    EXPECT_EQ(NumberAt(C(4, 0)), 4) << Describe();
    mHarness->Facade()->CreateRowItems();
    ASSERT_TRUE(
        mHarness->StepUntil([this] { return State() == GameStateType::TutorialEnd; }, 60 * 5));
    EXPECT_FALSE(T().IsOpenTutorial());
    EXPECT_TRUE(RuntimeParam::GetInstance().TutorialOff());
    EXPECT_EQ(engine::KeyValueStore::Get().GetInt("turorial"), 1);
    EXPECT_TRUE(Ui().IsLayerShow(UIType::PropUI));
    for (int step = 1001; step <= 1010; ++step) {
        EXPECT_EQ(Events("\"Step\":" + std::to_string(step)), 1) << "step " << step;
    }
    Step(60);
    DragPath({C(3, 1), C(3, 2)});
    EXPECT_TRUE(T().TextIds().empty());

    // The next start is free play.
    mHarness.reset();
    HarnessConfig again;
    again.dataDir = dir.string();
    Boot(again);
    EXPECT_NE(State(), GameStateType::TutorialStart);
    mHarness.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(Tutorial, HelpFromTheHomeScreenReplaysItWithoutStepEvents) {
    Boot();
    ASSERT_TRUE(mHarness->StepUntil([this] { return Ui().IsLayerShow(UIType::HomeUI); }, 600));
    Step(60);
    ASSERT_TRUE(mHarness->TapLayer("HomeUI/HelpBtn"));
    ASSERT_TRUE(
        mHarness->StepUntil([this] { return State() == GameStateType::TutorialStart; }, 120));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(T().IsOpenTutorial());
    EXPECT_EQ(T().TextIds(), std::vector<int>{GameTutorial::kTextMerge});
    DragPath({C(0, 0), C(0, 2), C(1, 2)});
    EXPECT_EQ(NumberAt(C(0, 0)), 2) << "the lesson is kept" << Describe();
    DragPath({C(0, 0), C(0, 2), C(2, 2), C(2, 0)});
    EXPECT_EQ(T().TutorialIndex(), 1);
    EXPECT_EQ(T().TextIds(), std::vector<int>{GameTutorial::kTextMove});
    EXPECT_EQ(Events("\"Step\""), 0) << "no step events for a player who finished it";
    EXPECT_EQ(Events("StepErro_2_1001"), 1) << "error events are not held back";
}

// A replay holds its step events back, and still comes to the idle hint of free play.
TEST_F(Tutorial, AReplayFromHelpStillBringsTheIdleHint) {
    Boot();
    ASSERT_TRUE(mHarness->StepUntil([this] { return Ui().IsLayerShow(UIType::HomeUI); }, 600));
    Step(60);
    ASSERT_TRUE(mHarness->TapLayer("HomeUI/HelpBtn"));
    ASSERT_TRUE(
        mHarness->StepUntil([this] { return State() == GameStateType::TutorialStart; }, 120));
    ASSERT_TRUE(Settle());
    DragPath({C(0, 0), C(0, 2), C(2, 2), C(2, 0)});
    DragPath({C(5, 1), C(5, 2), C(3, 2), C(3, 0)});
    DragPath({C(5, 0), C(5, 2), C(2, 2), C(2, 0)});
    DragPath({C(2, 0), C(3, 0)});
    DragPath({C(1, 0), C(3, 0)});
    DragPath({C(3, 0), C(4, 0)});
    ASSERT_TRUE(mHarness->StepUntil([this] { return T().CanClickMask(); }, 600)) << Describe();
    TapScreen();
    Step(5 * 60 + 10);
    EXPECT_TRUE(T().HintShown());
    EXPECT_EQ(T().HintNumber(), 7);
    EXPECT_EQ(Events("\"Step\""), 0);
}

// A first start over the file a finished daily game leaves (an empty board in the daily
// mode) is a normal game all the same.
TEST_F(Tutorial, StartsInNormalModeOverADailyGamesSavedFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("plonkit-tutorial-daily-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "qaszv.bytes") << ",,0,1,0,0,0,0,2026,12,23";
    FirstStart(dir.string());
    EXPECT_EQ(RuntimeParam::NowGameType, GameType::Normal);
    EXPECT_EQ(RuntimeParam::GetInstance().NowDifficult, 0);
    EXPECT_EQ(T().TextIds(), std::vector<int>{GameTutorial::kTextMerge});
    mHarness.reset();
    std::filesystem::remove_all(dir);
}

// ---- the free-play hint's rule, on boards a player may leave

struct HintCase {
    const char* name;
    const char* pieces;
    bool found;
    GameTutorial::HintPath path;
};
void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.name;
}

class FreePlayHint : public BoardGame, public ::testing::WithParamInterface<HintCase> {};

TEST_P(FreePlayHint, TakesTheFirstPairAndMovesWhatStandsOnIt) {
    const HintCase& c = GetParam();
    Boot();
    ContinueBoard(c.pieces);
    GameTutorial::HintPath path;
    ASSERT_EQ(GameTutorial::FreePlayHint(Items(), &path), c.found) << Describe();
    if (!c.found) {
        return;
    }
    EXPECT_EQ(path.startCell, c.path.startCell);
    EXPECT_EQ(path.upRow, c.path.upRow);
    EXPECT_EQ(path.acrossCol, c.path.acrossCol);
    EXPECT_EQ(path.downRow, c.path.downRow);
    EXPECT_EQ(path.number, c.path.number);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FreePlayHint,
    ::testing::Values(
        // The board after the first row: the 7 over the second 3 goes to column 0.
        HintCase{"TheSevenOverTheSecondThree",
                 "0_1|1_2|2_3|3_4|4_3|5_5|10_7",
                 true,
                 {C(4, 1), 2, 0, 1, 7}},
        // Nothing on the pair: the first goes over to the second.
        HintCase{"AFreePairOfFours", "0_4|1_2|3_4", true, {C(0, 0), 1, 3, 0, 4}},
        // Over the first only; the highest piece of that column is the one to move.
        HintCase{"ATowerOverTheFirst", "0_5|6_2|12_6|4_5", true, {C(0, 2), 3, 1, 1, 6}},
        HintCase{"NoPairOfThreesFoursOrFives", "0_3|1_4|2_5|3_6|4_6", false, {}}),
    [](const ::testing::TestParamInfo<HintCase>& p) { return std::string(p.param.name); });

}  // namespace

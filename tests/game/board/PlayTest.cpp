// What follows a move: landing merges, score and combos, stars, bubbles, milestones.
#include <limits>
#include <ostream>
#include <string>

#include "BoardGame.h"
#include "ItemControllerTestAccess.h"
#include "flow/GameStateManager.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"

namespace {

RuntimeParam& Rp() {
    return RuntimeParam::GetInstance();
}

int CountOf(int number) {
    int n = 0;
    for (Item* it : ItemController::Items()) {
        n += it->Number() == number ? 1 : 0;
    }
    return n;
}

}  // namespace

// ---- a group coming to rest merges downward only when all its supports are equal

struct LandingCase {
    const char* name;
    const char* pieces;
    const char* links;
    int tapped;                                 // the floating group is let go here
    std::vector<std::pair<int, int>> expected;  // cell -> number once settled
    std::vector<int> empty;                     // cells left empty
    int score;
};

void PrintTo(const LandingCase& c, std::ostream* os) {
    *os << "pieces " << c.pieces << (*c.links ? std::string(", links ") + c.links : std::string())
        << ", let go at cell " << c.tapped << ": score " << c.score;
}

class Landing : public BoardGame, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, FloatingGroupLetGo) {
    const LandingCase& c = GetParam();
    Boot();
    ContinueBoard(c.pieces, c.links);
    TapCell(c.tapped);
    ASSERT_TRUE(Settle()) << Describe();
    for (auto [cell, number] : c.expected) {
        EXPECT_EQ(NumberAt(cell), number) << "cell " << cell << "\n" << Describe();
    }
    for (int cell : c.empty) {
        EXPECT_EQ(At(cell), nullptr) << "cell " << cell << "\n" << Describe();
    }
    EXPECT_EQ(Rp().NowScore, c.score);
}

INSTANTIATE_TEST_SUITE_P(
    Board, Landing,
    ::testing::Values(
        // 3|4 lands on 3|5: only one support is equal, so nothing merges.
        LandingCase{"HorizontalPairOneEqualSupport",
                    "0_3|1_5|24_3|25_4|5_1|4_1",
                    "24_25",
                    24,
                    {{0, 3}, {1, 5}, {6, 3}, {7, 4}},
                    {24, 25},
                    0},
        // 3|4 lands on 3|4: both merge, in one combo (3 + 4 * 1).
        LandingCase{"HorizontalPairBothEqual",
                    "0_3|1_4|24_3|25_4|5_1|4_1",
                    "24_25",
                    24,
                    {{0, 4}, {1, 5}},
                    {6, 7, 24, 25},
                    7},
        // The lower 3 of a 3/6 column breaks away onto the 3; the 6 falls after it.
        LandingCase{"VerticalPairLowerEqual",
                    "0_3|24_3|30_6|5_1|4_1",
                    "24_30",
                    24,
                    {{0, 4}, {6, 6}},
                    {12, 24, 30},
                    3},
        LandingCase{"VerticalPairLowerUnequal",
                    "0_2|24_3|30_6|5_1|4_1",
                    "24_30",
                    24,
                    {{0, 2}, {6, 3}, {12, 6}},
                    {24, 30},
                    0}),
    [](const auto& tc) { return std::string(tc.param.name); });

// ---- score and combos

struct ScoreCase {
    const char* name;
    const char* pieces;
    int from, to;
    bool daily;
    int score;  // gained
    int combo;
    int top;  // the number left at the bottom of column 0 (or at `to`)
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << "pieces " << c.pieces << ", drag " << c.from << "->" << c.to
        << (c.daily ? " (daily)" : "") << ": +" << c.score << ", combo " << c.combo << ", leaves "
        << c.top;
}

class Scoring : public BoardGame, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(Scoring, OneMove) {
    const ScoreCase& c = GetParam();
    Boot();
    ContinueBoard(c.pieces, "", 100);
    if (c.daily) {
        RuntimeParam::NowGameType = GameType::DailyChallenge;
        RuntimeParam::dailyTargetNumber = 40;
        RuntimeParam::dailyTargetCount = 1;
    }
    const int64_t mergesBefore = Board()->MergeCount();
    DragCell(c.from, c.to);
    ASSERT_TRUE(Settle()) << Describe();
    EXPECT_EQ(Rp().NowScore, 100 + c.score);
    EXPECT_EQ(Board()->ComboCount(), c.combo);
    // One move, one combo: every merge of it counted once in the statistics.
    EXPECT_EQ(Board()->MergeCount() - mergesBefore, c.combo);
    EXPECT_EQ(NumberAt(c.to % 6), c.top) << Describe();
}

INSTANTIATE_TEST_SUITE_P(Board, Scoring,
                         ::testing::Values(
                             // Two 7s make an 8: 7 points.
                             ScoreCase{"OneMergeOfSevens", "0_7|2_7|5_1|4_1", 0, 2, false, 7, 1, 8},
                             // 7 onto 7, the 8 lands on an 8, the 9 on a 9: 7 + 8 * 1 + 9 * 2.
                             ScoreCase{"ThreeMergesInOneCombo", "0_9|6_8|12_7|1_1|7_2|13_7|5_3|4_3",
                                       13, 12, false, 33, 3, 10},
                             // The same cascade in a daily game leaves the score alone.
                             ScoreCase{"DailyGameKeepsTheScore",
                                       "0_9|6_8|12_7|1_1|7_2|13_7|5_3|4_3", 13, 12, true, 0, 3,
                                       10}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(BoardGame, ComboRestartsWithTheNextTouch) {
    Boot();
    ContinueBoard("0_7|2_7|3_5|5_5");
    DragCell(0, 2);
    ASSERT_EQ(Board()->ComboCount(), 1);
    DragCell(3, 5);
    EXPECT_EQ(Board()->ComboCount(), 1) << "a new selection starts a new combo";
    EXPECT_EQ(Rp().NowScore, 7 + 5);
}

TEST_F(BoardGame, ScoreStopsAtTheLimit) {
    Boot();
    ContinueBoard("0_7|2_7|5_1|4_1");
    Rp().NowScore = std::numeric_limits<int>::max() - 3;
    DragCell(0, 2);
    EXPECT_EQ(Rp().NowScore, std::numeric_limits<int>::max());
}

// ---- stars

TEST_F(BoardGame, TwoStarsChargeThePowerUpAndLeaveNothing) {
    Boot();
    ContinueBoard("0_-10|1_-10|5_3|4_3", "", 40);
    Rp().NowPropPercent = 2;
    const size_t before = Items().size();
    DragCell(1, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Items().size(), before - 2) << Describe();
    EXPECT_EQ(At(0), nullptr);
    EXPECT_EQ(At(1), nullptr);
    EXPECT_EQ(Rp().NowPropPercent, 3);
    EXPECT_EQ(Rp().NowScore, 40) << "a star pair scores nothing";
}

// ---- bubbles

TEST_F(BoardGame, BubbleTiedToAMergingPiecePops) {
    Boot();
    // The bubble at 7 is tied to the 3 at 1; the 3 from cell 0 slides onto it.
    ContinueBoard("1_3|7_100|0_3|5_2|4_2", "1_7");
    ASSERT_TRUE(At(7)->IsBubble());
    ASSERT_EQ(At(7)->NeighborCount(), 2);
    DragCell(0, 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(NumberAt(1), 4);
    EXPECT_EQ(At(7), nullptr) << "freed and popped\n" << Describe();
    for (Item* it : Items()) {
        EXPECT_FALSE(it->IsBubble());
    }
}

// ---- milestones

TEST_F(BoardGame, TwentyLeavesAtOnceAndItsScreenShowsOnlyOnce) {
    Boot();
    ContinueBoard("0_19|2_19|3_19|5_19");
    DragCell(0, 2, 10);
    // The 20 went at the milestone check; its copy flies for 0.5 s.
    EXPECT_EQ(NumberAt(2), 0) << Describe();
    ASSERT_TRUE(Settle());
    Step(40);
    EXPECT_EQ(Rp().Now20Count(), 1);
    ASSERT_EQ(MiddleScreens().size(), 1u);
    EXPECT_EQ(MiddleScreens()[0], std::make_pair(20, true));
    EXPECT_FALSE(Board()->CanShow20UI());
    DragCell(3, 5, 10);
    ASSERT_TRUE(Settle());
    Step(40);
    EXPECT_EQ(Rp().Now20Count(), 2) << "one per 20";
    EXPECT_EQ(MiddleScreens().size(), 1u) << "the 20 screen shows only the first time";
    // (Nothing but the 20 was left, so a new row rose before the milestone check.)
    EXPECT_EQ(CountOf(20), 0) << Describe();
}

TEST_F(BoardGame, FifteenScreenComesBeforeTheTwenty) {
    Boot();
    // The 20 rests on the first 14 and drops to its cell when that one moves.
    ContinueBoard("0_14|2_14|6_20|3_1|5_1");
    ItemControllerTestAccess::SetCanShow15UI(*Board(), true);
    DragCell(0, 2);
    ASSERT_TRUE(Settle());
    Step(40);
    ASSERT_EQ(MiddleScreens().size(), 1u);
    EXPECT_EQ(MiddleScreens()[0], std::make_pair(15, true));
    EXPECT_FALSE(Board()->CanShow15UI());
    EXPECT_EQ(CountOf(20), 1) << "the 20 waits for the next check";
    EXPECT_EQ(Rp().Now20Count(), 0);
    DragCell(3, 5);  // 1 + 1: the next milestone check
    ASSERT_TRUE(Settle());
    Step(40);
    EXPECT_EQ(CountOf(20), 0) << Describe();
    EXPECT_EQ(Rp().Now20Count(), 1);
    ASSERT_EQ(MiddleScreens().size(), 2u);
    EXPECT_EQ(MiddleScreens()[1], std::make_pair(20, true));
}

TEST_F(BoardGame, DailyTargetsAreCollectedUntilTheCountIsMet) {
    Boot();
    ContinueBoard("0_5|2_5|3_5|5_5");
    RuntimeParam::NowGameType = GameType::DailyChallenge;
    RuntimeParam::dailyTargetNumber = 6;
    RuntimeParam::dailyTargetCount = 2;
    RuntimeParam::dailyNowCount = 0;
    DragCell(0, 2);
    ASSERT_TRUE(Settle());
    Step(40);
    EXPECT_EQ(RuntimeParam::dailyNowCount, 1);
    EXPECT_EQ(NumberAt(2), 0) << "the target left the board";
    EXPECT_TRUE(MiddleScreens().empty());
    DragCell(3, 5);
    ASSERT_TRUE(Settle());
    Step(40);
    EXPECT_EQ(RuntimeParam::dailyNowCount, 2);
    ASSERT_EQ(MiddleScreens().size(), 1u);
    EXPECT_EQ(MiddleScreens()[0], std::make_pair(6, false)) << "the daily screen has no advert";
}

// Regression: a row due on the frame after a 20 was made in the top row used to end the
// game first, with the 20 still on the board and never counted.
struct TopRowCase {
    const char* name;
    bool daily;
    int made;  // the two pieces at 42 and 43 merge into this number
};

void PrintTo(const TopRowCase& c, std::ostream* os) {
    *os << (c.daily ? "daily target " : "normal game, ") << c.made << " made in the top row";
}

class TopRowMilestone : public BoardGame, public ::testing::WithParamInterface<TopRowCase> {};

TEST_P(TopRowMilestone, IsCollectedBeforeTheRowThatWouldEndTheGame) {
    const TopRowCase& c = GetParam();
    Boot();
    // Columns 0 and 1 full up to row 6 with numbers that make no pair; the two pieces of
    // row 7 are the only pair on the board.
    std::string pieces;
    for (int row = 0; row < 7; ++row) {
        pieces += std::to_string(row * 6) + "_" + std::to_string(row + 1) + "|";
        pieces += std::to_string(row * 6 + 1) + "_" + std::to_string(row + 21) + "|";
    }
    pieces += "42_" + std::to_string(c.made - 1) + "|43_" + std::to_string(c.made - 1);
    ContinueBoard(pieces);
    if (c.daily) {
        RuntimeParam::NowGameType = GameType::DailyChallenge;
        RuntimeParam::dailyTargetNumber = c.made;
        RuntimeParam::dailyTargetCount = 3;
        RuntimeParam::dailyNowCount = 0;
    }
    const size_t before = Items().size();
    auto collected = [&c] {
        return c.daily ? RuntimeParam::dailyNowCount : RuntimeParam::GetInstance().Now20Count();
    };
    auto over = [this] {
        return mHarness->Facade()->gameStateManager()->CurrentState() == GameStateType::Over;
    };
    PressAt(Cell(43));
    Step();
    for (int i = 1; i <= 6; ++i) {
        MoveToPoint(Cell(43) + (Cell(42) - Cell(43)) * (static_cast<float>(i) / 6.0f));
        Step();
    }
    ReleaseAt(Cell(42));
    // Until the copy arrives (the next row may fill the top row again, so later frames
    // prove nothing).
    for (int frame = 0; frame < 300 && collected() == 0 && !over(); ++frame) {
        Step();
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_FALSE(over()) << Describe();
    EXPECT_EQ(collected(), 1);
    // The row that was due has risen, with nothing in the top row to end the game.
    EXPECT_EQ(Items().size(), before - 2 + 6) << Describe();
}

INSTANTIATE_TEST_SUITE_P(Board, TopRowMilestone,
                         ::testing::Values(TopRowCase{"TwentyInANormalGame", false, 20},
                                           TopRowCase{"DailyTarget", true, 12}),
                         [](const auto& tc) { return std::string(tc.param.name); });

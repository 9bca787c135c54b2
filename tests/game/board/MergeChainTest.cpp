// Merges that chain while pieces are still popping or moving down: every piece held in
// Merging is handed back, and the board settles again and takes the next touch.
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "BoardGame.h"
#include "record/RuntimeParam.h"

namespace {

std::map<int, int> CountByNumber() {
    std::map<int, int> out;
    for (Item* it : ItemController::Items()) {
        ++out[it->Number()];
    }
    return out;
}

}  // namespace

// ---- two drag merges in a row, at several drag speeds

struct ChainCase {
    const char* name;
    const char* pieces;
    const char* links;
    int from, to;
    int steps;                          // frames the finger takes from `from` to `to`
    std::map<int, int> expectedCounts;  // number -> pieces once settled (before any row)
};

void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << "pieces " << c.pieces << ", links " << c.links << ", drag " << c.from << "->" << c.to
        << " in " << c.steps << " frames";
}

class ChainedDragMerges : public BoardGame, public ::testing::WithParamInterface<ChainCase> {
  protected:
    // Presses on the case's piece, moves it in its steps to the target and lets go;
    // `eachFrame` runs after every frame of the move.
    void DragAsTheCaseSays(const std::function<void()>& eachFrame = [] {}) {
        const ChainCase& c = GetParam();
        PressAt(Cell(c.from));
        Step();
        for (int i = 1; i <= c.steps; ++i) {
            MoveToPoint(Cell(c.from) + (Cell(c.to) - Cell(c.from)) *
                                           (static_cast<float>(i) / static_cast<float>(c.steps)));
            Step();
            eachFrame();
        }
        ReleaseAt(Cell(c.to));
    }
};

TEST_P(ChainedDragMerges, BoardSettlesAndTakesTheNextTouch) {
    const ChainCase& c = GetParam();
    Boot();
    ContinueBoard(c.pieces, c.links);
    DragAsTheCaseSays();
    // Every frame is checked: a piece in Merging must be waiting for its pop or for the
    // piece moving into it.
    ASSERT_TRUE(Settle(600)) << "the board never settled again\n" << Describe();
    for (Item* it : Items()) {
        EXPECT_NE(it->NowState(), ItemStateType::Merging) << Describe();
    }
    // The pieces here always leave a pair, so no row has risen yet.
    EXPECT_EQ(CountByNumber(), c.expectedCounts) << Describe();
    // The next touch is taken: the 9 in the corner moves one cell left.
    Item* nine = At(5);
    ASSERT_NE(nine, nullptr) << Describe();
    DragCell(5, 4, 4);
    EXPECT_EQ(At(4), nine) << "the second drag was ignored\n" << Describe();
}

// The pop of the number a drag merge made ends while that piece, taken by the next merge,
// moves down into its partner: the pop must leave it alone, or it cuts that merge off.
TEST_P(ChainedDragMerges, NoPopCutsOffTheMergeThatFollows) {
    const ChainCase& c = GetParam();
    Boot();
    ContinueBoard(c.pieces, c.links);
    std::map<const Item*, ItemStateType> last;
    std::vector<std::string> cut;
    auto watch = [&] {
        for (Item* it : Items()) {
            auto seen = last.find(it);
            if (seen != last.end() && seen->second == ItemStateType::FalldownMerge &&
                it->NowState() == ItemStateType::DragEnd) {
                cut.push_back("a " + std::to_string(it->Number()) + " at " +
                              std::to_string(it->PosIndex()));
            }
            last[it] = it->NowState();
        }
    };
    DragAsTheCaseSays(watch);
    for (int i = 0; i < 300; ++i) {
        Step();
        watch();
    }
    EXPECT_TRUE(cut.empty()) << "downward merges cut off: " << ::testing::PrintToString(cut) << "\n"
                             << Describe();
}

namespace {

// A linked 5|4 dragged right onto a 4: the 4s make a 5, and the dragged 5 slides onto
// that new 5 while its pop still runs; the 6 then lands on the 6 below.
constexpr const char* kFiveFourOntoFour = "0_1|1_2|2_6|6_5|7_4|8_4|3_9|5_9";
// The same without the 6 below: the chain ends with a 6 resting on the 3.
constexpr const char* kFiveFourOntoFourOnAThree = "0_1|1_2|2_3|6_5|7_4|8_4|3_9|5_9";

ChainCase Chain(const char* name, const char* pieces, int steps, std::map<int, int> counts) {
    return ChainCase{name, pieces, "6_7", 6, 8, steps, std::move(counts)};
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Board, ChainedDragMerges,
    ::testing::Values(
        Chain("OntoTheSixIn2Frames", kFiveFourOntoFour, 2, {{1, 1}, {2, 1}, {7, 1}, {9, 2}}),
        Chain("OntoTheSixIn3Frames", kFiveFourOntoFour, 3, {{1, 1}, {2, 1}, {7, 1}, {9, 2}}),
        Chain("OntoTheSixIn4Frames", kFiveFourOntoFour, 4, {{1, 1}, {2, 1}, {7, 1}, {9, 2}}),
        Chain("OntoTheSixIn5Frames", kFiveFourOntoFour, 5, {{1, 1}, {2, 1}, {7, 1}, {9, 2}}),
        Chain("OntoTheSixIn6Frames", kFiveFourOntoFour, 6, {{1, 1}, {2, 1}, {7, 1}, {9, 2}}),
        Chain("OntoTheSixIn8Frames", kFiveFourOntoFour, 8, {{1, 1}, {2, 1}, {7, 1}, {9, 2}}),
        Chain("OntoTheSixIn12Frames", kFiveFourOntoFour, 12, {{1, 1}, {2, 1}, {7, 1}, {9, 2}}),
        Chain("OntoTheSixIn30Frames", kFiveFourOntoFour, 30, {{1, 1}, {2, 1}, {7, 1}, {9, 2}}),
        Chain("OntoAThreeIn3Frames", kFiveFourOntoFourOnAThree, 3,
              {{1, 1}, {2, 1}, {3, 1}, {6, 1}, {9, 2}}),
        Chain("OntoAThreeIn5Frames", kFiveFourOntoFourOnAThree, 5,
              {{1, 1}, {2, 1}, {3, 1}, {6, 1}, {9, 2}}),
        Chain("OntoAThreeIn12Frames", kFiveFourOntoFourOnAThree, 12,
              {{1, 1}, {2, 1}, {3, 1}, {6, 1}, {9, 2}})),
    [](const auto& tc) { return std::string(tc.param.name); });

// ---- a drag into a piece that another one is moving down into

struct Waypoint {
    int cell;
    int frames;  // to get there
    int wait;    // frames held there
};

struct PathMove {
    int press;
    std::vector<Waypoint> path;
};

// Regression (found by random play): the dragged 5 slides onto the 5 at cell 2 while the
// 5 above it moves down to merge into it. The 5 at cell 2 becomes a 6 and the mover used
// to arrive on it all the same, leaving two pieces in one cell.
TEST_F(BoardGame, DragMergeIntoAPieceAwaitingAMergeSendsTheMoverBack) {
    Boot();
    ContinueBoard("2_5|4_6|0_6|3_4|5_5|1_4|9_5|7_5|8_4|11_4", "3_9");
    const std::vector<PathMove> moves = {PathMove{2, {{9, 4, 2}, {9, 1, 5}}},
                                         PathMove{9, {{26, 2, 4}, {8, 5, 1}, {2, 2, 0}}}};
    for (const PathMove& m : moves) {
        engine::Vec3 at = Cell(m.press);
        PressAt(at);
        Step();
        for (const Waypoint& w : m.path) {
            const engine::Vec3 to = Cell(w.cell);
            for (int i = 1; i <= w.frames; ++i) {
                MoveToPoint(at +
                            (to - at) * (static_cast<float>(i) / static_cast<float>(w.frames)));
                Step();
                ASSERT_FALSE(HasFatalFailure());
            }
            Step(w.wait);
            ASSERT_FALSE(HasFatalFailure());
            at = to;
        }
        ReleaseAt(at);
        Step();
        ASSERT_TRUE(Settle(600)) << "the board never settled again\n" << Describe();
    }
    for (Item* it : Items()) {
        EXPECT_NE(it->NowState(), ItemStateType::Merging) << Describe();
    }
}

// ---- whichever side of a downward merge goes first, the other is let go

// X (the 5 at 7) moves down into Y (the 5 at 1) when something else happens to one of
// them: a drag merge, a piece landing on the mover, a removal.
enum class HandOff {
    DragMergeIntoTheMover,
    DragMergeIntoTheWaitingPiece,
    PieceLandingOnTheMover,
    MoverRemoved,
    WaitingPieceRemoved,
};

struct HandOffCase {
    const char* name;
    HandOff what;
    std::map<int, int> expectedCounts;  // number -> pieces once settled
    int atOne;                          // the number left in cell 1
};

void PrintTo(const HandOffCase& c, std::ostream* os) {
    *os << c.name << ": leaves " << c.atOne << " in cell 1";
}

class DownwardMergeHandOff : public BoardGame, public ::testing::WithParamInterface<HandOffCase> {};

TEST_P(DownwardMergeHandOff, NothingIsLeftWaitingInMerging) {
    const HandOffCase& c = GetParam();
    Boot();
    // X rests on Y, held by its link to the 3 at 6; a lone 5 at 3 can be merged in by
    // hand; Z (the 5 at 13) rests on X.
    ContinueBoard("0_2|1_5|6_3|7_5|13_5|3_5|4_9|5_9", "6_7");
    Item* x = At(7);
    Item* y = At(1);
    Item* z = At(13);
    Item* d = At(3);
    ASSERT_EQ(x->NeighborCount(), 2) << Describe();
    // What the landing test does when the link goes: X moves down into Y.
    Board()->UnlockTwoItem(x, At(6));
    x->SetFalldownMerge(y);
    ASSERT_EQ(x->NowState(), ItemStateType::FalldownMerge);
    ASSERT_EQ(y->MergeMover(), x);
    Step(2);  // X is on its way
    switch (c.what) {
        case HandOff::DragMergeIntoTheMover:
            ASSERT_TRUE(Board()->MergeItem(d, x));
            break;
        case HandOff::DragMergeIntoTheWaitingPiece:
            ASSERT_TRUE(Board()->MergeItem(d, y));
            break;
        case HandOff::PieceLandingOnTheMover:
            // Z has landed on the cell X left and finds X below it.
            z->SetPosition(7);
            z->SetFalldownMerge(x);
            break;
        case HandOff::MoverRemoved:
            Board()->DeleteItem(x);
            break;
        case HandOff::WaitingPieceRemoved:
            Board()->DeleteItem(y);
            break;
    }
    // Every frame is checked: nothing in Merging without a pop or a mover, one piece a cell.
    Step();
    ASSERT_FALSE(HasFatalFailure());
    Board()->AfterAllFalldown();  // Z, left hanging in some cases, comes down too
    ASSERT_TRUE(Settle(600)) << "the board never settled again\n" << Describe();
    for (Item* it : Items()) {
        EXPECT_NE(it->NowState(), ItemStateType::Merging) << Describe();
    }
    EXPECT_EQ(CountByNumber(), c.expectedCounts) << Describe();
    EXPECT_EQ(NumberAt(1), c.atOne) << Describe();
}

INSTANTIATE_TEST_SUITE_P(
    Board, DownwardMergeHandOff,
    ::testing::Values(
        // The mover becomes a 6 where it is; Y steps aside and Z lands on the 6.
        HandOffCase{"DragMergeIntoTheMover",
                    HandOff::DragMergeIntoTheMover,
                    {{2, 1}, {3, 1}, {5, 2}, {6, 1}, {9, 2}},
                    6},
        // Y becomes a 6; the mover goes back up and lands on it, Z lands on the mover,
        // the two 5s make a 6, and that 6 lands on Y's 6.
        HandOffCase{"DragMergeIntoTheWaitingPiece",
                    HandOff::DragMergeIntoTheWaitingPiece,
                    {{2, 1}, {3, 1}, {7, 1}, {9, 2}},
                    7},
        // Z merges into X; Y steps aside.
        HandOffCase{"PieceLandingOnTheMover",
                    HandOff::PieceLandingOnTheMover,
                    {{2, 1}, {3, 1}, {5, 2}, {6, 1}, {9, 2}},
                    6},
        // Y steps aside (the mover still held its cell) and Z falls into cell 1.
        HandOffCase{"MoverRemoved", HandOff::MoverRemoved, {{2, 1}, {3, 1}, {5, 3}, {9, 2}}, 5},
        // X goes back up and falls into the empty cell, and Z lands on it: a 6.
        HandOffCase{"WaitingPieceRemoved",
                    HandOff::WaitingPieceRemoved,
                    {{2, 1}, {3, 1}, {5, 1}, {6, 1}, {9, 2}},
                    6}),
    [](const auto& tc) { return std::string(tc.param.name); });

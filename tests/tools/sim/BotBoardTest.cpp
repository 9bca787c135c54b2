// The greedy bot's board model: drags, drag merges, falls, landing merges, bubbles and
// 20s as the real board does them, and the plan it picks from them.
#include "BotBoard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace bot {
namespace {

// Rows as text, top row first, the last line row 0: numbers, B a bubble, * a star, . empty.
BotBoard Board(const std::vector<std::string>& rows,
               const std::vector<std::pair<int, int>>& links = {}) {
    // Put is called just for cells that hold something, so the board has to start cleared: a dot,
    // or a row with fewer than six entries, leaves its cells empty.
    BotBoard b;
    b.Clear();
    // The first text is the highest row, so the index is turned over: with three texts top is 2,
    // the first one fills cells 12 to 17 and the last one cells 0 to 5.
    const int top = static_cast<int>(rows.size()) - 1;
    for (int i = 0; i <= top; ++i) {
        std::istringstream in(rows[static_cast<size_t>(i)]);
        std::string cell;
        // Reading ends at the sixth column or when the text runs out, whichever comes first, so
        // extra entries in a row are ignored.
        for (int col = 0; col < kCols && in >> cell; ++col) {
            const int at = (top - i) * kCols + col;
            if (cell == "B") {
                b.Put(at, kBubble);
            } else if (cell == "*") {
                b.Put(at, kStar);
            } else if (cell != ".") {
                // stoi throws on a word that does not begin with a number, so a mistyped cell
                // fails the test instead of passing as empty.
                b.Put(at, std::stoi(cell));
            }
        }
    }
    // Links name cells of the finished board, counted from the bottom left, so the pieces go in
    // first. The pair {6, 12} ties rows 1 and 2 of column 0.
    for (auto [a, c] : links) {
        b.Link(a, c);
    }
    return b;
}

// The board as the same text, for failure messages and comparisons.
std::string Text(const BotBoard& b) {
    std::string out;
    // Rows are printed from the highest occupied one down, so empty rows above the pieces do not
    // appear and an empty board gives an empty string.
    for (int row = b.MaxHeight() - 1; row >= 0; --row) {
        for (int col = 0; col < kCols; ++col) {
            const int n = b.At(row * kCols + col);
            // The blank goes before each column except the first. Expected texts are compared
            // whole, so they must have no blank before the line end.
            out += col == 0 ? "" : " ";
            out += n == kEmpty ? "." : n == kBubble ? "B" : n == kStar ? "*" : std::to_string(n);
        }
        out += "\n";
    }
    return out;
}

// The 3 at cell 0 first moves to the empty cell 1, then onto the 3 at cell 2, where the two become
// a 4. The held piece is used up by that merge, which pressedGone tells the caller.
TEST(BotBoardStep, SlidingOntoAnEqualPieceMergesIntoTheNextNumber) {
    BotBoard b = Board({"3 . 3 . . ."});
    Outcome o;
    // Step reads the held cell and writes back where the piece went, so the same variable is
    // passed to each step of one drag.
    int held = 0;
    ASSERT_TRUE(b.Step(&held, Dir::Right, &o));
    ASSERT_TRUE(b.Step(&held, Dir::Right, &o));
    EXPECT_EQ(Text(b), ". . 4 . . .\n");
    EXPECT_TRUE(o.pressedGone);
    EXPECT_EQ(o.merges, 1);
    EXPECT_EQ(o.highest, 4);
}

// From cell 0 the three directions meet three different stops: the 4 on the right, the side edge
// on the left and the floor below. A refused step must leave both the board and the held cell as
// they were.
TEST(BotBoardStep, ADifferentNumberOrTheEdgeStopsTheGroupAndChangesNothing) {
    for (Dir d : {Dir::Right, Dir::Left, Dir::Down}) {
        BotBoard b = Board({"3 4 . . . ."});
        const std::string before = Text(b);
        Outcome o;
        int held = 0;
        EXPECT_FALSE(b.Step(&held, d, &o)) << static_cast<int>(d);
        EXPECT_EQ(Text(b), before);
        EXPECT_EQ(held, 0);
    }
}

// On the first board the held bubble has a 2 in front of it. On the second the pair moves once, to
// cells 1 and 2, and then its bubble faces another bubble at cell 3: being alike is not enough for
// a bubble to merge.
TEST(BotBoardStep, ABubbleNeverMergesAndStopsItsGroup) {
    BotBoard b = Board({"B B 2 . . ."}, {{0, 1}});  // a bubble pair tied together
    Outcome o;
    int held = 1;
    EXPECT_FALSE(b.Step(&held, Dir::Right, &o));
    BotBoard c = Board({"2 B . B . ."}, {{0, 1}});
    held = 0;
    ASSERT_TRUE(c.Step(&held, Dir::Right, &o));
    EXPECT_FALSE(c.Step(&held, Dir::Right, &o)) << Text(c);
}

// After the step the held 5 is at cell 1 and the merged 5 at cell 2. They are neighbours but no
// longer tied, so the group of cell 1 is its own bit alone.
TEST(BotBoardStep, AMemberThatMergesLeavesTheGroupTheFingerStillHolds) {
    // A linked 5|4 dragged right: the 4 slides onto the 4, the 5 stays held.
    BotBoard b = Board({"5 4 4 . . ."}, {{0, 1}});
    Outcome o;
    int held = 0;
    ASSERT_TRUE(b.Step(&held, Dir::Right, &o));
    EXPECT_EQ(Text(b), ". 5 5 . . .\n");
    EXPECT_FALSE(o.pressedGone);
    EXPECT_EQ(held, 1);
    EXPECT_FALSE(b.Linked(1, 2));
    EXPECT_EQ(b.Group(1), Mask{1} << 1);
}

// Only Step is called here, not Settle: once the 2 has left column 0, the 7 and the 6 must already
// be one row lower while the drag still goes on.
TEST(BotBoardStep, PiecesAboveTheHeldPieceDropAtOnce) {
    BotBoard b = Board({"6 . . . . .", "7 . . . . .", "2 . . . . ."});
    Outcome o;
    int held = 0;
    ASSERT_TRUE(b.Step(&held, Dir::Right, &o));
    EXPECT_EQ(Text(b), "6 . . . . .\n7 2 . . . .\n");
}

// The link belongs to the pieces and not to the cells, so the tie between cells 0 and 6 is found
// between 1 and 7 after the move.
TEST(BotBoardStep, ALinkedPairMovesAsOneAndKeepsItsLink) {
    BotBoard b = Board({"2 . . . . .", "3 . . . . ."}, {{0, 6}});
    Outcome o;
    int held = 0;
    ASSERT_TRUE(b.Step(&held, Dir::Right, &o));
    EXPECT_EQ(Text(b), ". 2 . . . .\n. 3 . . . .\n");
    EXPECT_TRUE(b.Linked(1, 7));
}

// One board to settle without a drag. The links are cell numbers on the starting board, and the
// expected text has the form Text gives, including the line end after each row.
struct SettleCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::pair<int, int>> links;
    std::string after;
    int merges;
};

// GoogleTest finds this by the type's namespace, so it must stay beside SettleCase. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const SettleCase& c, std::ostream* os) {
    *os << c.name;
}

class BotBoardSettle : public ::testing::TestWithParam<SettleCase> {};

// A single Settle call has to carry the board to rest, with falls, merges and the falls they
// cause, and count every merge on the way in the one Outcome.
TEST_P(BotBoardSettle, FallsMergesAndRemovalsAsTheBoardDoesThem) {
    const SettleCase& c = GetParam();
    BotBoard b = Board(c.rows, c.links);
    Outcome o;
    b.Settle(&o);
    EXPECT_EQ(Text(b), c.after);
    EXPECT_EQ(o.merges, c.merges);
}

// In the chain case 2 on 2 makes a 3, which meets the 3 below and makes a 4, so two merges are
// counted. Two 19s count as one merge although the 20 leaves the board empty, while a pair of
// stars goes without counting any. The case names become part of the test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BotBoardSettle,
    ::testing::Values(
        SettleCase{"FloatingPieceFallsOntoItsEqualAndMerges",
                   {"3 . . . . .", ". . . . . .", "3 . . . . ."},
                   {},
                   "4 . . . . .\n",
                   1},
        SettleCase{"ChainOfMergesDownAColumn",
                   {"2 . . . . .", "2 . . . . .", "3 . . . . ."},
                   {},
                   "4 . . . . .\n",
                   2},
        SettleCase{"PairWithOnlyOneMemberOnItsEqualStays",
                   {"3 4 . . . .", "3 5 . . . ."},
                   {{6, 7}},
                   "3 4 . . . .\n3 5 . . . .\n",
                   0},
        SettleCase{"PairWithEveryRestingMemberOnItsEqualMerges",
                   {"3 4 . . . .", "3 4 . . . ."},
                   {{6, 7}},
                   "4 5 . . . .\n",
                   2},
        SettleCase{"VerticalPairsLowerMemberBreaksAwayAndMerges",
                   {"6 . . . . .", "2 . . . . .", "2 . . . . ."},
                   {{6, 12}},
                   "6 . . . . .\n3 . . . . .\n",
                   1},
        SettleCase{"BubbleTiedToAMergingPiecePops",
                   {"B . . . . .", "4 . . . . .", "4 5 . . . ."},
                   {{6, 12}},
                   "5 5 . . . .\n",
                   1},
        SettleCase{"BubbleOnAnotherNumberHoldsItsGroupBack",
                   {"4 B . . . .", "4 5 . . . ."},
                   {{6, 7}},
                   "4 B . . . .\n4 5 . . . .\n",
                   0},
        SettleCase{"LinkedPairFallsAsOne",
                   {"5 6 . . . .", ". . . . . .", ". . . . . ."},
                   {{12, 13}},
                   "5 6 . . . .\n",
                   0},
        SettleCase{"LinkedPairRestsOnItsHighestSupport",
                   {"5 6 . . . .", ". . . . . .", ". 7 . . . ."},
                   {{12, 13}},
                   "5 6 . . . .\n. 7 . . . .\n",
                   0},
        SettleCase{"GroupFallsOnceThePieceUnderItHasFallen",
                   {"6 7 . . . .", "5 9 . . . .", ". . . . . ."},
                   {{6, 12}, {12, 13}},
                   "6 7 . . . .\n5 9 . . . .\n",
                   0},
        SettleCase{"TwentyLeavesTheBoard", {"19 . . . . .", "19 . . . . ."}, {}, "", 1},
        SettleCase{
            "StarPairLeavesNothing", {"* . . . . .", "* 1 . . . ."}, {}, ". 1 . . . .\n", 0}),
    [](const ::testing::TestParamInfo<SettleCase>& i) { return std::string(i.param.name); });

// Cell 1 is row 0, column 1, so the whole bottom row goes, and with it the 2 and the 4 above. The
// 1, 3 and 5 that are left drop one row when the board settles.
TEST(BotBoardBlast, ClearsTheRowAndTheColumnOfTheCell) {
    BotBoard b = Board({"1 2 . . . .", "3 4 5 . . .", "6 7 8 9 1 2"});
    b.Blast(1);
    Outcome o;
    b.Settle(&o);
    EXPECT_EQ(Text(b), "1 . . . . .\n3 . 5 . . .\n");
}

// A path holds the pressed cell and then the end of each straight leg, so a plain slide along the
// row has exactly two entries.
TEST(BotBoardPlan, TakesTheMergeThatIsThere) {
    BotBoard b = Board({"5 . . . . .", "6 7 . . 7 8", "1 2 3 4 5 6"});
    PlannedMove m;
    ASSERT_TRUE(PlanGreedy(b, {}, &m));
    ASSERT_FALSE(m.prop);
    ASSERT_EQ(m.path.size(), 2u);
    // The 7 at row 1 slides along the row onto the other 7, either way round.
    const bool leftToRight = m.path.front() == 7 && m.path.back() == 10;
    // Both 7s are free to move, at cells 7 and 10, so the planner may choose either as the one to
    // drag.
    const bool rightToLeft = m.path.front() == 10 && m.path.back() == 7;
    EXPECT_TRUE(leftToRight || rightToLeft) << m.path.front() << " -> " << m.path.back();
    EXPECT_EQ(m.predicted.merges, 1);
}

// Plays a planned path on the model as the finger would: leg by leg, then the release.
Outcome Play(BotBoard* b, const PlannedMove& m) {
    Outcome o;
    int held = m.path.front();
    // The path gives only the corners, so each leg is walked cell by cell. Once the pressed piece
    // has gone into a merge, held no longer names a piece to move and the remaining legs are
    // dropped.
    for (size_t leg = 1; leg < m.path.size() && !o.pressedGone; ++leg) {
        const int to = m.path[leg];
        while (held != to && !o.pressedGone) {
            // A leg is straight, so either the row or the column differs, and the direction
            // follows from the one that does.
            const Dir d = RowOf(to) > RowOf(held)   ? Dir::Up
                          : RowOf(to) < RowOf(held) ? Dir::Down
                          : ColOf(to) > ColOf(held) ? Dir::Right
                                                    : Dir::Left;
            EXPECT_TRUE(b->Step(&held, d, &o)) << "the plan runs into a piece at " << held;
            // A refused step leaves held where it is, so without this return the loop would try
            // the same step for ever.
            if (::testing::Test::HasFailure()) {
                return o;
            }
        }
    }
    // The release goes into the same Outcome, so merges on landing count together with those made
    // during the drag.
    b->Settle(&o);
    return o;
}

// The planner may use two moves, but one of them has to go up first and then across. A path such
// as 6, 12, 15 would do it: the left 9 rises to row 2, crosses to column 3 and falls onto the 9 at
// cell 9 on release.
TEST(BotBoardPlan, LiftsAPieceOverItsNeighboursToReachItsEqual) {
    // The 9s are parted by an 8: only a path up and over brings them together.
    BotBoard b = Board({"9 8 . 9 . .", "1 2 3 4 5 6"});
    int highest = 0;
    bool lifted = false;
    for (int move = 0; move < 2 && highest < 10; ++move) {
        PlannedMove m;
        ASSERT_TRUE(PlanGreedy(b, {}, &m)) << Text(b);
        ASSERT_FALSE(m.prop);
        lifted = lifted || (m.path.size() == 3 && RowOf(m.path[1]) > RowOf(m.path[0]));
        highest = std::max(highest, Play(&b, m).highest);
    }
    EXPECT_EQ(highest, 10) << Text(b);
    EXPECT_TRUE(lifted);
}

// Both merges are one slide away: the 2s would make a 3 and the 12s a 13. The predicted highest
// number shows which was chosen.
TEST(BotBoardPlan, PrefersTheMergeThatMakesTheHigherNumber) {
    BotBoard b = Board({"2 2 . 12 12 .", "1 3 4 5 6 7"});
    PlannedMove m;
    ASSERT_TRUE(PlanGreedy(b, {}, &m));
    EXPECT_EQ(m.predicted.highest, 13);
}

// Column 0 is full through eight rows and all thirteen numbers differ, so no merge is waiting to
// relieve it. The same board is planned twice with only propReady changed: first a drag, then the
// power-up. Just the column of its cell is checked, since any row there clears the column.
TEST(BotBoardPlan, UsesThePowerUpWhenTheBoardIsAboutToOverflow) {
    BotBoard b = Board({"1 . . . . .", "2 . . . . .", "3 . . . . .", "4 . . . . .", "5 . . . . .",
                        "6 . . . . .", "7 . . . . .", "8 9 10 11 12 13"});
    GreedyConfig cfg;
    PlannedMove without;
    ASSERT_TRUE(PlanGreedy(b, cfg, &without));
    EXPECT_FALSE(without.prop);
    cfg.propReady = true;
    PlannedMove with;
    ASSERT_TRUE(PlanGreedy(b, cfg, &with));
    EXPECT_TRUE(with.prop);
    EXPECT_EQ(bot::ColOf(with.propCell), 0);
}

// PlanGreedy returns false when there is no move, and the caller must then not act on the
// PlannedMove.
TEST(BotBoardPlan, NothingToMoveOnAnEmptyBoard) {
    BotBoard b = Board({". . . . . ."});
    PlannedMove m;
    EXPECT_FALSE(PlanGreedy(b, {}, &m));
}

}  // namespace
}  // namespace bot

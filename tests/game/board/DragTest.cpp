// Dragging as a player does it: pointer events on the board's touch surface, frames.
#include <cmath>
#include <ostream>
#include <string>

#include "BoardGame.h"
#include "board/TouchController.h"
#include "board_model/ItemView.h"
#include "engine/scene/Node.h"
#include "record/RuntimeParam.h"

namespace {

float Size() {
    return RuntimeParam::GetInstance().ItemSize;
}
float Gap() {
    return RuntimeParam::GetInstance().ItemSpace;
}

}  // namespace

// ---- limits against equal and unequal neighbours and bubbles

struct LimitCase {
    const char* name;
    const char* pieces;  // the 3 at cell 0 is dragged right, toward cell 2
    const char* links;
    bool merges;  // slides onto the piece at cell 2 and merges while the finger is down
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << "pieces " << c.pieces << (*c.links ? std::string(", links ") + c.links : std::string())
        << ": the 3 at cell 0 dragged right " << (c.merges ? "merges" : "stops");
}

class DragLimits : public BoardGame, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(DragLimits, ThreeDraggedTowardANeighbour) {
    const LimitCase& c = GetParam();
    Boot();
    ContinueBoard(c.pieces, c.links);
    Item* p = At(0);
    Item* o = At(2);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(o, nullptr);
    const float ox = o->Position().x;
    const size_t before = Items().size();
    PressAt(Cell(0));
    Step();
    for (int i = 1; i <= 12; ++i) {
        MoveToPoint(Cell(0) + (Cell(2) - Cell(0)) * (i / 12.0f));
        Step();
    }
    if (c.merges) {
        EXPECT_EQ(Items().size(), before - 1)
            << "the 3 slid onto the 3 and merged, finger still down";
        EXPECT_EQ(NumberAt(2), 4) << Describe();
        EXPECT_EQ(p->NowState(), ItemStateType::Delete);
    } else {
        EXPECT_EQ(Items().size(), before);
        EXPECT_NEAR(p->transform()->LocalPosition().x, ox - Size(), 0.01f)
            << "blocks touch, no gap";
        EXPECT_EQ(p->PosIndex(), 1);
    }
    ReleaseAt(Cell(2));
    Step();
    ASSERT_TRUE(Settle()) << Describe();
    if (!c.merges) {
        EXPECT_EQ(NumberAt(1), 3) << Describe();
        EXPECT_EQ(At(2), o) << "the blocking piece did not move";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Board, DragLimits,
    ::testing::Values(LimitCase{"UnequalStops", "0_3|2_4|5_1|4_1", "", false},
                      LimitCase{"EqualSlidesAndMerges", "0_3|2_3|5_1|4_1", "", true},
                      // A bubble tied to the 5 above it blocks like any other number.
                      LimitCase{"BubbleStops", "0_3|2_100|8_5|5_1|4_1", "2_8", false}),
    [](const auto& tc) { return std::string(tc.param.name); });

// A bubble moves with its group and stops against every piece, even one of its own
// number; only the group's other members merge.
TEST_F(BoardGame, BubbleInAGroupBlocksWhileItsPartnerMerges) {
    Boot();
    // Group: 4 at 6 above a bubble at 0. The 4 slides onto the 4 at 7; the bubble below
    // it would have to pass the bubble at 1, and stops the group before.
    ContinueBoard("0_100|6_4|1_100|7_4|13_2|5_1|4_1", "0_6|1_13");
    ASSERT_EQ(At(0)->NeighborCount(), 2);
    PressAt(Cell(6));
    Step();
    for (int i = 1; i <= 10; ++i) {
        MoveToPoint(Cell(6) + (Cell(7) - Cell(6)) * (i / 10.0f));
        Step();
    }
    // The bubble's limit (touching the other bubble) holds the whole group, so the 4
    // never reaches the 4 it could have merged with.
    EXPECT_EQ(NumberAt(7), 4);
    EXPECT_NEAR(At(0)->transform()->LocalPosition().x, Cell(1).x - Size(), 0.01f);
    EXPECT_NEAR(At(6)->transform()->LocalPosition().x, Cell(1).x - Size(), 0.01f);
    ReleaseAt(Cell(7));
    ASSERT_TRUE(Settle());
}

// ---- the fast-swipe split

struct SwipeCase {
    const char* name;
    float worldUnits;  // length of one drag event
    int steps;
};

void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << "drag events of " << c.worldUnits << " units: " << c.steps << " step(s) each";
}

class SwipeSplit : public BoardGame, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeSplit, OneDragEventIsCutIntoHalfUnitSteps) {
    const SwipeCase& c = GetParam();
    Boot();
    ContinueBoard("0_3|5_1|4_1");
    auto* touch = Board()->itemView()->transform()->GetComponent<TouchController>();
    ASSERT_NE(touch, nullptr);
    const engine::Vec3 start = Cell(0) + engine::Vec3(0, 2.0f * Size(), 0);  // free space above
    PressAt(Cell(0));
    Step();
    MoveToPoint(start);
    Step();
    const engine::Vec3 from = start / 192.0f;
    const engine::Vec3 to = from + engine::Vec3(c.worldUnits, 0, 0);
    MoveToPoint(to * 192.0f);
    Step();
    const auto& steps = touch->PosList();
    ASSERT_EQ(static_cast<int>(steps.size()), c.steps);
    for (int i = 0; i < c.steps; ++i) {
        const float expected =
            from.x + c.worldUnits * static_cast<float>(i + 1) / static_cast<float>(c.steps);
        EXPECT_NEAR(steps[static_cast<size_t>(i)].x, expected, 0.01f) << "step " << i;
    }
    ReleaseAt(to * 192.0f);
    ASSERT_TRUE(Settle());
}

INSTANTIATE_TEST_SUITE_P(Board, SwipeSplit,
                         ::testing::Values(SwipeCase{"Fast1_3IsTwoSteps", 1.3f, 2},
                                           SwipeCase{"Short0_9IsOneStep", 0.9f, 1},
                                           SwipeCase{"Fast2_0IsFourSteps", 2.0f, 4}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// ---- the touch target

struct TouchCase {
    const char* name;
    bool pieceAbove;    // a 5 lies on the 3 at cell 0
    float aboveCentre;  // touch height above the 3's centre, in units of (size, gap)
    float sizes;
    float gaps;
    int selected;  // cell of the selected piece, -1 none
};

void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << "touch " << c.sizes << " size(s) and " << c.gaps << " gap(s) above the 3"
        << (c.pieceAbove ? " under a 5" : "") << ": selects "
        << (c.selected < 0 ? std::string("nothing") : "cell " + std::to_string(c.selected));
}

class TouchTarget : public BoardGame, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchTarget, WhichPieceATouchPicks) {
    const TouchCase& c = GetParam();
    Boot();
    ContinueBoard(c.pieceAbove ? "0_3|6_5|5_1|4_1" : "0_3|5_1|4_1");
    Item* expected = c.selected < 0 ? nullptr : At(c.selected);
    const float dy = c.sizes * Size() + c.gaps * Gap() + c.aboveCentre;
    PressAt(Cell(0) + engine::Vec3(0, dy, 0));
    Step();
    // (The selected piece follows the finger at once, so it is known by identity.)
    Item* sel = Board()->selectItem();
    EXPECT_EQ(sel, expected);
    if (sel != nullptr) {
        EXPECT_EQ(sel->NowState(), ItemStateType::Drag);
    }
    ReleaseAt(Cell(0) + engine::Vec3(0, dy, 0));
    ASSERT_TRUE(Settle());
}

INSTANTIATE_TEST_SUITE_P(
    Board, TouchTarget,
    ::testing::Values(
        // The top piece of a column answers up to 1.2 sizes plus a gap above its centre.
        TouchCase{"TopPieceJustAboveItsBox", false, 1.0f, 0.5f, 0.5f, 0},
        TouchCase{"TopPieceAtTheTallLimit", false, -1.0f, 1.2f, 1.0f, 0},
        TouchCase{"TopPiecePastTheTallLimit", false, 1.0f, 1.2f, 1.0f, -1},
        // With a piece on it the box ends half a gap above the edge; higher is the 5.
        TouchCase{"CoveredPieceInsideItsBox", true, -1.0f, 0.5f, 0.5f, 0},
        TouchCase{"CoveredPieceAboveItsBoxIsTheUpperPiece", true, 1.0f, 0.5f, 0.5f, 6}),
    [](const auto& tc) { return std::string(tc.param.name); });

// ---- snap on release: ties go to the lower index

struct SnapCase {
    const char* name;
    const char* pieces;
    int from;
};

void PrintTo(const SnapCase& c, std::ostream* os) {
    *os << "pieces " << c.pieces << ", dragged from cell " << c.from;
}

class SnapTie : public BoardGame, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(SnapTie, ReleasedHalfwayBetweenTwoFreeCells) {
    const SnapCase& c = GetParam();
    Boot();
    ContinueBoard(c.pieces);
    Item* p = At(c.from);
    ASSERT_NE(p, nullptr);
    const engine::Vec3 halfway = (Cell(1) + Cell(2)) * 0.5f;
    PressAt(Cell(c.from));
    Step();
    for (int i = 1; i <= 10; ++i) {
        MoveToPoint(Cell(c.from) + (halfway - Cell(c.from)) * (i / 10.0f));
        Step();
    }
    ASSERT_EQ(p->Position(), halfway) << "the piece follows the finger freely";
    ReleaseAt(halfway);
    Step();
    EXPECT_EQ(p->PosIndex(), 1) << "equal distances: the lower index wins";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(At(1), p);
}

INSTANTIATE_TEST_SUITE_P(Board, SnapTie,
                         ::testing::Values(SnapCase{"FromTheLeft", "0_3|5_1|4_1", 0},
                                           SnapCase{"FromTheRightPassingCell2", "3_3|5_1|4_1", 3}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// ---- support lost while dragging

TEST_F(BoardGame, MovingOutFromUnderAColumnDropsItAtOnce) {
    Boot();
    ContinueBoard("0_3|6_5|12_2|5_1|4_1");
    Item* five = At(6);
    Item* two = At(12);
    PressAt(Cell(0));
    Step();
    // One step to the right: the 3 enters cell 1 and the column above it falls.
    MoveToPoint(Cell(1));
    Step();
    EXPECT_EQ(five->PosIndex(), 0) << "the 5 took the free cell at once";
    EXPECT_EQ(two->PosIndex(), 6);
    EXPECT_EQ(five->NowState(), ItemStateType::Falldown);
    EXPECT_EQ(At(0), five);
    Item* three = Board()->selectItem();
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->transform()->LocalPosition(), Cell(1)) << "the dragged piece sits on its cell";
    ReleaseAt(Cell(1));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(NumberAt(0), 5);
    EXPECT_EQ(NumberAt(6), 2);
    EXPECT_EQ(NumberAt(1), 3);
}

// Going to the background lets the piece go, like lifting the finger.
TEST_F(BoardGame, PauseReleasesTheDrag) {
    Boot();
    ContinueBoard("0_3|5_1|4_1");
    Item* p = At(0);
    PressAt(Cell(0));
    Step();
    MoveToPoint(Cell(0) + engine::Vec3(0, 2.6f * Size(), 0));
    Step();
    ASSERT_EQ(p->NowState(), ItemStateType::Drag);
    mHarness->SetPaused(true);
    EXPECT_EQ(p->NowState(), ItemStateType::DragEnd);
    EXPECT_EQ(Board()->selectItem(), nullptr);
    mHarness->SetPaused(false);
    ReleaseAt(Cell(0));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(At(0), p) << "it fell back to the floor";
}

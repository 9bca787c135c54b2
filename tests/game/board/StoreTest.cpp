// The board store: groups in search order, deleting linked pieces, the pool, and the
// geometry on a tall screen.
#include "BoardGame.h"
#include "engine/scene/Node.h"
#include "record/RuntimeParam.h"

TEST_F(BoardGame, GroupListsStartWithThePieceThenSearchOrder) {
    Boot();
    // An L: 1 at 0, 2 above it, 3 to its right.
    ContinueBoard("0_1|6_2|1_3|5_4|4_4", "0_6|0_1");
    // The group search starts at the asked piece and takes the link above before the link to the
    // right. From the corner that gives 6, then 1. From either arm the other arm is reached only
    // through the corner, so it comes last.
    Item* corner = At(0);
    Item* up = At(6);
    Item* right = At(1);
    EXPECT_EQ(corner->Neighbors(), (std::vector<Item*>{corner, up, right}));
    EXPECT_EQ(up->Neighbors(), (std::vector<Item*>{up, corner, right}));
    EXPECT_EQ(right->Neighbors(), (std::vector<Item*>{right, corner, up}));
    // Cells 4 and 5 hold equal pieces side by side, but the link list names neither, so this group
    // holds one piece.
    EXPECT_EQ(At(5)->Neighbors(), (std::vector<Item*>{At(5)}));
}

TEST_F(BoardGame, DeletedPieceLeavesNoLinkBehindAndIsReused) {
    Boot();
    ContinueBoard("0_1|6_2|1_3|5_4|4_4", "0_6|0_1");
    Item* corner = At(0);
    Board()->DeleteItem(corner);
    EXPECT_EQ(At(6)->ItemDown, nullptr);
    EXPECT_EQ(At(1)->ItemLeft, nullptr);
    EXPECT_EQ(corner->NowState(), ItemStateType::Delete);
    EXPECT_FALSE(corner->transform()->ActiveSelf());
    // The group lists are built from the links, so they are rebuilt after the delete. Piece 6 was
    // joined to piece 1 only through the corner and now stands alone.
    Board()->RefreshAllNeighbors();
    EXPECT_EQ(At(6)->NeighborCount(), 1);
    EXPECT_EQ(board::CheckBoardInvariants(Items()), "");
    // The next new piece comes from the pool, fresh, at its cell.
    Board()->CreateRowItems();
    ASSERT_TRUE(Settle());
    bool reused = false;
    for (Item* it : Items()) {
        reused = reused || it == corner;
    }
    // Comparing pointers proves that the same object came back.
    EXPECT_TRUE(reused);
    EXPECT_EQ(corner->NowState(), ItemStateType::Idle);
    EXPECT_TRUE(corner->transform()->ActiveSelf());
    EXPECT_EQ(corner->transform()->LocalPosition(), Cell(corner->PosIndex()));
}

TEST_F(BoardGame, TallScreenHasSmallerCellsAndTheSameRules) {
    HarnessConfig cfg;
    cfg.storeSets = {{"turorial", "1"}};
    cfg.width = 1080;
    cfg.height = 2400;
    Boot(cfg);
    EXPECT_EQ(RuntimeParam::GetInstance().ItemSize, 116.0f);
    EXPECT_EQ(RuntimeParam::GetInstance().ItemSpace, 14.0f);
    ContinueBoard("0_3|2_4|5_1|4_1");
    Item* p = At(0);
    PressAt(Cell(0));
    Step();
    for (int i = 1; i <= 12; ++i) {
        MoveToPoint(Cell(0) + (Cell(2) - Cell(0)) * (i / 12.0f));
        Step();
    }
    // The 4 in cell 2 blocks the unequal 3, which stops one piece width, 116, left of that cell's
    // centre. Released there, it settles in cell 1.
    EXPECT_NEAR(p->transform()->LocalPosition().x, Cell(2).x - 116.0f, 0.01f);
    ReleaseAt(Cell(2));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(At(1), p);
}

// The invariant checker that the simulator's bot runs after every frame must see each
// kind of fault.
#include "BoardGame.h"

namespace {

bool Reports(const std::string& report, const std::string& part) {
    return report.find(part) != std::string::npos;
}

}  // namespace

TEST_F(BoardGame, InvariantCheckerSeesEachFault) {
    Boot();
    ContinueBoard("0_1|1_2|2_3|3_4|4_5|5_6|6_2|7_1");
    ASSERT_EQ(board::CheckBoardInvariants(Items()), "");
    Item* a = At(0);
    Item* b = At(1);
    Item* c = At(2);

    a->ItemRight = b;  // not returned
    EXPECT_TRUE(Reports(board::CheckBoardInvariants(Items()), "not returned"));
    b->ItemLeft = a;
    EXPECT_EQ(board::CheckBoardInvariants(Items()), "");

    a->ItemUp = c;  // c is not above a
    c->ItemDown = a;
    EXPECT_TRUE(Reports(board::CheckBoardInvariants(Items()), "not adjacent"));
    a->ItemUp = nullptr;
    c->ItemDown = nullptr;

    // With 0-1 linked, tying the 2 at 6 onto the 1 at 0 puts two 2s in one group.
    Item* six = At(6);
    a->ItemUp = six;
    six->ItemDown = a;
    EXPECT_TRUE(Reports(board::CheckBoardInvariants(Items()), "two equal numbers"));
    a->ItemUp = nullptr;
    six->ItemDown = nullptr;

    // Five in a row.
    Item* row[6];
    for (int i = 0; i < 6; ++i) {
        row[i] = At(i);
    }
    for (int i = 0; i + 1 < 5; ++i) {
        row[i]->ItemRight = row[i + 1];
        row[i + 1]->ItemLeft = row[i];
    }
    EXPECT_TRUE(Reports(board::CheckBoardInvariants(Items()), "group of 5"));
    for (int i = 0; i < 5; ++i) {
        row[i]->ItemLeft = row[i]->ItemRight = nullptr;
    }

    // Two pieces in one cell, and an index that does not match row and column.
    b->SetPosIndex(0);
    std::string report = board::CheckBoardInvariants(Items());
    EXPECT_TRUE(Reports(report, "cell 0 holds 2 pieces"));
    EXPECT_TRUE(Reports(report, "index is not row * 6 + column"));
    b->SetPosIndex(1);

    b->SetRow(-3);
    b->SetPosIndex(-17);
    EXPECT_TRUE(Reports(board::CheckBoardInvariants(Items()), "off the board"));
    b->SetRow(0);
    b->SetPosIndex(1);
    EXPECT_EQ(board::CheckBoardInvariants(Items()), "");

    // A piece held in Merging by no pop and no piece moving into it waits for ever.
    c->SetItemState(ItemStateType::Merging);
    EXPECT_TRUE(Reports(board::CheckBoardInvariants(Items()), "nothing left to wait for"));
    c->HoldForPop();
    EXPECT_EQ(board::CheckBoardInvariants(Items()), "") << "a pop holds it";
    c->SetItemState(ItemStateType::Idle);
}

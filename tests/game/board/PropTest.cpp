// The power-up: arming, the cross blast in waves, and what it scores.
#include <ostream>
#include <string>

#include "BoardGame.h"
#include "board/PropManager.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"

namespace {

RuntimeParam& Rp() {
    return RuntimeParam::GetInstance();
}

// A full board without equal numbers stacked: cell i holds i % 12 + 1, except `changes`.
std::string FullBoard(const std::string& changes) {
    std::string out;
    for (int i = 0; i < 48; ++i) {
        std::string entry = std::to_string(i) + "_" + std::to_string(i % 12 + 1);
        const std::string key = "|" + std::to_string(i) + "_";
        if (auto at = ("|" + changes).find(key); at != std::string::npos) {
            std::string rest = ("|" + changes).substr(at + 1);
            entry = rest.substr(0, rest.find('|'));
        }
        out += (out.empty() ? "" : "|") + entry;
    }
    return out;
}

}  // namespace

TEST_F(BoardGame, ChargeNeededToArm) {
    Boot();
    GameFacade* f = mHarness->Facade();
    Rp().NowPropPercent = 5;
    EXPECT_FALSE(f->CanUseProp(PropType::Prop1, true));
    Rp().NowPropPercent = 6;
    EXPECT_TRUE(f->CanUseProp(PropType::Prop1, false));
    EXPECT_FALSE(f->CanUseProp(PropType::None, false));
}

struct BlastCase {
    const char* name;
    const char* changes;  // pieces differing from the plain full board
    const char* links;
    int charge;
    int gained;  // score
    int chargeLeft;
};

void PrintTo(const BlastCase& c, std::ostream* os) {
    *os << "full board" << (*c.changes ? std::string(" with ") + c.changes : std::string())
        << (*c.links ? std::string(", links ") + c.links : std::string()) << ", charge " << c.charge
        << ": +" << c.gained << ", charge left " << c.chargeLeft;
}

class CornerBlast : public BoardGame, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(CornerBlast, FullBoardRowZeroColumnZero) {
    const BlastCase& c = GetParam();
    Boot();
    ContinueBoard(FullBoard(c.changes), c.links, 10);
    ASSERT_EQ(Items().size(), 48u);
    Item* farthest = At(42);  // row 7, distance 7
    Item* nearest = At(0);
    Item* above = At(7);  // row 1, column 1: falls once row 0 is gone
    Rp().NowPropPercent = c.charge;
    mHarness->Facade()->SetNowPropType(PropType::Prop1);
    PressAt(Cell(0));
    Step();  // the touch: the blast starts in this frame
    EXPECT_EQ(mHarness->Facade()->NowPropType(), PropType::None) << "used up: disarmed";
    EXPECT_EQ(Rp().NowPropPercent, c.chargeLeft);
    EXPECT_EQ(Rp().NowScore, 10 + c.gained) << "every number is counted at once";
    ReleaseAt(Cell(0));
    Step(7);  // 0.13 s
    EXPECT_NE(nearest->NowState(), ItemStateType::Delete);
    Step(2);  // 0.17 s: the first wave (distance 0) is gone
    EXPECT_EQ(nearest->NowState(), ItemStateType::Delete);
    Step(61);  // 1.18 s
    EXPECT_NE(farthest->NowState(), ItemStateType::Delete);
    Step(3);  // 1.23 s
    EXPECT_EQ(farthest->NowState(), ItemStateType::Delete);
    EXPECT_EQ(Items().size(), 48u - 13u) << "itself, 5 in its row, 7 in its column";
    Step(3);  // 1.28 s: nothing has fallen yet
    EXPECT_EQ(above->PosIndex(), 7);
    EXPECT_EQ(above->NowState(), ItemStateType::Idle);
    Step(4);  // 1.35 s: the board settles from 1.3 s on
    EXPECT_EQ(above->PosIndex(), 1) << "the column above the cleared row fell\n" << Describe();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Items().size(), 35u);
    EXPECT_EQ(NumberAt(1), 8);
}

// Row 0 holds 1..6 and column 0 above it 7, 1, 7, 1, 7, 1, 7: 21 + 31.
INSTANTIATE_TEST_SUITE_P(
    Board, CornerBlast,
    ::testing::Values(BlastCase{"Plain", "", "", 6, 52, 0},
                      BlastCase{"ChargeLeftOver", "", "", 13, 52, 7},
                      // A bubble counts its 100; a star counts nothing.
                      BlastCase{"BubbleCountsAHundred", "3_100", "3_9", 6, 52 - 4 + 100, 0},
                      BlastCase{"StarCountsNothing", "5_-10", "", 6, 52 - 6, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(BoardGame, ArmedTouchOnAnEmptyCellKeepsThePowerUpArmed) {
    Boot();
    ContinueBoard("0_3|1_4|5_3");
    Rp().NowPropPercent = 6;
    mHarness->Facade()->SetNowPropType(PropType::Prop1);
    PressAt(Cell(20));
    Step();
    ReleaseAt(Cell(20));
    Step(120);
    EXPECT_EQ(mHarness->Facade()->NowPropType(), PropType::Prop1);
    EXPECT_EQ(Rp().NowPropPercent, 6);
    EXPECT_EQ(Items().size(), 3u);
}

TEST_F(BoardGame, TutorialTargetIsThePieceNearestColumnThreeRowZero) {
    Boot();
    ContinueBoard("0_3|4_4|5_3");
    EXPECT_EQ(mHarness->Facade()->GetItemPosByPropTutorial(), Cell(4));
    ContinueBoard("42_3|47_4|41_3");
    // Nothing lies nearer to that cell than the board's origin.
    EXPECT_EQ(mHarness->Facade()->GetItemPosByPropTutorial(), engine::Vec3::Zero());
}

// A row that falls due while a covering layer pauses play waits for the layer to close:
// before, a merge that left no pair raised the row under the pause dialog, and with a
// piece in the top row the game ended under it.
#include <memory>
#include <ostream>
#include <string>

#include "BoardGame.h"
#include "core/GameStateType.h"
#include "core/IUiBase.h"
#include "core/Seams.h"
#include "engine/scene/Node.h"
#include "flow/GameStateManager.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

// Stands for the pause dialog until it is registered: a shown layer that pauses play.
class PauseCover : public IUiBase {
  public:
    using IUiBase::IUiBase;
    void CreateObject() override {
        mRoot = seams::Shell().UICanvas()->CreateChild("PauseCover");
        mIsCreateObject = true;
    }
};

struct PausedRowCase {
    const char* name;
    bool topRowTaken;  // a piece lies in row 7: the row ends the game
};

void PrintTo(const PausedRowCase& c, std::ostream* os) {
    *os << (c.topRowTaken ? "a piece in the top row" : "room above");
}

class PausedRow : public BoardGame, public ::testing::WithParamInterface<PausedRowCase> {
  protected:
    UiManager& Ui() { return *mHarness->Facade()->uiManager(); }
    GameStateType State() { return mHarness->Facade()->gameStateManager()->CurrentState(); }
};

TEST_P(PausedRow, RisesOnlyWhenThePauseDialogCloses) {
    const PausedRowCase& c = GetParam();
    Boot();
    if (Ui().GetLayer(UIType::PauseUI) == nullptr) {
        Ui().AddUi(UIType::PauseUI, std::make_unique<PauseCover>(&Ui()), true);
    }
    // Column 0 holds 1 to 7 (and 8 in row 7); the two 9s are the only pair.
    std::string pieces;
    for (int row = 0; row < (c.topRowTaken ? 8 : 7); ++row) {
        pieces += std::to_string(row * 6) + "_" + std::to_string(row + 1) + "|";
    }
    ContinueBoard(pieces + "2_9|4_9");
    Step(60);  // the game screen slides in
    const size_t before = Items().size();

    // The 9 slides onto the other; the player pauses while the 10 still pops and falls.
    PressAt(Cell(4));
    Step();
    for (int i = 1; i <= 6; ++i) {
        MoveToPoint(Cell(4) + (Cell(2) - Cell(4)) * (static_cast<float>(i) / 6.0f));
        Step();
    }
    ReleaseAt(Cell(2));
    const std::string pause =
        "UICanvas/" + Ui().GetLayer(UIType::GameUI)->Root()->Name() + "/Rect/PauseBtn";
    ASSERT_TRUE(mHarness->TapNode(pause));
    Step(2);
    ASSERT_TRUE(Ui().IsLayerShow(UIType::PauseUI)) << "the game screen's pause button";
    ASSERT_FALSE(Board()->IsItemAllIdle()) << "paused before the board settled";

    Step(180);
    EXPECT_TRUE(Board()->IsItemAllIdle()) << "the merge and its fall went on under the dialog";
    EXPECT_EQ(NumberAt(2), 10) << Describe();
    EXPECT_TRUE(Board()->CanCreateRowItemsFlag()) << "no pair is left: a row is due";
    EXPECT_EQ(Items().size(), before - 1) << "the row waits\n" << Describe();
    EXPECT_EQ(State(), GameStateType::Lastgame) << "the game goes on under the dialog";

    Ui().HideLayer(UIType::PauseUI);
    Step();
    EXPECT_FALSE(Board()->CanCreateRowItemsFlag()) << "the first settled frame after takes it";
    if (c.topRowTaken) {
        EXPECT_TRUE(State() == GameStateType::Revive || State() == GameStateType::Over)
            << "now the row ends the game";
    } else {
        EXPECT_EQ(State(), GameStateType::Lastgame);
        EXPECT_EQ(Items().size(), before - 1 + 6) << Describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Board, PausedRow,
                         ::testing::Values(PausedRowCase{"RoomAbove", false},
                                           PausedRowCase{"TopRowTaken", true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace

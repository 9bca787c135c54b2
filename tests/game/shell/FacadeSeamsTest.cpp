// The facade wires the game: each manager is the seam it implements while the game runs,
// the board makes its parts through the shell, and nothing stays registered once the
// facade has gone.
#include <gtest/gtest.h>

#include <memory>

#include "assets/FactoryManager.h"
#include "board/BoardServices.h"
#include "board/ItemController.h"
#include "board/PropManager.h"
#include "board_model/ItemEffect.h"
#include "board_model/ItemModel.h"
#include "board_model/ItemView.h"
#include "core/Seams.h"
#include "engine/base/Log.h"
#include "flow/GameStateManager.h"
#include "flow/GameTutorial.h"
#include "harness/GameHarness.h"
#include "services/AdManager.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

// Boots a whole game in the harness and compares the object behind each seam with the manager the
// facade hands out. It then destroys the harness and expects the same lookups to give null. The
// harness lives in the fixture, so the test can end the game halfway while TearDown still cleans
// up after a failed assertion. The order matters: the board's parts are checked by their concrete
// types while the facade lives, and the model again once it has gone.
class FacadeSeamsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override {
        // The game goes first, so whatever it logs while shutting down is still kept off the
        // console.
        mHarness.reset();
        engine::Log::SetEcho(true);
    }

    std::unique_ptr<GameHarness> mHarness;
};

TEST_F(FacadeSeamsTest, EveryManagerIsItsSeamWhileTheGameRunsAndNoneAfter) {
    mHarness = std::make_unique<GameHarness>();
    ASSERT_TRUE(mHarness->BootToGame());
    GameFacade* f = mHarness->Facade();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(seams::Current<IShell>(), f);
    EXPECT_NE(seams::Current<IAnalytics>(), nullptr);
    EXPECT_EQ(seams::Current<IAds>(), f->adManager());
    EXPECT_EQ(seams::Current<IAssets>(), f->factoryManager());
    EXPECT_EQ(seams::Current<IFlow>(), f->gameStateManager());
    EXPECT_EQ(seams::Current<ILayers>(), f->uiManager());
    EXPECT_EQ(seams::Current<IProps>(), f->propManager());
    EXPECT_EQ(seams::Current<IBoard>(), f->itemController());

    // The board's parts are the game's own, made through the shell.
    ItemController* board = f->itemController();
    EXPECT_NE(dynamic_cast<ItemView*>(board->itemView()), nullptr);
    EXPECT_NE(dynamic_cast<ItemEffect*>(board->itemEffect()), nullptr);
    EXPECT_NE(dynamic_cast<GameTutorial*>(board->gameTutorial()), nullptr);

    mHarness.reset();
    EXPECT_EQ(seams::Current<IShell>(), nullptr) << "a seam outlived the facade";
    EXPECT_EQ(seams::Current<IAnalytics>(), nullptr);
    EXPECT_EQ(seams::Current<IAds>(), nullptr);
    EXPECT_EQ(seams::Current<IAssets>(), nullptr);
    EXPECT_EQ(seams::Current<IFlow>(), nullptr);
    EXPECT_EQ(seams::Current<ILayers>(), nullptr);
    EXPECT_EQ(seams::Current<IProps>(), nullptr);
    EXPECT_EQ(seams::Current<IBoard>(), nullptr);
    // Model() returns a reference, so its address is cast: a pointer cast that does not match
    // gives null, where a reference cast would throw.
    EXPECT_EQ(dynamic_cast<ItemModel*>(&board::Model()), nullptr)
        << "the board's parts outlived the facade";
}

}  // namespace

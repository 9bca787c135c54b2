// The board on its own: no facade, no managers, no registered parts. It still builds a
// game, raises rows and keeps its invariants (the do-nothing seams answer for the rest).
#include <gtest/gtest.h>

#include <memory>

#include "board/BoardInvariants.h"
#include "board/BoardServices.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "core/Seams.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "record/RuntimeParam.h"

namespace {

// With no scene to drive it, the controller is made and updated by hand. The state around it is
// global, so SetUp clears it before the controller exists and TearDown clears it again for the
// next test.
class BareBoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Application::ResetForTests();
        seams::ClearAll();
        board::SetParts(nullptr);
        engine::KeyValueStore::Get().DeleteAll();  // memory only: no store is open
        // Written after DeleteAll, which would remove it. The key has to be spelled exactly as
        // here.
        engine::KeyValueStore::Get().SetInt("turorial", 1);
        engine::Input::SetScreenSize(1080, 1920);
        // A fixed seed gives the same opening board in each run.
        engine::Random::InitState(20261223);
        RuntimeParam::ResetForTests();
        mBoard = std::make_unique<ItemController>();
        mBoard->Init();
    }
    void TearDown() override {
        // The board is destroyed first, while the parameters and the application it ran with are
        // still in place.
        mBoard.reset();
        RuntimeParam::ResetForTests();
        engine::KeyValueStore::Get().DeleteAll();
        engine::Application::ResetForTests();
        engine::Log::SetEcho(true);
    }

    // Frames until the board is settled with nothing pending, checking it after each.
    bool Settle(int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            // Idle pieces alone are not enough: a raised flag means that work after a fall, a new
            // row or a merge check is still waiting for a later frame.
            if (mBoard->IsItemAllIdle() && !mBoard->AfterFalldownFlag() &&
                !mBoard->CanCreateRowItemsFlag() && !mBoard->AfterCheckMergeTo20Flag()) {
                return true;
            }
            // The board's update comes first, then the application's frame, and the invariants are
            // checked on the result of both.
            mBoard->Update();
            engine::Application::Frame(engine::Application::kFrameSeconds);
            std::string bad = board::CheckBoardInvariants(ItemController::Items());
            if (!bad.empty()) {
                // This failure does not end the function by itself, hence the return. Running out
                // of frames gives false without a failure, so callers assert on the result.
                ADD_FAILURE() << "after frame " << i << ":\n"
                              << bad << board::DescribeBoard(ItemController::Items());
                return false;
            }
        }
        return false;
    }

    std::unique_ptr<ItemController> mBoard;
};

TEST_F(BareBoardTest, BuildsAGameAndRaisesARowWithoutTheRestOfTheGame) {
    // Nothing registered any parts, so the three accessors must give null and the board has to
    // manage without them.
    EXPECT_EQ(mBoard->itemView(), nullptr);
    EXPECT_EQ(mBoard->itemEffect(), nullptr);
    EXPECT_EQ(mBoard->gameTutorial(), nullptr);

    mBoard->CreateItemsByReplay();
    ASSERT_TRUE(Settle()) << board::DescribeBoard(ItemController::Items());
    // The count is taken on a settled board, so merges of the opening are already over.
    const size_t start = ItemController::Items().size();
    ASSERT_GT(start, 0u) << "no opening board";

    mBoard->CreateRowItems();
    ASSERT_TRUE(Settle()) << board::DescribeBoard(ItemController::Items());
    // One row brings six pieces, and the net gain of six means that no merge took any away.
    EXPECT_EQ(ItemController::Items().size(), start + 6)
        << board::DescribeBoard(ItemController::Items());
    for (Item* item : ItemController::Items()) {
        // Rows below 0 are where a new row enters; once settled, each piece must have moved up
        // into the board.
        EXPECT_GE(item->Row(), 0) << "a piece stayed in the entering row\n"
                                  << board::DescribeBoard(ItemController::Items());
    }
}

}  // namespace

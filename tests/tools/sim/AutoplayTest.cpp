// plonkit-sim's bot on the real game: a board that stops settling is reported with the
// usual report, a run cut short by its frame cap says so, and the summary gives the
// share of games that reached 12, 15 and 20.
#include "Autoplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board/Item.h"
#include "board/ItemController.h"
#include "engine/base/Log.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "shell/GameFacade.h"

namespace {

class AutoplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
        HarnessConfig cfg;
        cfg.storeSets.push_back({"turorial", "1"});
        cfg.seed = 5;
        mH = std::make_unique<GameHarness>(cfg);
        ASSERT_TRUE(mH->BootToGame());
    }
    void TearDown() override {
        mH.reset();
        engine::Log::SetEcho(true);
    }

    std::unique_ptr<GameHarness> mH;
};

TEST_F(AutoplayTest, ABoardThatNeverSettlesAgainIsABrokenInvariant) {
    GameHarness& h = *mH;
    h.Facade()->SetGameState(GameStateType::Replay);
    ASSERT_TRUE(h.StepUntil([&] { return h.Facade()->IsItemAllIdle(); }, 600));
    // A piece held in Merging as if by a new-number pop that never ends: the board's own
    // checks accept a piece a pop holds, so only the progress check can see it.
    ASSERT_FALSE(ItemController::Items().empty());
    ItemController::Items().front()->SetItemState(ItemStateType::Merging);
    ItemController::Items().front()->HoldForPop();

    AutoplayConfig cfg;
    cfg.games = 1;
    cfg.bounds = {120, 120};
    AutoplayResult r = RunAutoplay(h, cfg);
    EXPECT_EQ(r.stop, AutoplayStop::BrokenInvariant);
    EXPECT_NE(r.report.find("has not settled for 121 frames"), std::string::npos) << r.report;
    EXPECT_NE(r.report.find("Merging"), std::string::npos) << "the report shows the board";
    EXPECT_EQ(r.frames, 121);
    EXPECT_NE(AutoplaySummary(cfg, r).find("STOPPED at a broken invariant"), std::string::npos);
}

TEST_F(AutoplayTest, ARunCutShortByItsFrameCapSaysSo) {
    AutoplayConfig cfg;
    cfg.games = 3;
    cfg.maxFrames = 300;
    AutoplayResult r = RunAutoplay(*mH, cfg);
    EXPECT_EQ(r.stop, AutoplayStop::FrameCap);
    EXPECT_EQ(r.frames, 300);
    EXPECT_EQ(r.games, 0);
    EXPECT_NE(AutoplaySummary(cfg, r).find("STOPPED at the frame cap (--max-frames 300) after 0 "
                                           "of 3 games"),
              std::string::npos)
        << AutoplaySummary(cfg, r);
}

TEST(AutoplaySummary, GivesTheShareOfGamesReachingEachMilestone) {
    AutoplayConfig cfg;
    cfg.games = 4;
    cfg.policy = BotPolicy::Greedy;
    AutoplayResult r;
    r.games = 4;
    r.gameHighest = {9, 12, 17, 20};
    const std::string text = AutoplaySummary(cfg, r);
    EXPECT_NE(text.find("policy greedy, games 4 of 4"), std::string::npos) << text;
    EXPECT_NE(text.find("games reaching 12: 3 (75%), 15: 2 (50%), 20: 1 (25%)"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("STOPPED"), std::string::npos) << text;
}

}  // namespace

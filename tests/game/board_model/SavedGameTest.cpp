// The saved game across a restart of the real game: play, quit, start again, and the
// board, the score, the mode and the daily values come back as they were.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/Item.h"
#include "board/ItemController.h"
#include "board_model/ItemModel.h"
#include "core/GameStateType.h"
#include "harness/GameHarness.h"
#include "record/GameType.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"

namespace {

using Pair = std::pair<int, int>;

std::set<Pair> Pieces(const std::vector<Item*>& items) {
    std::set<Pair> out;
    for (const Item* item : items) {
        out.insert({item->PosIndex(), item->Number()});
    }
    return out;
}

std::set<Pair> Links(const std::vector<Item*>& items) {
    std::set<Pair> out;
    for (const Item* item : items) {
        for (const Item* other : {item->ItemUp, item->ItemDown, item->ItemLeft, item->ItemRight}) {
            if (other != nullptr) {
                out.insert({std::min(item->PosIndex(), other->PosIndex()),
                            std::max(item->PosIndex(), other->PosIndex())});
            }
        }
    }
    return out;
}

class SavedGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "plonkit-saved-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        mDir = tmpl;
    }
    void TearDown() override {
        mHarness.reset();
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }

    // Boots the real game on the test's folder (the tutorial finished) until it is created.
    void Boot() {
        mHarness.reset();
        HarnessConfig cfg;
        cfg.dataDir = mDir;
        cfg.seed = 20261223;
        cfg.storeSets = {{"turorial", "1"}};
        mHarness = std::make_unique<GameHarness>(cfg);
        const bool booted = mHarness->BootToGame(60 * 30);
        ASSERT_TRUE(booted) << mHarness->DumpJson().substr(0, 4000);
    }

    std::string mDir;
    std::unique_ptr<GameHarness> mHarness;
};

TEST_F(SavedGameTest, BoardScoreModeAndDailyValuesSurviveAQuit) {
    Boot();
    mHarness->Facade()->SetGameState(GameStateType::Replay);
    ASSERT_TRUE(mHarness->StepUntil([this] { return mHarness->Board()->IsItemAllIdle(); }, 600));
    mHarness->Step(60);
    const std::vector<Item*>& items = ItemController::Items();
    ASSERT_FALSE(items.empty());

    // A daily game in progress, as the daily screens would have set it up.
    RuntimeParam::GetInstance().NowScore = 321;
    RuntimeParam::NowGameType = GameType::DailyChallenge;
    RuntimeParam::dailyTargetNumber = 25;
    RuntimeParam::dailyTargetCount = 2;
    RuntimeParam::dailyTargetIndex = 3;
    RuntimeParam::dailyNowCount = 1;
    RuntimeParam::selectYear = 2026;
    RuntimeParam::selectMonth = 12;
    RuntimeParam::selectDay = 20;
    ItemModel::GetInstance().SaveItemData();
    const std::set<Pair> pieces = Pieces(items);
    const std::set<Pair> links = Links(items);
    const std::string linkText = ItemModel::BuildConnectText(ItemModel::ReadPieces(items));

    // Quit before the writer's next wake-up: the last write happens on the way out.
    mHarness.reset();
    Boot();

    EXPECT_EQ(RuntimeParam::NowGameType, GameType::DailyChallenge);
    EXPECT_EQ(RuntimeParam::GetInstance().NowScore, 321) << "the continue state takes the score";
    EXPECT_EQ(RuntimeParam::dailyTargetNumber, 25);
    EXPECT_EQ(RuntimeParam::dailyTargetCount, 2);
    EXPECT_EQ(RuntimeParam::dailyTargetIndex, 3);
    EXPECT_EQ(RuntimeParam::dailyNowCount, 1);
    EXPECT_EQ(RuntimeParam::selectYear, 2026);
    EXPECT_EQ(RuntimeParam::selectMonth, 12);
    EXPECT_EQ(RuntimeParam::selectDay, 20);
    EXPECT_EQ(ItemModel::GetInstance().LastItemConnect(), linkText);
    EXPECT_EQ(Pieces(ItemController::Items()), pieces);
    // The board relinks under its own rules, which may refuse a link, never invent one.
    const std::set<Pair> restored = Links(ItemController::Items());
    EXPECT_TRUE(std::includes(links.begin(), links.end(), restored.begin(), restored.end()));
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "../ui/StandInLayers.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "board_model/ItemModel.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"

namespace {

class Flow : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
        UiManager::SetLayerRegistrar(RegisterStandInLayers);
    }
    void TearDown() override {
        UiManager::SetLayerRegistrar(nullptr);
        mHarness.reset();
        engine::Log::SetEcho(true);
    }
    // With tutorialDone false the flag is left out of the store, which makes the boot a first
    // start. A non-empty savedBoard becomes the save file in a directory named after the running
    // test. The boot check is an EXPECT because gtest's ASSERT macros need a function returning
    // void.
    GameHarness& Boot(bool tutorialDone = true, const std::string& savedBoard = "") {
        HarnessConfig cfg;
        if (tutorialDone) {
            cfg.storeSets.push_back({"turorial", "1"});
        }
        if (!savedBoard.empty()) {
            mDir = std::filesystem::temp_directory_path() /
                   ("plonkit-flow-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
            // Clears what an interrupted earlier run of the same test may have left, so only the
            // board written below can be loaded.
            std::filesystem::remove_all(mDir);
            std::filesystem::create_directories(mDir);
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the harness boots and reads the file.
            std::ofstream(mDir / "qaszv.bytes") << savedBoard;
            cfg.dataDir = mDir.string();
        }
        mHarness = std::make_unique<GameHarness>(cfg);
        EXPECT_TRUE(mHarness->BootToGame());
        return *mHarness;
    }
    GameFacade* F() { return mHarness->Facade(); }
    UiManager& Ui() { return *F()->uiManager(); }
    GameStateType State() { return F()->gameStateManager()->CurrentState(); }
    void Enter(GameStateType t) { F()->SetGameState(t); }
    // Steps until the board has settled after its entry effect.
    void Settle() {
        EXPECT_TRUE(mHarness->StepUntil([this] { return F()->IsItemAllIdle(); }, 600));
    }
    // Gives (cell index, number) pairs in the order of the controller's list, so a test comparing
    // against a fixed layout sorts them first.
    std::vector<std::pair<int, int>> Board() {
        std::vector<std::pair<int, int>> out;
        for (Item* it : ItemController::Items()) {
            out.push_back({it->PosIndex(), it->Number()});
        }
        return out;
    }

    std::unique_ptr<GameHarness> mHarness;
    std::filesystem::path mDir;
};

TEST_F(Flow, HomeEmptiesTheBoardAndForgetsTheSavedGame) {
    Boot();
    Enter(GameStateType::Replay);
    Settle();
    RuntimeParam::GetInstance().NowPropPercent = 4;
    // Runs the writer before the state change, so that the request seen pending afterwards is the
    // one Gohome queued.
    ItemModel::GetInstance().RunWriterPassForTests();
    Enter(GameStateType::Gohome);
    EXPECT_TRUE(ItemController::Items().empty());
    EXPECT_EQ(RuntimeParam::GetInstance().NowPropPercent, 0);
    // The optional tells two things apart: it holds a value, so a request is waiting, and that
    // value is false, meaning clear. An empty optional would fail here.
    EXPECT_EQ(ItemModel::GetInstance().PendingRequest(), std::optional<bool>(false))
        << "a clear is queued";
    EXPECT_TRUE(Ui().IsLayerShow(UIType::HomeUI));
    ItemModel::GetInstance().RunWriterPassForTests();
    EXPECT_FALSE(ItemModel::GetInstance().CheckHaveLastBoard());
}

TEST_F(Flow, ReplayBuildsAFreshNormalBoardEveryTime) {
    Boot();
    RuntimeParam& rp = RuntimeParam::GetInstance();
    RuntimeParam::NowGameType = GameType::Normal;
    rp.NowDifficult = 0;
    // Non-zero leftovers are planted in the score and the daily count, so the zeros checked below
    // prove that Replay resets them.
    rp.NowScore = 99;
    RuntimeParam::dailyNowCount = 3;
    Enter(GameStateType::Replay);
    EXPECT_EQ(rp.NowScore, 0);
    EXPECT_EQ(RuntimeParam::dailyNowCount, 0);
    EXPECT_EQ(rp.Now20Count(), 0);
    EXPECT_EQ(rp.NowNumber(), 5);
    EXPECT_TRUE(Ui().IsLayerShow(UIType::GameUI));
    EXPECT_TRUE(Ui().IsLayerShow(UIType::PropUI));
    auto* game = Ui().GetLayerAs<StandInGameUI>(UIType::GameUI);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->score, 0);
    EXPECT_EQ(game->best, 0);
    EXPECT_EQ(game->refreshTask, 1);
    EXPECT_GE(game->resetProgress, 1);
    auto first = Board();
    ASSERT_EQ(first.size(), 12u);
    for (auto [pos, num] : first) {
        EXPECT_LT(pos, 12) << "a normal opening board fills rows 0 and 1";
    }
    Settle();
    EXPECT_EQ(game->moved, 1) << "the HUD slides in after the entry effect";
    // Entered while already in Replay. Had the old pieces stayed, the count would be 24 instead of
    // 12.
    Enter(GameStateType::Replay);
    EXPECT_EQ(Board().size(), 12u) << "replaying rebuilds the board from scratch";
    EXPECT_EQ(State(), GameStateType::Replay);
}

TEST_F(Flow, ADailyReplayStartsAtTen) {
    Boot();
    RuntimeParam& rp = RuntimeParam::GetInstance();
    RuntimeParam::NowGameType = GameType::DailyChallenge;
    rp.NowDifficult = 1;
    Enter(GameStateType::Replay);
    EXPECT_GE(rp.NowNumber(), 10);
    // Rows are six cells wide, so three full rows make 18 pieces.
    EXPECT_EQ(Board().size(), 18u) << "a daily opening board fills rows 0 to 2";
}

struct OverCase {
    const char* name;
    GameType type;
    bool overShown;
    bool middleShown;
};

// gtest finds this overload by argument-dependent lookup and uses it to describe the parameter in
// its output.
void PrintTo(const OverCase& c, std::ostream* os) {
    *os << (c.type == GameType::DailyChallenge ? "daily" : "normal") << " game: over screen "
        << (c.overShown ? "shown" : "not shown") << ", middle screen "
        << (c.middleShown ? "shown" : "not shown");
}

// Flow already derives from testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class OverState : public Flow, public ::testing::WithParamInterface<OverCase> {};

TEST_P(OverState, GreysTheBoardThenShowsTheEndScreen) {
    Boot();
    RuntimeParam::NowGameType = GetParam().type;
    RuntimeParam::GetInstance().NowDifficult = GetParam().type == GameType::DailyChallenge ? 1 : 0;
    // Set in both modes, but only the daily case looks for it, as the 23 in the pair the middle
    // screen was shown with.
    RuntimeParam::dailyTargetNumber = 23;
    Enter(GameStateType::Replay);
    Settle();
    // Shown beforehand so that its absence after Over proves the state closed it.
    Ui().ShowLayer(UIType::SoftPauseUI);
    RuntimeParam::GetInstance().NowPropPercent = 3;
    Enter(GameStateType::Over);
    EXPECT_EQ(RuntimeParam::GetInstance().NowPropPercent, 0);
    EXPECT_FALSE(Ui().IsLayerShow(UIType::SoftPauseUI));
    EXPECT_FALSE(ItemController::Items().empty()) << "the board greys out first";
    // Over leaves the pieces in place at first, so the end screens are checked only once the board
    // has emptied, within at most 300 steps.
    mHarness->StepUntil([] { return ItemController::Items().empty(); }, 300);
    EXPECT_TRUE(ItemController::Items().empty());
    EXPECT_EQ(Ui().IsLayerShow(UIType::OverUI), GetParam().overShown);
    auto* middle = Ui().GetLayerAs<StandInShow20UI>(UIType::Show20UI);
    ASSERT_NE(middle, nullptr);
    // The middle layer must exist in both modes, so its record of calls, not its presence, tells
    // whether it was shown.
    EXPECT_EQ(!middle->shownFor.empty(), GetParam().middleShown);
    if (GetParam().middleShown) {
        EXPECT_EQ(middle->shownFor.back(), (std::pair<int, bool>{23, false}));
    }
    EXPECT_EQ(ItemModel::GetInstance().PendingRequest(), std::optional<bool>(false));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, OverState,
    ::testing::Values(OverCase{"Normal", GameType::Normal, true, false},
                      OverCase{"Daily", GameType::DailyChallenge, false, true}),
    [](const ::testing::TestParamInfo<OverCase>& p) { return std::string(p.param.name); });

TEST_F(Flow, TutorialStartBuildsTheScriptedBoardAndForgetsTheFlagInMemoryOnly) {
    Boot(true);
    RuntimeParam& rp = RuntimeParam::GetInstance();
    // Put up first, so the check below can see TutorialStart take it down.
    Ui().ShowLayer(UIType::PropUI);
    Enter(GameStateType::TutorialStart);
    EXPECT_FALSE(rp.TutorialOff());
    EXPECT_EQ(engine::KeyValueStore::Get().GetInt("turorial"), 1) << "the stored flag stays";
    EXPECT_TRUE(Ui().IsLayerShow(UIType::GameUI));
    EXPECT_FALSE(Ui().IsLayerShow(UIType::PropUI));
    auto board = Board();
    std::sort(board.begin(), board.end());
    // Cell index is row times six plus column: {11, 4} is a 4 in row 1, column 5. The list is in
    // ascending cell order to match the sorted board.
    std::vector<std::pair<int, int>> scripted{{0, 2}, {1, 5}, {2, 2}, {4, 6}, {5, 3}, {11, 4}};
    EXPECT_EQ(board, scripted);
    Enter(GameStateType::TutorialEnd);
    EXPECT_TRUE(rp.TutorialOff());
    EXPECT_TRUE(Ui().IsLayerShow(UIType::PropUI));
}

TEST_F(Flow, AFirstStartEntersTheTutorial) {
    Boot(false);
    EXPECT_EQ(State(), GameStateType::TutorialStart);
    EXPECT_FALSE(F()->IsFirstFetchOpenAd()) << "the first game of the run is the tutorial";
    EXPECT_EQ(Board().size(), 6u);
}

TEST_F(Flow, ReviveShowsTheOffer) {
    Boot();
    Enter(GameStateType::Revive);
    EXPECT_TRUE(Ui().IsLayerShow(UIType::ContinueUI));
}

TEST_F(Flow, LastgameRestoresTheSavedBoardAndScore) {
    // Pieces come first as cell_number, split by bars: 2_100 is a 100 in cell 2. After the first
    // comma comes the link 0_1, joining cells 0 and 1, and then the score, 57.
    Boot(true, "0_3|1_4|6_7|2_100,0_1,57,0,0,0,0,0,2026,12,23");
    EXPECT_EQ(State(), GameStateType::Lastgame);
    EXPECT_EQ(RuntimeParam::GetInstance().NowScore, 57);
    auto* game = Ui().GetLayerAs<StandInGameUI>(UIType::GameUI);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->score, 57);
    EXPECT_EQ(game->best, 57);
    EXPECT_TRUE(Ui().IsLayerShow(UIType::PropUI));
    EXPECT_TRUE(Ui().IsLayerShow(UIType::NewGameUI));
    auto board = Board();
    std::sort(board.begin(), board.end());
    std::vector<std::pair<int, int>> saved{{0, 3}, {1, 4}, {2, 100}, {6, 7}};
    EXPECT_EQ(board, saved);
    Item* p0 = F()->itemController()->GetItemByPosIndex(0);
    ASSERT_NE(p0, nullptr);
    EXPECT_EQ(p0->ItemRight, F()->itemController()->GetItemByPosIndex(1))
        << "the saved link comes back";
    std::filesystem::remove_all(mDir);
}

TEST_F(Flow, EnteringTheCurrentStateAgainRunsItsEntryAgain) {
    Boot();
    Enter(GameStateType::Revive);
    // Hidden by hand, since otherwise the layer would still be up from the first entry and the
    // last check would pass without a second one.
    Ui().HideLayer(UIType::ContinueUI);
    Enter(GameStateType::Revive);
    EXPECT_TRUE(Ui().IsLayerShow(UIType::ContinueUI));
}

}  // namespace

// Whole games as a player plays them: the real game headless with every layer of its
// table and the desktop's simulated adverts, started at the home screen and driven only
// by taps on the screens' buttons, drags on the board and real frames. Nothing is shown,
// hidden or set behind the game's back: rows rise by the game screen's own timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/Item.h"
#include "board/ItemController.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "record/UserData.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

class WholePaths : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr); }
    void TearDown() override {
        mH.reset();
        engine::Log::SetEcho(true);
    }

    // Tutorial done; the desktop's services, whose adverts really play (for half a second).
    GameHarness& Boot(bool online = true,
                      std::vector<std::pair<std::string, std::string>> store = {}) {
        HarnessConfig cfg;
        cfg.storeSets = std::move(store);
        cfg.storeSets.push_back({"turorial", "1"});
        cfg.desktopServices = true;
        cfg.online = online;
        mH = std::make_unique<GameHarness>(cfg);
        EXPECT_TRUE(mH->BootToGame(60 * 60));
        return *mH;
    }
    UiManager& Ui() { return *mH->Facade()->uiManager(); }
    GameStateType State() { return mH->Facade()->gameStateManager()->CurrentState(); }
    bool Shown(UIType t) { return Ui().IsLayerShow(t); }
    static bool AdvertPlays() { return engine::World::Get().Find("NativeAdOverlay") != nullptr; }

    // Waits until a tap on that button would reach it (shown, grown in, not covered), then
    // taps it as a finger does; false when it never comes within the frames.
    bool TapWhenReady(const std::string& path, int maxFrames = 600) {
        if (!mH->StepUntil([&] { return mH->CanTap(path); }, maxFrames)) {
            ADD_FAILURE() << path << " never came within reach: "
                          << GameHarness::DescribeLookup(FindNode(path), path);
            return false;
        }
        mH->TapLayer(path);
        mH->Step();
        return true;
    }
    GameHarness::UiLookup FindNode(const std::string& path) {
        engine::Node* n = nullptr;
        return mH->FindLayerNode(path, &n);
    }
    // The home screen's play button, and whatever comes over the new game before the board
    // is the player's (the opening advert and its tap-to-continue cover).
    void PlayFromHome() {
        ASSERT_TRUE(Shown(UIType::HomeUI));
        ASSERT_TRUE(TapWhenReady("HomeUI/ReplayBtn"));
        ASSERT_EQ(State(), GameStateType::Replay);
        ClearCovers();
    }
    void ClearCovers() {
        for (int i = 0; i < 600 && (AdvertPlays() || Shown(UIType::SoftPauseUI)); ++i) {
            if (!AdvertPlays() && mH->CanTap("SoftPauseUI")) {
                mH->TapLayer("SoftPauseUI");
            }
            mH->Step();
        }
        ASSERT_FALSE(Shown(UIType::SoftPauseUI));
        ASSERT_TRUE(mH->StepUntil([&] { return mH->Facade()->IsItemAllIdle(); }, 600));
    }
    // The pause button may show an advert first: it plays out, its cover is tapped away,
    // and the layer comes.
    void ClearAdvertOver(UIType layer) {
        ASSERT_TRUE(mH->StepUntil([] { return !AdvertPlays(); }, 600));
        if (Shown(UIType::SoftPauseUI)) {
            ASSERT_TRUE(TapWhenReady("SoftPauseUI"));
        }
        ASSERT_TRUE(mH->StepUntil([&] { return Shown(layer); }, 120)) << UITypeName(layer);
    }
    // Lets the game play itself out: no touch, the game screen's timer raises the rows
    // until one does not fit.
    bool WaitForTheReviveOffer() {
        return mH->StepUntil([&] { return Shown(UIType::ContinueUI); }, 60 * 600);
    }
    // Drags one piece onto an equal one until a merge happens; false when none does. Both
    // are the tops of their columns: the finger lifts the piece above the board's pieces,
    // carries it across and lowers it onto the other.
    bool MergeOnce() {
        ItemController* board = mH->Board();
        const int64_t before = board->MergeCount();
        for (int attempt = 0; attempt < 30 && board->MergeCount() == before; ++attempt) {
            if (!mH->StepUntil([&] { return board->IsItemAllIdle(); }, 600)) {
                return false;
            }
            const Item* top[6] = {};
            for (const Item* it : ItemController::Items()) {
                if (it->Row() >= 0 &&
                    (top[it->Col()] == nullptr || it->Row() > top[it->Col()]->Row())) {
                    top[it->Col()] = it;
                }
            }
            int high = 0;
            const Item* from = nullptr;
            const Item* to = nullptr;
            for (const Item* a : top) {
                high = a != nullptr ? std::max(high, a->Row() + 1) : high;
                for (const Item* b : top) {
                    if (from == nullptr && a != nullptr && b != nullptr && a != b && Movable(a) &&
                        Movable(b) && a->Number() == b->Number()) {
                        from = a;
                        to = b;
                    }
                }
            }
            if (from == nullptr || high > 7) {
                mH->Step(60);  // the next row may bring a pair
                continue;
            }
            const int path[] = {from->PosIndex(), high * 6 + from->Col(), high * 6 + to->Col(),
                                to->PosIndex()};
            mH->Press(mH->CellToScreen(path[0]));
            mH->Step();
            for (int leg = 0; leg < 3; ++leg) {
                const engine::Vec2 a = mH->CellToScreen(path[leg]);
                const engine::Vec2 b = mH->CellToScreen(path[leg + 1]);
                for (int i = 1; i <= 8; ++i) {
                    mH->MoveTo(a + (b - a) * (static_cast<float>(i) / 8.0f));
                    mH->Step();
                }
            }
            mH->Release();
            mH->Step();
        }
        return board->MergeCount() > before;
    }
    static bool Movable(const Item* it) {
        return it->NowState() == ItemStateType::Idle && !it->IsBubble() && it->Row() >= 0;
    }
    static size_t SoundsPlayed() {
        auto* dev = dynamic_cast<engine::NullAudioDevice*>(&engine::AudioDevice::Current());
        return dev != nullptr ? dev->Played().size() : 0;
    }

    std::unique_ptr<GameHarness> mH;
};

TEST_F(WholePaths, HomePlayALossTheOffersCountdownTheEndScreenAndReplay) {
    Boot();
    PlayFromHome();
    EXPECT_TRUE(Shown(UIType::GameUI));
    const int games = RuntimeParam::GetInstance().CompleteGameCount();
    ASSERT_TRUE(WaitForTheReviveOffer()) << "rows rise by the game screen's timer until a loss";
    EXPECT_EQ(State(), GameStateType::Revive);
    // No answer: the countdown runs out (ten seconds) and the game is over.
    ASSERT_TRUE(mH->StepUntil([&] { return !Shown(UIType::ContinueUI); }, 60 * 11));
    EXPECT_EQ(State(), GameStateType::Over);
    ASSERT_TRUE(mH->StepUntil([&] { return Shown(UIType::OverUI); }, 60 * 10))
        << "the end screen follows the greying of the lost board";
    EXPECT_EQ(RuntimeParam::GetInstance().CompleteGameCount(), games + 1);
    // The first finished game asks for a rating over the end screen: not now.
    ASSERT_TRUE(TapWhenReady("RateUI/Next"));
    ASSERT_TRUE(TapWhenReady("OverUI/ReplayBtn"));
    EXPECT_FALSE(Shown(UIType::OverUI));
    EXPECT_EQ(State(), GameStateType::Replay);
    ClearCovers();
    EXPECT_EQ(ItemController::Items().size(), 12u) << "a fresh board of two rows";
    EXPECT_TRUE(Shown(UIType::GameUI));
    EXPECT_FALSE(Ui().IsPause()) << "the next game is the player's";
}

TEST_F(WholePaths, AReviveThroughTheVideoPlaysOn) {
    Boot();
    PlayFromHome();
    ASSERT_TRUE(WaitForTheReviveOffer());
    const size_t pieces = ItemController::Items().size();
    ASSERT_TRUE(TapWhenReady("ContinueUI/ContinueVideo"));
    ASSERT_TRUE(mH->StepUntil([] { return AdvertPlays(); }, 120)) << "the rewarded video";
    EXPECT_TRUE(Ui().IsPause());
    EXPECT_TRUE(Shown(UIType::SoftPauseUI)) << "under the video";
    ASSERT_TRUE(mH->StepUntil([] { return !AdvertPlays(); }, 120)) << "it plays to its end";
    // Watched to its end: the offer and its cover go by themselves and the board is
    // cleared down.
    ASSERT_TRUE(mH->StepUntil([&] { return !Shown(UIType::SoftPauseUI); }, 60));
    ASSERT_TRUE(mH->StepUntil([&] { return mH->Facade()->IsItemAllIdle(); }, 300));
    EXPECT_FALSE(Shown(UIType::ContinueUI));
    EXPECT_FALSE(Ui().IsPause());
    EXPECT_EQ(State(), GameStateType::Revive) << "the revived game";
    EXPECT_LE(ItemController::Items().size(), pieces / 2) << "the revive clears room";
    ASSERT_TRUE(MergeOnce()) << "the board is the player's again";
    mH->Step(60 * 12);
    EXPECT_NE(State(), GameStateType::Over) << "no countdown of the offer ends it later";
    EXPECT_FALSE(Shown(UIType::OverUI));
}

TEST_F(WholePaths, PauseSoundOffLaterMergesAreSilentThenHome) {
    Boot();
    PlayFromHome();
    const size_t loud = SoundsPlayed();
    ASSERT_TRUE(MergeOnce());
    ASSERT_GT(SoundsPlayed(), loud) << "a merge with the sound on is heard";
    ASSERT_TRUE(TapWhenReady("GameUI/Rect/PauseBtn"));
    ClearAdvertOver(UIType::PauseUI);
    ASSERT_TRUE(TapWhenReady("PauseUI/SoundBtn"));
    EXPECT_TRUE(RuntimeParam::GetInstance().CloseSound());
    ASSERT_TRUE(TapWhenReady("PauseUI/ContinueBtn"));
    EXPECT_FALSE(Ui().IsPause());
    const size_t quiet = SoundsPlayed();
    ASSERT_TRUE(MergeOnce());
    EXPECT_EQ(SoundsPlayed(), quiet) << "no sound at all once it is off";
    ASSERT_TRUE(TapWhenReady("GameUI/Rect/PauseBtn"));
    ClearAdvertOver(UIType::PauseUI);
    ASSERT_TRUE(TapWhenReady("PauseUI/BackBtn"));
    EXPECT_EQ(State(), GameStateType::Gohome);
    EXPECT_TRUE(Shown(UIType::HomeUI));
    EXPECT_TRUE(ItemController::Items().empty()) << "home empties the board";
    EXPECT_EQ(SoundsPlayed(), quiet);
}

TEST_F(WholePaths, AnOfflineStartShowsTheNoticeOverHomeAndPlayGoesOn) {
    Boot(/*online=*/false);
    ASSERT_TRUE(Shown(UIType::InternetOffUI));
    EXPECT_TRUE(Shown(UIType::HomeUI));
    ASSERT_TRUE(TapWhenReady("InternetOffUI/CloseBtn"));
    PlayFromHome();
    EXPECT_FALSE(AdvertPlays()) << "no advert without a network";
    ASSERT_TRUE(MergeOnce());
    EXPECT_EQ(State(), GameStateType::Replay);
}

// Every layer the back key closes, all shown at once over a game in play: each press closes
// the first of them in the table's order, whatever was shown last.
TEST_F(WholePaths, TheBackKeyClosesTheLayersOneByOneInTheTablesOrder) {
    // The calendar's one-time introduction (which holds the back key) has been seen.
    Boot(true, {{UserData::KeyDailyIsSecondPushChangeUI, "1"}});
    PlayFromHome();
    const UIType closable[] = {UIType::InternetOffUI,
                               UIType::PauseUI,
                               UIType::Show20UI,
                               UIType::QuitUI,
                               UIType::SettingUI,
                               UIType::InfoUI,
                               UIType::DailyPlayUI,
                               UIType::DailyRankUI,
                               UIType::DailyChallengeTrophy,
                               UIType::DailyChallengeInfo,
                               UIType::DailyChallengeUI};
    // Shown in the reverse of the table's order: the back key follows the table.
    std::vector<UIType> shown;
    for (UIType t : closable) {
        if (Ui().GetLayer(t) != nullptr) {
            shown.push_back(t);
        }
    }
    for (size_t i = shown.size(); i > 0; --i) {
        Ui().ShowLayer(shown[i - 1]);
    }
    mH->Step(150);
    ASSERT_GE(shown.size(), 6u) << "the dialogs and the end screens' layers are registered";
    for (size_t press = 1; press <= shown.size(); ++press) {
        mH->PressBack();
        mH->Step();
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(Shown(shown[i]), i >= press)
                << "after press " << press << ": " << UITypeName(shown[i]);
        }
    }
    EXPECT_FALSE(Shown(UIType::QuitUI));
    mH->PressBack();
    mH->Step();
    EXPECT_TRUE(Shown(UIType::QuitUI)) << "with nothing left to close, the back key asks to quit";
    EXPECT_TRUE(Shown(UIType::GameUI)) << "the game screen stays under every layer";
}

}  // namespace

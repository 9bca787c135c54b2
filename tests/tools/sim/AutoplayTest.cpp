// plonkit-sim's bot on the real game: a board that stops settling is reported with the
// usual report, so is a screen the bot cannot leave, a run cut short by its frame cap
// says so, the bot answers the real screens on its way through whole games, and the
// summary gives the share of games that reached 12, 15 and 20.
#include "Autoplay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "board/Item.h"
#include "board/ItemController.h"
#include "core/IUiBase.h"
#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

// A layer that covers the screen: a backdrop, and a "ContinueBtn" that grows in and then
// does nothing when tapped (or none at all).
class DeadEndLayer : public IUiBase {
  public:
    DeadEndLayer(UiManager* m, const char* name, bool withButton)
        : IUiBase(m), mName(name), mWithButton(withButton) {}
    void CreateObject() override {
        mRoot = mGameFacade->UICanvas()->CreateChild(mName);
        mRoot->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        mRoot->SetSizeDelta({0.0f, 0.0f});
        mRoot->AddComponent<engine::Image>();
        if (mWithButton) {
            engine::Node* b = mRoot->CreateChild("ContinueBtn");
            b->SetSize({300.0f, 120.0f});
            b->AddComponent<engine::Image>();
            b->AddComponent<engine::Button>()->AddListener([this] { ++taps; });
            mActionTransforms.push_back(b);
        }
        mIsCreateObject = true;
    }
    void AfterShow() override {
        IUiBase::AfterShow();
        PopIn();
    }
    int taps = 0;

  private:
    const char* mName;
    bool mWithButton;
};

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
    h.Facade()->uiManager()->HideLayer(UIType::HomeUI);  // as its play button does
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
    EXPECT_NE(AutoplaySummary(cfg, r).find("STOPPED at a failed check"), std::string::npos);
}

struct DeadEndCase {
    const char* name;
    UIType type;      // the layer it stands in for
    bool withButton;  // a button the bot knows, that does nothing
    const char* report;
};
void PrintTo(const DeadEndCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoplayDeadEnd : public ::testing::TestWithParam<DeadEndCase> {
  protected:
    void TearDown() override {
        UiManager::SetLayerRegistrar(nullptr);
        engine::Log::SetEcho(true);
    }
};

TEST_P(AutoplayDeadEnd, AScreenTheBotCannotLeaveIsReported) {
    const DeadEndCase& c = GetParam();
    engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
    DeadEndLayer* layer = nullptr;
    UiManager::SetLayerRegistrar([&](UiManager& ui) {
        auto l = std::make_unique<DeadEndLayer>(&ui, UITypeName(c.type).c_str(), c.withButton);
        layer = l.get();
        ui.AddUi(c.type, std::move(l), false);
    });
    HarnessConfig hc;
    hc.storeSets.push_back({"turorial", "1"});
    GameHarness h(hc);
    ASSERT_TRUE(h.BootToGame());
    h.Facade()->SetGameState(GameStateType::Replay);
    h.Facade()->uiManager()->ShowLayer(c.type);

    AutoplayConfig cfg;
    cfg.maxFrames = 4000;
    AutoplayResult r = RunAutoplay(h, cfg);
    EXPECT_EQ(r.stop, AutoplayStop::BrokenInvariant) << AutoplaySummary(cfg, r);
    EXPECT_NE(r.report.find("the bot has had nothing to do for 1801 frames"), std::string::npos)
        << r.report;
    EXPECT_NE(r.report.find(c.report), std::string::npos) << r.report;
    EXPECT_LT(r.frames, 2100) << "found within the bound, not at the cap";
    if (c.withButton) {
        EXPECT_GT(layer->taps, 5) << "the bot kept trying the button";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AutoplayDeadEnd,
    ::testing::Values(DeadEndCase{"NoButtonsTheBotKnows", UIType::ProtoColUI, false,
                                  "ProtoColUI (no buttons the bot knows)"},
                      DeadEndCase{"AButtonThatDoesNothing", UIType::QuitUI, true,
                                  "QuitUI and stays whatever the bot taps"}),
    [](const ::testing::TestParamInfo<DeadEndCase>& i) { return std::string(i.param.name); });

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

int TapsOn(const AutoplayResult& r, const std::string& layer) {
    int n = 0;
    for (const auto& [path, count] : r.taps) {
        n += path.rfind(layer + "/", 0) == 0 || path == layer ? count : 0;
    }
    return n;
}

// A saved game at start, lost games with their revive offers and adverts on the desktop
// services: the bot gets through them all by their buttons.
TEST(AutoplayScreens, TheBotAnswersTheRealScreensOnItsWay) {
    engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
    // One folder per process: several checkouts may run this test at once.
    const std::string data = (std::filesystem::temp_directory_path() /
                              ("plonkit-autoplay-screens-" + std::to_string(getpid())))
                                 .string();
    std::filesystem::remove_all(data);
    HarnessConfig hc;
    hc.dataDir = data;
    hc.storeSets.push_back({"turorial", "1"});
    {
        GameHarness first(hc);  // leaves a game on the board: it is saved as it closes
        ASSERT_TRUE(first.BootToGame());
        first.Facade()->SetGameState(GameStateType::Replay);
        ASSERT_TRUE(first.StepUntil([&] { return first.Facade()->IsItemAllIdle(); }, 600));
        first.Step(60);
    }
    hc.desktopServices = true;
    hc.adSeconds = 1.0f;
    GameHarness h(hc);
    ASSERT_TRUE(h.BootToGame());
    ASSERT_TRUE(h.Facade()->uiManager()->IsLayerShow(UIType::NewGameUI));
    AutoplayConfig cfg;
    cfg.games = 3;
    cfg.seed = 11;
    AutoplayResult r = RunAutoplay(h, cfg);
    const std::string summary = AutoplaySummary(cfg, r);
    EXPECT_EQ(r.stop, AutoplayStop::Done) << summary << r.report;
    EXPECT_EQ(TapsOn(r, "NewGameUI"), 1) << summary;
    EXPECT_GE(TapsOn(r, "ContinueUI"), 1) << "a revive offer answered: " << summary;
    EXPECT_GE(TapsOn(r, "SoftPauseUI"), 1) << summary;
    std::filesystem::remove_all(data);
    engine::Log::SetEcho(true);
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

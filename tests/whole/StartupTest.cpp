/*
 * Starts the whole game in the harness and follows it frame by frame from the logos through the
 * loading screen to the first game state. Several tests hold one data file back with a
 * StreamingCopy, check which stage waits for it, then feed the file and expect the start to go on.
 * Times are checked as frame counts at 60 a second. The parameterized test boots with different
 * stores, saved boards and connections and checks the state and layers that result. Its layer
 * registrar is static, so it is set before the harness is built and cleared after the boot.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "StreamingCopy.h"
#include "assets/AssetBundleManager.h"
#include "assets/LocalLanguage.h"
#include "board_model/ItemModel.h"
#include "core/IUiBase.h"
#include "core/PropType.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/World.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"
#include "shell/Loading.h"
#include "shell/SceneStateController.h"
#include "shell/StartSceneState.h"
#include "ui/UiManager.h"

namespace {

// Gives -1 for a node that is missing, hidden or without a CanvasGroup. A test for exactly 0
// therefore asks for a node that is still active but faded, while a test for at most 0 also
// accepts one that is gone.
float Alpha(const char* path) {
    engine::Node* n = engine::World::Get().Find(path);
    if (n == nullptr || !n->ActiveInHierarchy()) {
        return -1.0f;  // gone or hidden
    }
    auto* g = n->GetComponent<engine::CanvasGroup>();
    return g != nullptr ? g->alpha : -1.0f;
}

// Null before the game canvas exists and again once the loading screen is removed, so the tests
// look it up afresh instead of keeping the pointer.
Loading* FindLoading() {
    engine::Node* canvas = engine::World::Get().Find("GameCanvas");
    return canvas != nullptr ? canvas->GetComponentInChildren<Loading>() : nullptr;
}

class Startup : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr); }
    void TearDown() override { engine::Log::SetEcho(true); }
};

TEST_F(Startup, LogosThenLoadingForFiveSecondsThenTheGame) {
    GameHarness h;
    h.Step();  // the facade's first frame starts the first logo
    EXPECT_FLOAT_EQ(Alpha("Canvas/logo1"), 1.0f);
    EXPECT_FLOAT_EQ(Alpha("Canvas/logo2"), -1.0f) << "the second logo is not active yet";
    // 71 frames in all, just short of the 72 that make 1.2 s. The three steps after the next check
    // bring it to 74, just past that point.
    h.Step(70);  // 1.18 s
    EXPECT_FLOAT_EQ(Alpha("Canvas/logo1"), 1.0f);
    h.Step(3);  // past 1.2 s
    EXPECT_FLOAT_EQ(Alpha("Canvas/logo1"), 0.0f);
    EXPECT_GE(Alpha("Canvas/logo2"), 0.9f) << "the text table was read: the second logo runs";
    ASSERT_TRUE(h.StepUntil([] { return engine::SceneManager::ActiveScene() == "Game"; }, 200));
    int gameFrame = h.Frame();
    // 108 frames are 1.8 s, counted from about frame 73, where the second logo starts. The margin
    // of 6 accepts frames 175 to 187.
    EXPECT_NEAR(gameFrame, 73 + 108, 6) << "the switch follows 1.8 s after the second logo";
    ASSERT_TRUE(h.StepUntil([] { return FindLoading() != nullptr; }, 10));
    int loadingFrame = h.Frame();
    ASSERT_TRUE(h.BootToGame(60 * 20));
    int created = h.Frame();
    // 5 s are 300 frames. The upper bound of 304 leaves a few frames for the change to the game
    // and fails if loading itself takes longer than that.
    EXPECT_GE(created - loadingFrame, 300) << "the loading screen stays at least 5 s";
    EXPECT_LE(created - loadingFrame, 304);
    EXPECT_EQ(FindLoading(), nullptr) << "the loading screen is removed";
    EXPECT_TRUE(AssetBundleManager::IsAfterLoadingEnd);
}

TEST_F(Startup, ASlowTextTableHoldsTheSecondLogoUntilItIsRead) {
    // The copy lacks the named file until Feed is called, which stands for a slow read without
    // depending on real time.
    StreamingCopy copy(PLONKIT_STREAMING_DIR, {"Txt/Local.txt"});
    HarnessConfig cfg;
    cfg.streamingDir = copy.Path();
    cfg.ioWaitMs = 1;
    GameHarness h(cfg);
    h.Step(100);  // 1.67 s: the first logo is over, the table is not read
    EXPECT_FALSE(LocalLanguage::IsLodingEnd);
    EXPECT_FLOAT_EQ(Alpha("Canvas/logo1"), 0.0f);
    EXPECT_LE(Alpha("Canvas/logo2"), 0.0f) << "no logo is visible in between";
    copy.Feed("Txt/Local.txt");
    ASSERT_TRUE(h.StepUntil([] { return LocalLanguage::IsLodingEnd; }, 600));
    // The table is read in a frame's job step; the second logo starts in the next update.
    h.Step();
    EXPECT_FLOAT_EQ(Alpha("Canvas/logo2"), 1.0f);
    EXPECT_FALSE(LocalLanguage::TxtArray.empty());
}

// Holds back a bundle of the first phase: the scene must not change on the logos' timing alone,
// but wait until that phase has ended.
TEST_F(Startup, ASlowFirstPhaseKeepsTheStartScene) {
    StreamingCopy copy(PLONKIT_STREAMING_DIR, {"Data/att_icon"});
    HarnessConfig cfg;
    cfg.streamingDir = copy.Path();
    cfg.ioWaitMs = 1;
    GameHarness h(cfg);
    // Five seconds, well past the fade of the second logo at about 3 s, so only the missing bundle
    // can still hold the scene.
    h.Step(60 * 5);
    EXPECT_FALSE(AssetBundleManager::IsBeforeLoadingEnd);
    EXPECT_EQ(engine::SceneManager::ActiveScene(), "Start");
    EXPECT_LE(Alpha("Canvas/logo1"), 0.0f);
    EXPECT_LE(Alpha("Canvas/logo2"), 0.0f) << "both logos have faded out";
    copy.Feed("Data/att_icon");
    ASSERT_TRUE(h.StepUntil([] { return engine::SceneManager::ActiveScene() == "Game"; }, 120));
}

// Holds back a bundle of the second phase, which keeps the loading screen up longer than its five
// seconds. Otherwise it would be gone before the dots could be seen to stop.
TEST_F(Startup, DotsStopAfterFourCyclesWhileTheRainbowScrollsOn) {
    StreamingCopy copy(PLONKIT_STREAMING_DIR, {"Data/dailychallengeinfo"});
    HarnessConfig cfg;
    cfg.streamingDir = copy.Path();
    cfg.ioWaitMs = 1;
    GameHarness h(cfg);
    const char* kDots = "GameCanvas/LoadingAssets/Loading/Loading";
    // Stops at the first frame in which the node exists, so the frames counted below start with
    // the animation.
    ASSERT_TRUE(h.StepUntil([kDots] { return engine::World::Get().Find(kDots) != nullptr; }, 600));
    engine::Node* dots = engine::World::Get().Find(kDots);
    ASSERT_NE(dots, nullptr);
    engine::Node* dot1 = dots->Child(0);
    const float rest = 0.0f;  // the dots sit on their line in the template
    EXPECT_GT(dot1->LocalPosition().y, rest) << "the first dot rises at once";
    h.Step(6);  // 0.1 s into the first dot's rise
    EXPECT_GT(dot1->LocalPosition().y, rest);
    // With the 6 frames before, this is 306 frames or 5.1 s after the dots appeared. Four cycles
    // end at 4.8 s, 1.2 s for each.
    h.Step(60 * 5);  // past 4.8 s
    EXPECT_FLOAT_EQ(dot1->LocalPosition().y, rest);
    float before = dot1->LocalPosition().y;
    h.Step(20);
    EXPECT_FLOAT_EQ(dot1->LocalPosition().y, before) << "no fifth cycle";
    EXPECT_TRUE(FindLoading()->IfTimer()) << "still loading: the last bundle waits";
    // Below zero the minimum time is used up, so the screen stays for the bundle and not for the
    // timer.
    EXPECT_LT(FindLoading()->Timer(), 0.0f);
    copy.Feed("Data/dailychallengeinfo");
    ASSERT_TRUE(h.BootToGame(120)) << "the game follows once the second phase ends";
}

TEST_F(Startup, PauseBeforeTheGameReachesOnlyTheSceneControllerAndStopsTime) {
    GameHarness h;
    h.Step(30);
    // A finished boot has seven managers in the table. Pausing this early must work while the
    // other six are not there yet.
    ASSERT_EQ(h.Facade()->Managers().size(), 1u) << "only the scene controller is in the table";
    h.SetPaused(true);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    h.SetPaused(false);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

// A stand-in layer: it only records that it is shown.
class MarkerLayer : public IUiBase {
  public:
    explicit MarkerLayer(UiManager* m) : IUiBase(m) {}
    // A bare node under the UI canvas is enough for IsLayerShow to report the layer, without
    // loading any real screen.
    void CreateObject() override {
        mRoot = mGameFacade->UICanvas()->CreateChild("Marker");
        mIsCreateObject = true;
    }
};

// Three conditions of the start, then what must come of them. The name becomes part of the test's
// name and of the data folder's name, so keep it to letters and digits and different in each case.
struct FirstStateCase {
    const char* name;
    bool tutorialOff;
    bool savedBoard;
    bool online;
    GameStateType expected;
    bool newGameShown;
    bool offlineShown;
};

// GoogleTest finds this function by its name and prints the case with it when a test fails.
void PrintTo(const FirstStateCase& c, std::ostream* os) {
    *os << (c.tutorialOff ? "tutorial done" : "tutorial due")
        << (c.savedBoard ? ", saved board" : "") << (c.online ? ", online" : ", offline") << ": "
        << GameStateTypeName(c.expected);
}

// Startup is already a test fixture, so the parameter comes from WithParamInterface. TestWithParam
// would bring in a second Test base.
class FirstState : public Startup, public ::testing::WithParamInterface<FirstStateCase> {};

TEST_P(FirstState, ChosenWhenLoadingEnds) {
    const auto& c = GetParam();
    // Must be set before the harness is built, so that the marker layers are there when the game
    // sets up its UI.
    UiManager::SetLayerRegistrar([](UiManager& ui) {
        ui.AddUi(UIType::InternetOffUI, std::make_unique<MarkerLayer>(&ui), true);
        ui.AddUi(UIType::NewGameUI, std::make_unique<MarkerLayer>(&ui), false);
    });
    HarnessConfig cfg;
    cfg.online = c.online;
    if (c.tutorialOff) {
        cfg.storeSets.push_back({"turorial", "1"});
    }
    // A folder of this process's own: checkouts testing at the same time share /tmp.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("plonkit-first-" + std::string(c.name) + "-" + std::to_string(getpid()));
    // A folder left by an earlier process with the same number could hold a saved board and spoil
    // the cases that start without one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (c.savedBoard) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the game boots.
        std::ofstream(dir / "qaszv.bytes") << "0_3|1_4,,10,0,0,0,0,0,2026,12,23";
    }
    cfg.dataDir = dir.string();
    GameHarness h(cfg);
    ASSERT_TRUE(h.BootToGame());
    UiManager::SetLayerRegistrar(nullptr);
    EXPECT_EQ(h.Facade()->gameStateManager()->CurrentState(), c.expected);
    EXPECT_EQ(h.Facade()->IsLayerShow(UIType::NewGameUI), c.newGameShown);
    EXPECT_EQ(h.Facade()->IsLayerShow(UIType::InternetOffUI), c.offlineShown);
    EXPECT_TRUE(h.Facade()->uiManager()->CanShowProtocolUI());
    EXPECT_FALSE(RuntimeParam::GetInstance().IsLoading);
    EXPECT_EQ(h.Facade()->Managers().size(), 7u);
    std::filesystem::remove_all(dir);
}

// A tutorial that is due wins over a saved board. With the tutorial done, a saved board gives
// Lastgame and the new-game layer, no board gives Gohome. Being offline adds its own layer and
// leaves the state as it is.
INSTANTIATE_TEST_SUITE_P(
    Starts, FirstState,
    ::testing::Values(
        FirstStateCase{"FreshInstall", false, false, true, GameStateType::TutorialStart, false,
                       false},
        FirstStateCase{"TutorialDone", true, false, true, GameStateType::Gohome, false, false},
        FirstStateCase{"Offline", true, false, false, GameStateType::Gohome, false, true},
        FirstStateCase{"SavedBoard", true, true, true, GameStateType::Lastgame, true, false},
        FirstStateCase{"SavedBoardDuringTutorial", false, true, true, GameStateType::TutorialStart,
                       false, false},
        FirstStateCase{"SavedBoardOffline", true, true, false, GameStateType::Lastgame, true,
                       true}),
    [](const ::testing::TestParamInfo<FirstStateCase>& p) { return std::string(p.param.name); });

TEST_F(Startup, TheManagerTableKeepsItsOrder) {
    GameHarness h;
    ASSERT_TRUE(h.BootToGame());
    const char* expected[] = {"SceneController",  "ItemController", "AdManager",  "FactoryManager",
                              "GameStateManager", "UiManager",      "PropManager"};
    const auto& table = h.Facade()->Managers();
    ASSERT_EQ(table.size(), 7u);
    // Compares by position, so a manager registered earlier or later fails here even if all seven
    // are present.
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(table[i].first, expected[i]);
        EXPECT_TRUE(table[i].second->IsInit());
    }
}

TEST_F(Startup, UsingThePowerUpOnNoPieceChangesNothing) {
    GameHarness h;
    ASSERT_TRUE(h.BootToGame());
    h.Facade()->SetNowPropType(PropType::Prop1);
    // Remembered to show that a use without a piece neither spends the power-up nor drops the
    // selection made above.
    int before = RuntimeParam::GetInstance().NowPropPercent;
    h.Facade()->UserProp1(nullptr);
    EXPECT_EQ(h.Facade()->NowPropType(), PropType::Prop1);
    EXPECT_EQ(RuntimeParam::GetInstance().NowPropPercent, before);
}

}  // namespace

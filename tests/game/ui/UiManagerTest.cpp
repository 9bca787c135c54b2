#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>

#include "StandInLayers.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"

namespace {

class UiManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Any value of the variable turns the echo on, even an empty one, since only its presence
        // is tested.
        engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
        UiManager::SetLayerRegistrar(RegisterStandInLayers);
    }
    void TearDown() override {
        // The registrar is static and outlives the test; left in place, it would give these layers
        // to whatever boots a game next in the same process.
        UiManager::SetLayerRegistrar(nullptr);
        mHarness.reset();
        engine::Log::SetEcho(true);
    }

    // A booted game with the tutorial finished: home, nothing else open.
    GameHarness& Boot(HarnessConfig cfg = {}) {
        // cfg is a copy, so the caller's settings stay as they were. The key must keep this
        // spelling: it is what marks the tutorial as finished.
        cfg.storeSets.push_back({"turorial", "1"});
        mHarness = std::make_unique<GameHarness>(cfg);
        // ASSERT_TRUE cannot be used in a function that returns a value, so after a failed boot
        // the test is marked as failed but runs on.
        EXPECT_TRUE(mHarness->BootToGame());
        return *mHarness;
    }
    UiManager& Ui() { return *mHarness->Facade()->uiManager(); }
    // The stand-in layer of a type. A missing one throws, which fails the test with the
    // type's name instead of dereferencing nothing.
    StandInLayer* Layer(UIType t) {
        auto* layer = Ui().GetLayerAs<StandInLayer>(t);
        if (layer == nullptr) {
            throw std::runtime_error("no stand-in layer registered as " + UITypeName(t));
        }
        return layer;
    }
    // The scene object of a shown layer; throws like Layer when there is none.
    engine::Node* RootOf(UIType t) {
        // Null until the first show, because the scene object is made then and not at
        // registration.
        engine::Node* root = Layer(t)->Root();
        if (root == nullptr) {
            throw std::runtime_error(UITypeName(t) + " has no scene object");
        }
        return root;
    }
    void Show(UIType t) { Ui().ShowLayer(t); }
    bool Shown(UIType t) { return Ui().IsLayerShow(t); }
    void Back() {
        mHarness->PressBack();
        mHarness->Step();
    }

    std::unique_ptr<GameHarness> mHarness;
};

TEST_F(UiManagerTest, LayersAreRegisteredOnceInTableOrder) {
    Boot();
    EXPECT_TRUE(Shown(UIType::HomeUI)) << "the game starts at home";
    // The duplicate differs from the first in both name and back flag; the name shows which one
    // survived.
    Ui().AddUi(UIType::HomeUI, std::make_unique<StandInLayer>(&Ui(), "Second"), true);
    EXPECT_EQ(Layer(UIType::HomeUI)->mName, "HomeUI") << "a second registration is ignored";
    EXPECT_EQ(Ui().GetLayer(UIType::AnrLabel), nullptr);
}

TEST_F(UiManagerTest, UnregisteredTypeIsLoggedAndChangesNothing) {
    Boot();
    // Capturing starts after the boot, so a message logged during start-up cannot satisfy the
    // check.
    engine::Log::StartCapture();
    Ui().ShowLayer(UIType::AnrLabel);
    Ui().HideLayer(UIType::AnrLabel);
    // The expected message says that StateList holds no type AnrLabel.
    EXPECT_TRUE(engine::Log::CapturedContains("StateList中没有类型AnrLabel"));
    EXPECT_FALSE(Shown(UIType::AnrLabel));
    engine::Log::StopCapture();
}

TEST_F(UiManagerTest, ShowingAShownLayerReplaysItsPopInAndBringsItToTheFront) {
    Boot();
    Show(UIType::SettingUI);
    Show(UIType::InfoUI);
    StandInLayer* setting = Layer(UIType::SettingUI);
    EXPECT_EQ(setting->created, 1);
    // A higher sibling index is nearer the front, so InfoUI, shown later, starts above SettingUI;
    // the second show of SettingUI reverses this.
    EXPECT_LT(RootOf(UIType::SettingUI)->SiblingIndex(), RootOf(UIType::InfoUI)->SiblingIndex());
    mHarness->Step(60);
    EXPECT_FLOAT_EQ(setting->Actions()[0]->LocalScale().x, 1.0f) << "popped in";
    Show(UIType::SettingUI);
    EXPECT_EQ(setting->created, 1) << "the scene object is made once";
    EXPECT_EQ(setting->shown, 2);
    // Checked before any frame runs: the show itself must put the scale back to 0, from the 1
    // reached after 60 frames.
    EXPECT_FLOAT_EQ(setting->Actions()[0]->LocalScale().x, 0.0f) << "the pop-in starts again";
    EXPECT_GT(RootOf(UIType::SettingUI)->SiblingIndex(), RootOf(UIType::InfoUI)->SiblingIndex());
    // Three frames are enough for the first child to start growing but end before the second
    // child's delay is over.
    mHarness->Step(3);
    EXPECT_GT(setting->Actions()[0]->LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(setting->Actions()[1]->LocalScale().x, 0.0f) << "the second child waits 0.1 s";
}

TEST_F(UiManagerTest, HidingAHiddenLayerDoesNothing) {
    Boot();
    StandInLayer* quit = Layer(UIType::QuitUI);
    Ui().HideLayer(UIType::QuitUI);
    EXPECT_EQ(quit->hidden, 0) << "not even its AfterHide";
    Show(UIType::QuitUI);
    EXPECT_TRUE(quit->CanClick());
    Ui().HideLayer(UIType::QuitUI);
    EXPECT_EQ(quit->hidden, 1);
    EXPECT_FALSE(quit->CanClick());
    // Hiding switches the node off but keeps it, which is why a later show need not create it
    // again.
    EXPECT_FALSE(quit->Root()->ActiveSelf());
}

// The info layer is also the one shown last here, so this test alone cannot tell table order from
// show order; LayersAddedOutOfOrderStillCloseInTableOrder opens them the other way round.
TEST_F(UiManagerTest, BackClosesTheFirstClosableLayerInTableOrder) {
    Boot();
    Ui().HideLayer(UIType::HomeUI);
    Show(UIType::DailyChallengeUI);
    Show(UIType::DailyChallengeInfo);
    Back();
    EXPECT_FALSE(Shown(UIType::DailyChallengeInfo)) << "row 20 closes before row 21";
    EXPECT_TRUE(Shown(UIType::DailyChallengeUI));
    Back();
    EXPECT_FALSE(Shown(UIType::DailyChallengeUI));
    EXPECT_EQ(Layer(UIType::DailyChallengeUI)->hidden, 1) << "closed through the base HideLayer";
}

// With no closable layer open, the first press opens QuitUI. That layer is registered as closable
// itself, so the second press closes it by the ordinary rule.
TEST_F(UiManagerTest, BackDuringPlayAsksToQuitAndBackAgainClosesTheQuestion) {
    Boot();
    Ui().HideLayer(UIType::HomeUI);
    Back();
    EXPECT_TRUE(Shown(UIType::QuitUI));
    Back();
    EXPECT_FALSE(Shown(UIType::QuitUI));
}

// ContinueUI is not closable by the back key, yet while it is open the press must not fall through
// to the quit question either.
TEST_F(UiManagerTest, BackDoesNothingDuringTheReviveOffer) {
    Boot();
    Ui().HideLayer(UIType::HomeUI);
    Show(UIType::ContinueUI);
    Back();
    EXPECT_FALSE(Shown(UIType::QuitUI));
    EXPECT_TRUE(Shown(UIType::ContinueUI));
}

TEST_F(UiManagerTest, BackDoesNothingWhileLoading) {
    // Built by hand because Boot would run the loading to its end; after 30 frames the game is
    // still loading when the key is pressed.
    mHarness = std::make_unique<GameHarness>(HarnessConfig{});
    mHarness->Step(30);
    Back();
    // The check waits for the end of the boot, so it also covers a press that was remembered and
    // acted on late.
    ASSERT_TRUE(mHarness->BootToGame());
    EXPECT_FALSE(Shown(UIType::QuitUI));
}

// One trip to the background: the state before it and the layer it should open.
struct PauseCase {
    const char* name;
    UIType open;  // AnrLabel: nothing open
    bool homeKey;
    bool tutorialDone;
    bool propTutorial;
    UIType expected;  // AnrLabel: nothing new
};

// GoogleTest prints this text for a failing case. DuringPlay, for example, gives "open nothing,
// tutorial done: shows SoftPauseUI": the home key and the power-up tutorial are false and add
// nothing.
void PrintTo(const PauseCase& c, std::ostream* os) {
    *os << "open " << (c.open == UIType::AnrLabel ? "nothing" : UITypeName(c.open))
        << (c.homeKey ? ", home key" : "") << (c.tutorialDone ? ", tutorial done" : "")
        << (c.propTutorial ? ", power-up tutorial" : "") << ": shows "
        << (c.expected == UIType::AnrLabel ? "nothing" : UITypeName(c.expected));
}

class BackgroundPause : public UiManagerTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(BackgroundPause, GoingToTheBackground) {
    const auto& c = GetParam();
    HarnessConfig cfg;
    // Boot always marks the tutorial as finished, so the harness is made here to let
    // DuringTutorial run without that entry.
    mHarness = std::make_unique<GameHarness>([&] {
        if (c.tutorialDone) {
            cfg.storeSets.push_back({"turorial", "1"});
        }
        return cfg;
    }());
    ASSERT_TRUE(mHarness->BootToGame());
    // Home goes first so that the case's own layer decides the outcome; FromHome then shows it
    // again.
    Ui().HideLayer(UIType::HomeUI);
    if (c.open != UIType::AnrLabel) {
        Show(c.open);
    }
    static_cast<StandInPropUI*>(Layer(UIType::PropUI))->propTutorial = c.propTutorial;
    mHarness->Facade()->SetIsAndroidClickHome(c.homeKey);
    // Raised beforehand as a witness: opening the soft pause must clear it, while a trip that
    // opens nothing must leave it set. The new-game case does not check it.
    mHarness->Facade()->SetIsFirstFetchOpenAd(true);
    mHarness->SetPaused(true);
    bool softPause = Shown(UIType::SoftPauseUI);
    // A layer the case opened itself is not counted as a result of the pause.
    bool newGame = Shown(UIType::NewGameUI) && c.open != UIType::NewGameUI;
    if (c.expected == UIType::SoftPauseUI) {
        EXPECT_TRUE(softPause);
        EXPECT_FALSE(newGame);
        EXPECT_FALSE(mHarness->Facade()->IsFirstFetchOpenAd());
    } else if (c.expected == UIType::NewGameUI) {
        EXPECT_TRUE(newGame);
        EXPECT_FALSE(softPause);
    } else {
        EXPECT_FALSE(softPause && c.open != UIType::SoftPauseUI);
        EXPECT_FALSE(newGame);
        EXPECT_TRUE(mHarness->Facade()->IsFirstFetchOpenAd());
    }
    mHarness->SetPaused(false);
    EXPECT_FALSE(mHarness->Facade()->IsAndroidClickHome()) << "a resume forgets the home key";
}

// DuringPlay and AfterHomeKey differ in the home key alone, which turns the soft pause into the
// new-game layer. The cases with HomeUI, OverUI, PauseUI or GDPRUI open get nothing new, and these
// layers all count as a pause in PausingLayers. SettingUI does not, so the soft pause still
// appears over it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackgroundPause,
    ::testing::Values(
        PauseCase{"DuringPlay", UIType::AnrLabel, false, true, false, UIType::SoftPauseUI},
        PauseCase{"AfterHomeKey", UIType::AnrLabel, true, true, false, UIType::NewGameUI},
        PauseCase{"FromHome", UIType::HomeUI, false, true, false, UIType::AnrLabel},
        PauseCase{"FromGameOver", UIType::OverUI, false, true, false, UIType::AnrLabel},
        PauseCase{"FromPauseMenu", UIType::PauseUI, false, true, false, UIType::AnrLabel},
        PauseCase{"DuringTutorial", UIType::AnrLabel, false, false, false, UIType::AnrLabel},
        PauseCase{"DuringPowerUpTutorial", UIType::AnrLabel, false, true, true, UIType::AnrLabel},
        PauseCase{"WithSettingsOpen", UIType::SettingUI, false, true, false, UIType::SoftPauseUI},
        PauseCase{"OverTheConsentWelcome", UIType::GDPRUI, false, true, false, UIType::AnrLabel}),
    [](const ::testing::TestParamInfo<PauseCase>& p) { return std::string(p.param.name); });

// A layer and whether IsPause must be true while it is open.
struct CoverCase {
    UIType layer;
    bool pauses;
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << UITypeName(c.layer) << (c.pauses ? " pauses" : " does not pause");
}

class PausingLayers : public UiManagerTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(PausingLayers, IsPauseFollowsTheCoveringLayers) {
    Boot();
    Ui().HideLayer(UIType::HomeUI);
    // Without this baseline a pause left over from something else would make the "pauses" cases
    // pass for the wrong reason.
    EXPECT_FALSE(Ui().IsPause());
    Show(GetParam().layer);
    EXPECT_EQ(Ui().IsPause(), GetParam().pauses) << UITypeName(GetParam().layer);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, PausingLayers,
    ::testing::Values(CoverCase{UIType::ContinueUI, true}, CoverCase{UIType::PropMaskUI, true},
                      CoverCase{UIType::HomeUI, true}, CoverCase{UIType::InternetOffUI, true},
                      CoverCase{UIType::NewGameUI, true}, CoverCase{UIType::OverUI, true},
                      CoverCase{UIType::PauseUI, true}, CoverCase{UIType::QuitUI, true},
                      CoverCase{UIType::Show20UI, true}, CoverCase{UIType::SoftPauseUI, true},
                      CoverCase{UIType::ProtoColUI, true}, CoverCase{UIType::GDPRUI, true},
                      CoverCase{UIType::GameUI, false}, CoverCase{UIType::SettingUI, false},
                      CoverCase{UIType::RateUI, false}, CoverCase{UIType::DailyChallengeUI, false},
                      CoverCase{UIType::PropUI, false}),
    [](const auto& p) {
        // GoogleTest needs unique names made of letters, digits and underscores, so a layer may
        // stand in the list once per outcome.
        return UITypeName(p.param.layer) + (p.param.pauses ? "Pauses" : "DoesNotPause");
    });

// The test never shows PropUI: the layer's own answer is enough for a pause. PausingLayers covers
// the opposite, PropUI open without its tutorial, which does not pause.
TEST_F(UiManagerTest, PowerUpTutorialCountsAsPause) {
    Boot();
    Ui().HideLayer(UIType::HomeUI);
    auto* prop = Ui().GetLayerAs<StandInPropUI>(UIType::PropUI);
    ASSERT_NE(prop, nullptr);
    prop->propTutorial = true;
    EXPECT_TRUE(Ui().IsPause());
}

TEST_F(UiManagerTest, ConsentWelcomeIsShownOnceWhenBothFlagsHold) {
    Boot();
    RuntimeParam& rp = RuntimeParam::GetInstance();
    rp.IsGetGDPRCallBack = true;
    // Three frames with one flag set give the manager time to open the layer too early; once the
    // second flag is set, a single frame must do it.
    mHarness->Step(3);
    EXPECT_FALSE(Shown(UIType::GDPRUI)) << "the tracking step has not let it through";
    rp.IsAttCanCallGDPR = true;
    mHarness->Step();
    EXPECT_TRUE(Shown(UIType::GDPRUI));
    Ui().HideLayer(UIType::GDPRUI);
    // Both flags are still true here, so what keeps the layer closed is the manager's memory of
    // having shown it.
    mHarness->Step(3);
    EXPECT_FALSE(Shown(UIType::GDPRUI)) << "at most once per run";
    EXPECT_FALSE(Ui().CanShowProtocolUI());
}

TEST_F(UiManagerTest, ForwardersReachTheirLayers) {
    Boot();
    // The HUD must exist before SetScore can reach it. Show20UI needs no such step, because
    // ShowMiddleUI shows that layer itself.
    Show(UIType::GameUI);
    Ui().SetScore(42);
    Ui().ShowMiddleUI(20, true);
    auto* game = Ui().GetLayerAs<StandInGameUI>(UIType::GameUI);
    auto* middle = Ui().GetLayerAs<StandInShow20UI>(UIType::Show20UI);
    EXPECT_EQ(game->score, 42);
    // An assertion rather than an expectation, since the next line reads element 0.
    ASSERT_EQ(middle->shownFor.size(), 1u);
    EXPECT_EQ(middle->shownFor[0], (std::pair<int, bool>{20, true}));
    EXPECT_TRUE(Shown(UIType::Show20UI));
    EXPECT_FLOAT_EQ(Ui().GetGameUIItemPos().y, 4.0f);
}

TEST_F(UiManagerTest, ForwardersOfALayerNeverCreatedDoNothing) {
    Boot();
    auto* game = Ui().GetLayerAs<StandInGameUI>(UIType::GameUI);
    auto* prop = Ui().GetLayerAs<StandInPropUI>(UIType::PropUI);
    // The zeros and -1s below prove something only if the HUD has not been made yet, so the test
    // stops here otherwise.
    ASSERT_EQ(game->created, 0) << "the HUD is made on its first show";
    Ui().SetScore(42);
    Ui().SetBestScore(7);
    Ui().ResetProgress();
    Ui().RefreshChallengeTaskUI();
    Ui().RefreshPropPercent();
    Ui().StartPropTutorial();
    bool calledBack = false;
    // This forwarder is the exception: with no HUD to move it still has to run the callback, or a
    // caller waiting for the slide would never continue.
    Ui().GameUIMoveToShow([&] { calledBack = true; });
    EXPECT_EQ(game->score, -1);
    EXPECT_EQ(game->best, -1);
    EXPECT_EQ(game->resetProgress + game->refreshTask + game->moved, 0);
    EXPECT_EQ(prop->refreshes + prop->tutorials, 0);
    EXPECT_TRUE(calledBack) << "the flow goes on without a HUD to slide in";
    EXPECT_EQ(game->created, 0) << "a forwarder never makes the layer";
    mHarness->Step(3);
    EXPECT_EQ(game->updates, 0) << "a layer never made has no frame step";
    Show(UIType::GameUI);
    mHarness->Step(3);
    // Updates begin with the first show, and three frames then give exactly three, with none made
    // up for the frames before.
    EXPECT_EQ(game->updates, 3);
}

// A layer made from a real template of the bundles, needing the children it is given.
class TemplateLayer : public IUiBase {
  public:
    TemplateLayer(UiManager* m, std::string tpl, std::vector<std::string> need)
        : IUiBase(m), mTpl(std::move(tpl)), mNeed(std::move(need)) {}
    // Counts the attempt before anything can fail, so failed tries show up in the total. A missing
    // template ends the attempt before FinishCreate.
    void CreateObject() override {
        ++attempts;
        if (!CreateRoot(mTpl)) {
            return;
        }
        // The loop does not look at what Need finds, and FinishCreate is called in either case; a
        // layer that lacks a child must still come out as not created.
        for (const auto& p : mNeed) {
            Need(p);
        }
        FinishCreate();
    }
    int attempts = 0;

  private:
    std::string mTpl;
    std::vector<std::string> mNeed;
};

// A template and the child paths asked of it, with the log text that must name what is absent.
struct BadTemplateCase {
    const char* name;
    const char* tpl;
    std::vector<std::string> need;
    const char* logged;
};
void PrintTo(const BadTemplateCase& c, std::ostream* os) {
    *os << c.name;
}

class BadTemplate : public UiManagerTest, public ::testing::WithParamInterface<BadTemplateCase> {};

TEST_P(BadTemplate, LeavesTheLayerNotCreatedAndPlayGoesOn) {
    const auto& c = GetParam();
    // c is captured by value, because the manager keeps the registrar after this statement and
    // calls it during the boot.
    UiManager::SetLayerRegistrar([c](UiManager& ui) {
        ui.AddUi(UIType::PauseUI, std::make_unique<TemplateLayer>(&ui, c.tpl, c.need), true);
        RegisterStandInLayers(ui);
    });
    Boot();
    auto* layer = Ui().GetLayerAs<TemplateLayer>(UIType::PauseUI);
    ASSERT_NE(layer, nullptr);
    Ui().HideLayer(UIType::HomeUI);  // in play
    engine::Log::StartCapture();
    Show(UIType::PauseUI);
    EXPECT_TRUE(engine::Log::CapturedContains(c.logged));
    EXPECT_TRUE(engine::Log::CapturedContains("could not be created"));
    engine::Log::StopCapture();
    EXPECT_FALSE(Shown(UIType::PauseUI));
    EXPECT_FALSE(layer->IsCreateObject());
    EXPECT_EQ(layer->Root(), nullptr) << "no half-made scene object is kept";
    // PauseUI pauses the game when it is really open, so this shows that a failed show leaves no
    // trace in the pause rule.
    EXPECT_FALSE(Ui().IsPause()) << "a layer that is not there pauses nothing";
    // PauseUI is closable and comes before QuitUI in the table; had it counted as open, this press
    // would have gone to it and not opened the quit question.
    Back();
    EXPECT_TRUE(Shown(UIType::QuitUI)) << "the back key passes the missing layer by";
    mHarness->Step(5);
    Show(UIType::PauseUI);
    // One attempt from each of the two shows; the frames in between do not retry by themselves.
    EXPECT_EQ(layer->attempts, 2) << "each show tries again";
    EXPECT_FALSE(Shown(UIType::PauseUI));
}

// "Missing" fails at the root, so it needs no children. In "LackingAChild" the template exists and
// only the second path is reported, with its full path in the message.
INSTANTIATE_TEST_SUITE_P(UiManagerTest, BadTemplate,
                         ::testing::Values(
                             BadTemplateCase{
                                 "Missing", "NoSuchTemplate", {}, "no template NoSuchTemplate"},
                             BadTemplateCase{"LackingAChild",
                                             "Loading",
                                             {"Text", "NoSuchChild/Inside"},
                                             "template Loading lacks NoSuchChild/Inside"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiManagerTest, TheTableHoldsEveryLayerOnceInItsOrder) {
    const UIType order[] = {UIType::InternetOffUI,
                            UIType::GameUI,
                            UIType::OverUI,
                            UIType::PauseUI,
                            UIType::HomeUI,
                            UIType::Show20UI,
                            UIType::ContinueUI,
                            UIType::NewGameUI,
                            UIType::QuitUI,
                            UIType::SoftPauseUI,
                            UIType::RateUI,
                            UIType::ProtoColUI,
                            UIType::PropMaskUI,
                            UIType::PropUI,
                            UIType::SettingUI,
                            UIType::InfoUI,
                            UIType::DailyPlayUI,
                            UIType::DailyRankUI,
                            UIType::DailyChallengeTrophy,
                            UIType::DailyChallengeInfo,
                            UIType::DailyChallengeUI,
                            UIType::ATTUI,
                            UIType::GDPRUI};
    const auto& table = UiManager::LayerTable();
    // Must stop the test on a mismatch, because the loop indexes the expected array by the table's
    // size.
    ASSERT_EQ(table.size(), std::size(order));
    for (size_t i = 0; i < table.size(); ++i) {
        // Rows are numbered from 1, so DailyChallengeInfo at index 19 is the row 20 named in the
        // back-key tests.
        EXPECT_EQ(table[i].type, order[i]) << "row " << i + 1;
    }
    // The stand-ins register in the table's order with its Back flags: the registered list
    // then matches the table row for row.
    Boot();
    for (const auto& row : table) {
        // A hidden layer cannot be closed whatever its flag says. HomeUI is already open after the
        // boot, but its flag is false, so the check holds for it too.
        EXPECT_EQ(Layer(row.type)->CanBackToClose(), false);
        Show(row.type);
        EXPECT_EQ(Layer(row.type)->CanBackToClose(), row.back) << UITypeName(row.type);
        // Closed again so that one row's layer is not left open while the next is checked.
        Ui().HideLayer(row.type);
    }
}

}  // namespace

namespace {

TEST_F(UiManagerTest, LayersAddedOutOfOrderStillCloseInTableOrder) {
    // These two layers are all this game has, added in the reverse of their table order. HomeUI is
    // not registered, so there is nothing to hide before the back key is tried.
    UiManager::SetLayerRegistrar([](UiManager& ui) {
        ui.AddUi(UIType::DailyChallengeUI, std::make_unique<StandInLayer>(&ui, "DailyChallengeUI"),
                 true);
        ui.AddUi(UIType::DailyChallengeInfo,
                 std::make_unique<StandInLayer>(&ui, "DailyChallengeInfo"), true);
    });
    Boot();
    Show(UIType::DailyChallengeInfo);
    // DailyChallengeUI is now both registered first and shown last, so neither of those orders can
    // explain why DailyChallengeInfo closes first.
    Show(UIType::DailyChallengeUI);
    Back();
    EXPECT_FALSE(Shown(UIType::DailyChallengeInfo)) << "row 20 closes before row 21";
    EXPECT_TRUE(Shown(UIType::DailyChallengeUI));
}

}  // namespace

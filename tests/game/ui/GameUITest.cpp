// The game screen's HUD as a player meets it: the real templates from the bundles, real
// frames, taps on its pause button, and the board underneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BoardGame.h"
#include "StandInLayers.h"
#include "core/GameStateType.h"
#include "core/IUiBase.h"
#include "engine/base/Log.h"
#include "engine/bridge/RecordingBackend.h"
#include "engine/input/Input.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "flow/GameStateManager.h"
#include "record/RuntimeParam.h"
#include "services/AdManager.h"
#include "shell/GameFacade.h"
#include "ui/GameUI.h"
#include "ui/UiManager.h"

namespace {

RuntimeParam& Rp() {
    return RuntimeParam::GetInstance();
}

// A node's rectangle in canvas units (y up, origin at the canvas centre).
struct Box {
    // Edges are kept ordered, x0 <= x1 and y0 <= y1, so y0 is the lower edge and y1 the upper one.
    float x0, y0, x1, y1;
};

// Finds two opposite corners from the pivot, maps them through the world matrix and scales them to
// canvas units. A node of 100 by 40 with its pivot at (0.5, 0.5) has the local corners (-50, -20)
// and (50, 20). Sorting with min and max keeps the edges in order when a scale is negative. Two
// corners describe a node that is moved or scaled, not one that is rotated.
Box CanvasBox(const engine::Node* n) {
    const engine::Vec2 size = n->Size();
    const engine::Vec2 pivot = n->Pivot();
    const engine::Vec2 a = n->WorldMatrix().Apply({-pivot.x * size.x, -pivot.y * size.y});
    const engine::Vec2 b =
        n->WorldMatrix().Apply({(1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y});
    const float k = engine::Input::kUnitsPerWorld;
    return {std::min(a.x, b.x) * k, std::min(a.y, b.y) * k, std::max(a.x, b.x) * k,
            std::max(a.y, b.y) * k};
}

// Works on x and y and ignores z. The result is in the unit of the positions passed in, not in the
// canvas units of Box.
float Distance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class HudTest : public BoardGame {
  protected:
    UiManager& Ui() { return *mHarness->Facade()->uiManager(); }
    GameStateType State() { return mHarness->Facade()->gameStateManager()->CurrentState(); }
    // The HUD and its nodes; a missing one throws, which fails the test with its name.
    GameUI& Hud() {
        auto* hud = Ui().GetLayerAs<GameUI>(UIType::GameUI);
        if (hud == nullptr) {
            throw std::runtime_error("no GameUI layer is registered");
        }
        return *hud;
    }
    // A HUD without a root and a path that is not found end in the same exception, so callers can
    // use the reference without a check.
    engine::Node& HudNode(const std::string& path) {
        engine::Node* root = Hud().Root();
        engine::Node* n = root != nullptr ? root->Find(path) : nullptr;
        if (n == nullptr) {
            throw std::runtime_error("the HUD has no " + path);
        }
        return *n;
    }
    // A node without a Text component gives a marker string, so a comparison fails with a readable
    // message instead of dereferencing null.
    std::string HudText(const std::string& path) {
        auto* t = HudNode(path).GetComponent<engine::Text>();
        return t != nullptr ? t->text : "(no text)";
    }
    // The fallback of -1 cannot pass for a fill between 0 and 1.
    float Fill() {
        auto* image = HudNode("Rect1/Progress/Image").GetComponent<engine::Image>();
        return image != nullptr ? image->fillAmount : -1.0f;
    }
    // The slide has ended when both groups, Rect and Rect1, stand at exactly zero. Visibility is
    // checked first, so a hidden HUD whose groups happen to be at zero does not count.
    bool AtRest() {
        if (!Hud().IsShow()) {
            return false;
        }
        const engine::Vec3 zero{0.0f, 0.0f, 0.0f};
        return HudNode("Rect").LocalPosition() == zero && HudNode("Rect1").LocalPosition() == zero;
    }
    // A pausing layer for the pause button to open (a stand-in until the dialog exists).
    void EnsurePauseDialog() {
        if (Ui().GetLayer(UIType::PauseUI) == nullptr) {
            Ui().AddUi(UIType::PauseUI, std::make_unique<StandInLayer>(&Ui(), "PauseUI"), true);
        }
    }
    // A new game as the home screen's play button (or the daily task sheet) starts one;
    // played until the HUD has slid in.
    void StartGame(GameType type = GameType::Normal, int target = 10, int count = 3) {
        RuntimeParam::NowGameType = type;
        Rp().NowDifficult = type == GameType::DailyChallenge ? 1 : 0;
        RuntimeParam::dailyTargetNumber = target;
        RuntimeParam::dailyTargetCount = count;
        // Conditional because a test may start several games in a row, and the home screen is up
        // only before the first.
        if (Ui().IsLayerShow(UIType::HomeUI)) {
            Ui().HideLayer(UIType::HomeUI);
        }
        mHarness->Facade()->SetGameState(GameStateType::Replay);
        ASSERT_TRUE(Settle()) << "the board's entry";
        ASSERT_TRUE(mHarness->StepUntil([this] { return AtRest(); }, 60 * 5))
            << "the HUD did not slide in";
    }
    // The root's name depends on the screen's shape (GameUI or GameUIBig), so tap paths are built
    // from it rather than written out.
    std::string HudName() {
        engine::Node* root = Hud().Root();
        return root != nullptr ? root->Name() : "(no scene object)";
    }
    // `child` is a path below the HUD's root. The two frames after the tap let its effect arrive
    // before the caller checks for it.
    void TapHud(const std::string& child) {
        ASSERT_TRUE(mHarness->TapNode("UICanvas/" + HudName() + "/" + child))
            << child << " is not shown";
        Step(2);
    }
    // The closest any flying copy of a collected piece comes to `target` until `done`.
    float ClosestCopyTo(engine::Vec3 target, const std::function<bool()>& done) {
        float best = std::numeric_limits<float>::max();
        engine::Node* canvas = mHarness->Facade()->GameCanvas();
        for (int frame = 0; frame < 60 * 20 && !done(); ++frame) {
            Step();
            for (size_t i = 0; i < canvas->ChildCount(); ++i) {
                engine::Node* c = canvas->Child(i);
                if (c->Name() == "CopyItem" && c->ActiveInHierarchy()) {
                    best = std::min(best, Distance(c->Position(), target));
                }
            }
        }
        return best;
    }
};

// ---- the slide-in and the life of its animations

TEST_F(HudTest, SlidesInFromAboveTheScreenBeforeItsTimerRuns) {
    // The game is started by hand here because StartGame would wait until the slide is over.
    Boot();
    Ui().HideLayer(UIType::HomeUI);
    mHarness->Facade()->SetGameState(GameStateType::Replay);
    Step();
    ASSERT_TRUE(Hud().IsShow());
    // The origin is the canvas centre, so the top edge lies at half the height. A piece is wholly
    // off screen when its lower edge y0 is above that.
    const float top = engine::Input::CanvasSize().y * 0.5f;
    for (const char* p : {"Rect/Score/Text", "Rect/PauseBtn", "Rect1/Progress"}) {
        EXPECT_GT(CanvasBox(&HudNode(p)).y0, top) << p << " waits above the screen";
    }
    engine::Node* bar = &HudNode("Rect1");
    const engine::Vec3 zero{0.0f, 0.0f, 0.0f};
    // The timer must still equal its full value on every frame before the bar reaches zero. The
    // frame limit keeps a bar that never arrives from hanging the test.
    for (int frames = 0; bar->LocalPosition() != zero && frames < 60 * 5; ++frames) {
        EXPECT_EQ(Hud().Timer(), Rp().MaxProgressTime()) << "no countdown before it rests";
        Step();
    }
    ASSERT_TRUE(mHarness->StepUntil([this] { return AtRest(); }, 60));
    EXPECT_LT(Hud().Timer(), Rp().MaxProgressTime()) << "resting, the countdown runs";

    // The callback is due after 0.2 s + 0.5 s = 0.7 s, which is 42 frames. It must not have come
    // at frame 36, must have come by frame 44, and the 60 frames after that show that it does not
    // repeat.
    int called = 0;
    Ui().GameUIMoveToShow([&called] { ++called; });
    Step(36);
    EXPECT_EQ(called, 0) << "0.2 s wait and 0.5 s slide";
    Step(8);
    EXPECT_EQ(called, 1);
    Step(60);
    EXPECT_EQ(called, 1);
}

// Replays the game several times without a reboot: if old slides were kept, the action count would
// grow with each game instead of staying at 1.
TEST_F(HudTest, EachShowKillsTheAnimationsOfTheLastShow) {
    Boot();
    StartGame();
    for (int game = 0; game < 4; ++game) {
        StartGame();
        EXPECT_EQ(Hud().ActionCount(), 1u) << "game " << game << ": only this show's slide";
    }
    int called = 0;
    Ui().GameUIMoveToShow([&called] { ++called; });
    // A second show starts while the slide with the callback is still waiting. The 90 frames that
    // follow are well past the 42 it would have needed, so a surviving slide would show up as a
    // call.
    Ui().ShowLayer(UIType::GameUI);
    Step(90);
    EXPECT_EQ(called, 0) << "the slide of an earlier show calls nothing back";
}

// ---- the score

class ScoreCountUp : public HudTest, public ::testing::WithParamInterface<bool> {};

// Runs with and without the pause dialog and expects the same count in both, so the shown score
// must keep climbing while the UI is paused.
TEST_P(ScoreCountUp, ClimbsByOneAFrame) {
    const bool underDialog = GetParam();
    Boot();
    StartGame();
    if (underDialog) {
        EnsurePauseDialog();
        TapHud("Rect/PauseBtn");
        ASSERT_TRUE(Ui().IsPause());
    }
    Ui().SetScore(100);
    // From 0 to 100 at one point a frame takes 100 frames; the limit leaves one to spare.
    ASSERT_TRUE(mHarness->StepUntil([this] { return HudText("Rect/Score/Text") == "100"; }, 101));
    Ui().SetScore(150);
    for (int i = 1; i <= 50; ++i) {
        Step();
        ASSERT_EQ(HudText("Rect/Score/Text"), std::to_string(100 + i)) << "frame " << i;
    }
    // The extra frames show that the count stops at the target and does not run past it.
    Step(10);
    EXPECT_EQ(HudText("Rect/Score/Text"), "150");

    Ui().SetScore(0);
    EXPECT_EQ(HudText("Rect/Score/Text"), "0") << "a zero shows at once";
    // This frame passes with the target at 0, so the next score has to count up from there: 1
    // after one frame, 2 after the second.
    Step();
    Ui().SetScore(2);
    Step();
    EXPECT_EQ(HudText("Rect/Score/Text"), "1") << "and the count starts again from 0";
    Step();
    EXPECT_EQ(HudText("Rect/Score/Text"), "2");
}

INSTANTIATE_TEST_SUITE_P(Hud, ScoreCountUp, ::testing::Bool(), [](const auto& p) {
    return std::string(p.param ? "UnderThePauseDialog" : "DuringPlay");
});

// Starts from a stored best of 80. The lower 50 must change neither the record nor the text, while
// 120 must change both.
TEST_F(HudTest, BestScoreOnlyRises) {
    Boot(std::vector<std::pair<std::string, std::string>>{{"best", "80"}});
    StartGame();
    EXPECT_EQ(HudText("Rect/BestScore/Text"), "80");
    Ui().SetBestScore(50);
    EXPECT_EQ(Rp().BestScore(), 80);
    EXPECT_EQ(HudText("Rect/BestScore/Text"), "80");
    Ui().SetBestScore(120);
    EXPECT_EQ(Rp().BestScore(), 120);
    EXPECT_EQ(HudText("Rect/BestScore/Text"), "120");
}

// ---- the row timer

TEST_F(HudTest, TimerRaisesARowWhenItRunsOutOnASettledBoard) {
    Boot();
    StartGame();
    const float max = Rp().MaxProgressTime();
    const size_t before = Items().size();
    EXPECT_GT(Hud().Timer(), max - 0.25f) << "the countdown began as the bar came to rest";
    // The row is due when 0.1 s is left, so the wait is the remaining time less 0.1 s, in frames.
    // With 10 s on the timer that would be (10 - 0.1) * 60 = 594 frames.
    const int expected = static_cast<int>(std::lround((Hud().Timer() - 0.1f) * 60.0f));
    int frames = 0;
    // The loop ends as soon as the board is told to raise a row, or one second past the expected
    // frame if that never happens.
    while (!Board()->CanCreateRowItemsFlag() && frames < expected + 60) {
        Step();
        ++frames;
        // Half of the wait leaves slightly more than half of the time, because the countdown stops
        // 0.1 s early; the tolerance covers this.
        if (frames == expected / 2) {
            EXPECT_NEAR(Fill(), 0.5f, 0.02f) << "the bar shows the time left";
        }
    }
    EXPECT_NEAR(frames, expected, 1) << "until the last tenth of a second";
    // The order across frames matters: on one frame the timer resets and the flag is raised while
    // the piece count is unchanged; on the next the board clears the flag and adds a row of 6.
    EXPECT_EQ(Hud().Timer(), max) << "the timer is reset before the row";
    EXPECT_EQ(Items().size(), before) << "the row rises on the board's next frame";
    Step();
    EXPECT_FALSE(Board()->CanCreateRowItemsFlag());
    EXPECT_EQ(Items().size(), before + 6) << Describe();
}

TEST_F(HudTest, NoRowRisesWhilePiecesMove) {
    Boot();
    StartGame();
    ASSERT_NE(At(0), nullptr);
    // Taken before the piece is picked up, as the count that must hold until the row finally
    // rises.
    const size_t before = Items().size();
    // A piece held in the finger is not idle: the board never settles.
    PressAt(Cell(0));
    Step();
    MoveToPoint(Cell(0) + engine::Vec3{6.0f, 0.0f, 0.0f});
    Step();
    // The timer still runs down while the piece is held; only the row is held back. The limit is
    // 14 s.
    ASSERT_TRUE(mHarness->StepUntil([this] { return Hud().Timer() <= 0.1f; }, 60 * 14));
    Step(2);
    // Sampled two frames after the timer ran out, then compared exactly after 120 more, so the bar
    // may not creep while it waits.
    const float fill = Fill();
    Step(120);
    EXPECT_FALSE(Board()->CanCreateRowItemsFlag());
    EXPECT_EQ(Items().size(), before);
    EXPECT_LE(Hud().Timer(), 0.1f) << "it waits";
    EXPECT_EQ(Fill(), fill) << "the bar keeps its last fill";

    ReleaseAt(Cell(0) + engine::Vec3{6.0f, 0.0f, 0.0f});
    // Letting go allows the board to settle, and the overdue row must then be asked for within 2
    // s, without another full countdown.
    ASSERT_TRUE(mHarness->StepUntil([this] { return Board()->CanCreateRowItemsFlag(); }, 120));
    EXPECT_EQ(Hud().Timer(), Rp().MaxProgressTime()) << "reset before the row";
    EXPECT_EQ(Items().size(), before);
    Step();
    EXPECT_EQ(Items().size(), before + 6) << Describe();
}

// One way to stop the row timer. The flag tells whether the played time goes on all the same,
// which is expected in the tutorial only.
struct StillCase {
    const char* name;
    enum Kind { PauseDialog, Background, Tutorial } kind;
    bool playTimeGrows;  // EveryGameTime
};

// gtest finds this overload by argument type and uses it to print the parameter by name in its
// messages.
void PrintTo(const StillCase& c, std::ostream* os) {
    *os << c.name;
}

class TimerStandsStill : public HudTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(TimerStandsStill, AndNoRowRises) {
    const StillCase& c = GetParam();
    Boot();
    // The tutorial is entered directly, since StartGame would begin an ordinary game through
    // Replay. The 180 frames give it 3 s to get going.
    if (c.kind == StillCase::Tutorial) {
        Ui().HideLayer(UIType::HomeUI);
        mHarness->Facade()->SetGameState(GameStateType::TutorialStart);
        Step(180);
    } else {
        StartGame();
        // Half a second of play takes the timer off its full value, so a timer that was reset
        // rather than stopped would be noticed.
        Step(30);
    }
    if (c.kind == StillCase::PauseDialog) {
        EnsurePauseDialog();
        TapHud("Rect/PauseBtn");
    } else if (c.kind == StillCase::Background) {
        mHarness->SetPaused(true);
    }
    const float timer = Hud().Timer();
    const float played = Rp().EveryGameTime();
    const size_t pieces = Items().size();
    // 15 s is longer than the 14 s in which NoRowRisesWhilePiecesMove sees the timer run out, so a
    // timer that kept running would be caught.
    Step(60 * 15);
    EXPECT_EQ(Hud().Timer(), timer);
    EXPECT_EQ(Items().size(), pieces) << Describe();
    if (c.playTimeGrows) {
        EXPECT_NEAR(Rp().EveryGameTime() - played, 15.0f, 0.05f);
    } else {
        EXPECT_EQ(Rp().EveryGameTime(), played);
    }
    // Done in every case, though only the background case paused the harness.
    mHarness->SetPaused(false);
}

INSTANTIATE_TEST_SUITE_P(
    Hud, TimerStandsStill,
    ::testing::Values(StillCase{"UnderThePauseDialog", StillCase::PauseDialog, false},
                      StillCase{"InTheBackground", StillCase::Background, false},
                      StillCase{"InTheTutorial", StillCase::Tutorial, true}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- the pause button

struct PauseCase {
    const char* name;
    bool tutorial;
    bool adReady;
    bool opens;
    size_t ads;
};

void PrintTo(const PauseCase& c, std::ostream* os) {
    *os << c.name;
}

class PauseButton : public HudTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseButton, OpensThePauseDialogOnceTheTutorialIsDone) {
    const PauseCase& c = GetParam();
    Boot();
    EnsurePauseDialog();
    AdManager::CanShowAdPause = true;
    // Scripts the bridge's reply before the tap: 1 when an interstitial is ready, 0 when not.
    mHarness->Recorder()->Script("iCSIG", engine::BridgeResult{int32_t(c.adReady ? 1 : 0)});
    if (c.tutorial) {
        Ui().HideLayer(UIType::HomeUI);
        mHarness->Facade()->SetGameState(GameStateType::TutorialStart);
        Step(180);
    } else {
        StartGame();
    }
    // Drops the calls recorded during boot and the start of the game, so the counts below belong
    // to the tap alone.
    mHarness->Recorder()->Clear();
    TapHud("Rect/PauseBtn");
    EXPECT_EQ(Ui().IsLayerShow(UIType::PauseUI), c.opens);
    EXPECT_EQ(mHarness->Recorder()->CountOf("shIG"), c.ads) << "the interstitial";
    if (c.tutorial) {
        EXPECT_EQ(mHarness->Recorder()->CountOf("iCSIG"), 0u) << "no advert is even asked for";
    }
    if (c.opens) {
        EXPECT_TRUE(Hud().IsShow()) << "the HUD stays shown under the dialog";
        IUiBase* dialog = Ui().GetLayer(UIType::PauseUI);
        ASSERT_TRUE(dialog != nullptr && dialog->Root() != nullptr && Hud().Root() != nullptr);
        // Both layers are shown at once, so their order among siblings decides which one is on
        // top; the HUD needs the smaller index.
        EXPECT_LT(Hud().Root()->SiblingIndex(), dialog->Root()->SiblingIndex());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hud, PauseButton,
    ::testing::Values(PauseCase{"WithAnInterstitialReady", false, true, true, 1},
                      PauseCase{"WithoutAnInterstitial", false, false, true, 0},
                      PauseCase{"DoesNothingInTheTutorial", true, true, false, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- under the covering layers

// Times the pause button asked for its interstitial (it does so at every press once the
// tutorial is done): the log line of that question.
int PauseButtonPresses() {
    int n = 0;
    for (const auto& l : engine::Log::Recent()) {
        n += l.text.find("gga_interstitial_net") != std::string::npos &&
                     l.text.find("\"pause\"") != std::string::npos
                 ? 1
                 : 0;
    }
    return n;
}

struct CoverCase {
    UIType type;
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << UITypeName(c.type);
}

// Every layer of the table's Pause column.
std::vector<CoverCase> CoveringLayers() {
    std::vector<CoverCase> out;
    for (const UiManager::LayerRow& row : UiManager::LayerTable()) {
        if (row.pause) {
            out.push_back({row.type});
        }
    }
    return out;
}

class UnderACoveringLayer : public HudTest, public ::testing::WithParamInterface<CoverCase> {
  protected:
    UIType GetType() const { return GetParam().type; }
};

TEST_P(UnderACoveringLayer, TheHudsPauseButtonTakesNoTap) {
    // Set before Boot so that it is in force when the layers are created.
    mRecordMiddleScreens = false;  // the real milestone screen
    Boot();
    if (Ui().GetLayer(GetType()) == nullptr) {
        GTEST_SKIP() << UITypeName(GetType()) << " is not built yet";
    }
    if (GetType() == UIType::ProtoColUI) {
        GTEST_SKIP() << "registered, but its screen is not built on this platform";
    }
    StartGame();
    // The uncovered tap proves that the path and the log search work. Without it, a count that
    // never moves could just mean that the taps went nowhere.
    TapHud("Rect/PauseBtn");
    ASSERT_EQ(PauseButtonPresses(), 1) << "the button takes a tap while nothing covers it";
    // Removes the dialog which that tap may have opened, so that only the layer under test covers
    // the HUD.
    Ui().HideLayer(UIType::PauseUI);
    Ui().ShowLayer(GetType());
    ASSERT_TRUE(Ui().IsLayerShow(GetType()));
    const std::string pause = "UICanvas/" + HudName() + "/Rect/PauseBtn";
    // From the layer's first frame, while it still grows, and after.
    for (int frame : {0, 1, 90}) {
        Step(frame);
        // TapNode must succeed although the button is covered; the tap is delivered at its place,
        // and the unchanged press count shows that the button did not get it.
        ASSERT_TRUE(mHarness->TapNode(pause));
        Step();
        Ui().ShowLayer(GetType());  // a layer that goes at any tap is put back
    }
    EXPECT_EQ(PauseButtonPresses(), 1);
    // When PauseUI is itself the covering layer it is meant to be shown, so this check applies to
    // the others only.
    if (GetType() != UIType::PauseUI) {
        EXPECT_FALSE(Ui().IsLayerShow(UIType::PauseUI));
    }
}

INSTANTIATE_TEST_SUITE_P(Hud, UnderACoveringLayer, ::testing::ValuesIn(CoveringLayers()),
                         [](const auto& p) { return UITypeName(p.param.type); });

// ---- the tutorial's parts

TEST_F(HudTest, TheTutorialsBarComesBackAndEndsTheTutorial) {
    Boot();
    Ui().HideLayer(UIType::HomeUI);
    mHarness->Facade()->SetGameState(GameStateType::TutorialStart);
    Step(180);
    // The same node is followed from hidden to rest, so a single lookup is enough.
    engine::Node* bar = &HudNode("Rect1");
    EXPECT_FALSE(bar->ActiveSelf()) << "the lessons hide the row timer";
    Ui().ProgressShowByTutorial();
    EXPECT_TRUE(bar->ActiveSelf());
    // The bar reappears 700 units below its resting place, at once and before a frame has passed.
    EXPECT_EQ(bar->LocalPosition(), (engine::Vec3{0.0f, -700.0f, 0.0f}));
    Step(60);
    EXPECT_NEAR(bar->LocalScale().x, 1.2f, 0.01f);
    // 60 + 55 = 115 frames, just short of the 120 that make 2 s. The 10 frames after the check
    // bring it to 125, just past the change of state.
    Step(55);
    EXPECT_EQ(State(), GameStateType::TutorialStart) << "at 1.9 s";
    Step(10);
    EXPECT_EQ(State(), GameStateType::TutorialEnd) << "at 2.0 s";
    // The ending must put back exactly the zero position that AtRest looks for, and the scale of 1
    // after the growth to 1.2.
    EXPECT_EQ(bar->LocalPosition(), (engine::Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(bar->LocalScale().x, 1.0f);
    EXPECT_TRUE(Rp().TutorialOff());
    const float timer = Hud().Timer();
    Step(5);
    EXPECT_LT(Hud().Timer(), timer) << "the row timer runs after the tutorial";
}

TEST_F(HudTest, TheTitleMaskDimsTheHudsPiecesAndLetsTouchesThrough) {
    Boot();
    StartGame();
    auto* mask = HudNode("Mask").GetComponent<engine::CanvasGroup>();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->alpha, 0.0f);
    Ui().ShowGameTitleMask(1.0f, 0.5f);
    // The 0.5 s fade takes 30 frames; one more lets it reach its end value.
    Step(31);
    EXPECT_FLOAT_EQ(mask->alpha, 1.0f);
    // A part of the mask and the HUD piece it has to cover. Each edge of the two must agree within
    // half a canvas unit, or the dimming would show beside the piece.
    struct Pair {
        const char* cover;
        const char* piece;
    };
    for (Pair p : {Pair{"Mask/Best", "Rect/BestScore"}, Pair{"Mask/Pause", "Rect/PauseBtn"},
                   Pair{"Mask/Count", "Rect/Score/Bg"}}) {
        const Box a = CanvasBox(&HudNode(p.cover));
        const Box b = CanvasBox(&HudNode(p.piece));
        EXPECT_NEAR(a.x0, b.x0, 0.5f) << p.cover;
        EXPECT_NEAR(a.y0, b.y0, 0.5f) << p.cover;
        EXPECT_NEAR(a.x1, b.x1, 0.5f) << p.cover;
        EXPECT_NEAR(a.y1, b.y1, 0.5f) << p.cover;
    }
    EnsurePauseDialog();
    // Tapped while the mask is at full alpha, when it would be most likely to block the button.
    TapHud("Rect/PauseBtn");
    EXPECT_TRUE(Ui().IsLayerShow(UIType::PauseUI)) << "the mask takes no touch";
    Ui().ShowGameTitleMask(0.0f, 0.5f);
    Step(31);
    EXPECT_FLOAT_EQ(mask->alpha, 0.0f);
}

// ---- where collected pieces fly

TEST_F(HudTest, TwentiesFlyToTheCountersPiece) {
    Boot();
    // Cells 0 and 2 each hold a 19; dragging one onto the other makes the 20 whose copy flies to
    // the counter.
    ContinueBoard("0_19|2_19|3_1|5_1");
    ASSERT_TRUE(mHarness->StepUntil([this] { return AtRest(); }, 60 * 3));
    // Read only once the HUD is at rest, because during the slide this position is still moving.
    const engine::Vec3 item = HudNode("Rect/Score/Item").Position();
    EXPECT_EQ(Ui().GetGameUIItemPos(), item);
    DragCell(0, 2, 10);
    const float closest = ClosestCopyTo(item, [] { return Rp().Now20Count() == 1; });
    EXPECT_LT(closest, 0.02f) << "the copy lands on the 20 counter's piece";
    EXPECT_EQ(HudText("Rect/Score/ItemCount"), "X1");
}

TEST_F(HudTest, DailyGameShowsItsTargetAndCollectsIntoTheShownProgressPiece) {
    Boot();
    StartGame(GameType::DailyChallenge, 10, 3);
    EXPECT_FALSE(HudNode("Rect/Score").ActiveSelf());
    EXPECT_FALSE(HudNode("Rect/BestScore").ActiveSelf());
    EXPECT_TRUE(HudNode("Rect/DailyTarget").ActiveSelf());
    // The captions and counts are checked on a fresh game, so the collected count starts at X0
    // with a target of X3.
    EXPECT_EQ(HudText("Rect/DailyTarget/txt"), "Target:");
    EXPECT_EQ(HudText("Rect/DailyTarget/txt1"), "Collected:");
    EXPECT_EQ(HudText("Rect/DailyTarget/TargetCount"), "X3");
    // The space at the end is part of the node's path here, and has to be kept in each lookup.
    EXPECT_EQ(HudText("Rect/DailyTarget/NowCount "), "X0");
    for (const char* p : {"Rect/DailyTarget/TargetItem", "Rect/DailyTarget/NowItem"}) {
        auto* image = HudNode(p).GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr) << p;
        // The sprite's number is the target passed to StartGame, 10, and both the target and the
        // progress piece carry it.
        EXPECT_EQ(image->SpriteName(), "Block_10") << p;
    }
    engine::Node* now = &HudNode("Rect/DailyTarget/NowItem");
    ASSERT_TRUE(now->ActiveInHierarchy());
    EXPECT_EQ(Ui().GetGameUIItemPos(), now->Position()) << "not the hidden Score/Item";
    // The opening board's 10 leaves at the first milestone check (the row timer's row).
    const float closest =
        ClosestCopyTo(now->Position(), [] { return RuntimeParam::dailyNowCount == 1; });
    // ClosestCopyTo also returns when its time runs out, so the count is confirmed before the
    // distance is judged.
    ASSERT_EQ(RuntimeParam::dailyNowCount, 1) << Describe();
    EXPECT_LT(closest, 0.02f) << "the copy lands on the shown progress piece";
    EXPECT_EQ(HudText("Rect/DailyTarget/NowCount "), "X1");
}

// ---- the templates and where the HUD sits

struct Screen {
    const char* name;
    int width;
    int height;
    const char* tpl;
};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

class HudLayout : public HudTest, public ::testing::WithParamInterface<Screen> {
  protected:
    // Every drawn piece of the HUD lies on the screen and above the board's frame.
    void ExpectClearOfTheBoard(const char* mode) {
        const engine::Vec2 canvas = engine::Input::CanvasSize();
        engine::Node* frame = mHarness->Facade()->GameCanvas()->Find("GameArea/Bg");
        ASSERT_NE(frame, nullptr);
        const float boardTop = CanvasBox(frame).y1;
        std::vector<engine::Graphic*> drawn;
        for (const char* group : {"Rect", "Rect1"}) {
            HudNode(group).GetComponentsInChildren(drawn);
        }
        int checked = 0;
        for (engine::Graphic* g : drawn) {
            engine::Node* n = g->GetNode();
            // Pieces of the other mode are hidden, such as the score in a daily game, and their
            // place does not matter.
            if (!n->ActiveInHierarchy()) {
                continue;
            }
            ++checked;
            const Box b = CanvasBox(n);
            EXPECT_GE(b.x0, -canvas.x * 0.5f) << mode << ": " << n->Name() << " cut off";
            EXPECT_LE(b.x1, canvas.x * 0.5f) << mode << ": " << n->Name() << " cut off";
            EXPECT_LE(b.y1, canvas.y * 0.5f) << mode << ": " << n->Name() << " cut off";
            // Asks for a gap of at least 10 canvas units above the frame, not just for no overlap.
            EXPECT_GE(b.y0, boardTop + 10.0f) << mode << ": " << n->Name() << " on the board";
        }
        // Keeps the test from passing when few or no pieces were found to check.
        EXPECT_GE(checked, 8) << mode;
    }
};

TEST_P(HudLayout, UsesTheTemplateOfTheScreensShapeAndSitsAboveTheBoard) {
    const Screen& s = GetParam();
    HarnessConfig cfg;
    cfg.width = s.width;
    cfg.height = s.height;
    cfg.storeSets = {{"turorial", "1"}};
    Boot(cfg);
    // StartGame waits for the slide-in, which the layout check relies on. The daily game follows
    // in the same session, so both modes are measured on the same template.
    StartGame();
    EXPECT_EQ(HudName(), s.tpl);
    // The static choice by size must agree with the template that was really loaded.
    EXPECT_EQ(GameUI::TemplateFor(s.width, s.height), std::string(s.tpl));
    ExpectClearOfTheBoard("normal game");
    StartGame(GameType::DailyChallenge);
    ExpectClearOfTheBoard("daily game");
}

// The template changes where the height reaches twice the width: 2159 / 1080 is just under 2 and
// gives GameUIBig, 2160 / 1080 is exactly 2 and gives GameUI. Landscape, at about 0.56, falls on
// the GameUIBig side.
INSTANTIATE_TEST_SUITE_P(Hud, HudLayout,
                         ::testing::Values(Screen{"Phone9x16", 1080, 1920, "GameUIBig"},
                                           Screen{"JustUnderTwiceAsTall", 1080, 2159, "GameUIBig"},
                                           Screen{"TwiceAsTall", 1080, 2160, "GameUI"},
                                           Screen{"Phone9x20", 1080, 2400, "GameUI"},
                                           Screen{"Phone9x21", 1080, 2520, "GameUI"},
                                           Screen{"Landscape", 1920, 1080, "GameUIBig"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

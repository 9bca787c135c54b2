// The power-up's screens driven as a player does: stars merged on the board charge the
// ring, the button arms the power-up over the board's cover, a tapped piece blasts, and
// the one-time tutorial points at the button, then at the piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "../board/BoardGame.h"
#include "core/PropType.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "flow/GameStateManager.h"
#include "record/RuntimeParam.h"
#include "record/UserData.h"
#include "shell/GameFacade.h"
#include "ui/PropMaskUI.h"
#include "ui/PropUI.h"
#include "ui/UiManager.h"

namespace {

RuntimeParam& Rp() {
    return RuntimeParam::GetInstance();
}

int Played(const std::string& clip) {
    auto* dev = dynamic_cast<engine::NullAudioDevice*>(&engine::AudioDevice::Current());
    return dev == nullptr
               ? -1
               : static_cast<int>(std::count(dev->Played().begin(), dev->Played().end(), clip));
}
int RingSounds() {
    return Played("combo_hit_bonus");
}

// Two stars side by side in row 0 and a pair of 7s beside them; a pair of 4s above (so
// that no row rises after a merge or a blast of row 0).
constexpr const char* kStarsBoard = "0_-10|1_-10|3_7|5_7|6_4|8_4";

class PropScreens : public BoardGame {
  protected:
    UiManager& Ui() { return Must(mHarness->Facade()->uiManager()); }
    PropUI& Prop() { return Must(Ui().GetLayerAs<PropUI>(UIType::PropUI)); }
    PropMaskUI& Mask() { return Must(Ui().GetLayerAs<PropMaskUI>(UIType::PropMaskUI)); }
    // What the booted game always has (without it the test program stops).
    template <class T>
    static T& Must(T* p) {
        if (p == nullptr) {
            std::abort();
        }
        return *p;
    }
    PropType Armed() { return mHarness->Facade()->NowPropType(); }
    bool Tap(const std::string& path) {
        const bool found = mHarness->TapNode("UICanvas/" + path);
        Step();
        return found;
    }
    void TapButton() { ASSERT_TRUE(Tap("PropUI/PropBtn1")); }
    // A charge as the board leaves it, shown on the button, and the ring's time to follow.
    void Charge(int units, int frames = 240) {
        Rp().NowPropPercent = units;
        Ui().RefreshPropPercent();
        Step(frames);
    }
    std::string Badge() {
        auto* t = engine::World::Get().Find("UICanvas/PropUI/PropBtn1/diamond/Text");
        const engine::Text* text = t != nullptr ? t->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->text : "<no badge text>";
    }
    // A screen point of a node's pivot.
    static engine::Vec2 ScreenOf(const engine::Node* n) {
        return engine::Input::WorldToScreen(n->Position());
    }
    static float Distance(engine::Vec2 a, engine::Vec2 b) { return (a - b).Length(); }
    // A game whose board holds two stars to merge; the tutorial of the power-up not yet seen.
    void StartStarsGame() {
        Boot();
        ContinueBoard(kStarsBoard);
    }
};

// ---- the ring and the badge

struct RingCase {
    const char* name;
    std::vector<int> charges;  // the charge after each change, each given time to show
    float fill;                // the ring at the end
    bool badge;
    const char* uses;  // the badge's number
    int sounds;        // the ring's sound, in all
};
void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

class PropRing : public PropScreens, public ::testing::WithParamInterface<RingCase> {};

TEST_P(PropRing, GrowsTowardTheChargeAndEmptiesWithItsSoundOnlyWhenAUseIsCompleted) {
    const RingCase& c = GetParam();
    Boot();
    StartNewGame();
    const int before = RingSounds();
    for (int charge : c.charges) {
        Charge(charge);
    }
    EXPECT_NEAR(Prop().RingFill(), c.fill, 0.0051f);
    EXPECT_FALSE(Prop().RingRunning()) << "the ring has come to rest";
    EXPECT_EQ(Prop().BadgeShown(), c.badge);
    EXPECT_EQ(Badge(), c.uses);
    EXPECT_EQ(RingSounds() - before, c.sounds);
}

INSTANTIATE_TEST_SUITE_P(
    Charges, PropRing,
    ::testing::Values(
        RingCase{"FiveUnitsFillFiveSixths", {5}, 5.0f / 6.0f, false, "0", 0},
        RingCase{"SixFillsThenEmptiesWithTheSound", {6}, 0.0f, true, "1", 1},
        RingCase{"SevenShowsOneSixthOfTheNextUse", {7}, 1.0f / 6.0f, true, "1", 1},
        RingCase{"TwelveIsTwoUses", {6, 12}, 0.0f, true, "2", 2},
        // Two stars merged before the first one's flight lands: 5 to 7 at once.
        RingCase{"FiveToSevenStillCompletesTheUse", {5, 7}, 1.0f / 6.0f, true, "1", 1},
        RingCase{"AUseFromTwelveEmptiesTheRingWithoutASound", {6, 12, 6}, 0.0f, true, "1", 2},
        RingCase{"AUseFromThirteenLeavesOneSixth", {6, 12, 13, 7}, 1.0f / 6.0f, true, "1", 2},
        RingCase{"ANewGamesResetEmptiesItSilently", {3, 0}, 0.0f, false, "0", 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PropScreens, SitsJustBelowTheBoard) {
    Boot();
    StartNewGame();
    engine::Node* button = engine::World::Get().Find("UICanvas/PropUI/PropBtn1");
    ASSERT_NE(button, nullptr);
    const engine::Vec2 edge = BoardToScreen({0.0f, Rp().FirstPos.y, 0.0f});
    const engine::Vec2 at = ScreenOf(button);
    const float pixelsPerUnit = static_cast<float>(engine::Input::ScreenWidth()) / 1080.0f;
    EXPECT_NEAR(at.x, edge.x, 1.0f);
    EXPECT_NEAR(at.y - edge.y, 110.0f * pixelsPerUnit, 1.0f) << "110 units under the board";
}

// ---- the halo

TEST_F(PropScreens, TheHaloShowsWhileThePowerUpCanBeUsedAndNothingCoversTheGame) {
    Boot();
    StartNewGame();
    Charge(5, 2);
    EXPECT_FALSE(Prop().HintShown());
    Charge(6, 2);
    EXPECT_TRUE(Prop().HintShown());
    Ui().ShowLayer(UIType::PauseUI);
    Step();
    EXPECT_FALSE(Prop().HintShown()) << "a covering layer hides it";
    Ui().HideLayer(UIType::PauseUI);
    Step();
    EXPECT_TRUE(Prop().HintShown());
}

// ---- arming, choosing, cancelling

TEST_F(PropScreens, APressWithoutAFullChargeArmsNothing) {
    Boot();
    StartNewGame();
    Charge(5, 2);
    TapButton();
    EXPECT_EQ(Armed(), PropType::None);
    EXPECT_FALSE(Ui().IsLayerShow(UIType::PropMaskUI));
}

TEST_F(PropScreens, APressArmsOverTheCoverAndASecondPressCancels) {
    StartStarsGame();
    Rp().SetFirstUsedProp1(true);
    Charge(6, 2);
    TapButton();
    EXPECT_EQ(Armed(), PropType::Prop1);
    EXPECT_TRUE(Ui().IsLayerShow(UIType::PropMaskUI));
    EXPECT_FALSE(Mask().HandShown()) << "an ordinary press shows no hand";
    EXPECT_TRUE(Ui().IsPause());
    // Outside its hole the cover keeps the touch: the HUD's pause button is not reached.
    mHarness->Press({540.0f, 30.0f});
    mHarness->Release({540.0f, 30.0f});
    Step(2);
    EXPECT_EQ(Armed(), PropType::Prop1);
    EXPECT_FALSE(Ui().IsLayerShow(UIType::PauseUI));
    // The cover lets the press through to the button: the second one cancels.
    TapButton();
    EXPECT_EQ(Armed(), PropType::None);
    EXPECT_FALSE(Ui().IsLayerShow(UIType::PropMaskUI));
    EXPECT_EQ(Rp().NowPropPercent, 6) << "nothing used";
}

TEST_F(PropScreens, ATappedPieceThroughTheCoverBlastsItsRowAndColumn) {
    StartStarsGame();
    Rp().SetFirstUsedProp1(true);
    Charge(6, 2);
    TapButton();
    const int blasts = Played("combo_cleanup");
    TapCell(3);
    Step(90);  // the wave
    ASSERT_TRUE(Settle()) << Describe();
    EXPECT_EQ(Played("combo_cleanup"), blasts + 1) << "the board's sound, once";
    EXPECT_EQ(Rp().NowPropPercent, 0);
    EXPECT_EQ(Armed(), PropType::None);
    EXPECT_FALSE(Ui().IsLayerShow(UIType::PropMaskUI));
    // Row 0 went; the 4s above fell into it.
    EXPECT_EQ(Items().size(), 2u) << Describe();
    EXPECT_EQ(NumberAt(0), 4) << Describe();
    EXPECT_EQ(NumberAt(2), 4) << Describe();
}

// ---- the power-up's tutorial

TEST_F(PropScreens, TheSixthMergedStarPointsAtTheButtonThenAtThePiece) {
    StartStarsGame();
    Charge(5);
    EXPECT_NEAR(Prop().RingFill(), 5.0f / 6.0f, 0.0051f);
    DragCell(0, 1);  // star onto star: the charge reaches 6 at the merge
    EXPECT_EQ(Rp().NowPropPercent, 6);
    // The star flies to the button; when it lands the tutorial covers the game.
    ASSERT_TRUE(mHarness->StepUntil([&] { return Prop().IsPropTutorial(); }, 240));
    EXPECT_TRUE(Rp().FirstUsedProp1());
    EXPECT_EQ(engine::KeyValueStore::Get().GetInt(UserData::KeyFirstUsedProp1, 0), 1);
    EXPECT_TRUE(Ui().IsPause());
    EXPECT_TRUE(mHarness->Facade()->IsPropTutorial()) << "the facade answers the layer's rule";
    EXPECT_EQ(Prop().PropTutorialStep(), 1);
    Step(120);
    EXPECT_EQ(Badge(), "1");
    EXPECT_FALSE(Prop().HintShown()) << "the tutorial counts as a pause";

    // The cover keeps the board from the finger.
    DragCell(3, 4);
    EXPECT_EQ(NumberAt(3), 7) << Describe();
    // Going to the background while it waits shows nothing new.
    mHarness->SetPaused(true);
    Step();
    mHarness->SetPaused(false);
    Step();
    EXPECT_FALSE(Ui().IsLayerShow(UIType::SoftPauseUI));

    // The press on the button: the cover goes, the choice opens with the hand on the piece
    // nearest the bottom row's fourth cell.
    TapButton();
    EXPECT_FALSE(Prop().IsPropTutorial());
    EXPECT_EQ(Prop().PropTutorialStep(), 0);
    EXPECT_EQ(Armed(), PropType::Prop1);
    ASSERT_TRUE(Ui().IsLayerShow(UIType::PropMaskUI));
    ASSERT_TRUE(Mask().HandShown());
    engine::Node* hand = engine::World::Get().Find("UICanvas/PropMaskUI/Hand");
    EXPECT_LT(Distance(ScreenOf(hand), BoardToScreen(Cell(3))), 1.0f) << "on the piece at 3";
    TapCell(3);
    ASSERT_TRUE(Settle()) << Describe();
    EXPECT_EQ(Rp().NowPropPercent, 0);
    EXPECT_FALSE(Ui().IsLayerShow(UIType::PropMaskUI));

    // Later presses open the choice without the hand.
    Charge(6, 2);
    TapButton();
    EXPECT_TRUE(Ui().IsLayerShow(UIType::PropMaskUI));
    EXPECT_FALSE(Mask().HandShown());
}

TEST_F(PropScreens, TheTutorialStartsOnlyAtExactlySix) {
    StartStarsGame();
    Charge(6, 2);
    DragCell(0, 1);  // 6 to 7
    Step(150);
    EXPECT_FALSE(Prop().IsPropTutorial());
    EXPECT_FALSE(Rp().FirstUsedProp1());
}

struct TutorialEndCase {
    const char* name;
    void (*end)(UiManager& ui);
};
void PrintTo(const TutorialEndCase& c, std::ostream* os) {
    *os << c.name;
}

class PropTutorialEnds : public PropScreens,
                         public ::testing::WithParamInterface<TutorialEndCase> {};

TEST_P(PropTutorialEnds, AndTheGameNoLongerCountsAsPaused) {
    StartStarsGame();
    Charge(6, 2);
    Ui().StartPropTutorial();
    ASSERT_TRUE(Ui().IsPause());
    GetParam().end(Ui());
    Step();
    EXPECT_FALSE(Prop().IsPropTutorial());
    EXPECT_FALSE(Ui().IsPause()) << "nothing is left to hold the game";
    EXPECT_EQ(Prop().PropTutorialStep(), 0);
    // The board takes the finger again.
    Ui().ShowLayer(UIType::PropUI);
    DragCell(3, 4);
    EXPECT_EQ(NumberAt(4), 7) << Describe();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PropTutorialEnds,
    ::testing::Values(
        TutorialEndCase{"WhenTheButtonHides", [](UiManager& ui) { ui.HideLayer(UIType::PropUI); }},
        TutorialEndCase{"WhenTheChargeIsCleared", [](UiManager&) { Rp().NowPropPercent = 0; }}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- an armed power-up does not outlive its game

class ArmedPowerUpLeaves;
struct LeaveCase {
    const char* name;
    bool (*leave)(ArmedPowerUpLeaves& t);
    GameStateType state;
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class ArmedPowerUpLeaves : public PropScreens, public ::testing::WithParamInterface<LeaveCase> {
  public:
    // Through the pause dialog's button at `path`.
    bool FromThePauseDialog(const std::string& path) {
        Ui().ShowLayer(UIType::PauseUI);
        Step(120);
        return Tap(path);
    }
    GameFacade* Facade() { return mHarness->Facade(); }
};

TEST_P(ArmedPowerUpLeaves, WithTheGameAndTheNextTouchBlastsNothing) {
    const LeaveCase& c = GetParam();
    StartStarsGame();
    Rp().SetFirstUsedProp1(true);
    Charge(6, 2);
    TapButton();
    ASSERT_EQ(Armed(), PropType::Prop1);
    ASSERT_TRUE(c.leave(*this));
    EXPECT_EQ(mHarness->Facade()->gameStateManager()->CurrentState(), c.state);
    EXPECT_EQ(Armed(), PropType::None);
    EXPECT_FALSE(Ui().IsLayerShow(UIType::PropMaskUI));
    EXPECT_EQ(Rp().NowPropPercent, 0);
    Step(240);
    StartNewGame();
    const std::string board = Describe();
    TapCell(Items().front()->PosIndex());  // a piece: an armed power-up would blast it
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Rp().NowPropPercent, 0) << "no charge below 0";
    EXPECT_EQ(Describe(), board) << "no free blast";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ArmedPowerUpLeaves,
    ::testing::Values(LeaveCase{"ReplayFromThePauseDialog",
                                [](ArmedPowerUpLeaves& game) {
                                    return game.FromThePauseDialog("PauseUI/ReplayBtn");
                                },
                                GameStateType::Replay},
                      LeaveCase{"HomeFromThePauseDialog",
                                [](ArmedPowerUpLeaves& game) {
                                    return game.FromThePauseDialog("PauseUI/BackBtn");
                                },
                                GameStateType::Gohome},
                      LeaveCase{"TheLoss",
                                [](ArmedPowerUpLeaves& game) {
                                    game.Facade()->SetGameState(GameStateType::Over);
                                    return true;
                                },
                                GameStateType::Over}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PropScreens, ATouchOfAnArmedPowerUpWithoutAFullChargeIsRefusedAndDisarms) {
    StartStarsGame();
    Rp().SetFirstUsedProp1(true);
    Charge(6, 2);
    TapButton();
    Rp().NowPropPercent = 3;  // cleared under the armed power-up
    const std::string board = Describe();
    TapCell(3);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Describe(), board) << "no blast";
    EXPECT_EQ(Rp().NowPropPercent, 3);
    EXPECT_EQ(Armed(), PropType::None);
    EXPECT_FALSE(Ui().IsLayerShow(UIType::PropMaskUI)) << "the cover does not stay up";
    DragCell(3, 4);
    EXPECT_EQ(NumberAt(4), 7) << "play goes on\n" << Describe();
}

// ---- the cover's hole

struct HoleCase {
    int height;
    float x, y;
};
void PrintTo(const HoleCase& c, std::ostream* os) {
    *os << "1080x" << c.height;
}

class PropMaskHole : public PropScreens, public ::testing::WithParamInterface<HoleCase> {};

TEST_P(PropMaskHole, IsSizedByTheScreensShapeAndHoldsTheBoardAndTheButton) {
    HarnessConfig cfg;
    cfg.height = GetParam().height;
    cfg.storeSets = {{"turorial", "1"}, {UserData::KeyFirstUsedProp1, "1"}};
    Boot(cfg);
    StartNewGame();
    Charge(6, 2);
    TapButton();
    engine::Node* cover = engine::World::Get().Find("UICanvas/PropMaskUI/Mask");
    ASSERT_NE(cover, nullptr);
    engine::Material* mat = cover->GetComponent<engine::Image>()->GetMaterial();
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->GetFloat("_SilderX"), GetParam().x);
    EXPECT_EQ(mat->GetFloat("_SilderY"), GetParam().y);
    // The hole in world units, from the cover's centre and scale.
    const engine::Vec2 size = cover->Size();
    const engine::Vec2 centre = cover->WorldMatrix().Apply(
        {(0.5f - cover->Pivot().x) * size.x + mat->GetFloat("_CenterX"),
         (0.5f - cover->Pivot().y) * size.y + mat->GetFloat("_CenterY")});
    const float scale = cover->WorldMatrix().a;
    const float halfW = mat->GetFloat("_SilderX") * 0.5f * scale;
    const float halfH = mat->GetFloat("_SilderY") * 0.5f * scale;
    auto inside = [&](engine::Vec3 world, float reach) {
        return std::abs(world.x - centre.x) + reach <= halfW &&
               std::abs(world.y - centre.y) + reach <= halfH;
    };
    // Every piece of the board shows whole, at its corners' cells above all.
    const RuntimeParam& rp = Rp();
    for (int cell : {0, 5, 42, 47}) {
        EXPECT_TRUE(inside(Cell(cell) / engine::Input::kUnitsPerWorld,
                           rp.HalfItemSize / engine::Input::kUnitsPerWorld))
            << "cell " << cell;
    }
    // So does the button whose second press cancels (its face; the ring may touch the edge).
    engine::Node* button = engine::World::Get().Find("UICanvas/PropUI/PropBtn1");
    EXPECT_TRUE(inside(button->Position(), 90.0f / engine::Input::kUnitsPerWorld));
    EXPECT_NEAR(centre.x, 0.0f, 0.001f) << "centred across the board";
}

INSTANTIATE_TEST_SUITE_P(Screens, PropMaskHole,
                         ::testing::Values(HoleCase{1920, 470.0f, 710.0f},
                                           HoleCase{2400, 410.0f, 630.0f}),
                         [](const auto& p) { return "Height" + std::to_string(p.param.height); });

}  // namespace

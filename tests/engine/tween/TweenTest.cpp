/*
 * Runs tweens frame by frame on the fixture's nodes, canvas group and image, and checks values,
 * completion callbacks and handle state at chosen times. RunTo takes a point on the clock, not a
 * length, so its calls within a test go forward: a one-second tween made after RunTo(0.5) is
 * halfway at RunTo(1.0). A table of tween kinds goes through one shared parameterised body first;
 * separate tests then cover eases, loops, kills, reused slots, lost targets and delays.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Time.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

using testing::TweenTest;
using Strings = std::vector<std::string>;

// Slack for values read in the middle of a tween, where frame times add up in floating point. End
// values are compared exactly instead.
constexpr float kEps = 1e-3f;

// ---- each kind of tween at its start, middle and end

struct KindCase {
    // Also becomes the test's name suffix, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* label;
    // Runs in the test body after SetUp, so it may first place the node or set the start value
    // that the tween will pick up.
    std::function<Tween(TweenTest&)> make;  // a linear tween of 1 s
    // Folds what is checked into one float. Where two components are packed, one is weighted by
    // 10, 100 or 1000, so a wrong change in either shows in the sum.
    std::function<float(TweenTest&)> read;
    float start;
    float mid;
    float end;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KindCase; without it a failing case would be printed as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.label << ": " << c.start << ", " << c.mid << " halfway, " << c.end;
}

// WithParamInterface is used because TweenTest already brings the test base class; TestWithParam
// would add a second one. The leading :: is needed since engine::testing hides GoogleTest's
// namespace here.
class TweenKinds : public TweenTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TweenKinds, StartMiddleEnd) {
    const KindCase& c = GetParam();
    int completed = 0;
    // The ease is set here for the whole table: under the default out-quad the halfway values
    // would lie at three quarters of the way.
    Tween t = c.make(*this).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    EXPECT_NEAR(c.read(*this), c.start, kEps) << "nothing moves before the first frame";
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    RunTo(0.5);
    // Above 16384 neighbouring floats are about 0.002 apart, more than kEps, so the packed halfway
    // values of Move (20025) and LocalMove (-24950) have to match exactly.
    EXPECT_NEAR(c.read(*this), c.mid, kEps);
    RunTo(1.0);
    EXPECT_EQ(c.read(*this), c.end) << "the end value is exact";
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 1);
    // Half a second past the end: a finished tween must neither write its value again nor complete
    // a second time.
    RunTo(1.5);
    EXPECT_EQ(c.read(*this), c.end);
    EXPECT_EQ(completed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenKinds,
    ::testing::Values(
        KindCase{"Move",
                 [](TweenTest& f) {
                     // The parent's offset and scale make world and local positions differ: local
                     // x 5 is 10 + 2 * 5 = 20 in the world. A Move that wrote its target as a
                     // local position would end at world x 70 instead of 30.
                     f.root->SetLocalPosition({10, 0, 0});
                     f.root->SetLocalScale({2, 2, 1});
                     f.node->SetLocalPosition({5, 0, 0});  // world (20, 0)
                     return tween::Move(f.node, {30, 40, 0}, 1.0f);
                 },
                 [](TweenTest& f) { return f.node->Position().x + 1000 * f.node->Position().y; },
                 20, 25 + 1000 * 20, 30 + 1000 * 40},
        KindCase{"LocalMove",
                 [](TweenTest& f) {
                     return tween::LocalMove(f.node, {100, -50, 0}, 1.0f);
                 },
                 [](TweenTest& f) {
                     return f.node->LocalPosition().x + 1000 * f.node->LocalPosition().y;
                 },
                 0, 50 - 1000 * 25, 100 - 1000 * 50},
        KindCase{"LocalMoveX",
                 [](TweenTest& f) {
                     // The resting y of 7 reads as 7000, so the sum also proves that LocalMoveX
                     // leaves y alone.
                     f.node->SetLocalPosition({0, 7, 0});
                     return tween::LocalMoveX(f.node, 80, 1.0f);
                 },
                 [](TweenTest& f) {
                     return f.node->LocalPosition().x + 1000 * f.node->LocalPosition().y;
                 },
                 7000, 7040, 7080},
        KindCase{"LocalMoveY",
                 [](TweenTest& f) {
                     f.node->SetLocalPosition({3, 0, 0});
                     return tween::LocalMoveY(f.node, -60, 1.0f);
                 },
                 [](TweenTest& f) {
                     // The weights are swapped against the cases above because y is the moving
                     // part here: x stays 3, and y runs 0, -30, -60.
                     return f.node->LocalPosition().y + 1000 * f.node->LocalPosition().x;
                 },
                 3000, 2970, 2940},
        KindCase{"ScaleUniform", [](TweenTest& f) { return tween::Scale(f.node, 3.0f, 1.0f); },
                 [](TweenTest& f) { return f.node->LocalScale().y; }, 1, 2, 3},
        KindCase{"ScaleVector",
                 [](TweenTest& f) {
                     // Different targets per axis: x goes 1 to 0 and y goes 1 to 5, so halfway
                     // gives 0.5 + 100 * 3 = 300.5.
                     return tween::Scale(f.node, Vec3{0, 5, 1}, 1.0f);
                 },
                 [](TweenTest& f) { return f.node->LocalScale().x + 100 * f.node->LocalScale().y; },
                 101, 300.5f, 500},
        KindCase{"RotateNotWrapped", [](TweenTest& f) { return tween::Rotate(f.node, 420, 1.0f); },
                 [](TweenTest& f) { return f.node->LocalRotation(); }, 0, 210, 420},
        KindCase{"FadeCanvasGroup", [](TweenTest& f) { return tween::Fade(f.group, 0.0f, 1.0f); },
                 [](TweenTest& f) { return f.group->alpha; }, 1, 0.5f, 0},
        KindCase{"FadeGraphic",
                 [](TweenTest& f) {
                     // Red must survive the fade. It adds a constant 10 * 0.1 = 1 to the alpha,
                     // which runs 1, 0.6, 0.2.
                     f.image->color = {0.1f, 0.2f, 0.3f, 1.0f};
                     return tween::Fade(f.image, 0.2f, 1.0f);
                 },
                 [](TweenTest& f) { return f.image->color.a + 10 * f.image->color.r; }, 2, 1.6f,
                 1.2f},
        KindCase{"Value",
                 [](TweenTest& f) {
                     // The group's alpha serves as plain storage for the setter. It is preset to
                     // 10 because the setter has not run when the start is read.
                     f.group->alpha = 10;
                     return tween::Value(10, 20, 1.0f, [&f](float v) { f.group->alpha = v; });
                 },
                 [](TweenTest& f) { return f.group->alpha; }, 10, 15, 20}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(TweenTest, OvershootingEasesShowInTheValue) {
    // From 0 to 1 the scale equals the eased fraction itself. Out-back at one half gives 1 -
    // 0.3377 + 0.4254 = 1.0877.
    node->SetLocalScale({0, 0, 0});
    tween::Scale(node, 1.0f, 1.0f).SetEase(Ease::OutBack);
    RunTo(0.5);
    EXPECT_NEAR(node->LocalScale().x, 1.0876975f, 2e-3f) << "out-back passes its end midway";
    // Started at 0.5 s, so it is halfway at 1.0 s. In-back gives -0.0877 there, and going from 1
    // to 0 turns that into 1.0877.
    tween::Scale(root, 0.0f, 1.0f).SetEase(Ease::InBack);
    RunTo(1.0);
    EXPECT_EQ(node->LocalScale().x, 1.0f);
    EXPECT_NEAR(root->LocalScale().x, 1.0876975f, 2e-3f) << "in-back first moves away from its end";
    RunTo(1.5);
    EXPECT_EQ(root->LocalScale().x, 0.0f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    tween::LocalMoveX(node, 100, 1.0f);
    RunTo(0.5);
    // Out-quad at one half is 1 - 0.5 * 0.5 = 0.75. The slack of 0.5 is less than the roughly 1.7
    // units the node travels per frame at this point.
    EXPECT_NEAR(node->LocalPosition().x, 75, 0.5f);
}

TEST_F(TweenTest, StartIsCapturedWhenTheTweenFirstRuns) {
    tween::LocalMoveX(node, 100, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    node->SetLocalPosition({20, 0, 0});
    RunTo(0.25);
    EXPECT_EQ(node->LocalPosition().x, 20) << "during the delay nothing changes";
    // The last write before the delay ends is the one that counts: halfway from 40 to 100 is 70. A
    // start captured at creation would give 50, and one captured at the first write 60.
    node->SetLocalPosition({40, 0, 0});
    RunTo(1.0);
    EXPECT_NEAR(node->LocalPosition().x, 70, 0.1f)
        << "starts from where the node was after the delay";
    RunTo(1.5);
    EXPECT_EQ(node->LocalPosition().x, 100);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweens) {
    Tween t = tween::LocalMoveX(node, 100, 1.0f).SetEase(Ease::Linear);
    RunTo(0.5);
    float x = node->LocalPosition().x;
    Time::SetTimeScale(0.0f);
    // Frames are counted instead of using RunTo, so the test does not depend on how the elapsed
    // time behaves while time is scaled.
    for (int i = 0; i < 120; ++i) {
        Application::Frame();
    }
    EXPECT_EQ(node->LocalPosition().x, x);
    Time::SetTimeScale(2.0f);
    // 15 frames of 1/60 s at double speed make 0.5 s of tween time.
    for (int i = 0; i < 15; ++i) {
        Application::Frame();
    }
    EXPECT_FALSE(t.IsActive()) << "15 frames at double speed finish the second half";
}

// ---- loops

TEST_F(TweenTest, TwoPlaysRestartFromTheStartValue) {
    int completed = 0;
    node->SetLocalPosition({10, 0, 0});
    tween::LocalMoveX(node, 20, 1.0f).SetEase(Ease::Linear).SetLoops(2).OnComplete([&] {
        ++completed;
    });
    RunTo(0.5);
    EXPECT_NEAR(node->LocalPosition().x, 15, kEps);
    // A quarter into the second play: 10 + 0.25 * 10 = 12.5. Had the start been captured anew, the
    // node would rest at 20.
    RunTo(1.25);
    EXPECT_NEAR(node->LocalPosition().x, 12.5f, kEps) << "the second play starts again at 10";
    EXPECT_EQ(completed, 0) << "OnComplete waits for the last play";
    RunTo(2.0);
    EXPECT_EQ(node->LocalPosition().x, 20);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ForeverLoopKeepsGoing) {
    bool completed = false;
    Tween t = tween::Rotate(node, 90, 0.5f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] {
        completed = true;
    });
    // 10.25 s is 20.5 plays of half a second, so the angle stands at half of 90.
    RunTo(10.25);
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(node->LocalRotation(), 45, 0.1f);
    EXPECT_FALSE(completed);
    t.Kill(false);
    EXPECT_FALSE(t.IsActive());
}

// ---- kill

TEST_F(TweenTest, KillCompleteSetsTheEndAndFiresOnce) {
    int completed = 0;
    Tween t = tween::LocalMove(node, {50, 60, 0}, 2.0f).OnComplete([&] { ++completed; });
    RunTo(0.5);
    t.Kill(true);
    EXPECT_EQ(node->LocalPosition(), (Vec3{50, 60, 0}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // The handle is dead by now; neither this second kill nor running past the tween's natural end
    // at 2 s may fire the callback again.
    t.Kill(true);
    RunTo(3.0);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillCompleteBeforeTheFirstFrame) {
    bool completed = false;
    node->SetLocalScale({4, 4, 1});
    // Killed while still in its delay, before any frame has run: the end value must be written all
    // the same. The uniform scale sets z as well, so 1 becomes 2.
    tween::Scale(node, 2.0f, 1.0f).SetDelay(3).OnComplete([&] { completed = true; }).Kill(true);
    EXPECT_EQ(node->LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, KillWithoutCompleteFreezesAndFiresNothing) {
    bool completed = false;
    Tween t = tween::LocalMoveX(node, 100, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        completed = true;
    });
    RunTo(0.5);
    // Without an argument, Kill behaves as Kill(false).
    t.Kill();
    float x = node->LocalPosition().x;
    RunTo(2.0);
    EXPECT_EQ(node->LocalPosition().x, x);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillFromInsideItsOwnSetter) {
    // Declared before the tween is made so that the setter can hold a reference to it. The setter
    // first runs in a frame, when the handle has long been assigned.
    Tween t;
    int calls = 0;
    std::string tail = std::string(64, 'x');  // a capture too big for the small buffer
    t = tween::Value(0, 1, 1.0f, [&, tail](float v) {
            ++calls;
            if (v > 0.3f) {
                // Kill(true) calls the setter again from within itself, with the value 1. That
                // inner call passes the test above too, so the kill inside it must do nothing or
                // the calls would never end.
                t.Kill(true);
                EXPECT_EQ(tail.size(), 64u) << "the setter must survive its own kill";
            }
        }).SetEase(Ease::Linear);
    RunTo(1.0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(calls, 20) << "19 frames up to 0.32, then the end value from Kill(true)";
}

TEST_F(TweenTest, StaleHandleDoesNothing) {
    Tween old = tween::LocalMoveX(node, 10, 0.1f);
    RunTo(0.5);
    ASSERT_FALSE(old.IsActive());
    // The next tween may reuse the slot; the old handle must not reach it.
    Tween fresh = tween::LocalMoveX(root, 100, 1.0f).SetEase(Ease::Linear);
    bool oldCompleted = false;
    // Each of these would show on the new tween if it got through: it would loop, wait, follow
    // another curve or report to the wrong callback.
    old.SetLoops(-1).SetDelay(5).SetEase(Ease::InBack).OnComplete([&] { oldCompleted = true; });
    old.Append(tween::Value(0, 1, 1, nullptr));
    old.Kill(true);
    EXPECT_EQ(old.Duration(), 0.0f);
    EXPECT_TRUE(fresh.IsActive());
    // The new tween began at 0.5 s, so it is halfway now, which also shows that the old handle's
    // ease and delay did not reach it.
    RunTo(1.0);
    EXPECT_NEAR(root->LocalPosition().x, 50, 0.1f);
    RunTo(1.5);
    EXPECT_EQ(root->LocalPosition().x, 100);
    EXPECT_FALSE(oldCompleted);

    // A handle that never had a tween follows the same rules as a stale one: its calls do nothing
    // and can still be chained.
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Kill(true);
    none.SetEase(Ease::Linear).AppendInterval(1).Join(tween::Sequence());
}

TEST_F(TweenTest, ReplacingATweenInTheSameFrameKeepsItsSpeed) {
    // Kill and restart is the usual way to retarget a node; the new tween may take the
    // dead one's slot, and must still run once per frame.
    Tween a = tween::LocalMoveX(node, 1000, 10.0f);
    Tween b = tween::LocalMoveX(root, 1000, 10.0f);
    RunTo(0.1);
    a.Kill();
    b.Kill();
    Tween c = tween::LocalMoveY(node, 100, 1.0f).SetEase(Ease::Linear);
    // Made at 0.1 s, so half of its second has passed. Run twice per frame, it would already be
    // finished at 100.
    RunTo(0.6);
    EXPECT_NEAR(node->LocalPosition().y, 50, 0.5f);
    EXPECT_TRUE(c.IsActive());
    EXPECT_EQ(tween::ActiveCount(), 1u);
}

TEST_F(TweenTest, TweenMadeInOnCompleteRunsAtNormalSpeed) {
    Tween second;
    tween::LocalMoveX(node, 10, 0.5f).OnComplete([&] {
        second = tween::LocalMoveY(node, 100, 1.0f).SetEase(Ease::Linear);
    });
    tween::LocalMoveX(root, 10, 5.0f);  // keeps a later slot busy
    RunTo(1.0);
    // The slack covers one frame of 100 / 60 = 1.7 units, so the new tween may take its first step
    // in the frame that made it or in the next.
    EXPECT_NEAR(node->LocalPosition().y, 50, 2.0f);
    RunTo(1.6);
    EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenTest, KillAllFromInsideACallback) {
    bool laterRan = false;
    tween::LocalMoveX(node, 10, 0.1f).OnComplete([] { tween::KillAll(); });
    // Its delay ends at 0.5 s, well after the KillAll at 0.1 s, so the flag can only be set if
    // this tween outlives the kill.
    tween::Value(0, 1, 1.0f, [&](float) { laterRan = true; }).SetDelay(0.5f);
    RunTo(1.0);
    EXPECT_FALSE(laterRan);
    EXPECT_EQ(tween::ActiveCount(), 0u);
    // The first tween left x at 10, so halfway to 50 is 30.
    tween::LocalMoveX(node, 50, 0.5f).SetEase(Ease::Linear);
    RunTo(1.25);
    EXPECT_NEAR(node->LocalPosition().x, 30, 0.5f) << "fresh tweens run after KillAll";
}

// ---- targets

TEST_F(TweenTest, TweenDiesSilentlyWithItsNode) {
    bool completed = false;
    Tween t = tween::LocalMoveX(node, 10, 1.0f).OnComplete([&] { completed = true; });
    Tween f = tween::Fade(image, 0, 1.0f);
    RunTo(0.25);
    Node::Destroy(node);
    RunTo(2.0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(f.IsActive());
    EXPECT_FALSE(completed);
    t.Kill(true);  // stale: no crash, no callback
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, LinkedTweenDiesWithTheLinkedNode) {
    bool completed = false;
    float last = -1;
    // A Value tween has no node of its own; only the link ties its life to one.
    Tween t = tween::Value(0, 1, 1.0f, [&](float v) { last = v; }).SetLink(node).OnComplete([&] {
        completed = true;
    });
    RunTo(0.5);
    float seen = last;
    Node::Destroy(node);
    RunTo(2.0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_NEAR(last, seen, 0.05f) << "at most the frame of the destruction";
}

TEST_F(TweenTest, MissingTargetGivesAnInactiveTween) {
    EXPECT_FALSE(tween::LocalMoveX(nullptr, 10, 1).IsActive());
    // The cast picks the overload: a bare nullptr would not say which Fade is meant.
    EXPECT_FALSE(tween::Fade(static_cast<CanvasGroup*>(nullptr), 1, 1).IsActive());
    CanvasGroup loose;  // on no node
    EXPECT_FALSE(tween::Fade(&loose, 0, 1).IsActive());
}

// ---- delays

TEST_F(TweenTest, DelayShiftsTheWholeTween) {
    int completed = 0;
    tween::Fade(group, 0.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] {
        ++completed;
    });
    RunTo(0.5);
    EXPECT_EQ(group->alpha, 1.0f);
    RunTo(1.0);
    EXPECT_NEAR(group->alpha, 0.5f, kEps);
    // The end lies at delay plus duration, 0.5 + 1 = 1.5 s, so just before it the callback must
    // still be waiting.
    RunTo(1.45);
    EXPECT_EQ(completed, 0);
    RunTo(1.5);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace engine

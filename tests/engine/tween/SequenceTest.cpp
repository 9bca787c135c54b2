/*
 * Runs tween sequences frame by frame and checks which callbacks fired, in what order, and which
 * values the node and its canvas group hold at chosen times. Tests build a sequence, advance the
 * clock with RunTo, whose argument is a time on the test's own clock and not a step, and then read
 * the shared log and node. The cases go from timeline layout, nesting, loops and delay to kills,
 * dead targets and endless or empty sequences. The last one plays a busy scene at three frame
 * rates and expects the same outcome from each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Time.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

using testing::TweenTest;
using Strings = std::vector<std::string>;

// Tolerance for values read in the middle of a tween, where float frame times add up. Values at
// the end of a tween are compared exactly instead.
constexpr float kEps = 1e-3f;

class SequenceTest : public TweenTest {
  protected:
    // Notes the frame in which a callback ran: "name@frame".
    std::function<void()> At(std::string what) {
        // The name is captured by copy and the frame count is read when the callback runs, so the
        // entry shows the frame of the call, not of the setup.
        return [this, what] { log.push_back(what + "@" + std::to_string(Time::FrameCount())); };
    }
};

// One timeline with every way of adding to a sequence:
//   0     start callback (InsertCallback at 0)
//   0..1  x 0 -> 60                       (Append)
//   1     "a_done"                         (AppendCallback)
//   1..1.5 interval, with scale 1 -> 2     (AppendInterval + Join)
//   1.5..2.5 x 60 -> 120                   (Append; starts where the first move ended)
//   0.25..0.75 alpha 1 -> 0                (Insert)
//   2     "two"                            (InsertCallback)
TEST_F(SequenceTest, TimelineOfEveryKindOfItem) {
    Tween s = tween::Sequence();
    s.InsertCallback(0, At("start"));
    s.Append(tween::LocalMoveX(node, 60, 1.0f).SetEase(Ease::Linear));
    s.AppendCallback(At("a_done"));
    s.AppendInterval(0.5f);
    s.Join(tween::Scale(node, 2.0f, 0.5f).SetEase(Ease::Linear));
    s.Append(tween::LocalMoveX(node, 120, 1.0f).SetEase(Ease::Linear));
    s.Insert(0.25f, tween::Fade(group, 0.0f, 0.5f).SetEase(Ease::Linear));
    s.InsertCallback(2.0f, At("two"));
    s.OnComplete(At("done"));
    // Only the appended items add up here: 1 + 0.5 + 1. The joined scale ends at 1.5 and the
    // inserted fade at 0.75, both inside that span, and callbacks take no time.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    Application::Frame();
    EXPECT_EQ(log, (Strings{"start@1"})) << "a callback at time 0 runs in the first frame";
    // The move is half done (30 of 60), and the fade is 0.25 s into its 0.5 s, so alpha is 0.5 as
    // well.
    RunTo(0.5);
    EXPECT_NEAR(node->LocalPosition().x, 30, kEps);
    EXPECT_NEAR(group->alpha, 0.5f, kEps);
    RunTo(1.0);
    EXPECT_EQ(node->LocalPosition().x, 60);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(log, (Strings{"start@1", "a_done@60"}));
    RunTo(1.25);
    EXPECT_NEAR(node->LocalScale().x, 1.5f, kEps) << "the joined scale runs with the interval";
    EXPECT_EQ(node->LocalPosition().x, 60);
    // The second move began at 1.5 and is halfway from 60 to 120. The frame numbers in the log
    // follow from 60 frames a second, so the callback at 2.0 s lands in frame 120.
    RunTo(2.0);
    EXPECT_NEAR(node->LocalPosition().x, 90, kEps) << "the second move continues from 60";
    EXPECT_EQ(node->LocalScale().x, 2.0f);
    EXPECT_EQ(log.back(), "two@120");
    RunTo(2.5);
    EXPECT_EQ(node->LocalPosition().x, 120);
    EXPECT_EQ(log, (Strings{"start@1", "a_done@60", "two@120", "done@150"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tween::ActiveCount(), 0u) << "the nested tweens go with their sequence";
}

TEST_F(SequenceTest, ChainedMovesStartWhereThePreviousEnded) {
    tween::Sequence()
        .Append(tween::Move(node, {10, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .Append(tween::Move(node, {10, 10, 0}, 1.0f).SetEase(Ease::Linear));
    // Halfway through the second move, y is 5 of 10. x stays at 10 because that move starts from
    // where the first one ended; a start taken at creation would put x at 5.
    RunTo(1.5);
    EXPECT_NEAR(node->Position().x, 10, kEps);
    EXPECT_NEAR(node->Position().y, 5, kEps);
}

TEST_F(SequenceTest, StartIsCapturedWhenTheSequenceReachesTheTween) {
    tween::Sequence().AppendInterval(1.0f).Append(
        tween::LocalMoveY(node, 100, 1.0f).SetEase(Ease::Linear));
    RunTo(0.5);
    node->SetLocalPosition({0, 50, 0});  // moved by someone else before the tween begins
    // The tween begins at 1.0 and finds y at 50, so halfway to 100 it is at 75. A start captured
    // when the tween was built would give 50.
    RunTo(1.5);
    EXPECT_NEAR(node->LocalPosition().y, 75, kEps);
}

TEST_F(SequenceTest, NestedSequence) {
    Tween inner = tween::Sequence();
    inner.AppendCallback(At("in0"));
    inner.Append(tween::LocalMoveY(node, 10, 0.5f).SetEase(Ease::Linear));
    inner.AppendCallback(At("in1"));
    // The inner sequence lasts 0.5 s and is placed at 0.25, which makes 0.75 s in total. Its last
    // callback and the outer one fall on the same instant, and the inner one must run first.
    Tween outer = tween::Sequence().AppendInterval(0.25f).Append(inner).AppendCallback(At("out"));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.75f);
    RunTo(0.5);
    EXPECT_NEAR(node->LocalPosition().y, 5, kEps);
    RunTo(1.0);
    EXPECT_EQ(log, (Strings{"in0@15", "in1@45", "out@45"}))
        << "0.25 s is reached in frame 15 (a float frame time is a hair over 1/60 s)";
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, ForeverLoopFiresItsCallbacksEveryLoop) {
    Tween s = tween::Sequence();
    s.AppendCallback(Note("c0"));
    s.Append(tween::LocalMoveX(node, 10, 0.5f).SetEase(Ease::Linear));
    s.AppendCallback(Note("c1"));
    s.SetLoops(-1);
    // Four loops of 0.5 s are complete and the fifth is 0.1 s in, so c0 has run five times and c1
    // four, and x is a fifth of the way to 10.
    RunTo(2.1);
    EXPECT_EQ(log, (Strings{"c0", "c1", "c0", "c1", "c0", "c1", "c0", "c1", "c0"}));
    EXPECT_NEAR(node->LocalPosition().x, 2, kEps) << "each loop restarts the move from 0";
    EXPECT_TRUE(s.IsActive());
    // Loop 120 ends at 60 s, so c1 must have run exactly 120 times: long runs neither lose nor
    // repeat a loop.
    RunTo(60.0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c1"), 120);
}

TEST_F(SequenceTest, TwoLoopsRestartFromTheStartValues) {
    int completed = 0;
    node->SetLocalPosition({5, 0, 0});
    Tween s = tween::Sequence()
                  .Append(tween::LocalMoveX(node, 15, 0.5f).SetEase(Ease::Linear))
                  .Append(tween::LocalMoveX(node, 25, 0.5f).SetEase(Ease::Linear))
                  .Insert(0.75f, tween::Fade(group, 0.0f, 0.25f).SetEase(Ease::Linear))
                  .SetLoops(2)
                  .OnComplete([&] { ++completed; });
    // One loop lasts 1 s, so this is 0.25 s into the second, halfway from 5 to 15. OnComplete
    // waits for the last loop, so the count is still 0.
    RunTo(1.25);
    EXPECT_NEAR(node->LocalPosition().x, 10, kEps) << "loop 2 starts again at 5";
    EXPECT_EQ(group->alpha, 1.0f) << "the fade is back at its start until it is reached again";
    EXPECT_EQ(completed, 0);
    RunTo(2.0);
    EXPECT_EQ(node->LocalPosition().x, 25);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DelayedSequence) {
    Tween s = tween::Sequence()
                  .AppendCallback(Note("go"))
                  .Append(tween::LocalMoveX(node, 10, 0.5f).SetEase(Ease::Linear));
    s.SetDelay(0.5f);
    // The delay also holds back the callback at time 0. At 0.75 the sequence itself has run for
    // 0.25 s, half of its move.
    RunTo(0.45);
    EXPECT_TRUE(log.empty());
    RunTo(0.75);
    EXPECT_EQ(log, (Strings{"go"}));
    EXPECT_NEAR(node->LocalPosition().x, 5, kEps);
}

TEST_F(SequenceTest, NestedTweenOnCompleteFiresEveryLoop) {
    Tween s =
        tween::Sequence().Append(tween::LocalMoveX(node, 10, 0.25f).OnComplete(Note("child")));
    s.SetLoops(3);
    // Three loops of 0.25 s end at 0.75. The child's OnComplete belongs to the child and runs once
    // in each loop, unlike that of the sequence.
    RunTo(1.0);
    EXPECT_EQ(log, (Strings{"child", "child", "child"}));
}

// ---- kill

TEST_F(SequenceTest, KillCompleteSetsEveryEndValueAndFiresOnce) {
    int completed = 0;
    Tween s = tween::Sequence();
    s.Append(tween::LocalMoveX(node, 60, 1.0f));
    s.Append(tween::LocalMoveX(node, 120, 1.0f));
    s.Join(tween::Fade(group, 0.25f, 1.0f));
    s.Append(tween::Scale(node, 3.0f, 1.0f));
    s.AppendCallback(Note("late"));
    s.OnComplete([&] { ++completed; });
    RunTo(0.5);
    // Only the first move has begun. Completing must also apply the items not yet reached, in
    // timeline order, or x would end at 60 instead of 120.
    s.Kill(true);
    EXPECT_EQ(node->LocalPosition().x, 120);
    EXPECT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(node->LocalScale().x, 3.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(log.empty()) << "inner callbacks that were not reached do not run";
    // Killing a finished sequence again must do nothing, so the count stays at 1.
    s.Kill(true);
    RunTo(5.0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tween::ActiveCount(), 0u);
}

TEST_F(SequenceTest, KillWithoutCompleteFreezes) {
    bool completed = false;
    Tween child = tween::LocalMoveX(node, 100, 1.0f).SetEase(Ease::Linear);
    Tween s = tween::Sequence().Append(child).AppendCallback(Note("end")).OnComplete([&] {
        completed = true;
    });
    RunTo(0.5);
    s.Kill();
    EXPECT_FALSE(child.IsActive()) << "nested tweens die with their sequence";
    // Time goes on after the kill to show that x stays at the 50 it had reached and that no
    // callback comes late.
    RunTo(2.0);
    EXPECT_NEAR(node->LocalPosition().x, 50, kEps);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, KillFromInsideItsOwnCallback) {
    Tween s = tween::Sequence();
    s.AppendCallback(Note("first"));
    s.AppendInterval(0.5f);
    // The lambda reaches the sequence through a reference to the local handle, which therefore has
    // to outlive the frames run below.
    s.AppendCallback([&] {
        log.push_back("killer");
        s.Kill();
    });
    s.AppendCallback(Note("never"));  // same instant, after the killer
    s.Append(tween::LocalMoveX(node, 10, 0.5f));
    RunTo(2.0);
    EXPECT_EQ(log, (Strings{"first", "killer"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(node->LocalPosition().x, 0);
    EXPECT_EQ(tween::ActiveCount(), 0u);
}

TEST_F(SequenceTest, KillCompleteFromInsideANestedOnComplete) {
    int completed = 0;
    Tween s = tween::Sequence();
    // At 0.25 s the kill arrives while the sequence is still handling its own child. The second
    // move then jumps to 30, and the sequence must complete once, not again when control returns
    // to the update.
    s.Append(tween::LocalMoveX(node, 10, 0.25f).OnComplete([&] { s.Kill(true); }));
    s.Append(tween::LocalMoveY(node, 30, 0.5f));
    s.OnComplete([&] { ++completed; });
    RunTo(1.0);
    EXPECT_EQ(node->LocalPosition(), (Vec3{10, 30, 0}));
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, CallbackMayStartNewTweens) {
    Tween s = tween::Sequence();
    s.AppendInterval(0.25f);
    // New tweens and a new item are added while the sequence is being updated, so references into
    // its lists could go stale here. The checks ask that it still finishes its last move and ends.
    s.AppendCallback([&] {
        for (int i = 0; i < 50; ++i) {  // enough to grow every internal list
            tween::Value(0, 1, 0.1f, nullptr);
        }
        s.AppendCallback(Note("appended while running"));
    });
    s.Append(tween::LocalMoveX(node, 10, 0.25f).SetEase(Ease::Linear));
    RunTo(1.0);
    EXPECT_EQ(node->LocalPosition().x, 10);
    EXPECT_FALSE(s.IsActive());
}

// ---- targets

TEST_F(SequenceTest, DiesSilentlyWithItsLinkAndSkipsDeadTargets) {
    Node* other = root->CreateChild("other");
    bool completed = false;
    tween::Sequence()
        .Append(tween::LocalMoveX(other, 10, 0.5f))
        .Join(tween::LocalMoveX(node, 10, 0.5f).SetEase(Ease::Linear))
        .AppendCallback(Note("after"))
        .OnComplete([&] { completed = true; });
    RunTo(0.1);
    // The target dies 0.1 s into its 0.5 s tween. Only that tween drops out: the joined move, the
    // callback and the completion still happen.
    Node::Destroy(other);
    RunTo(1.0);
    EXPECT_EQ(node->LocalPosition().x, 10) << "the sequence goes on without the dead target";
    EXPECT_EQ(log, (Strings{"after"}));
    EXPECT_TRUE(completed);

    completed = false;
    // The link ties the whole sequence to the node. Destroying the node halfway through the move
    // ends the sequence without calling OnComplete, unlike the dead target above.
    Tween linked = tween::Sequence().Append(tween::LocalMoveY(node, 10, 1.0f)).SetLink(node);
    linked.OnComplete([&] { completed = true; });
    RunTo(1.5);
    Node::Destroy(node);
    RunTo(3.0);
    EXPECT_FALSE(linked.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(SequenceTest, DurationOfAForeverChildIsInfinite) {
    // A child that loops forever has no end, so its sequence has none either and can never
    // complete.
    Tween s = tween::Sequence().Append(tween::Rotate(node, 360, 1.0f).SetLoops(-1));
    EXPECT_TRUE(std::isinf(s.Duration()));
    bool completed = false;
    s.OnComplete([&] { completed = true; });
    RunTo(5.0);
    EXPECT_TRUE(s.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(SequenceTest, EmptySequenceCompletesAtOnce) {
    int completed = 0;
    // Endless loops of zero length would never let the frame finish, so the sequence has to
    // complete after one pass despite the -1.
    Tween s = tween::Sequence().InsertCallback(0, Note("only")).SetLoops(-1).OnComplete([&] {
        ++completed;
    });
    RunTo(0.1);
    EXPECT_EQ(log, (Strings{"only"})) << "a zero-length loop runs once, never forever";
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s.IsActive());
}

// ---- frame-rate independence

struct Outcome {
    Strings events;
    Vec3 position;
    Vec3 scale;
    float rotation = 0;
    float alpha = 0;
    float value = 0;
};

// A busy scene of tweens; events whose order a coarse frame could swap on purpose sit
// close together (c ends at 0.68, a at 0.69; the callback at 0.36 follows b's end at 0.35).
Outcome RunScene(Node* node, CanvasGroup* group, float fps, int frames) {
    // The callbacks write to this local by reference, and both sequences are still running at the
    // end of the scene, so no more frames may run on them after the return.
    Outcome out;
    auto note = [&out](const char* what) { return [&out, what] { out.events.push_back(what); }; };
    Tween s = tween::Sequence();
    s.Append(tween::LocalMoveX(node, 50, 0.69f).SetEase(Ease::OutBack).OnComplete(note("a")));
    s.Insert(0.1f, tween::Scale(node, 2.0f, 0.25f).SetEase(Ease::OutQuart).OnComplete(note("b")));
    s.Insert(0.13f, tween::Fade(group, 0.3f, 0.55f).SetEase(Ease::InBack).OnComplete(note("c")));
    s.InsertCallback(0.36f, note("cb"));
    s.AppendInterval(0.2f);
    s.AppendCallback(note("tail"));
    Tween inner = tween::Sequence();
    inner.AppendCallback(note("in"));
    inner.Append(tween::LocalMoveY(node, 30, 0.3f).SetEase(Ease::Linear));
    // The move and the interval end at 0.89, so the inner loops start at 0.89 and 1.19 and end at
    // 1.49.
    s.Append(inner.SetLoops(2));
    s.OnComplete(note("seq"));
    Tween spin = tween::Sequence();
    spin.Append(tween::Rotate(node, 90, 0.45f).SetEase(Ease::Linear));
    spin.AppendCallback(note("spin"));
    // Each turn takes 0.45 s, which puts its event at 0.45, 0.90 and 1.35, in between those of the
    // other sequence.
    spin.SetLoops(-1);
    tween::Value(0, 1, 0.8f, [&out](float v) { out.value = v; })
        .SetDelay(0.4f)
        .OnComplete(note("value"));
    for (int i = 0; i < frames; ++i) {
        Application::Frame(1.0f / fps);
    }
    out.position = node->LocalPosition();
    out.scale = node->LocalScale();
    out.rotation = node->LocalRotation();
    out.alpha = group->alpha;
    return out;
}

TEST_F(SequenceTest, SameTimeGivesTheSameResultAtAnyFrameRate) {
    // 41/30 s = 1.3667 s: not on any event, a whole number of frames at 30, 60 and 120.
    std::vector<Outcome> runs;
    for (int fps : {30, 60, 120}) {
        // Each run needs a fresh world, and the fixture's pointers are set again because the reset
        // comes before the new nodes are made.
        Application::ResetForTests();
        root = World::Get().CreateRoot("root");
        node = root->CreateChild("node");
        group = node->AddComponent<CanvasGroup>();
        // This gives 41, 82 and 164 frames, the same 1.3667 s each time.
        runs.push_back(RunScene(node, group, static_cast<float>(fps), 41 * fps / 30));
    }
    // The 60 fps run is the reference for the other two. "seq" is missing from its events because
    // that sequence would only end at 1.49.
    const Outcome& ref = runs[1];
    EXPECT_EQ(ref.events,
              (Strings{"b", "cb", "spin", "c", "a", "tail", "in", "spin", "in", "value", "spin"}))
        << "events in time order; at one instant in the order they were added";
    for (size_t i : {0u, 2u}) {
        SCOPED_TRACE(i == 0 ? "30 fps against 60" : "120 fps against 60");
        EXPECT_EQ(runs[i].events, ref.events);
        EXPECT_NEAR(runs[i].position.x, ref.position.x, 1e-3f);
        EXPECT_NEAR(runs[i].position.y, ref.position.y, 1e-3f);
        EXPECT_NEAR(runs[i].scale.x, ref.scale.x, 1e-4f);
        EXPECT_NEAR(runs[i].rotation, ref.rotation, 1e-3f);
        EXPECT_NEAR(runs[i].alpha, ref.alpha, 1e-4f);
        EXPECT_NEAR(runs[i].value, ref.value, 1e-4f);
    }
}

}  // namespace
}  // namespace engine

/*
 * Checks when coroutine jobs resume, in what order, and what ends them. Small coroutines write
 * "what@frame" entries into the fixture's log through Note; the tests start them with Jobs::Start,
 * advance the clock with Frames and compare the log, so that both the order and the frame of a
 * step are tested. The jobs take pointers to the log and to locals of the test, which must outlive
 * the last frame in which a job can still resume. Stopping, a deleted owner, an exception and a
 * reset are checked through handles, Jobs::Count and a counting destructor inside a suspended
 * coroutine.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Time.h"
#include "engine/jobs/Job.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/Recorder.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::Recorder;
using Strings = std::vector<std::string>;

using Log_ = std::vector<std::string>;

// "what@frame"
void Note(Log_* log, const std::string& what) {
    log->push_back(what + "@" + std::to_string(Time::FrameCount()));
}

Job Frames3(Log_* log) {
    Note(log, "begin");
    co_await NextFrame{};
    Note(log, "one");
    co_await NextFrame{};
    Note(log, "two");
    co_await NextFrame{};
    Note(log, "end");
}

Job Wait(Log_* log, float seconds) {
    co_await WaitSeconds{seconds};
    Note(log, "woke");
}

// The flag comes by pointer so that the condition reads its current value at each check, not the
// value it had at the start.
Job Until(Log_* log, const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    Note(log, "until");
}

// With early set, the throw comes before the first wait, while Jobs::Start is still running the
// body; otherwise it comes on the resume in the following frame.
Job Throws(Log_* log, bool early) {
    if (early) {
        throw std::runtime_error("broken at once");
    }
    co_await NextFrame{};
    Note(log, "before throw");
    throw std::runtime_error("boom");
}

Job NoWait(Log_* log) {
    // Without a co_await in the body, the co_return below is what makes this function a coroutine.
    Note(log, "only");
    co_return;
}

// Counts its own destruction, to see that a stopped job's frame is freed.
struct Guard {
    int* count;
    ~Guard() { ++*count; }
};

Job Guarded(Log_* log, int* destroyed, Node* owner) {
    // The guard lives in the coroutine frame, so it is destroyed when the body ends or when a job
    // suspended at a wait is destroyed.
    Guard g{destroyed};
    co_await NextFrame{};
    owner->SetName("touched");  // must never run once the owner is gone
    co_await NextFrame{};
    Note(log, "guarded end");
}

class JobTest : public EngineTest {
  protected:
    Log_ log;
};

TEST_F(JobTest, RunsAtOnceToItsFirstWaitThenOneStepPerFrame) {
    JobHandle h = Jobs::Start(nullptr, Frames3(&log));
    EXPECT_EQ(log, (Strings{"begin@0"})) << "the body runs inside Start";
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(Jobs::Count(), 1u);
    Frames(1);
    EXPECT_EQ(log, (Strings{"begin@0", "one@1"}));
    // The three waits end in frames 1, 2 and 3; the fourth frame shows that nothing runs after the
    // end.
    Frames(3);
    EXPECT_EQ(log, (Strings{"begin@0", "one@1", "two@2", "end@3"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(Jobs::Count(), 0u);
}

TEST_F(JobTest, NextFrameFromInsideAFrameMeansTheFollowingFrame) {
    Node* n = World::Get().CreateRoot("n");
    auto* r = n->AddComponent<Recorder>("r");
    r->onUpdate = [&] {
        if (Time::FrameCount() == 2) {
            Jobs::Start(n, Frames3(&log));
        }
    };
    Frames(6);
    EXPECT_EQ(log, (Strings{"begin@2", "one@3", "two@4", "end@5"}))
        << "started in frame 2 by a behaviour: the first wait ends in frame 3, not 2";
}

TEST_F(JobTest, JobWithoutWaitEndsInsideStart) {
    JobHandle h = Jobs::Start(nullptr, NoWait(&log));
    EXPECT_EQ(log, (Strings{"only@0"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(Jobs::Count(), 0u);
    Frames(2);
    EXPECT_EQ(log.size(), 1u);
}

struct WaitCase {
    const char* label;
    float seconds;
    float timeScale;
    int frame;  // first frame whose scaled elapsed time reaches the wait; 0 for never
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << "wait " << c.seconds << " s at time scale " << c.timeScale << ": resumes "
        << (c.frame == 0 ? std::string("never") : "on frame " + std::to_string(c.frame));
}

class JobWait : public JobTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(JobWait, ResumesOnTheFirstFrameThatReachesTheTime) {
    const WaitCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    Jobs::Start(nullptr, Wait(&log, c.seconds));
    // The longest finite case needs 120 frames, so an empty log after 600 means never and not "not
    // yet".
    Frames(600);
    if (c.frame == 0) {
        EXPECT_TRUE(log.empty()) << "a stopped clock never wakes the job";
        EXPECT_EQ(Jobs::Count(), 1u);
    } else {
        EXPECT_EQ(log, (Strings{"woke@" + std::to_string(c.frame)}));
    }
}

// One frame adds 1/60 s times the time scale: 0.5 s takes 30 frames at scale 1, 15 at scale 2 and
// 60 at scale 0.5. Zero and negative waits still cost one frame.
INSTANTIATE_TEST_SUITE_P(Waits, JobWait,
                         ::testing::Values(WaitCase{"zero_is_next_frame", 0.0f, 1.0f, 1},
                                           WaitCase{"negative_is_next_frame", -3.0f, 1.0f, 1},
                                           WaitCase{"tenth", 0.1f, 1.0f, 6},
                                           WaitCase{"half", 0.5f, 1.0f, 30},
                                           WaitCase{"one_frame_exactly", 1.0f / 60.0f, 1.0f, 1},
                                           WaitCase{"two_seconds", 2.0f, 1.0f, 120},
                                           WaitCase{"double_speed", 0.5f, 2.0f, 15},
                                           WaitCase{"half_speed", 0.5f, 0.5f, 60},
                                           WaitCase{"paused", 0.5f, 0.0f, 0}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(JobTest, WaitSecondsFollowsTimeScaleChangesDuringTheWait) {
    Jobs::Start(nullptr, Wait(&log, 1.0f));
    Frames(30);  // 0.5 s
    Time::SetTimeScale(0.0f);
    Frames(100);
    EXPECT_TRUE(log.empty());
    Time::SetTimeScale(1.0f);
    // 30 frames before the pause and 29 after it make 59 of the 60 needed, and the 100 paused
    // frames add nothing. The wake falls on frame 30 + 100 + 30 = 160.
    Frames(29);
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (Strings{"woke@160"}));
}

TEST_F(JobTest, WaitUntilChecksFromTheNextFrame) {
    bool flag = true;
    Jobs::Start(nullptr, Until(&log, &flag));
    EXPECT_TRUE(log.empty()) << "even a true condition waits for the next frame";
    Frames(1);
    EXPECT_EQ(log, (Strings{"until@1"}));

    log.clear();
    flag = false;
    Node* n = World::Get().CreateRoot("n");
    auto* r = n->AddComponent<Recorder>("r");
    // The flag turns true in the update of frame 5. If jobs ran before the behaviours, they would
    // see it one frame later and log until@6.
    r->onUpdate = [&] { flag = Time::FrameCount() >= 5; };
    Jobs::Start(nullptr, Until(&log, &flag));
    Frames(10);
    EXPECT_EQ(log, (Strings{"until@5"})) << "jobs run after the behaviours of the same frame";
}

Job Outer(Log_* log) {
    Note(log, "outer begin");
    co_await NextFrame{};
    // The inner job begins while the outer one is being resumed. It must not get a second step in
    // that same frame, hence one@2 and not one@1.
    Jobs::Start(nullptr, Frames3(log));
    Note(log, "outer after start");
    co_await NextFrame{};
    Note(log, "outer end");
}

TEST_F(JobTest, JobStartedInsideAnotherJob) {
    Jobs::Start(nullptr, Outer(&log));
    Frames(5);
    EXPECT_EQ(log, (Strings{"outer begin@0", "begin@1", "outer after start@1", "outer end@2",
                            "one@2", "two@3", "end@4"}))
        << "the inner job runs at once inside the outer one, then after it (start order)";
    EXPECT_EQ(Jobs::Count(), 0u);
}

TEST_F(JobTest, StopEndsTheJob) {
    JobHandle h = Jobs::Start(nullptr, Frames3(&log));
    Frames(1);
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    Frames(5);
    EXPECT_EQ(log, (Strings{"begin@0", "one@1"}));
    h.Stop();  // stale: nothing happens
    // A default handle refers to no job; Stop and IsRunning must accept it.
    JobHandle none;
    none.Stop();
    EXPECT_FALSE(none.IsRunning());
}

Job StopsOther(Log_* log, JobHandle* other) {
    co_await NextFrame{};
    other->Stop();
    Note(log, "stopped other");
}

TEST_F(JobTest, StopFromInsideAnotherJobDuringTheFrame) {
    JobHandle victim;
    Jobs::Start(nullptr, StopsOther(&log, &victim));
    // The first job holds the address of victim and reads it in frame 1, so the handle may be
    // filled in after that job has started.
    victim = Jobs::Start(nullptr, Frames3(&log));
    Frames(3);
    EXPECT_EQ(log, (Strings{"begin@0", "stopped other@1"}))
        << "the victim, later in the list, does not resume in the frame it was stopped";
}

TEST_F(JobTest, StopAllOfAnOwner) {
    Node* a = World::Get().CreateRoot("a");
    Node* b = World::Get().CreateRoot("b");
    Jobs::Start(a, Wait(&log, 0.1f));
    Jobs::Start(a, Wait(&log, 0.2f));
    Jobs::Start(b, Wait(&log, 0.1f));
    // The jobs of a would wake on frames 6 and 12. The single entry left is that of b.
    Jobs::StopAll(a);
    Frames(30);
    EXPECT_EQ(log, (Strings{"woke@6"}));
}

TEST_F(JobTest, DeletedOwnerEndsTheJobAndFreesItsFrame) {
    Node* owner = World::Get().CreateRoot("owner");
    int destroyed = 0;
    JobHandle h = Jobs::Start(owner, Guarded(&log, &destroyed, owner));
    // In frame 1 the job still resumes and renames a live node, then waits again. That second wait
    // must not end, or "guarded end" would be in the log.
    Node::Destroy(owner);
    Frames(1);  // the owner goes at the end of this frame; the job resumed before that
    Frames(3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(JobTest, ExceptionIsLoggedAndEndsOnlyThatJob) {
    JobHandle bad = Jobs::Start(nullptr, Throws(&log, false));
    Jobs::Start(nullptr, Frames3(&log));
    Frames(4);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(Log::CapturedContains("Job failed: boom"));
    EXPECT_EQ(log, (Strings{"begin@0", "before throw@1", "one@1", "two@2", "end@3"}));

    JobHandle early = Jobs::Start(nullptr, Throws(&log, true));
    EXPECT_FALSE(early.IsRunning());
    EXPECT_TRUE(Log::CapturedContains("Job failed: broken at once"));
}

Job ThrowingCondition(Log_* log) {
    // The return type is written out because a lambda that only throws would otherwise return void
    // and be no condition.
    co_await WaitUntil{[]() -> bool { throw std::runtime_error("bad condition"); }};
    Note(log, "never");
}

TEST_F(JobTest, ThrowingConditionEndsTheJob) {
    JobHandle h = Jobs::Start(nullptr, ThrowingCondition(&log));
    Jobs::Start(nullptr, Frames3(&log));
    Frames(4);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(Log::CapturedContains("Job failed: bad condition"));
    EXPECT_EQ(log.back(), "end@3") << "the other job is not disturbed";
}

TEST_F(JobTest, ResetStopsEverything) {
    int destroyed = 0;
    Node* owner = World::Get().CreateRoot("owner");
    Jobs::Start(owner, Guarded(&log, &destroyed, owner));
    Jobs::Start(nullptr, Wait(&log, 5.0f));
    Application::ResetForTests();
    EXPECT_EQ(Jobs::Count(), 0u);
    EXPECT_EQ(destroyed, 1);
    // The 5 s wait would end after 300 frames, so 400 are enough to expose a job that survived the
    // reset.
    Frames(400);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine

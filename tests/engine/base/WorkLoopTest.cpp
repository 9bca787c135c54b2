#include "engine/base/WorkLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;
using Mode = WorkLoop::Mode;

// A loop with work in a queue (a count of pieces) and a stop flag, as the writers are.
class Counter {
  public:
    // Each step does the queued pieces; with `delay`, the next step is due that much later.
    explicit Counter(std::chrono::milliseconds delay = {}) : mDelay(delay) {}

    WorkLoop::TimePoint Step(WorkLoop::TimePoint now) {
        std::lock_guard lock(mMutex);
        ++steps;
        done += mQueued;
        mQueued = 0;
        if (mStop) {
            return WorkLoop::kEnded;
        }
        return mDelay.count() > 0 ? now + mDelay : WorkLoop::kIdle;
    }
    void Queue(WorkLoop& loop) {
        {
            std::lock_guard lock(mMutex);
            ++mQueued;
        }
        loop.Wake();
    }
    void Stop(WorkLoop& loop) {
        {
            std::lock_guard lock(mMutex);
            mStop = true;
        }
        loop.Wake();
        loop.Join();
    }

    std::atomic<int> steps{0};
    std::atomic<int> done{0};

  private:
    std::chrono::milliseconds mDelay;
    std::mutex mMutex;
    int mQueued = 0;
    bool mStop = false;
};

class WorkLoopTest : public ::testing::TestWithParam<Mode> {
  protected:
    void SetUp() override { WorkLoop::SetModeForTests(GetParam()); }
    void TearDown() override { WorkLoop::SetModeForTests(WorkLoop::DefaultMode()); }

    bool MainLoop() const { return GetParam() == Mode::MainLoop; }

    // Lets the loop work: the main loop's steps, or time for the thread.
    void Let(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            if (MainLoop()) {
                WorkLoop::RunDueSteps();
            } else {
                std::this_thread::sleep_for(1ms);
            }
        }
    }
};

std::string ModeName(const ::testing::TestParamInfo<Mode>& info) {
    return info.param == Mode::MainLoop ? "MainLoopSteps" : "Threads";
}

TEST_P(WorkLoopTest, WakeRunsQueuedWorkAndStopEndsTheLoopAfterIt) {
    Counter c;
    WorkLoop loop([&c](WorkLoop::TimePoint now) { return c.Step(now); });
    ASSERT_TRUE(loop.Start());
    EXPECT_TRUE(loop.Started());
    EXPECT_EQ(loop.OnMainLoop(), MainLoop());
    c.Queue(loop);
    c.Queue(loop);
    Let([&] { return c.done == 2; });
    EXPECT_EQ(c.done.load(), 2);
    c.Queue(loop);
    c.Stop(loop);  // Join returns only once the step has ended the loop
    EXPECT_EQ(c.done.load(), 3) << "work queued before the stop must be done";
    EXPECT_FALSE(loop.Started());
}

TEST_P(WorkLoopTest, StartsAgainAfterItEnded) {
    Counter first;
    Counter second;
    Counter* now = &first;
    WorkLoop loop([&now](WorkLoop::TimePoint t) { return now->Step(t); });
    ASSERT_TRUE(loop.Start());
    first.Stop(loop);
    now = &second;
    ASSERT_TRUE(loop.Start());
    second.Queue(loop);
    Let([&] { return second.done == 1; });
    EXPECT_EQ(second.done.load(), 1);
    second.Stop(loop);
}

INSTANTIATE_TEST_SUITE_P(Modes, WorkLoopTest, ::testing::Values(Mode::Threads, Mode::MainLoop),
                         ModeName);

// ---- the main-loop mode: who steps, and when

class MainLoopSteps : public ::testing::Test {
  protected:
    void SetUp() override { WorkLoop::SetModeForTests(Mode::MainLoop); }
    void TearDown() override { WorkLoop::SetModeForTests(WorkLoop::DefaultMode()); }
};

TEST_F(MainLoopSteps, NothingRunsBetweenTheMainLoopsCallsAndAStepRunsOnlyWhenDueOrWoken) {
    Counter c(1h);  // after its first step, the loop asks to run again in an hour
    WorkLoop loop([&c](WorkLoop::TimePoint now) { return c.Step(now); });
    ASSERT_TRUE(loop.Start());
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(c.steps.load(), 0) << "a step ran without the main loop: there is a thread";
    WorkLoop::RunDueSteps();
    EXPECT_EQ(c.steps.load(), 1) << "a started loop's first step is due at once";
    WorkLoop::RunDueSteps();
    WorkLoop::RunDueSteps();
    EXPECT_EQ(c.steps.load(), 1) << "a step ran before the time it asked for";
    c.Queue(loop);
    EXPECT_EQ(c.done.load(), 0) << "Wake must not step by itself";
    WorkLoop::RunDueSteps();
    EXPECT_EQ(c.steps.load(), 2);
    EXPECT_EQ(c.done.load(), 1);
    c.Stop(loop);
}

TEST_F(MainLoopSteps, JoinRunsTheLastStepsHereAndAnEndedLoopLeavesTheMainLoop) {
    const int before = WorkLoop::MainLoopCount();
    Counter c;
    WorkLoop loop([&c](WorkLoop::TimePoint now) { return c.Step(now); });
    ASSERT_TRUE(loop.Start());
    EXPECT_EQ(WorkLoop::MainLoopCount(), before + 1);
    c.Queue(loop);
    c.Stop(loop);  // no RunDueSteps at all: the work is done by Join
    EXPECT_EQ(c.done.load(), 1);
    EXPECT_EQ(WorkLoop::MainLoopCount(), before);
}

TEST_F(MainLoopSteps, AStepThatWaitsForItsOwnLoopDoesNotRunItselfAgain) {
    std::unique_ptr<WorkLoop> loop;
    int depth = 0;
    int maxDepth = 0;
    bool inner = true;
    loop = std::make_unique<WorkLoop>([&](WorkLoop::TimePoint) {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        EXPECT_TRUE(loop->CalledFromStep());
        inner = loop->StepHere();  // as Drain or Flush would, from inside the work
        --depth;
        return WorkLoop::kIdle;
    });
    ASSERT_TRUE(loop->Start());
    EXPECT_FALSE(loop->CalledFromStep());
    EXPECT_TRUE(loop->StepHere());
    EXPECT_FALSE(inner) << "StepHere inside the step must refuse";
    EXPECT_EQ(maxDepth, 1);
    loop.reset();  // its owner goes without stopping it: no step may follow
    WorkLoop::RunDueSteps();
    WorkLoop::StepAllHere();
}

TEST_F(MainLoopSteps, ALoopOwnedByAnotherLoopsStepCanGoDuringIt) {
    // A step destroys another loop's owner (a backend replaced from a frame step): the
    // same round of RunDueSteps must not call the destroyed one.
    auto victim = std::make_unique<Counter>();
    auto victimLoop =
        std::make_unique<WorkLoop>([&victim](WorkLoop::TimePoint t) { return victim->Step(t); });
    bool killed = false;
    WorkLoop killer([&](WorkLoop::TimePoint) {
        if (!killed) {
            killed = true;
            victimLoop.reset();
            victim.reset();
        }
        return WorkLoop::kIdle;
    });
    ASSERT_TRUE(killer.Start());
    ASSERT_TRUE(victimLoop->Start());
    WorkLoop::RunDueSteps();  // under ASan a call into the dead owner fails here
    EXPECT_TRUE(killed);
    killer.Wake();
    WorkLoop::RunDueSteps();
}

}  // namespace
}  // namespace engine

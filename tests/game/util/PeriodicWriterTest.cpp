#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/base/WorkLoop.h"
#include "util/PeriodicWriter.h"

namespace {

// A period far longer than any test: only Stop, Abandon and the test hook run passes.
constexpr int kLongPeriodMs = 60 * 60 * 1000;

TEST(PeriodicWriter, StopRunsALastPassAndAbandonDoesNot) {
    std::atomic<int> passes{0};
    std::atomic<int> lastPasses{0};
    PeriodicWriter stopped;
    stopped.Start(kLongPeriodMs, [&](bool last) {
        ++passes;
        lastPasses += last ? 1 : 0;
    });
    stopped.Stop();
    EXPECT_EQ(passes.load(), 1);
    EXPECT_EQ(lastPasses.load(), 1);

    std::atomic<int> abandonedPasses{0};
    PeriodicWriter abandoned;
    abandoned.Start(kLongPeriodMs, [&](bool) { ++abandonedPasses; });
    abandoned.RunPassForTests();
    EXPECT_EQ(abandonedPasses.load(), 1);
    abandoned.Abandon();
    EXPECT_FALSE(abandoned.Running());
    abandoned.Stop();  // the quit handler, later: nothing more
    abandoned.RunPassForTests();
    EXPECT_EQ(abandonedPasses.load(), 1) << "no pass after it was abandoned";
}

TEST(PeriodicWriter, AbandonWaitsForAPassUnderWay) {
    std::atomic<bool> inPass{false};
    std::atomic<bool> finished{false};
    PeriodicWriter w;
    w.Start(kLongPeriodMs, [&](bool) {
        inPass = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    w.Poke();
    while (!inPass) {
        std::this_thread::yield();
    }
    w.Abandon();
    EXPECT_TRUE(finished.load()) << "the file is never being written once Abandon returns";
}

// Without threads (the web build) the writer is a main-loop step: its passes come at
// the same cadence, after a frame; a poke is served by the next frame's steps; the last
// pass of Stop runs at once, where it is called.
class OneThreadWriter : public ::testing::Test {
  protected:
    void SetUp() override { engine::WorkLoop::SetModeForTests(engine::WorkLoop::Mode::MainLoop); }
    void TearDown() override { engine::WorkLoop::SetModeForTests(engine::WorkLoop::DefaultMode()); }
};

TEST_F(OneThreadWriter, PassesComeAtThePeriodAfterAFrameAndAPokeAtTheNextFrame) {
    int passes = 0;
    int lastPasses = 0;
    PeriodicWriter w;
    w.Start(50, [&](bool last) {
        ++passes;
        lastPasses += last ? 1 : 0;
    });
    engine::WorkLoop::RunDueSteps();
    EXPECT_EQ(passes, 0) << "the first pass comes one period after the start";
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(passes, 0) << "a pass ran off the main loop";
    engine::WorkLoop::RunDueSteps();
    EXPECT_EQ(passes, 1);
    engine::WorkLoop::RunDueSteps();
    EXPECT_EQ(passes, 1) << "two passes within one period";
    w.SetPeriodMs(kLongPeriodMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    engine::WorkLoop::RunDueSteps();  // due by the old period; the next one is far away
    EXPECT_EQ(passes, 2);
    w.Poke();  // going to the background
    EXPECT_EQ(passes, 2);
    engine::WorkLoop::RunDueSteps();
    EXPECT_EQ(passes, 3);
    w.RunPassForTests();
    EXPECT_EQ(passes, 4);
    w.Stop();
    EXPECT_EQ(passes, 5);
    EXPECT_EQ(lastPasses, 1);
    EXPECT_FALSE(w.Running());
    engine::WorkLoop::RunDueSteps();
    EXPECT_EQ(passes, 5) << "a pass after the last one";
}

TEST_F(OneThreadWriter, AbandonRunsNoPassAndAPassMayStopItsOwnWriter) {
    int passes = 0;
    PeriodicWriter w;
    w.Start(kLongPeriodMs, [&](bool) { ++passes; });
    w.Abandon();
    engine::WorkLoop::RunDueSteps();
    EXPECT_EQ(passes, 0);

    // Deleting the player's data from inside a frame step abandons the writer mid-pass.
    PeriodicWriter self;
    int selfPasses = 0;
    self.Start(kLongPeriodMs, [&](bool last) {
        ++selfPasses;
        if (!last) {
            self.Abandon();
        }
    });
    self.Poke();
    engine::WorkLoop::RunDueSteps();
    EXPECT_EQ(selfPasses, 1);
    EXPECT_FALSE(self.Running());
}

}  // namespace

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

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

}  // namespace

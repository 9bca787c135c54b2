#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/WorkLoop.h"
#include "engine/bundle/Background.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(FileRequestTest, ReadsOnTheWorkerAndReportsFailures) {
    fs::path dir = fs::temp_directory_path() / ("plonkit_file_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string big(200000, 'q');  // more than one read buffer
    big[123456] = 'z';
    std::ofstream(dir / "data.bin", std::ios::binary) << big;

    auto ok = FileRequest::Read((dir / "data.bin").string());
    auto missing = FileRequest::Read((dir / "missing.bin").string());
    Background::Drain();
    ASSERT_TRUE(ok->IsDone());
    EXPECT_TRUE(ok->ok);
    EXPECT_EQ(std::string(ok->bytes.begin(), ok->bytes.end()), big);
    ASSERT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->ok);
    EXPECT_NE(missing->error.find("missing.bin"), std::string::npos);
    fs::remove_all(dir);
}

TEST(BackgroundTest, RunsWorkInOrderAndRestartsAfterShutdown) {
    std::vector<int> order;
    for (int i = 0; i < 50; ++i) {
        Background::Run([&order, i] { order.push_back(i); });  // one worker: no lock needed
    }
    Background::Drain();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(order[static_cast<size_t>(i)], i);
    }
    Background::Shutdown();
    std::atomic<bool> ran{false};
    Background::Run([&] { ran = true; });
    Background::Drain();
    EXPECT_TRUE(ran);
}

// Without threads (the web build) the reads run as main-loop steps: one piece of work per
// step after a frame, and a wait for them does them at once.
TEST(BackgroundTest, OnOneThreadWorkRunsOnePieceAStepOrWhenWaitedFor) {
    Background::Shutdown();
    WorkLoop::SetModeForTests(WorkLoop::Mode::MainLoop);
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        Background::Run([&order, i] { order.push_back(i); });
    }
    EXPECT_TRUE(order.empty()) << "work ran where it was queued";
    WorkLoop::RunDueSteps();
    EXPECT_EQ(order, std::vector<int>({0})) << "one piece per step, so a frame stays short";
    WorkLoop::RunDueSteps();
    EXPECT_EQ(order, std::vector<int>({0, 1}));
    EXPECT_TRUE(Background::WaitIdle(std::chrono::milliseconds(0)))
        << "a wait on one thread does the work";
    EXPECT_EQ(order, std::vector<int>({0, 1, 2}));
    Background::Run([&order] { order.push_back(3); });
    Background::Shutdown();  // the quit handler: what is queued still runs
    EXPECT_EQ(order, std::vector<int>({0, 1, 2, 3}));
    WorkLoop::SetModeForTests(WorkLoop::DefaultMode());
}

}  // namespace
}  // namespace engine

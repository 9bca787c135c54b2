/*
 * Checks where a logged line ends up: in the capture buffer, on the standard streams, in the list
 * of recent lines and in a file. All of these are process-wide settings of Log, so each test
 * switches on what it needs and the fixture resets it afterwards. The last test logs from several
 * threads at once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetEcho(false); }
    // Also runs after a failed ASSERT, so a capture or an open file does not leak into the next
    // test.
    void TearDown() override {
        Log::StopCapture();
        Log::SetFile("");
        Log::SetEcho(true);
    }
};

TEST_F(LogTest, CaptureKeepsInfoAndErrorLinesApart) {
    Log::Info("before the capture");
    Log::StartCapture();
    Log::Info("ReadFileData ok");
    Log::Error("SaveDataToFile faild: disk full");
    auto lines = Log::Captured();
    ASSERT_EQ(lines.size(), 2u) << "lines from before StartCapture must not be kept";
    EXPECT_FALSE(lines[0].error);
    EXPECT_EQ(lines[0].text, "ReadFileData ok");
    EXPECT_TRUE(lines[1].error);
    EXPECT_EQ(lines[1].text, "SaveDataToFile faild: disk full");
    EXPECT_TRUE(Log::CapturedContains("faild:"));
    EXPECT_FALSE(Log::CapturedContains("before the capture"));

    Log::StopCapture();
    Log::Info("after");
    // Ending the capture must also discard the lines it had kept, not just stop adding new ones.
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(LogTest, EchoSendsInfoToStdoutAndErrorsToStderr) {
    // Needed here because the fixture turns echo off.
    Log::SetEcho(true);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Log::Info("plain line");
    Log::Error("broken line");
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "plain line\n");
    EXPECT_EQ(err, "broken line\n");
}

TEST_F(LogTest, RecentKeepsTheLastLinesOnly) {
    Log::ClearRecent();
    for (int i = 0; i < 2100; ++i) {
        Log::Info("line " + std::to_string(i));
    }
    auto recent = Log::Recent();
    ASSERT_EQ(recent.size(), 2000u);
    EXPECT_EQ(recent.front().text, "line 100");
    EXPECT_EQ(recent.back().text, "line 2099");
}

TEST_F(LogTest, FileGetsEveryLineWithItsKind) {
    // The process id keeps test runs at the same time from sharing a file.
    auto path = std::filesystem::temp_directory_path() /
                ("plonkit_log_test_" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(path);
    Log::SetFile(path.string());
    Log::Info("first");
    Log::Error("second");
    Log::SetFile("");  // stops the writer after the queued lines
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "I first\nE second\n");
    std::filesystem::remove(path);
}

TEST_F(LogTest, WriterThreadsLogTogether) {
    Log::StartCapture();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value, since the loop changes it while the threads run.
        threads.emplace_back([t] {
            for (int i = 0; i < 250; ++i) {
                Log::Info("thread " + std::to_string(t));
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    // 4 threads with 250 lines each: a smaller count would mean that lines were lost. The joins
    // above make sure that all of them are in.
    EXPECT_EQ(Log::Captured().size(), 1000u);
}

}  // namespace
}  // namespace engine

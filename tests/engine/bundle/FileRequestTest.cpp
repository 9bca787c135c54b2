#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace engine

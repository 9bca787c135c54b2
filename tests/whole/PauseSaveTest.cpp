#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "board_model/ItemModel.h"
#include "engine/base/Log.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "shell/GameFacade.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Going to the background writes the saved board at once, not at the writer's next
// wake-up: a phone may end the app there without notice.
TEST(PauseSave, GoingToTheBackgroundWritesThePendingBoardAtOnce) {
    engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
    HarnessConfig cfg;
    cfg.storeSets.push_back({"turorial", "1"});
    GameHarness h(cfg);
    ASSERT_TRUE(h.BootToGame());
    ItemModel::SetWriterPeriodMs(60'000);  // the writer would otherwise wait a minute
    h.Facade()->SetGameState(GameStateType::Replay);
    ASSERT_TRUE(h.StepUntil([&] { return h.Facade()->IsItemAllIdle(); }, 600));
    ASSERT_EQ(ItemModel::GetInstance().PendingRequest(), std::optional<bool>(true));
    const std::string path = ItemModel::GetInstance().LevelPath();
    h.SetPaused(true);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ItemModel::HasBoard(ReadFile(path).substr(0, ReadFile(path).find(','))) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string text = ReadFile(path);
    EXPECT_TRUE(ItemModel::HasBoard(text.substr(0, text.find(',')))) << "the file holds: " << text;
    h.SetPaused(false);
    engine::Log::SetEcho(true);
}

}  // namespace

// The revive's services side in the real game: the facade asks for the video, the desktop
// backend plays it and works out its answer on its own thread, the answer reaches the
// game in the frame after the video ended (a headless run fixes that frame), MySdkTool
// hands the result to the player record there, and the board takes it in the frame after.
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/bridge/NativeBridge.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "services/AdManager.h"
#include "services/desktop/DesktopBackend.h"
#include "shell/GameFacade.h"

namespace {

class FacadeRevive : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr); }
    void TearDown() override { engine::Log::SetEcho(true); }
};

TEST_F(FacadeRevive, TheWatchedVideoReachesTheBoardThroughTheMainThread) {
    HarnessConfig config;
    config.desktopServices = true;
    config.adSeconds = 0.1f;
    GameHarness h(config);
    ASSERT_TRUE(h.BootToGame());
    auto* backend = dynamic_cast<DesktopBackend*>(engine::NativeBridge::Backend());
    ASSERT_NE(backend, nullptr);
    std::mutex mutex;
    int answeredAt = -1;
    engine::NativeBridge::SetAnswerObserver([&](const engine::NativeAnswer& a) {
        if (a.method == "OnRewardedVideoFinishCallBack") {
            std::lock_guard lock(mutex);
            answeredAt = h.Frame();
        }
    });

    GameFacade* facade = h.Facade();
    RuntimeParam& rp = RuntimeParam::GetInstance();
    ASSERT_TRUE(facade->IsFetchReward(RewardType::Revive)) << "the game start set the video up";
    facade->ShowReward(RewardType::Revive);
    ASSERT_NE(backend->OverlayNode(), nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return backend->OverlayNode() == nullptr; }, 60));
    const int ended = h.Frame();
    backend->Flush();
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(answeredAt, -1) << "the answer waits for its frame however quick the thread";
    }
    EXPECT_EQ(rp.RewardState, -1) << "not before the main thread delivers it";
    h.Step();
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(answeredAt, ended + 1) << "the answer reaches the game the frame after";
    }
    EXPECT_EQ(rp.RewardState, 1) << "delivered by MySdkTool in the frame loop";
    EXPECT_EQ(rp.ReviveVideoCount(), 1);
    h.Step();
    EXPECT_EQ(rp.RewardState, -1) << "the board took the revive";
    engine::NativeBridge::SetAnswerObserver(nullptr);
}

}  // namespace

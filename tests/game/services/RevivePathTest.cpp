// The services side of a revive, end to end on the desktop backend: the video is asked
// for, plays as an overlay, the backend answers from its own thread, and the answer
// reaches the player record only when the main thread delivers it.
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <thread>

#include "ServicesFixture.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/World.h"
#include "services/desktop/DesktopBackend.h"
#include "services/desktop/DesktopServices.h"

namespace {

class RevivePath : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        DesktopServicesConfig config;
        config.adSeconds = 0.05f;
        config.videoSeconds = 0.1f;
        config.dataFolder = mDir.string();
        config.online = true;
        mBackend = InstallDesktopServices(config);
        engine::NativeBridge::SetAnswerObserver([this](const engine::NativeAnswer& a) {
            std::lock_guard lock(mMutex);
            mSenders.push_back({a.method, std::this_thread::get_id()});
        });
        RuntimeParam::GetInstance();
        engine::World::Get().CreateRoot("MySdkTool")->AddComponent<MySdkTool>();
        Frames(1);  // the tool starts and registers its callbacks
    }

    // Frames until the overlay has gone (at most two seconds).
    void PlayToTheEnd() {
        for (int i = 0; i < 120 && mBackend->OverlayNode() != nullptr; ++i) {
            Frames(1);
        }
        ASSERT_EQ(mBackend->OverlayNode(), nullptr) << "the video never ended";
    }

    DesktopBackend* mBackend = nullptr;
    std::mutex mMutex;
    std::vector<std::pair<std::string, std::thread::id>> mSenders;
};

TEST_F(RevivePath, AWatchedVideoRevivesOnlyWhenTheMainThreadDeliversIt) {
    RuntimeParam& rp = RuntimeParam::GetInstance();
    AdManager ads;
    ads.InitReward();
    ASSERT_TRUE(ads.IsFetchReward(RewardType::Revive)) << "the desktop video is ready once set up";
    ads.ShowReward(RewardType::Revive);
    ASSERT_NE(mBackend->OverlayNode(), nullptr) << "the video shows as an overlay";
    EXPECT_FALSE(ads.IsFetchReward(RewardType::Revive)) << "no second video while one plays";

    PlayToTheEnd();
    mBackend->Flush();  // the backend's thread has queued its answer
    EXPECT_EQ(rp.RewardState, -1) << "the answer must wait for the main thread";
    EXPECT_GE(engine::NativeBridge::PendingAnswers(), 1u);
    {
        std::lock_guard lock(mMutex);
        bool fromWorker = false;
        for (const auto& [method, thread] : mSenders) {
            if (method == "OnRewardedVideoFinishCallBack") {
                fromWorker = thread != std::this_thread::get_id();
            }
        }
        EXPECT_TRUE(fromWorker) << "the finished answer comes from the backend's own thread";
    }

    Frames(1);
    EXPECT_EQ(rp.RewardState, 1);
    EXPECT_EQ(rp.ReviveVideoCount(), 1);
    EXPECT_EQ(rp.AllVideoShowSucCount(), 1);

    // The analytics of the revive went to the desktop's JSON-lines file.
    mBackend->Flush();
    std::ifstream in(mDir / DesktopBackend::kAnalyticsFile);
    std::string line;
    bool video = false;
    bool revive = false;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        video = video ||
                (j.value("name", "") == "gga_video" && j["properties"]["location"] == "continue");
        revive = revive || (j.contains("properties") && j["properties"].contains("revive_video"));
    }
    EXPECT_TRUE(video);
    EXPECT_TRUE(revive);
}

TEST_F(RevivePath, AVideoClosedEarlyEndsTheGame) {
    RuntimeParam& rp = RuntimeParam::GetInstance();
    AdManager ads;
    ads.InitReward();
    ads.ShowReward(RewardType::Revive);
    engine::Node* close = engine::World::Get().Find("NativeAdOverlay/Panel/Close");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(mBackend->OverlayNode(), nullptr);
    mBackend->Flush();
    EXPECT_EQ(rp.RewardState, -1);
    Frames(1);
    EXPECT_EQ(rp.RewardState, 0);
    EXPECT_EQ(rp.AllVideoShowFailCount(), 1);
}

}  // namespace

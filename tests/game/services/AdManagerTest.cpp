/*
 * Drives AdManager against a recording backend: a test scripts the SDK's answers by method name,
 * calls AdManager, then compares the recorded calls and the analytics events with exact lists.
 * Placement checks go through IsFetchBigAd, which sends a net event, consults the placement's gate
 * and only then asks the SDK whether an ad is ready. The gates, the revive count and the current
 * ad and reward types are static members of AdManager, while the show and coverage counts sit in
 * the RuntimeParam singleton. Scripts and gates therefore have to be set before the call they are
 * meant to influence.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "ServicesFixture.h"
#include "ServicesSettings.h"

namespace {

using json = nlohmann::json;
using Calls = std::vector<std::vector<std::string>>;

class AdManagerTest : public ServicesFixture {
  protected:
    // The singleton is touched and iNCn scripted before Clear, so whatever set-up records is gone
    // when a test starts counting. Tests that expect exact totals, such as 7 gFiTV1 calls, depend
    // on that order.
    void SetUp() override {
        ServicesFixture::SetUp();
        RuntimeParam::GetInstance();
        mRec->Script("iNCn", engine::BridgeResult{int32_t(1)});
        mRec->Clear();
    }
    // Closes all six gates. They are static, so this reaches mAds without being handed it.
    static void CloseAllGates() {
        AdManager::CanShowAdBigEnd = AdManager::CanShowAdOpen = AdManager::CanShowAdPause = false;
        AdManager::CanShowAdResume = AdManager::CanShowAdNumer15 = AdManager::CanShowAdNumer20 =
            false;
    }

    AdManager mAds;
};

// The two coverage counts rise at set-up, before any ad has been shown. The banner's unit id
// travels as a list of one, followed by the numbers 1, 1 and 0.
TEST_F(AdManagerTest, InitBigAdReadsTheConfigurationCountsAndSetsUpBannerAndInterstitials) {
    mAds.InitBigAd();
    EXPECT_EQ(mRec->CountOf("gFiTV1"), 7u) << "remote configuration first";
    EXPECT_EQ(UserProperties()["ads_cov_Banner"], 0);
    EXPECT_EQ(RuntimeParam::GetInstance().CoverageBannerShould(), 1);
    EXPECT_EQ(RuntimeParam::GetInstance().CoverageInterShould(), 1);
    std::string banner = std::string("texts:[") + services_settings::kBannerUnitId + "]";
    EXPECT_EQ(ArgsOf("iBNav"), (Calls{{banner, "int:1", "int:1", "int:0"}}))
        << "bottom, not shown automatically";
    EXPECT_EQ(ArgsOf("iIG"),
              (Calls{{std::string("texts:[") + services_settings::kInterstitialUnitId + "]"}}))
        << "only the ids: the count is not sent";
    EXPECT_EQ(ArgsOf("iAzn"),
              (Calls{{std::string("text:") + AdManager::Amazon_APP_ID,
                      std::string("text:") + AdManager::Amazon_BannerSlot_ID,
                      std::string("text:") + AdManager::Amazon_InterstitialSlot_ID}}));
    EXPECT_EQ(mRec->CountOf("shB"), 0u) << "the banner waits for the consent answer";
}

TEST_F(AdManagerTest, InitBigAdSkipsInterstitialsWhenEveryGateIsClosedRemotely) {
    // A first argument up to 6 is answered with "0" and a higher one with an empty string, so the
    // answer depends on which value is asked for. std::get throws if that argument is not an
    // int32_t.
    mRec->Script("gFiTV1", [](const engine::BridgeArgs& a) {
        return engine::BridgeResult{std::string(std::get<int32_t>(a[0]) <= 6 ? "0" : "")};
    });
    mRec->Script("gFiTV2", engine::BridgeResult{std::string("0")});
    mAds.InitBigAd();
    // The banner is still set up once: the gates hold back only the interstitial and Amazon calls.
    EXPECT_EQ(mRec->CountOf("iBNav"), 1u);
    EXPECT_EQ(mRec->CountOf("iIG"), 0u);
    EXPECT_EQ(mRec->CountOf("iAzn"), 0u);
}

struct PlacementCase {
    const char* name;
    AdType type;
    const char* location;
    // The tests only compare this with null to choose the expectations; the gates themselves are
    // changed by name.
    bool* gate;  // none: always open
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlacementCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << "location \"" << c.location << (c.gate != nullptr ? "\", gated" : "\", never gated");
}

class Placements : public AdManagerTest, public ::testing::WithParamInterface<PlacementCase> {};

// For Pause, one call must record the type, send {"location_on": "pause"} and then {"location":
// "pause"}, and return the SDK's answer. The events are counted before the second call, so they
// describe a single request.
TEST_P(Placements, OpenGateAsksTheSdk) {
    const auto& c = GetParam();
    mRec->Script("iCSIG", engine::BridgeResult{int32_t(1)});
    EXPECT_TRUE(mAds.IsFetchBigAd(c.type));
    EXPECT_EQ(AdManager::NowBigAdType, c.type);
    auto net = Events("gga_interstitial_net");
    ASSERT_EQ(net.size(), 1u);
    EXPECT_EQ(net[0].second, (json{{"location_on", c.location}}));
    auto should = Events("gga_interstitial_should");
    ASSERT_EQ(should.size(), 1u);
    EXPECT_EQ(should[0].second, (json{{"location", c.location}}));
    mRec->Script("iCSIG", engine::BridgeResult{int32_t(0)});
    EXPECT_FALSE(mAds.IsFetchBigAd(c.type)) << "nothing ready";
}

// iCSIG is scripted to say an ad is ready, so a false result can come only from the gate and not
// from an SDK with nothing to show.
TEST_P(Placements, ClosedGatesSendOnlyTheNetEventAndDoNotAskTheSdk) {
    const auto& c = GetParam();
    CloseAllGates();
    mRec->Script("iCSIG", engine::BridgeResult{int32_t(1)});
    mRec->Script("iNCn", engine::BridgeResult{int32_t(0)});
    bool shown = mAds.IsFetchBigAd(c.type);
    auto net = Events("gga_interstitial_net");
    ASSERT_EQ(net.size(), 1u);
    EXPECT_EQ(net[0].second, (json{{"location_off", c.location}})) << "offline key";
    if (c.gate != nullptr) {
        EXPECT_FALSE(shown);
        EXPECT_EQ(Events().size(), 1u) << "only gga_interstitial_net";
        EXPECT_EQ(mRec->CountOf("iCSIG"), 0u) << "the SDK is not asked";
    } else {
        EXPECT_TRUE(shown) << "daily placements ignore every gate";
        EXPECT_EQ(mRec->CountOf("iCSIG"), 1u);
    }
    // The type is stored even when the gate refuses, so NowBigAdType names the last placement
    // asked for, not the last one shown.
    EXPECT_EQ(AdManager::NowBigAdType, c.type);
}

// The location string is what analytics receives and can differ from the enumerator: Over reports
// "bigend". DailyShow15 has no gate, so closing CanShowAdNumer15 stops Show15 alone. The names
// become test name suffixes and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    All, Placements,
    ::testing::Values(
        PlacementCase{"Open", AdType::Open, "open", &AdManager::CanShowAdOpen},
        PlacementCase{"Over", AdType::Over, "bigend", &AdManager::CanShowAdBigEnd},
        PlacementCase{"Pause", AdType::Pause, "pause", &AdManager::CanShowAdPause},
        PlacementCase{"Resume", AdType::Resume, "resume", &AdManager::CanShowAdResume},
        PlacementCase{"Show15", AdType::Show15, "game15", &AdManager::CanShowAdNumer15},
        PlacementCase{"Show20", AdType::Show20, "game20", &AdManager::CanShowAdNumer20},
        PlacementCase{"DailyShow15", AdType::DailyShow15, "daily_game15", nullptr},
        PlacementCase{"DailySuccess", AdType::DailySuccess, "daily_success", nullptr},
        PlacementCase{"DailyFail", AdType::DailyFail, "daily_fail", nullptr}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(AdManagerTest, OnlyOneGateClosedLeavesTheOthersOpen) {
    AdManager::CanShowAdPause = false;
    mRec->Script("iCSIG", engine::BridgeResult{int32_t(1)});
    EXPECT_FALSE(mAds.IsFetchBigAd(AdType::Pause));
    EXPECT_TRUE(mAds.IsFetchBigAd(AdType::Resume));
}

// ShowBigAd is called here without IsFetchBigAd and still reaches the SDK, so checking readiness
// is up to the caller. Two shows give a total of 2 but a coverage of 1.
TEST_F(AdManagerTest, EveryShowCountsButOnlyTheFirstCountsForCoverage) {
    RuntimeParam& rp = RuntimeParam::GetInstance();
    mAds.ShowBigAd(AdType::Over);
    mAds.ShowBigAd(AdType::Show15);
    EXPECT_EQ(AdManager::NowBigAdType, AdType::Show15);
    EXPECT_EQ(rp.AllAdShowCount(), 2);
    EXPECT_EQ(rp.CoverageInterShow(), 1);
    EXPECT_EQ(mRec->CountOf("shIG"), 2u);
    auto shown = Events("gga_interstitial");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].second, (json{{"location", "game15"}}));
}

// Each operation is called twice and must reach the SDK once; a repeated call is harmless.
TEST_F(AdManagerTest, OncePerRunOperations) {
    mAds.InitReward();
    mAds.InitReward();
    mAds.RemoveBanner();
    mAds.RemoveBanner();
    EXPECT_EQ(ArgsOf("iRVG"),
              (Calls{{std::string("texts:[") + services_settings::kRewardUnitId + "]"}}));
    EXPECT_EQ(mRec->CountOf("rvB"), 1u);
}

TEST_F(AdManagerTest, NoRevivesMeansNoRewardedVideoAtAll) {
    AdManager::CanContinueCount = 0;
    mRec->Script("iCSRVG", engine::BridgeResult{int32_t(1)});
    mAds.InitReward();
    EXPECT_EQ(mRec->CountOf("iRVG"), 0u);
    EXPECT_FALSE(mAds.IsFetchReward(RewardType::Revive));
    EXPECT_EQ(mRec->CountOf("iCSRVG"), 0u);
    // The revive count is read at each request: raising it to 1 is enough for IsFetchReward to ask
    // the SDK, although InitReward did nothing while it was 0.
    AdManager::CanContinueCount = 1;
    EXPECT_TRUE(mAds.IsFetchReward(RewardType::Revive));
}

// The reward type is the same both times; only RuntimeParam::NowGameType turns "continue" into
// "continue_daily", so it must be set before ShowReward.
TEST_F(AdManagerTest, ShowRewardNamesTheModeOfTheGame) {
    mAds.ShowReward(RewardType::Revive);
    RuntimeParam::NowGameType = GameType::DailyChallenge;
    mAds.ShowReward(RewardType::Revive);
    auto videos = Events("gga_video");
    ASSERT_EQ(videos.size(), 2u);
    EXPECT_EQ(videos[0].second, (json{{"location", "continue"}}));
    EXPECT_EQ(videos[1].second, (json{{"location", "continue_daily"}}));
    EXPECT_EQ(mRec->CountOf("shRVG"), 2u);
    EXPECT_EQ(AdManager::NowRewardType, RewardType::Revive);
}

}  // namespace

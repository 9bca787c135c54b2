#include "services/desktop/DesktopBackend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "services/desktop/AdOverlay.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/bridge/AnswerSink.h"

namespace {

using namespace engine;
using engine::testing::AnswerSink;
using engine::testing::EngineTest;
using engine::testing::Received;

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr const char* kSdk = "test.sdk.Class";

class DesktopBackendTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        NativeBridge::ResetForTests();
        mDir = fs::temp_directory_path() /
               ("plonkit-desktop-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        Clock::TimePoint t;
        ASSERT_TRUE(Clock::ParseLocal("2026-03-10 09:30:00", &t));
        Clock::SetFixed(t);
        Input::SetScreenSize(540, 960);
        Platform::Hooks hooks;
        hooks.openUrl = [this](const std::string& u) { mUrls.push_back(u); };
        hooks.setClipboard = [this](const std::string& s) { mClipboard = s; };
        hooks.systemLocale = [] { return std::string("pt_BR"); };
        hooks.vibrate = [this](int ms) { mVibrations.push_back(ms); };
        Platform::SetHooks(hooks);
        mSink = World::Get().CreateRoot("Receiver")->AddComponent<AnswerSink>();
    }

    void TearDown() override {
        NativeBridge::ResetForTests();  // the backend goes before the world it drew into
        Platform::SetHooks({});
        Clock::UseSystem();
        EngineTest::TearDown();
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }

    DesktopBackendConfig Config() {
        DesktopBackendConfig c;
        c.sdkClassName = kSdk;
        c.dataFolder = mDir.string();
        c.versionCode = 42;
        c.versionName = "4.2";
        c.packageName = "com.example.game";
        c.storeUrl = "https://store.example/app";
        c.interstitialSeconds = 0.1f;
        c.videoSeconds = 0.2f;
        c.online = true;
        c.writeObserver = [this](const std::string& file) {
            std::lock_guard lock(mWritesMutex);
            mWrites.push_back({file, std::this_thread::get_id()});
        };
        return c;
    }

    DesktopBackend& Install(DesktopBackendConfig c) {
        auto b = std::make_unique<DesktopBackend>(std::move(c));
        mBackend = b.get();
        NativeBridge::SetBackend(std::move(b));
        return *mBackend;
    }
    DesktopBackend& Install() { return Install(Config()); }

    BridgeResult Call(const std::string& method, const BridgeArgs& args = {}) {
        return mBackend->Call(kSdk, method, args);
    }
    void Register(int32_t index, const std::string& method) {
        Call("sbUCBFns", {index, std::string("Receiver"), method});
    }
    // The worker's answers, delivered as the frame loop would.
    std::vector<Received> Answers() {
        mBackend->Flush();
        NativeBridge::DispatchAnswers();
        auto out = mSink->received;
        mSink->received.clear();
        return out;
    }

    void WriteFile(const char* name, const std::string& text) {
        std::ofstream(mDir / name, std::ios::binary) << text;
    }
    std::vector<json> AnalyticsLines() {
        std::ifstream in(mDir / DesktopBackend::kAnalyticsFile);
        std::vector<json> out;
        std::string line;
        while (std::getline(in, line)) {
            out.push_back(json::parse(line));  // every line must be valid JSON
        }
        return out;
    }

    fs::path mDir;
    DesktopBackend* mBackend = nullptr;
    AnswerSink* mSink = nullptr;
    std::vector<std::string> mUrls;
    std::string mClipboard;
    std::vector<int> mVibrations;
    std::mutex mWritesMutex;
    std::vector<std::pair<std::string, std::thread::id>> mWrites;
};

// ---------------------------------------------------------------- analytics

TEST_F(DesktopBackendTest, AnalyticsBecomeJsonLinesWrittenOffTheMainThread) {
    Install();
    Call("TGE", {std::string("gga_button"), std::string(R"({"location":"start","n":3})")});
    Call("setTGUP", {std::string(R"({"gamedays":2})")});
    Call("fiEV", {std::string("gga_first_login"), std::string()});
    Call("TGE", {std::string("odd"), std::string("not json {")});
    Call("aDStLl");
    mBackend->Flush();

    auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 5u);
    DateTime utc = Clock::UtcNow();
    char time[40];
    std::snprintf(time, sizeof(time), "%04d-%02d-%02dT%02d:%02d:%02d.000Z", utc.year, utc.month,
                  utc.day, utc.hour, utc.minute, utc.second);
    EXPECT_EQ(lines[0]["time"], time);
    EXPECT_EQ(lines[0]["channel"], "tga");
    EXPECT_EQ(lines[0]["type"], "event");
    EXPECT_EQ(lines[0]["name"], "gga_button");
    EXPECT_EQ(lines[0]["properties"], json::parse(R"({"location":"start","n":3})"));
    EXPECT_EQ(lines[1]["type"], "user_properties");
    EXPECT_EQ(lines[1]["properties"]["gamedays"], 2);
    EXPECT_EQ(lines[2]["channel"], "firebase");
    EXPECT_FALSE(lines[2].contains("properties")) << "no properties: no member";
    EXPECT_EQ(lines[3]["properties"], "not json {") << "unparsable properties are kept as text";
    EXPECT_EQ(lines[4]["channel"], "sdk");
    EXPECT_EQ(lines[4]["name"], "addDayStartLevel");

    std::lock_guard lock(mWritesMutex);
    ASSERT_FALSE(mWrites.empty());
    for (const auto& [file, thread] : mWrites) {
        EXPECT_NE(thread, std::this_thread::get_id()) << file << " was written on the main thread";
    }
}

// ---------------------------------------------------------------- leaderboards

std::pair<std::string, json> SplitAnswer(const std::optional<std::string>& a) {
    EXPECT_TRUE(a.has_value());
    std::string s = a.value_or("");
    size_t cut = s.find('#');
    EXPECT_NE(cut, std::string::npos) << s;
    return {s.substr(0, cut), json::parse(s.substr(cut + 1))};
}

TEST_F(DesktopBackendTest, LeaderboardKeepsTheBestScoreAndAnswersCountHashJson) {
    Install();
    Register(69, "OnScores");
    Call("sbScTC", {int32_t(30), std::string("daily")});
    Call("sbScTC", {int32_t(20), std::string("daily")});  // lower: ignored
    Call("sbScTC", {int32_t(50), std::string("daily")});
    Call("gGCTSc", {std::string("daily")});
    Call("gPySc", {std::string("daily")});
    Call("gGCTSc", {std::string("never-submitted")});
    EXPECT_TRUE(mSink->received.empty()) << "answers wait for the frame";

    auto answers = Answers();
    ASSERT_EQ(answers.size(), 3u);
    for (const auto& a : answers) {
        EXPECT_EQ(a.method, "OnScores");
    }
    json row = {{"name", "Player"}, {"score", 50}, {"rank", 1}};
    auto [n0, top] = SplitAnswer(answers[0].arg);
    EXPECT_EQ(n0, "1");
    EXPECT_EQ(top, json::array({row}));
    auto [n1, mine] = SplitAnswer(answers[1].arg);
    EXPECT_EQ(n1, "1");
    EXPECT_EQ(mine, json::array({row}));
    EXPECT_EQ(SplitAnswer(answers[2].arg).second, json::array());

    // Kept in the file: a new start answers the same.
    NativeBridge::SetBackend(nullptr);
    Install();
    Register(69, "OnScores");
    Call("gGCTSc", {std::string("daily")});
    answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(SplitAnswer(answers[0].arg).second, json::array({row}));
    std::lock_guard lock(mWritesMutex);
    bool wrote = false;
    for (const auto& [file, thread] : mWrites) {
        if (file == DesktopBackend::kLeaderboardFile) {
            wrote = true;
            EXPECT_NE(thread, std::this_thread::get_id());
        }
    }
    EXPECT_TRUE(wrote);
}

TEST_F(DesktopBackendTest, LeaderboardFileIsReadLeniently) {
    WriteFile(
        DesktopBackend::kLeaderboardFile,
        R"({"player":"Ana \"A\"","boards":{"daily":[{"name":"Bo","score":70},{"name":5,"score":1},
                 {"score":3},{"name":"Ana \"A\"","score":10},{"name":"Big","score":1e3}]}})");
    Install();
    Register(69, "OnScores");
    Call("gGCTSc", {std::string("daily")});
    Call("gPySc", {std::string("daily")});
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(
        SplitAnswer(answers[0].arg).second,
        json::parse(
            R"([{"name":"Bo","score":70,"rank":1},{"name":"Ana \"A\"","score":10,"rank":2}])"));
    EXPECT_EQ(SplitAnswer(answers[1].arg).second,
              json::parse(R"([{"name":"Ana \"A\"","score":10,"rank":2}])"));
}

TEST_F(DesktopBackendTest, UnreadableLeaderboardFileStartsEmpty) {
    WriteFile(DesktopBackend::kLeaderboardFile, std::string(5000, '[') + "{");
    Install();
    Register(69, "OnScores");
    Call("gGCTSc", {std::string("daily")});
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].arg, std::optional<std::string>("1#[]"));
    EXPECT_TRUE(Log::CapturedContains("is unreadable"));
}

// Headless runs fix the frame of every answer by its call: the frame after it, even when
// the worker is still busy with slow writes then (the frame waits for it), and never
// earlier even when the worker is quick.
TEST_F(DesktopBackendTest, HeadlessAnswersReachTheGameTheFrameAfterTheirCall) {
    DesktopBackendConfig c = Config();
    c.answerDelayFrames = 1;
    std::atomic<int> slowWrites{0};
    c.writeObserver = [&slowWrites](const std::string&) {
        if (slowWrites.fetch_sub(1) > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    };
    Install(std::move(c));
    Register(69, "OnScores");
    Register(11, "OnFailed");
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "a busy worker" : "an idle worker");
        slowWrites = busy ? 2 : 0;
        Frames(1);
        Call("TGE", {std::string("first"), std::string()});
        Call("TGE", {std::string("second"), std::string()});
        Call("gGCTSc", {std::string("daily")});
        Call("shRVG");  // no video is ready: answered as not finished
        if (!busy) {
            mBackend->Flush();  // the answers are ready long before their frame
        }
        NativeBridge::DispatchAnswers();
        EXPECT_TRUE(mSink->received.empty()) << "an answer in the frame of its call";
        Frames(1);
        NativeBridge::DispatchAnswers();
        ASSERT_EQ(mSink->received.size(), 2u) << "the answers are not in the next frame";
        EXPECT_EQ(mSink->received[0].method, "OnScores");
        EXPECT_EQ(mSink->received[1].method, "OnFailed") << "answers keep the order of calls";
        mSink->received.clear();
    }
}

// ---------------------------------------------------------------- remote configuration

TEST_F(DesktopBackendTest, RemoteConfigurationComesFromTheLocalFile) {
    WriteFile(
        DesktopBackend::kRemoteConfigFile,
        R"({"testGroupId":2,"testTestId":"7","slots":{"1":["0","0"],"7":[1,3]},"config":{"k":"v","n":5}})");
    Install();
    EXPECT_EQ(ResultText(Call("gFiTV1", {int32_t(1)})), "0");
    EXPECT_EQ(ResultText(Call("gFiTV2", {int32_t(7)})), "3");
    EXPECT_EQ(ResultText(Call("gFiTV1", {int32_t(2)})), "") << "a slot the file leaves out";
    EXPECT_EQ(ResultText(Call("gFiTGId")), "2");
    EXPECT_EQ(ResultText(Call("gFiTTId")), "7");
    EXPECT_EQ(ResultText(Call("getFiCS", {std::string("k")})), "v");
    EXPECT_EQ(ResultLong(Call("getFiCL", {std::string("n")})), 5);
}

TEST_F(DesktopBackendTest, WithoutARemoteFileEveryValueIsEmpty) {
    WriteFile(DesktopBackend::kRemoteConfigFile, "[1,2]");
    Install();
    EXPECT_TRUE(Log::CapturedContains("is not a JSON object"));
    for (int32_t k = 1; k <= 7; ++k) {
        EXPECT_EQ(ResultText(Call("gFiTV1", {k})), "");
        EXPECT_EQ(ResultText(Call("gFiTV2", {k})), "");
    }
    EXPECT_EQ(ResultText(Call("gFiTGId")), "");
}

// ---------------------------------------------------------------- adverts

TEST_F(DesktopBackendTest, InterstitialIsATopOverlayThatCatchesTouchesAndThenCloses) {
    Install();
    Register(6, "OnShow");
    Register(7, "OnHide");
    // Something touchable below.
    Node* game = World::Get().CreateRoot("GameCanvas");
    game->AddComponent<Canvas>();
    Node* under = game->CreateChild("Under");
    under->SetAnchors({0, 0}, {1, 1});
    under->SetSizeDelta({0, 0});
    under->AddComponent<Image>();

    EXPECT_EQ(ResultInt(Call("iCSIG")), 0) << "not ready before set-up";
    Call("iIG", {BridgeTexts{"unit"}});
    EXPECT_EQ(ResultInt(Call("iCSIG")), 1);
    Call("shIG");
    Node* overlay = mBackend->OverlayNode();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetComponent<Canvas>()->sortingOrder, AdOverlay::kSortingOrder);
    EXPECT_EQ(ResultInt(Call("iCSIG")), 0) << "not ready while one shows";
    Frames(1);
    Node* hit = RaycastTop({270.0f, 100.0f});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Name(), "Shade") << "the overlay catches the touch, not the game below";

    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].method, "OnShow");

    Frames(3);
    EXPECT_NE(mBackend->OverlayNode(), nullptr) << "0.1 s have not passed";
    EXPECT_TRUE(Answers().empty());
    Frames(5);
    EXPECT_EQ(mBackend->OverlayNode(), nullptr);
    EXPECT_EQ(World::Get().Find(AdOverlay::kRootName), nullptr);
    answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].method, "OnHide");
    EXPECT_EQ(ResultInt(Call("iCSIG")), 1);
}

TEST_F(DesktopBackendTest, RewardedVideoRunsToTheEndOrIsClosedEarly) {
    Install();
    Register(10, "OnFinished");
    Register(11, "OnFailed");
    Call("shRVG");  // before set-up: no video
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].method, "OnFailed");

    Call("iRVG", {BridgeTexts{"unit"}});
    EXPECT_EQ(ResultInt(Call("iCSRVG")), 1);
    Call("shRVG");
    ASSERT_NE(mBackend->OverlayNode(), nullptr);
    Frames(13);  // 0.2 s
    EXPECT_EQ(mBackend->OverlayNode(), nullptr);
    answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].method, "OnFinished");
    EXPECT_EQ(answers[0].arg, std::optional<std::string>("desktop"));

    // The player taps the close button.
    Call("shRVG");
    Frames(1);
    Node* close = World::Get().Find(std::string(AdOverlay::kRootName) + "/Panel/Close");
    ASSERT_NE(close, nullptr);
    Vec2 at = Input::WorldToScreen(close->Position());
    Input::PushPointer(PointerPhase::Down, at);
    Frames(1);
    Input::PushPointer(PointerPhase::Up, at);
    Frames(1);
    EXPECT_EQ(mBackend->OverlayNode(), nullptr);
    answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].method, "OnFailed");
    Frames(20);
    EXPECT_TRUE(Answers().empty()) << "a closed video reports once";
}

TEST_F(DesktopBackendTest, BannerAndConsentAnswerThroughTheirCallbacks) {
    Install();
    Register(67, "OnBanner");
    Register(70, "OnBannerFailed");
    Call("shB");
    Call("iBNav", {BridgeTexts{"unit"}, int32_t(1), int32_t(1), int32_t(0)});
    Call("shB");
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].method, "OnBannerFailed");
    EXPECT_EQ(answers[1].method, "OnBanner");

    Register(68, "OnConsent");
    answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].arg, std::optional<std::string>("0#desktop#desktop"));
}

// ---------------------------------------------------------------- platform

TEST_F(DesktopBackendTest, PlatformServicesGoThroughTheEngineHooks) {
    Install();
    Call("saA", {std::string("Share me"), std::string(), std::string("pkg"), std::string("1")});
    EXPECT_EQ(mClipboard, "Share me");
    Call("sRaAp", {std::string("com.example.game"), std::string("1")});
    Call("TzOpSoA", {std::string("com.other.app")});
    Call("TzOnU", {std::string("https://web.example/page")});
    Call("TzOnU", {std::string("file:///etc/passwd")});
    Call("mlWA", {std::string("a@b.example"), std::string("Sub ject"), std::string("Bo&dy"),
                  std::string("/x")});
    EXPECT_EQ(mUrls,
              (std::vector<std::string>{"https://store.example/app", "https://web.example/page",
                                        "mailto:a@b.example?subject=Sub+ject&body=Bo%26dy"}));
    EXPECT_TRUE(Log::CapturedContains("refused to open \"file:///etc/passwd\""));

    Call("TzVba", {int64_t(6)});
    EXPECT_EQ(mVibrations, std::vector<int>{6});
    EXPECT_EQ(ResultText(Call("gtLLua")), "pt_BR");
    EXPECT_EQ(ResultText(Call("gCnCd")), "BR");
    EXPECT_EQ(ResultInt(Call("TzgVe")), 42);
    EXPECT_EQ(ResultText(Call("TzgVeN")), "4.2");
    EXPECT_EQ(ResultInt(Call("iNCn")), 1);
    EXPECT_NE(ResultText(Call("gElBd")).find("4.2 (42)"), std::string::npos);

    EXPECT_TRUE(
        std::holds_alternative<std::monostate>(mBackend->Call("other.Class", "getTcfString", {})));
    Call("reF", {std::string("a"), std::string("b")});
    Call("reF", {std::string("a"), std::string("b")});
    EXPECT_TRUE(Log::CapturedContains("reF is not available on the desktop"));
    int reported = 0;
    for (const auto& l : Log::Captured()) {
        reported += l.text.find("reF is not available") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reported, 1) << "each missing service is reported once";
}

TEST_F(DesktopBackendTest, NotificationsAreScheduledLoggedAndKept) {
    Install();
    Clock::TimePoint now = Clock::Now();
    Call("TzStNca",
         {int32_t(1000), int32_t(-1), int32_t(2), int32_t(30), std::string("T"), std::string("C")});
    Call("TzStNca", {int32_t(2000), int32_t(-1), int32_t(0), int32_t(5), std::string("T2"),
                     std::string("C2")});
    Call("TzStNca", {int32_t(1000), int32_t(-1), int32_t(1), int32_t(0), std::string("T3"),
                     std::string("C3")});
    auto list = mBackend->Notifications();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 2000);
    EXPECT_EQ(list[0].due, now + std::chrono::minutes(5));
    EXPECT_EQ(list[1].id, 1000) << "the same id replaces the earlier one";
    EXPECT_EQ(list[1].due, now + std::chrono::hours(1));
    EXPECT_EQ(list[1].title, "T3");
    EXPECT_TRUE(
        Log::CapturedContains("notification 1000 scheduled for 2026-03-10 10:30:00: T3 / C3"));
    Call("ccNcaBI", {int32_t(2000)});
    EXPECT_EQ(mBackend->Notifications().size(), 1u);
    Call("ccANca");
    EXPECT_TRUE(mBackend->Notifications().empty());
}

TEST_F(DesktopBackendTest, ClearingAllDataRemovesTheFiles) {
    Install();
    Call("TGE", {std::string("e"), std::string()});
    Call("sbScTC", {int32_t(3), std::string("daily")});
    mBackend->Flush();
    ASSERT_TRUE(fs::exists(mDir / DesktopBackend::kAnalyticsFile));
    ASSERT_TRUE(fs::exists(mDir / DesktopBackend::kLeaderboardFile));
    Call("crAlDt");
    mBackend->Flush();
    EXPECT_FALSE(fs::exists(mDir / DesktopBackend::kAnalyticsFile));
    EXPECT_FALSE(fs::exists(mDir / DesktopBackend::kLeaderboardFile));
    Register(69, "OnScores");
    Call("gGCTSc", {std::string("daily")});
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].arg, std::optional<std::string>("1#[]"));
}

}  // namespace

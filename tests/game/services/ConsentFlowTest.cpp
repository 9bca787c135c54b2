// The consent flow in the real game: the SDK's answer, the tracking step's frame gate, the
// welcome screen once the game is ready (also over the first-game tutorial), its accept
// button and its two links, and the privacy web view's requests through the real answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/ItemController.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/bridge/RecordingBackend.h"
#include "engine/input/Input.h"
#include "engine/scene/LinkText.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "services/ATTController.h"
#include "services/SDKManager.h"
#include "services/SdkCodes.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

class ConsentFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
        engine::Log::StartCapture();
    }
    void TearDown() override {
        mHarness.reset();
        engine::Log::StopCapture();
        engine::Log::SetEcho(true);
    }

    // Starts the game; `answer` is queued as the SDK's consent answer before the first
    // frame (none: the test answers later).
    GameHarness& Start(HarnessConfig cfg, bool tutorialDone,
                       std::optional<std::string> answer = std::nullopt) {
        if (tutorialDone) {
            cfg.storeSets.push_back({"turorial", "1"});
        }
        mHarness.reset();  // one game at a time: the old one goes before the new one starts
        mHarness = std::make_unique<GameHarness>(cfg);
        if (answer) {
            Answer(*answer);
        }
        return *mHarness;
    }
    static void Answer(const std::string& text) {
        engine::RecordingBackend::PushCallback("MySdkTool", "OnShowGDPRDialogCallBack", text);
    }
    GameHarness& H() { return *mHarness; }
    UiManager& Ui() { return *mHarness->Facade()->uiManager(); }
    bool Welcome() { return Ui().IsLayerShow(UIType::GDPRUI); }
    size_t Calls(const std::string& method) { return H().Recorder()->CountOf(method); }
    // The first frame the welcome screen shows in, stepping at most `limit` frames.
    int StepUntilWelcome(int limit) {
        return H().StepUntil([&] { return Welcome(); }, limit) ? H().Frame() : -1;
    }
    // Whether "gga_GDPR_show" = "0" went out as a user property.
    bool ShowPropertySent() {
        for (const auto& c : H().Recorder()->CallsOf(SdkMethod::setTGAUserProperties)) {
            if (c.Described() == std::vector<std::string>{R"(text:{"gga_GDPR_show":0})"}) {
                return true;
            }
        }
        return false;
    }
    // Taps the middle of one link of the welcome screen's sentence, as a finger would.
    void TapLink(size_t index) {
        engine::Node* n = engine::World::Get().Find("UICanvas/ATTUI/bg/describeText");
        ASSERT_NE(n, nullptr);
        auto* links = n->GetComponent<engine::LinkText>();
        ASSERT_NE(links, nullptr);
        auto boxes = links->LinkBoxes(index);
        ASSERT_FALSE(boxes.empty());
        const engine::Vec2 local{(boxes[0].x0 + boxes[0].x1) * 0.5f,
                                 (boxes[0].y0 + boxes[0].y1) * 0.5f};
        const engine::Vec2 world = n->WorldMatrix().Apply(local);
        const engine::Vec2 screen = engine::Input::WorldToScreen({world.x, world.y, 0.0f});
        H().Press(screen);
        H().Step();
        H().Release(screen);
        H().Step();
    }

    std::unique_ptr<GameHarness> mHarness;
};

TEST_F(ConsentFlow, AnAnswerBeforeTheGameIsReadyShowsTheWelcomeOnceAtTheFrameGate) {
    Start({}, true, "1#a#b");
    ASSERT_TRUE(H().BootToGame());
    const int created = H().Frame();
    EXPECT_TRUE(RuntimeParam::GetInstance().IsGetGDPRCallBack) << "answered at the first frame";
    EXPECT_FALSE(ShowPropertySent()) << "the answer had come when the layers were made";
    const int shown = StepUntilWelcome(200);
    ASSERT_GT(shown, created);
    EXPECT_LE(shown - created, 62) << "within the first 60 frames after the controller exists";
    EXPECT_LE(shown % ATTController::kGateFrames, 1) << "at the gate's frame (or the next)";
    EXPECT_TRUE(Ui().IsPause()) << "play stands still under it";
    // Hidden (as the accept button does) it never comes again in this run.
    Ui().HideLayer(UIType::GDPRUI);
    H().Step(300);
    EXPECT_FALSE(Welcome());
}

TEST_F(ConsentFlow, AnAnswerAfterTheGateShowsTheWelcomeAtOnce) {
    Start({}, true);
    ASSERT_TRUE(H().BootToGame());
    H().Step(200);
    EXPECT_TRUE(RuntimeParam::GetInstance().IsAttCanCallGDPR) << "the gate has passed";
    EXPECT_FALSE(Welcome());
    Answer("1#a#b");
    EXPECT_GT(StepUntilWelcome(3), 0) << "the answer is delivered in the next frame and shows it";
    EXPECT_TRUE(ShowPropertySent()) << "no answer had come when the layers were made";
}

TEST_F(ConsentFlow, AFirstFieldOfZeroAsksForTheBannerAndNeverTheWelcome) {
    Start({}, true, "0#a#b");
    ASSERT_TRUE(H().BootToGame());
    H().Step(300);
    EXPECT_FALSE(Welcome());
    EXPECT_EQ(Calls(SdkMethod::showBanner), 1u);
    EXPECT_FALSE(RuntimeParam::GetInstance().IsGetGDPRCallBack);
}

TEST_F(ConsentFlow, MalformedAnswersShowNothing) {
    Start({}, true);
    for (const char* bad : {"1#a", "1#a#b#c", "", "1"}) {
        Answer(bad);
    }
    ASSERT_TRUE(H().BootToGame());
    H().Step(200);
    EXPECT_FALSE(Welcome());
    EXPECT_EQ(Calls(SdkMethod::showBanner), 0u);
    EXPECT_TRUE(engine::Log::CapturedContains("OnShowGDPRDialogCallBack:1#a#b#c"));
}

// The commonest path: a fresh install in a consent region, whose first game is the tutorial.
TEST_F(ConsentFlow, OnAFreshInstallTheWelcomeComesOverTheTutorialAndIsAcceptedByATap) {
    Start({}, false, "1#a#b");
    ASSERT_TRUE(H().BootToGame());
    ASSERT_EQ(H().Facade()->gameStateManager()->CurrentState(), GameStateType::TutorialStart);
    ASSERT_GT(StepUntilWelcome(200), 0);
    EXPECT_TRUE(Ui().IsPause());
    // The backdrop takes every touch: the tutorial's board below gets none.
    engine::Node* hit = engine::RaycastTop(H().CellToScreen(2));
    ASSERT_NE(hit, nullptr);
    bool underWelcome = false;
    for (engine::Node* n = hit; n != nullptr; n = n->Parent()) {
        underWelcome = underWelcome || n->Name() == "ATTUI";
    }
    EXPECT_TRUE(underWelcome) << "a touch on the board lands on " << hit->Name();
    // Going to the background puts nothing over it.
    H().SetPaused(true);
    EXPECT_FALSE(Ui().IsLayerShow(UIType::SoftPauseUI));
    H().SetPaused(false);

    ASSERT_TRUE(H().TapNode("UICanvas/ATTUI/bg/btnAllow"));
    H().Step();
    EXPECT_FALSE(Welcome());
    auto results = H().Recorder()->CallsOf(SdkMethod::setGDPRResult);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Described(), std::vector<std::string>{"int:1"});
    EXPECT_FALSE(Ui().IsPause()) << "the tutorial goes on";
    H().Step(300);
    EXPECT_FALSE(Welcome());
}

TEST_F(ConsentFlow, TheSentencesLinksOpenThePrivacyAndTermsPages) {
    Start({}, true, "1#a#b");
    ASSERT_TRUE(H().BootToGame());
    ASSERT_GT(StepUntilWelcome(200), 0);
    H().Step(5);
    TapLink(0);
    TapLink(1);
    EXPECT_EQ(H().OpenedUrls(), (std::vector<std::string>{SDKManager::PrivacyPolicyURL,
                                                          SDKManager::TermsOfServiceURL}));
    EXPECT_TRUE(Welcome()) << "reading the pages does not accept";
    EXPECT_EQ(Calls(SdkMethod::setGDPRResult), 0u);
}

// The answer may come during a game: the welcome screen then stops the row timer and the
// game clock under it until it is accepted.
TEST_F(ConsentFlow, OverAGameInPlayTheRowTimerStandsStillUntilAccepted) {
    Start({}, true);
    ASSERT_TRUE(H().BootToGame());
    ASSERT_TRUE(H().TapNode("UICanvas/HomeUI/ReplayBtn"));
    H().Step(120);
    ASSERT_FALSE(Ui().IsLayerShow(UIType::HomeUI)) << "a game is in play";
    RuntimeParam& rp = RuntimeParam::GetInstance();
    ASSERT_GT(rp.EveryGameTime(), 0.0f);
    Answer("1#a#b");
    ASSERT_GT(StepUntilWelcome(3), 0);
    const float clock = rp.EveryGameTime();
    const size_t pieces = ItemController::Items().size();
    // Longer than a row's interval: no row rises under the welcome screen.
    H().Step(static_cast<int>(rp.MaxProgressTime() * 60.0f) + 120);
    EXPECT_FLOAT_EQ(rp.EveryGameTime(), clock);
    EXPECT_EQ(ItemController::Items().size(), pieces);
    ASSERT_TRUE(H().TapNode("UICanvas/ATTUI/bg/btnAllow"));
    H().Step(30);
    EXPECT_FALSE(Welcome());
    EXPECT_GT(rp.EveryGameTime(), clock) << "play goes on once accepted";
}

struct ShapeCase {
    int height;
    float scale;
};

TEST_F(ConsentFlow, OnTallScreensTheWelcomesContentIsScaledToFit) {
    // 2052 is exactly 1.9 times the width: from there on the content is scaled.
    for (ShapeCase c : {ShapeCase{1920, 1.0f}, ShapeCase{2040, 1.0f},
                        ShapeCase{2052, 1920.0f / 2052.0f}, ShapeCase{2400, 0.8f}}) {
        HarnessConfig cfg;
        cfg.height = c.height;
        Start(cfg, true, "1#a#b");
        ASSERT_TRUE(H().BootToGame());
        ASSERT_GT(StepUntilWelcome(200), 0);
        engine::Node* bg = engine::World::Get().Find("UICanvas/ATTUI/bg");
        ASSERT_NE(bg, nullptr);
        EXPECT_NEAR(bg->LocalScale().x, c.scale, 1e-4f) << "at 1080x" << c.height;
        EXPECT_NEAR(bg->LocalScale().y, c.scale, 1e-4f) << "at 1080x" << c.height;
    }
}

// ---- the privacy web view's requests, through the native side's real answers

TEST_F(ConsentFlow, ThePagesRequestsReachTheSettingsDialogWhileItIsHidden) {
    Start({}, true);
    ASSERT_TRUE(H().BootToGame());
    Ui().HideLayer(UIType::InternetOffUI);
    Ui().ShowLayer(UIType::SettingUI);
    H().Step(60);
    Ui().HideLayer(UIType::SettingUI);
    engine::RecordingBackend::PushCallback("UICanvas/SettingUI", "OnJsCall", "OpenEmail");
    H().Step();
    ASSERT_EQ(H().OpenedUrls().size(), 1u);
    const std::string mail = H().OpenedUrls()[0];
    EXPECT_EQ(mail.rfind("mailto:", 0), 0u) << mail;
    EXPECT_NE(mail.find("PrivacyFeedback"), std::string::npos) << mail;
    EXPECT_TRUE(engine::Log::CapturedContains("WebViewTools:OnJsCall:OpenEmail"));
    // Anything but a registered action is only logged.
    engine::RecordingBackend::PushCallback("UICanvas/SettingUI", "OnJsCall", "Quit?now");
    engine::RecordingBackend::PushCallback("UICanvas/SettingUI", "OpenWebSate", "1");
    H().Step();
    EXPECT_EQ(H().OpenedUrls().size(), 1u);
    EXPECT_TRUE(engine::Log::CapturedContains("WebViewTools\xEF\xBC\x9AWrong JS Msg [Quit?now]"));
    EXPECT_TRUE(engine::Log::CapturedContains("WebViewTools:open web state:1"));
    EXPECT_FALSE(engine::Application::QuitRequested());
}

}  // namespace

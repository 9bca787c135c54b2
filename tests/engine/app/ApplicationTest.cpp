/*
 * Drives the application frame by frame and checks what becomes visible in which frame. Most cases
 * set up nodes, jobs, tweens or input, call Application::Frame, and compare an ordered list of
 * strings with the expected one, so a changed order inside a frame shows up as a different list.
 * The recorder's event list is shared by the whole process and is therefore cleared before each
 * case. The last case concerns platform hooks and changes the process environment, which it puts
 * back itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/jobs/Job.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/Recorder.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::Events;
using testing::EventsOf;
using testing::Recorder;
using Strings = std::vector<std::string>;

class PressFlag : public ComponentOf<PressFlag>, public IPointerDownHandler {
  public:
    void OnPointerDown(const PointerEvent&) override { pressedInFrame = Time::FrameCount(); }
    // No frame has the number -1, so an unpressed flag never matches the current frame.
    int pressedInFrame = -1;
};

class ApplicationTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is static and outlives a case; clearing it after the base set-up also drops
        // whatever the reset there may have noted.
        Events().clear();
    }
};

// The wait comes before the note, so starting the job logs nothing by itself. The coroutine keeps
// the raw `log` pointer between frames, so the list must live until the job ends or is dropped.
Job EveryFrame(Strings* log, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
        log->push_back("job@" + std::to_string(Time::FrameCount()));
    }
}

// The one shared log is written from Update, from a job and from a tween callback, so its order is
// the order of the stages within a frame.
TEST_F(ApplicationTest, FrameRunsInputBehavioursJobsTweensThenRemoval) {
    Input::SetScreenSize(540, 960);
    Node* canvas = World::Get().CreateRoot("UICanvas");
    canvas->AddComponent<Canvas>();
    canvas->SetLocalScale({1.0f / 192, 1.0f / 192, 1});
    Node* button = canvas->CreateChild("button");
    button->AddComponent<Image>();
    auto* flag = button->AddComponent<PressFlag>();

    Strings log;
    Node* mover = World::Get().CreateRoot("mover");
    auto* watcher = mover->AddComponent<Recorder>("w");
    watcher->onUpdate = [&] {
        std::string f = std::to_string(Time::FrameCount());
        // The position is cut to a whole number, which keeps the expected strings free of float
        // digits.
        log.push_back("update@" + f +
                      " x=" + std::to_string(static_cast<int>(mover->LocalPosition().x)));
        if (flag->pressedInFrame == Time::FrameCount()) {
            log.push_back("update sees the press@" + f);
        }
        if (Input::GetKeyDown(Key::Escape)) {
            log.push_back("update sees the key@" + f);
        }
    };
    Jobs::Start(nullptr, EveryFrame(&log, 2));
    // 60 units in one second is 1 unit per frame. Update reads x=0 in frame 1 because tweens move
    // after behaviours, and x=1 in frame 2.
    tween::LocalMoveX(mover, 60, 1.0f).SetEase(Ease::Linear);
    // The interval is as long as one frame, so the callback already fires in frame 1, behind the
    // job's note.
    tween::Sequence().AppendInterval(1.0f / 60).AppendCallback(
        [&] { log.push_back("tween callback@" + std::to_string(Time::FrameCount())); });

    // Both events are queued before any frame runs. Update can see them in frame 1 only if input
    // is handled ahead of the behaviours.
    Input::PushPointer(PointerPhase::Down, Input::WorldToScreen({0, 0, 0}));
    Input::PushKey(Key::Escape);
    Application::Frame();
    Application::Frame();
    EXPECT_EQ(log, (Strings{"update@1 x=0", "update sees the press@1", "update sees the key@1",
                            "job@1", "tween callback@1", "update@2 x=1", "job@2"}))
        << "input first, then behaviours, jobs and tweens (the tween has moved one frame by frame "
           "2)";
}

TEST_F(ApplicationTest, DestroyedNodesAreGoneAfterTheFrame) {
    Node* n = World::Get().CreateRoot("n");
    Node* victim = n->CreateChild("victim");
    // The token can be asked whether the node still exists without touching the `victim` pointer,
    // which dangles after the first frame.
    auto alive = victim->AliveToken();
    auto* r = n->AddComponent<Recorder>("r");
    bool existedAfterDestroy = false;
    r->onUpdate = [&] {
        // The guard matters: the second frame runs this callback again, when `victim` has already
        // been freed.
        if (Time::FrameCount() == 1) {
            Node::Destroy(victim);
            existedAfterDestroy = World::Get().Find("n/victim") != nullptr;
        }
    };
    Tween t = tween::LocalMoveX(victim, 10, 1.0f);
    Application::Frame();
    EXPECT_TRUE(existedAfterDestroy) << "Find still sees a node destroyed this frame";
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(World::Get().Find("n/victim"), nullptr);
    // The tween still targets the freed node here; this frame must pass without using it, and
    // afterwards the tween must have ended.
    Application::Frame();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(ApplicationTest, FrameCountAndTimeAdvance) {
    Application::Frame();
    Application::Frame(0.5f);
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_NEAR(Time::Elapsed(), 0.5 + 1.0 / 60, 1e-6);
    // With scale 0 the third frame adds nothing to the scaled clock, which stays at 0.5167, while
    // the unscaled one goes on to 0.5333.
    Time::SetTimeScale(0.0f);
    Application::Frame();
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), Application::kFrameSeconds);
    EXPECT_NEAR(Time::Elapsed(), 0.5 + 1.0 / 60, 1e-6) << "scaled time stands still";
    EXPECT_NEAR(Time::UnscaledElapsed(), 0.5 + 2.0 / 60, 1e-6);
}

TEST_F(ApplicationTest, PauseIsBroadcastOncePerChange) {
    World::Get().CreateRoot("a")->AddComponent<Recorder>("a");
    World::Get().CreateRoot("b")->CreateChild("c")->AddComponent<Recorder>("c");
    // Adding the recorders may already have noted callbacks such as Awake; only the pause notes
    // are to be compared.
    Events().clear();
    Application::SetPaused(false);  // not paused already: nothing
    Application::SetPaused(true);
    Application::SetPaused(true);
    EXPECT_TRUE(Application::IsPaused());
    Application::SetPaused(false);
    Application::SetPaused(false);
    // Five calls hold two real changes, so each recorder gets one Pause and one Resume. The one on
    // child node "c" shows that the broadcast goes below the roots.
    EXPECT_EQ(Events(), (Strings{"a:Pause", "c:Pause", "a:Resume", "c:Resume"}));
}

TEST_F(ApplicationTest, QuitHandlersRunLastAddedFirstAndOnce) {
    Strings order;
    Application::AddQuitHandler([&] { order.push_back("store"); });
    Application::AddQuitHandler([&] { order.push_back("board"); });
    Application::AddQuitHandler([&] { order.push_back("analytics"); });
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    Application::RunQuitHandlers();
    // The second run must add nothing: a handler is used up once it has run.
    Application::RunQuitHandlers();
    EXPECT_EQ(order, (Strings{"analytics", "board", "store"}));
}

TEST_F(ApplicationTest, ResetForTestsStartsAfresh) {
    World::Get().CreateRoot("a")->AddComponent<Recorder>("a");
    tween::Value(0, 1, 5, nullptr);
    Strings log;
    Jobs::Start(nullptr, EveryFrame(&log, 5));
    Application::SetPaused(true);
    Application::Quit();
    Input::PushKey(Key::Escape);
    Time::SetTimeScale(0.5f);
    // Running a frame first means the reset has to clear a world in progress, not just queued
    // requests.
    Application::Frame();
    Application::ResetForTests();
    EXPECT_TRUE(World::Get().Roots().empty());
    EXPECT_EQ(tween::ActiveCount(), 0u);
    EXPECT_EQ(Jobs::Count(), 0u);
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // Key presses are reported per frame, so a key that survived the reset would show only once
    // another frame has run.
    Application::Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}

TEST_F(ApplicationTest, PlatformHooksAndLocale) {
    std::string opened;
    Platform::Hooks hooks;
    hooks.openUrl = [&](const std::string& u) { opened = u; };
    hooks.systemLocale = [] { return std::string("pt_BR"); };
    Platform::SetHooks(hooks);
    Platform::OpenURL("https://example.invalid/page");
    Platform::SetClipboardText("no hook: ignored");
    EXPECT_EQ(opened, "https://example.invalid/page");
    EXPECT_EQ(Platform::SystemLocale(), "pt_BR");
    // The hooks refer to the local `opened`, so they must be gone before the case ends. Without
    // them, SystemLocale below reads the environment.
    Platform::SetHooks({});
    // The values are copied because setenv may invalidate what getenv returned; nullopt keeps an
    // unset variable apart from an empty one.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        saved.push_back({var, v ? std::optional<std::string>(v) : std::nullopt});
    }
    // The encoding and the modifier are cut off, which leaves "zh_CN".
    setenv("LC_ALL", "zh_CN.UTF-8@pinyin", 1);
    EXPECT_EQ(Platform::SystemLocale(), "zh_CN");
    // "C" and an empty value name no language, so the search moves on to LANG. Once LANG is
    // "POSIX" too, the answer is the default "en_US".
    setenv("LC_ALL", "C", 1);
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", "ru_RU.UTF-8", 1);
    EXPECT_EQ(Platform::LocaleFromEnvironment(), "ru_RU");
    setenv("LANG", "POSIX", 1);
    EXPECT_EQ(Platform::LocaleFromEnvironment(), "en_US");
    // The EXPECT checks above do not end the case when they fail, so this restore is still reached
    // and later cases see the old environment.
    for (const auto& [var, value] : saved) {
        if (value) {
            setenv(var, value->c_str(), 1);
        } else {
            unsetenv(var);
        }
    }
}

}  // namespace
}  // namespace engine

// The window piece on SDL's dummy video driver: events become the pointer, keys, pause and
// quit; the frame passes exactly 1/60 s; the platform services reach SDL.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/app/Application.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlRenderer.h"
#include "tests/engine/EngineTest.h"

namespace engine {
namespace {

using testing::EngineTest;

// Feeds hand-made SDL events to an SdlApp on the dummy video driver and checks what comes out in
// the shared state of Input, Application, Time and Platform. SetUp opens the window with audio and
// vsync off and one letter bound to a key. A test builds an event with a static helper, passes it
// to HandleEvent and, for pointer and keys, calls RunFrame before it reads Input. Window events
// are checked without a frame, since pause, quit and size take effect inside HandleEvent.
class SdlAppTest : public EngineTest {
  protected:
    // Not index 0, so that AppKey(0) can stand for a key that nothing presses.
    static constexpr Key kBoundKey = AppKey(3);

    void SetUp() override {
        EngineTest::SetUp();
        // Must come before Init, because SDL reads the driver's name when its video part starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SdlAppConfig config;
        config.audio = false;
        config.vsync = false;
        config.letterKeys = {{'r', kBoundKey}};
        // A failed Init skips the test body, but GoogleTest still runs TearDown, so Shutdown is
        // called then too.
        ASSERT_TRUE(mApp.Init(config));
    }
    void TearDown() override {
        mApp.Shutdown();
        EngineTest::TearDown();
    }

    // SDL_Event is a union, so motion and button events have to be filled in through their own
    // members. A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    // A repeat other than 0 marks a keydown sent because the key is being held.
    static SDL_Event KeyDown(SDL_Keycode k, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        return e;
    }

    SdlApp mApp;
};

TEST_F(SdlAppTest, OpensAPortraitWindowAndSizesTheScreen) {
    EXPECT_EQ(Input::ScreenWidth(), 540);
    EXPECT_EQ(Input::ScreenHeight(), 960);
    ASSERT_NE(mApp.Renderer(), nullptr);
    SDL_SetWindowSize(mApp.Window(), 600, 800);
    // The helper leaves the event's size fields at 0, so 600 by 800 can't come from the event.
    mApp.HandleEvent(Window(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_EQ(Input::ScreenWidth(), 600);
    EXPECT_EQ(Input::ScreenHeight(), 800);
    EXPECT_FLOAT_EQ(Input::CanvasSize().y, 1920.0f) << "squatter than 9:16: letterboxed";
    // The full height of 800 is kept and the width follows from 9:16: 800 * 9 / 16 = 450, which
    // leaves 150 of the 600 pixels unused.
    EXPECT_FLOAT_EQ(Input::Viewport().width, 450.0f);
}

TEST_F(SdlAppTest, MouseIsThePointerAndItsTouchCopiesAreIgnored) {
    mApp.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_TOUCH_MOUSEID));
    mApp.RunFrame();
    EXPECT_FALSE(Input::IsPointerDown()) << "a mouse event made up from a touch";
    mApp.HandleEvent(Mouse(SDL_MOUSEMOTION, 50, 60));
    mApp.RunFrame();
    EXPECT_FALSE(Input::IsPointerDown()) << "moving without a button is no drag";
    mApp.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    mApp.RunFrame();
    EXPECT_TRUE(Input::IsPointerDown());
    EXPECT_EQ(Input::PointerPosition(), Vec2(100, 200));
    mApp.HandleEvent(Mouse(SDL_MOUSEMOTION, 120, 240));
    mApp.RunFrame();
    EXPECT_EQ(Input::PointerPosition(), Vec2(120, 240));
    mApp.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 130, 250));
    mApp.RunFrame();
    EXPECT_FALSE(Input::IsPointerDown());
}

TEST_F(SdlAppTest, OneFingerIsThePointerInScreenPixels) {
    mApp.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    mApp.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger: ignored
    mApp.RunFrame();
    EXPECT_TRUE(Input::IsPointerDown());
    // The window is 540 by 960, so 0.5 * 540 = 270 and 0.25 * 960 = 240.
    EXPECT_EQ(Input::PointerPosition(), Vec2(270, 240));
    mApp.HandleEvent(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
    mApp.HandleEvent(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    mApp.RunFrame();
    EXPECT_TRUE(Input::IsPointerDown()) << "the other finger does not lift the pointer";
    // Finger 7 must still be followed after finger 8 has come and gone: 0.25 * 540 = 135 and 0.5 *
    // 960 = 480.
    mApp.HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
    mApp.RunFrame();
    EXPECT_EQ(Input::PointerPosition(), Vec2(135, 480));
    mApp.HandleEvent(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    mApp.RunFrame();
    EXPECT_FALSE(Input::IsPointerDown());
}

TEST_F(SdlAppTest, BackKeysAndOthers) {
    mApp.HandleEvent(KeyDown(SDLK_ESCAPE));
    mApp.RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    mApp.RunFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape)) << "a press lasts one frame";
    // The Escape press from before has already run out, so an Escape seen after the next frame can
    // only come from SDLK_AC_BACK.
    mApp.HandleEvent(KeyDown(SDLK_AC_BACK));
    mApp.HandleEvent(KeyDown(SDLK_BACKSPACE));
    mApp.HandleEvent(KeyDown(SDLK_r));
    mApp.HandleEvent(KeyDown(SDLK_q));
    mApp.RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape)) << "Android's back key";
    EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));
    EXPECT_TRUE(Input::GetKeyDown(kBoundKey)) << "a letter the game binds is its own key";
    EXPECT_FALSE(Input::GetKeyDown(AppKey(0))) << "an unbound letter is no key";
    mApp.HandleEvent(KeyDown(SDLK_ESCAPE, 1));
    mApp.RunFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape)) << "key repeat is not a press";
}

// Being minimised and being out of focus each pause the game, and getting the focus back does not
// undo the first. Play goes on once neither holds.
TEST_F(SdlAppTest, MinimisingOrLosingFocusPausesAndCloseQuits) {
    mApp.HandleEvent(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(Application::IsPaused());
    mApp.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(Application::IsPaused()) << "still minimised";
    mApp.HandleEvent(Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(Application::IsPaused());
    mApp.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(Application::IsPaused());
    mApp.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_FALSE(Application::QuitRequested());
    mApp.HandleEvent(Window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(SdlAppTest, EveryFrameIsASixtiethOfASecond) {
    for (int i = 0; i < 3; ++i) {
        mApp.RunFrame();
        // Compared exactly, not nearly: the step is a constant and not a measured time, however
        // long the frame really took.
        EXPECT_EQ(Time::UnscaledDeltaTime(), Application::kFrameSeconds);
    }
    EXPECT_EQ(Time::FrameCount(), 3);
    EXPECT_GE(mApp.Renderer()->LastList().width, 540) << "the frame was drawn";
}

TEST_F(SdlAppTest, PlatformServicesGoToSdl) {
    Platform::SetClipboardText("plonk 123");
    char* clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "plonk 123");
    // SDL_GetClipboardText hands out a copy that the caller has to release with SDL_free.
    SDL_free(clip);
    setenv("LANG", "pt_BR.UTF-8", 1);
    // These three variables take precedence over LANG, so they are removed to let LANG alone
    // decide. The encoding after the dot is not part of the expected result.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(Platform::SystemLocale(), "pt_BR");
    Platform::Vibrate(30);  // no haptic device here: nothing happens, nothing breaks
}

}  // namespace
}  // namespace engine

/*
 * Opens a window with SDL, translates its events into game input and runs the frame loop. Init
 * creates the window and renderer and installs the process-wide services; Shutdown takes them down
 * and does nothing unless Init succeeded. Each frame drains the events, steps the game, draws if
 * visible and then waits for the next slot. Mouse and touch share one pointer stream in renderer
 * pixels. Three flags (minimised, hidden, focused) together decide whether the game is paused.
 */
#include "SdlApp.h"

#include <SDL.h>

#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/base/WorkLoop.h"
#include "engine/input/Input.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "engine/sdl/SdlMixerDevice.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {
namespace {

Key KeyOf(SDL_Keycode k, const std::vector<SdlAppConfig::LetterKey>& letters) {
    // Configured letters are checked first; an entry outside 'a' to 'z' never matches.
    for (const auto& l : letters) {
        // SDL's keycodes of the letter keys are their lower-case characters.
        if (l.letter >= 'a' && l.letter <= 'z' && k == static_cast<SDL_Keycode>(l.letter)) {
            return l.key;
        }
    }
    switch (k) {
        case SDLK_ESCAPE:
        // Android's back button acts as Escape. The trap hint set in Init is what makes it arrive
        // as a key event.
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_F1:
            return Key::F1;
        default:
            return Key::Unknown;
    }
}

}  // namespace

SdlApp::SdlApp() = default;

SdlApp::~SdlApp() {
    // After Run this is a second call, which returns at once.
    Shutdown();
}

std::string SdlApp::PreferredLocale() {
    std::string tag;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // The first entry is the user's top preference. Language "de" with country "AT" gives
        // "de_AT", and a missing country leaves "de". If SDL knows nothing, the environment is
        // asked.
        if (locales[0].language != nullptr && locales[0].language[0] != '\0') {
            tag = locales[0].language;
            if (locales[0].country != nullptr && locales[0].country[0] != '\0') {
                tag += std::string("_") + locales[0].country;
            }
        }
        SDL_free(locales);
    }
    return tag.empty() ? Platform::LocaleFromEnvironment() : tag;
}

bool SdlApp::Init(const SdlAppConfig& config) {
    // A repeated call succeeds without applying the new config.
    if (mInitialised) {
        return true;
    }
    mConfig = config;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Keeps SDL from also reporting mouse input as touch, which would send one click through both
    // the mouse and the finger cases of HandleEvent.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("SDL_Init failed: ") + SDL_GetError());
        return false;
    }
    Uint32 flags = config.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0;
    if (config.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    mWindow = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height, flags);
    if (mWindow == nullptr) {
        Log::Error(std::string("Window failed: ") + SDL_GetError());
        // Failure paths clean up by hand, because Shutdown does nothing until mInitialised is set.
        SDL_Quit();
        return false;
    }
    SDL_SetWindowMinimumSize(mWindow, 120, 160);
    Uint32 rflags = SDL_RENDERER_ACCELERATED;
    if (config.vsync) {
        rflags |= SDL_RENDERER_PRESENTVSYNC;
    }
    mSdlRenderer = SDL_CreateRenderer(mWindow, -1, rflags);
    if (mSdlRenderer == nullptr) {
        // Software rendering is the fallback when no accelerated renderer can be made. It is
        // created without the vsync flag, so the pacing check below asks the renderer what it
        // really has.
        mSdlRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    }
    if (mSdlRenderer == nullptr) {
        Log::Error(std::string("Renderer failed: ") + SDL_GetError());
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
        SDL_Quit();
        return false;
    }
    SdlImageDecoder::Install();
    mRenderer = std::make_unique<SdlRenderer>(mSdlRenderer, config.fonts);
    if (config.audio) {
        SdlMixerDevice::InstallOrNull();
    }
    if (config.platformHooks) {
        Platform::Hooks hooks;
        hooks.openUrl = [](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) != 0) {
                Log::Error("OpenURL failed: " + url);
            }
        };
        hooks.setClipboard = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
        hooks.systemLocale = [] { return PreferredLocale(); };
        // Captures this object, so Shutdown must remove the hooks before it goes away.
        hooks.vibrate = [this](int ms) { Vibrate(ms); };
        Platform::SetHooks(std::move(hooks));
    }
    // A vsync'd display at the target rate paces the frames by itself.
    SDL_RendererInfo info;
    SDL_DisplayMode mode;
    if (config.vsync && SDL_GetRendererInfo(mSdlRenderer, &info) == 0 &&
        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
        SDL_GetWindowDisplayMode(mWindow, &mode) == 0) {
        // One hertz of tolerance lets a display reported as 59 count as 60. At 144 Hz, or with an
        // unknown rate of 0, Pace does the waiting.
        int target = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
        mPacerOff = mode.refresh_rate >= target - 1 && mode.refresh_rate <= target + 1;
    }
    // Needs the window and renderer, and gives Input its screen size before the first frame.
    UpdateScreenSize();
    mInitialised = true;
    return true;
}

void SdlApp::Shutdown() {
    if (!mInitialised) {
        return;
    }
    // Cleared first, so RunFrame and a further Shutdown become no-ops.
    mInitialised = false;
    if (mConfig.platformHooks) {
        Platform::SetHooks({});
    }
    if (mConfig.audio) {
        AudioDevice::Install(nullptr);
    }
    if (mHaptic != nullptr) {
        SDL_HapticClose(mHaptic);
        mHaptic = nullptr;
    }
    // Built on mSdlRenderer, so it is released before that is destroyed. The window and SDL itself
    // follow, in the reverse order of their creation.
    mRenderer.reset();
    SDL_DestroyRenderer(mSdlRenderer);
    mSdlRenderer = nullptr;
    SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
    SDL_Quit();
}

void SdlApp::UpdateScreenSize() {
    int w = 0;
    int h = 0;
    int ww = 0;
    int wh = 0;
    // The output size is in pixels, the window size in window units, and the two differ on
    // high-DPI displays. A window 800 wide with 1600 pixels gives a scale of 2, so a mouse at x =
    // 100 becomes 200.
    SDL_GetRendererOutputSize(mSdlRenderer, &w, &h);
    SDL_GetWindowSize(mWindow, &ww, &wh);
    // An empty size is not passed on; Input keeps the last usable one.
    if (w > 0 && h > 0) {
        Input::SetScreenSize(w, h);
    }
    mPixelScale = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f;
}

void SdlApp::UpdatePause() {
    // Worked out afresh from the three flags, so clearing one reason doesn't resume the game while
    // another holds: a restored window without focus stays paused.
    Application::SetPaused(mMinimized || mHidden || !mFocused);
}

void SdlApp::SetHidden(bool hidden) {
    mHidden = hidden;
    UpdatePause();
}

void SdlApp::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            Application::Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Going to the background on mobile shares the minimised flag, so it also stops
            // drawing.
            mMinimized = true;
            UpdatePause();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            mMinimized = false;
            UpdatePause();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    Application::Quit();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateScreenSize();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    mMinimized = true;
                    UpdatePause();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    mMinimized = false;
                    UpdatePause();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    mFocused = false;
                    UpdatePause();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    mFocused = true;
                    UpdatePause();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can synthesise mouse events from touches. They carry this id and are skipped, as
            // the finger cases already handle the touch.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                mMouseDown = true;
                Input::PushPointer(PointerPhase::Down,
                                   {static_cast<float>(e.button.x) * mPixelScale,
                                    static_cast<float>(e.button.y) * mPixelScale});
            }
            break;
        case SDL_MOUSEMOTION:
            // Moves are forwarded only while the button is held; plain hovering sends nothing.
            if (e.motion.which != SDL_TOUCH_MOUSEID && mMouseDown) {
                Input::PushPointer(PointerPhase::Move,
                                   {static_cast<float>(e.motion.x) * mPixelScale,
                                    static_cast<float>(e.motion.y) * mPixelScale});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // The mMouseDown test keeps Up paired with a Down that was forwarded.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                mMouseDown) {
                mMouseDown = false;
                Input::PushPointer(PointerPhase::Up,
                                   {static_cast<float>(e.button.x) * mPixelScale,
                                    static_cast<float>(e.button.y) * mPixelScale});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Single touch: the first finger down is the pointer until it lifts.
            const auto id = static_cast<int64_t>(e.tfinger.fingerId);
            // Finger positions run from 0 to 1 across the window, so they are multiplied by the
            // screen size and not by mPixelScale: 0.5 on a width of 1080 is 540.
            const Vec2 p{e.tfinger.x * static_cast<float>(Input::ScreenWidth()),
                         e.tfinger.y * static_cast<float>(Input::ScreenHeight())};
            // A negative mFinger means no finger is tracked. A second finger is ignored while the
            // first is down, and its moves and release fail the id tests.
            if (e.type == SDL_FINGERDOWN && mFinger < 0) {
                mFinger = id;
                Input::PushPointer(PointerPhase::Down, p);
            } else if (e.type == SDL_FINGERMOTION && id == mFinger) {
                Input::PushPointer(PointerPhase::Move, p);
            } else if (e.type == SDL_FINGERUP && id == mFinger) {
                mFinger = -1;
                Input::PushPointer(PointerPhase::Up, p);
            }
            break;
        }
        case SDL_KEYDOWN:
            // Auto-repeat of a held key is dropped, so one press pushes one key.
            if (e.key.repeat == 0) {
                Key k = KeyOf(e.key.keysym.sym, mConfig.letterKeys);
                if (k != Key::Unknown) {
                    Input::PushKey(k);
                }
            }
            break;
        default:
            break;
    }
}

void SdlApp::RunFrame() {
    if (!mInitialised) {
        return;
    }
    RunFrameNow();
    Pace();
}

void SdlApp::RunFrameNow() {
    if (!mInitialised) {
        return;
    }
    SDL_Event e;
    // The whole queue is emptied before the step, so the game sees this frame's input at once.
    while (SDL_PollEvent(&e) != 0) {
        HandleEvent(e);
    }
    // The step is a fixed length, and it runs even while the window is out of sight; just the
    // drawing below is skipped.
    Application::Frame(Application::kFrameSeconds);
    if (!mMinimized && !mHidden) {
        mRenderer->DrawWorld();
        SDL_RenderPresent(mSdlRenderer);
    }
    // Without threads the background loops run here, after the frame's picture.
    WorkLoop::RunDueSteps();
}

int SdlApp::Run() {
    while (!Application::QuitRequested()) {
        RunFrame();
    }
    // Quit handlers run while the window, audio and hooks still exist.
    Application::RunQuitHandlers();
    Shutdown();
    return 0;
}

// Waits for the next frame's slot; a frame that ran late starts the count again rather
// than rushing the frames after it (each frame is 1/60 s of game whatever it took).
void SdlApp::Pace() {
    // A minimised window presents nothing, so vsync can't hold the loop back and the timed wait
    // takes over.
    const bool vsyncPaces = mPacerOff && !mMinimized;
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
    // In counter ticks: a frequency of 1,000,000 at 60 frames per second gives 16,666.
    const uint64_t period = freq / static_cast<uint64_t>(fps);
    uint64_t now = SDL_GetPerformanceCounter();
    if (vsyncPaces) {
        // Kept current so that a switch to timed waiting starts from a recent slot.
        mNextFrame = now + period;
        return;
    }
    // Zero marks the first frame. With a period of 16,666 and a slot at 100,000, arriving at
    // 110,000 keeps the rhythm and the next slot is 116,666; arriving at 120,000 starts again from
    // there.
    if (mNextFrame == 0 || now > mNextFrame + period) {
        mNextFrame = now + period;
        return;
    }
    while (now < mNextFrame) {
        uint64_t left = mNextFrame - now;
        uint64_t ms = left * 1000 / freq;
        if (ms > 2) {
            // Sleeps one millisecond short, since SDL_Delay may overshoot. The last two or so are
            // spent polling the counter with zero delays.
            SDL_Delay(static_cast<Uint32>(ms - 1));
        } else {
            SDL_Delay(0);
        }
        now = SDL_GetPerformanceCounter();
    }
    // Counted from the slot, not from `now`, so small overshoots don't add up.
    mNextFrame += period;
}

void SdlApp::Vibrate(int milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    // Haptics start on the first request. The flag is set before trying, so a device without
    // rumble is not probed on each call.
    if (!mHapticTried) {
        mHapticTried = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
            // Stops at the first device that can rumble; the ones that can't are closed again.
            // With none found, mHaptic stays null and vibration does nothing.
            for (int i = 0; i < SDL_NumHaptics() && mHaptic == nullptr; ++i) {
                SDL_Haptic* h = SDL_HapticOpen(i);
                if (h != nullptr && SDL_HapticRumbleSupported(h) == SDL_TRUE &&
                    SDL_HapticRumbleInit(h) == 0) {
                    mHaptic = h;
                } else if (h != nullptr) {
                    SDL_HapticClose(h);
                }
            }
        }
    }
    if (mHaptic != nullptr) {
        SDL_HapticRumblePlay(mHaptic, 0.6f, static_cast<Uint32>(milliseconds));
    }
}

}  // namespace engine

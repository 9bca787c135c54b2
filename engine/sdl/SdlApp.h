#pragma once
// The game in a window: SDL's window, events, drawing, sound and platform services.
//
//   engine::SdlApp app;
//   if (!app.Init({})) return 1;           // window, renderer, fonts, PNG decoder, audio
//   ...load the first scene...
//   while (!engine::Application::QuitRequested()) app.RunFrame();
//   engine::Application::RunQuitHandlers(); // stores flushed, threads stopped
//   app.Shutdown();                          // or let the destructor do it
//
// (app.Run() does the loop and the quit handlers in one call.)
//
// The window is portrait 540 x 960 by default and resizable to any shape: the whole canvas
// always shows, letterboxed as Letterbox says (Input::SetScreenSize follows the window's
// drawable size; the bars stay black). Mouse and touch are the one pointer (touches are normalised
// by SDL: multiplied here by the drawable size; the mouse events SDL makes up from touches are
// ignored). Escape and Backspace (and Android's back key) are Key::Escape / Key::Backspace.
// Minimising the window or losing focus pauses (Application::SetPaused(true)), restoring
// it and getting the focus back resumes; closing the window asks to quit.
// Each frame passes exactly 1/60 s to Application::Frame and then waits for the frame's
// slot at the target frame rate, whatever the display does (the game moves per frame).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/FontSet.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;
struct _SDL_Haptic;

namespace engine {

class SdlRenderer;

// What the game tells the window backend about itself.
struct SdlAppConfig {
    std::string title;  // the window's title
    FontSet fonts;      // the fonts texts are drawn with (none: texts are not drawn)
    // Letter keys the game listens to ('a' to 'z'), each reported as the game's own key.
    struct LetterKey {
        char letter = 0;
        Key key = Key::Unknown;
    };
    std::vector<LetterKey> letterKeys;
    int width = 540;  // window size in screen coordinates
    int height = 960;
    bool resizable = true;
    // Drawing at the display's pixel density (SDL's high-DPI window). A browser page sizes
    // its canvas itself (SdlWebPage) and turns this off.
    bool highDpi = true;
    bool vsync = true;
    bool audio = true;          // SDL_mixer; the null device when it cannot open
    bool platformHooks = true;  // Platform: URL opener, clipboard, locale, vibration
};

class SdlApp {
  public:
    SdlApp();
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // False when no window or renderer could be made (logged); nothing is left open then.
    bool Init(const SdlAppConfig& config = {});
    // One frame: events, Application::Frame(1/60), drawing and presenting (skipped while
    // minimised or hidden), the background loops' due steps where they have no threads,
    // then the wait for the next frame's slot.
    void RunFrame();
    // The same without the wait, for a caller that paces the frames itself (a browser
    // page's animation frames, FramePacer).
    void RunFrameNow();
    // The platform hid the application or showed it again (a browser tab): a hidden
    // application is paused, as when minimised, and draws nothing.
    void SetHidden(bool hidden);
    // Frames until a quit is asked for, then the quit handlers; returns the exit code 0.
    int Run();
    void Shutdown();

    // Handles one SDL event as the frame loop does (tests feed events through this).
    void HandleEvent(const SDL_Event& e);

    SdlRenderer* Renderer() { return mRenderer.get(); }
    SDL_Window* Window() const { return mWindow; }

    // "ll_CC" of the system's first preferred locale, else from the environment.
    static std::string PreferredLocale();

  private:
    void UpdateScreenSize();
    void UpdatePause();
    void Pace();
    void Vibrate(int milliseconds);

    SdlAppConfig mConfig;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mSdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> mRenderer;
    bool mInitialised = false;
    bool mMinimized = false;
    bool mHidden = false;
    bool mFocused = true;
    bool mPacerOff = false;  // vsync at the target rate paces already
    bool mMouseDown = false;
    int64_t mFinger = -1;      // the finger that is the pointer, -1: none
    float mPixelScale = 1.0f;  // drawable pixels per window coordinate
    uint64_t mNextFrame = 0;   // performance-counter tick of the next frame's slot
    _SDL_Haptic* mHaptic = nullptr;
    bool mHapticTried = false;
};

}  // namespace engine

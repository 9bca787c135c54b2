#pragma once
// The frame loop and application services. One frame, in a fixed order:
//   time, finished scene loads, input, behaviours (the game's managers run here),
//   jobs, tweens, removal of destroyed nodes. Drawing follows, outside the frame.
// Headless runs step frames of exactly 1/60 s, so tests and the simulator repeat.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Application {
  public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // Runs one frame of `dt` seconds (before time scaling).
    static void Frame(float dt = kFrameSeconds);

    // The application goes to the background (true) or comes back (false): every
    // behaviour gets OnApplicationPause. Repeated notices of the same state are ignored.
    static void SetPaused(bool paused);
    static bool IsPaused();

    static void Quit();
    static bool QuitRequested();

    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
    static void SetMultiTouchEnabled(bool enabled);
    static bool MultiTouchEnabled();

    // Called when the game quits, before the process ends (flush stores, stop threads).
    static void AddQuitHandler(std::function<void()> f);
    static void RunQuitHandlers();

    // Sizes every canvas root to the screen (the frame does it; scene loads too).
    static void FitCanvases();

    // Everything back to a fresh start (tests): world, tweens, jobs, input, time.
    static void ResetForTests();
};

// Services of the platform the game runs on; the window backend installs the real
// ones, tests install recorders. Without a backend they do nothing.
class Platform {
  public:
    struct Hooks {
        std::function<void(const std::string&)> openUrl;
        std::function<void(const std::string&)> setClipboard;
        std::function<std::string()> systemLocale;  // "ll_CC"
        std::function<void(int milliseconds)> vibrate;
    };
    static void SetHooks(Hooks hooks);
    static void OpenURL(const std::string& url);
    static void SetClipboardText(const std::string& text);
    // The system locale as an "ll_CC" tag ("en_US" when unknown).
    static std::string SystemLocale();
    // Vibrates where the device can (a haptic device on the desktop).
    static void Vibrate(int milliseconds);
    // "ll_CC" from the process environment (LC_ALL, LC_MESSAGES, LANG).
    static std::string LocaleFromEnvironment();
    // "ll_CC" (or "ll" without a region) from a language tag as a browser gives it
    // ("en-US", "pt-BR", "zh-Hant-TW"); a Chinese script without a region stands for its
    // usual region ("zh-Hant": zh_TW, "zh-Hans": zh_CN). Empty for an empty or bad tag.
    static std::string LocaleFromLanguageTag(std::string_view tag);
};

}  // namespace engine

#include "SdlWebPage.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/FramePacer.h"
#include "engine/base/Log.h"
#include "engine/base/PersistentStorage.h"
#include "engine/base/WorkLoop.h"
#include "engine/input/Input.h"
#include "engine/input/Letterbox.h"
#include "engine/sdl/SdlApp.h"

// ---- the page's side (page.js keeps the state; these only call it)

EM_JS(double, webpage_viewport_width, (), { return window.innerWidth || 1; });
EM_JS(double, webpage_viewport_height, (), { return window.innerHeight || 1; });
EM_JS(double, webpage_pixel_ratio, (), { return window.devicePixelRatio || 1; });
EM_JS(void, webpage_place_canvas, (double x, double y, double w, double h), {
    var s = Module["canvas"].style;
    s.left = x + "px";
    s.top = y + "px";
    s.width = w + "px";
    s.height = h + "px";
});
EM_JS(void, webpage_open_url, (const char* url),
      { Module.plonkitPage.openUrl(UTF8ToString(url)); });
EM_JS(void, webpage_set_clipboard, (const char* text),
      { Module.plonkitPage.setClipboard(UTF8ToString(text)); });
EM_JS(int, webpage_language, (char* buffer, int size), {
    var tag = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    stringToUTF8(tag, buffer, size);
    return lengthBytesUTF8(tag);
});
EM_JS(void, webpage_vibrate, (int ms), {
    if (navigator.vibrate) {
        try {
            navigator.vibrate(ms);
        } catch (e) {
        }
    }
});
EM_JS(void, webpage_sync_storage, (), { Module.plonkitPage.syncStorage(); });
EM_JS(void, webpage_quit, (), { Module.plonkitPage.quit(); });

namespace engine {
namespace {

struct PageState {
    SdlApp* app = nullptr;
    FramePacer pacer{60};
    double viewportWidth = 0.0;
    double viewportHeight = 0.0;
    double pixelRatio = 0.0;
    std::atomic<bool> storageChanged{false};
    bool quitting = false;
    // How long the last game frames took (the frame and the steps after it), for the
    // page's figures: kFrameTimes of them, the newest at (frames - 1) % kFrameTimes.
    static constexpr int kFrameTimes = 4096;
    std::array<double, kFrameTimes> frameMs{};
    int frames = 0;
};

PageState& Page() {
    static PageState s;
    return s;
}

struct Placement {
    int drawWidth = 1;
    int drawHeight = 1;
    double x = 0.0;  // the canvas in the page, in CSS pixels
    double y = 0.0;
    double width = 1.0;
    double height = 1.0;
};

// The canvas at the game's shape in the page, drawn at the page's density up to a height.
Placement PlaceIn(double vw, double vh, double ratio) {
    const int targetWidth = std::max(1, static_cast<int>(std::lround(vw * ratio)));
    const int targetHeight = std::max(1, static_cast<int>(std::lround(vh * ratio)));
    const Letterbox box = Letterbox::Fit(targetWidth, targetHeight);
    const double scale =
        std::min(1.0, static_cast<double>(SdlWebPage::kMaxDrawHeight) / box.height);
    Placement p;
    p.drawWidth = std::max(1, static_cast<int>(std::lround(box.width * scale)));
    p.drawHeight = std::max(1, static_cast<int>(std::lround(box.height * scale)));
    p.x = box.x / ratio;
    p.y = box.y / ratio;
    p.width = box.width / ratio;
    p.height = box.height / ratio;
    return p;
}

double PixelRatio() {
    return std::clamp(webpage_pixel_ratio(), 0.25, 8.0);
}

void LayOut() {
    PageState& p = Page();
    const double vw = webpage_viewport_width();
    const double vh = webpage_viewport_height();
    const double ratio = PixelRatio();
    if (vw == p.viewportWidth && vh == p.viewportHeight && ratio == p.pixelRatio) {
        return;
    }
    p.viewportWidth = vw;
    p.viewportHeight = vh;
    p.pixelRatio = ratio;
    const Placement place = PlaceIn(vw, vh, ratio);
    SDL_SetWindowSize(p.app->Window(), place.drawWidth, place.drawHeight);
    webpage_place_canvas(place.x, place.y, place.width, place.height);
}

void Quit() {
    PageState& p = Page();
    p.quitting = true;
    emscripten_cancel_main_loop();
    Application::RunQuitHandlers();  // the writers' last passes and the store's commit
    webpage_quit();                  // copies the folder, then leaves or reloads the page
}

void OnAnimationFrame(void*) {
    PageState& p = Page();
    if (p.quitting) {
        return;
    }
    LayOut();
    if (!p.pacer.Due(emscripten_get_now())) {
        return;
    }
    const double start = emscripten_get_now();
    p.app->RunFrameNow();
    p.frameMs[static_cast<size_t>(p.frames % PageState::kFrameTimes)] =
        emscripten_get_now() - start;
    ++p.frames;
    if (Application::QuitRequested()) {
        Quit();
        return;
    }
    if (p.storageChanged.exchange(false)) {
        webpage_sync_storage();
    }
}

}  // namespace

void SdlWebPage::ConfigureWindow(SdlAppConfig& config) {
    const Placement place =
        PlaceIn(webpage_viewport_width(), webpage_viewport_height(), PixelRatio());
    config.width = place.drawWidth;
    config.height = place.drawHeight;
    config.resizable = false;
    config.highDpi = false;
}

void SdlWebPage::Install(SdlApp& app) {
    PageState& p = Page();
    p.app = &app;
    Platform::Hooks hooks;
    hooks.openUrl = [](const std::string& url) { webpage_open_url(url.c_str()); };
    hooks.setClipboard = [](const std::string& text) { webpage_set_clipboard(text.c_str()); };
    hooks.systemLocale = [] {
        char buffer[64] = {};
        webpage_language(buffer, sizeof buffer);
        std::string tag = Platform::LocaleFromLanguageTag(buffer);
        return tag.empty() ? std::string("en_US") : tag;
    };
    hooks.vibrate = [](int ms) { webpage_vibrate(std::clamp(ms, 0, 5000)); };
    Platform::SetHooks(std::move(hooks));
    PersistentStorage::SetChangedHook([] { Page().storageChanged.store(true); });
    LayOut();
}

void SdlWebPage::Run(SdlApp& app) {
    Page().app = &app;
    // 0: the browser's animation frames; true: main does not return (app stays alive).
    emscripten_set_main_loop_arg(OnAnimationFrame, nullptr, 0, true);
    __builtin_unreachable();
}

}  // namespace engine

// ---- called by page.js from the browser's events

extern "C" {

// The tab was hidden (another tab, the phone's home screen, closing) or shown again.
EMSCRIPTEN_KEEPALIVE void webpage_set_hidden(int hidden) {
    engine::PageState& p = engine::Page();
    if (p.app == nullptr || p.quitting) {
        return;
    }
    p.app->SetHidden(hidden != 0);
    if (hidden != 0) {
        // A hidden tab gets no more frames and may be closed without notice: the writers'
        // passes that the pause asked for run now, and the folder is copied.
        engine::WorkLoop::RunDueSteps();
        p.storageChanged.store(false);
        webpage_sync_storage();
    }
}

// The game frames run so far, and how long one of them took: `back` 0 is the newest, up
// to the last PageState::kFrameTimes (-1 beyond them).
EMSCRIPTEN_KEEPALIVE int webpage_frames() {
    return engine::Page().frames;
}
EMSCRIPTEN_KEEPALIVE double webpage_frame_ms(int back) {
    const engine::PageState& p = engine::Page();
    if (back < 0 || back >= p.frames || back >= engine::PageState::kFrameTimes) {
        return -1.0;
    }
    return p.frameMs[static_cast<size_t>((p.frames - 1 - back) % engine::PageState::kFrameTimes)];
}

// The browser's back (history) or a phone's back button.
EMSCRIPTEN_KEEPALIVE void webpage_back() {
    if (engine::Page().app != nullptr) {
        engine::Input::PushKey(engine::Key::Escape);
    }
}

}  // extern "C"

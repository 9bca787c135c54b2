#include "SdlWebPage.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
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
};

PageState& Page() {
    static PageState s;
    return s;
}

// The canvas at the game's shape in the page, drawn at the page's density up to a height.
void LayOut() {
    PageState& p = Page();
    const double vw = webpage_viewport_width();
    const double vh = webpage_viewport_height();
    const double ratio = std::clamp(webpage_pixel_ratio(), 0.25, 8.0);
    if (vw == p.viewportWidth && vh == p.viewportHeight && ratio == p.pixelRatio) {
        return;
    }
    p.viewportWidth = vw;
    p.viewportHeight = vh;
    p.pixelRatio = ratio;
    const int targetWidth = std::max(1, static_cast<int>(std::lround(vw * ratio)));
    const int targetHeight = std::max(1, static_cast<int>(std::lround(vh * ratio)));
    const Letterbox box = Letterbox::Fit(targetWidth, targetHeight);
    const double scale =
        std::min(1.0, static_cast<double>(SdlWebPage::kMaxDrawHeight) / box.height);
    const int drawWidth = std::max(1, static_cast<int>(std::lround(box.width * scale)));
    const int drawHeight = std::max(1, static_cast<int>(std::lround(box.height * scale)));
    SDL_SetWindowSize(p.app->Window(), drawWidth, drawHeight);
    webpage_place_canvas(box.x / ratio, box.y / ratio, box.width / ratio, box.height / ratio);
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
    p.app->RunFrameNow();
    if (Application::QuitRequested()) {
        Quit();
        return;
    }
    if (p.storageChanged.exchange(false)) {
        webpage_sync_storage();
    }
}

}  // namespace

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

// The browser's back (history) or a phone's back button.
EMSCRIPTEN_KEEPALIVE void webpage_back() {
    if (engine::Page().app != nullptr) {
        engine::Input::PushKey(engine::Key::Escape);
    }
}

}  // extern "C"

/*
 * Steps the engine's parts once per frame and keeps the settings, quit handlers and platform hooks
 * in a single static, reached through S(). Frame calls the parts in an order that each later step
 * relies on. SetPaused broadcasts a change to the world, while the other setters only store a
 * value for its getter. Platform calls pass through the stored hooks, and the locale has a
 * fallback of its own in the environment.
 */
#include "Application.h"

#include <cstdlib>
#include <vector>

#include "engine/app/SceneManager.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/jobs/Job.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {

// ResetForTests puts every field back except hooks, so installed hooks outlive a reset.
struct AppState {
    bool paused = false;
    bool quit = false;
    int targetFps = 60;
    bool multiTouch = true;
    std::vector<std::function<void()>> quitHandlers;
    Platform::Hooks hooks;
};

AppState& S() {
    static AppState s;
    return s;
}

}  // namespace

// Canvas roots fill the screen: 1080 units wide, 192 units per world unit.
void Application::FitCanvases() {
    // Runs every frame, so a root added or a screen resized since the last one is picked up. At
    // 192 units per world unit, 1080 units span 5.625 world units.
    Vec2 size = Input::CanvasSize();
    float k = 1.0f / Input::kUnitsPerWorld;
    for (Node* r : World::Get().Roots()) {
        if (r->GetComponent<Canvas>() != nullptr) {
            r->SetSize(size);
            r->SetLocalScale({k, k, 1.0f});
            r->SetLocalPosition({0.0f, 0.0f, 0.0f});
        }
    }
}

// Polling comes before fitting, so a scene installed now is sized before its behaviours update.
// Tweens take the scaled delta, not dt. The destroy queue goes last, so nodes that behaviours,
// jobs or tweens gave up leave within the same frame.
void Application::Frame(float dt) {
    Time::BeginFrame(dt);
    SceneManager::Poll();
    FitCanvases();
    Input::BeginFrame();
    World::Get().UpdateBehaviours();
    Jobs::Step();
    tween::Step(Time::DeltaTime());
    World::Get().ProcessDestroyQueue();
}

void Application::SetPaused(bool paused) {
    if (S().paused == paused) {
        return;
    }
    // Stored before the broadcast, so a behaviour that asks IsPaused in its handler gets the new
    // state.
    S().paused = paused;
    World::Get().BroadcastPause(paused);
}

bool Application::IsPaused() {
    return S().paused;
}
// Only raises a flag, which stays up until ResetForTests; the quit handlers need their own call.
void Application::Quit() {
    S().quit = true;
}
bool Application::QuitRequested() {
    return S().quit;
}
void Application::SetTargetFrameRate(int fps) {
    S().targetFps = fps;
}
int Application::TargetFrameRate() {
    return S().targetFps;
}
void Application::SetMultiTouchEnabled(bool enabled) {
    S().multiTouch = enabled;
}
bool Application::MultiTouchEnabled() {
    return S().multiTouch;
}

void Application::AddQuitHandler(std::function<void()> f) {
    S().quitHandlers.push_back(std::move(f));
}

void Application::RunQuitHandlers() {
    // Taken out of the state first: a handler may then add another without upsetting this loop,
    // and a second call does not run the same ones again.
    auto handlers = std::move(S().quitHandlers);
    S().quitHandlers.clear();
    // Last added first: later pieces stand on earlier ones.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        (*it)();
    }
}

void Application::ResetForTests() {
    World::Get().Reset();
    Jobs::StopAll();
    tween::KillAll();
    Input::Reset();
    SceneManager::Reset();
    Time::Reset();
    S().paused = false;
    S().quit = false;
    S().targetFps = 60;
    S().multiTouch = true;
    S().quitHandlers.clear();
}

// Replaces the whole set: a hook left empty in the new one turns that service off.
void Platform::SetHooks(Hooks hooks) {
    S().hooks = std::move(hooks);
}

void Platform::OpenURL(const std::string& url) {
    // Calling an empty std::function throws, hence this test here and in the calls below.
    if (S().hooks.openUrl) {
        S().hooks.openUrl(url);
    }
}

void Platform::SetClipboardText(const std::string& text) {
    if (S().hooks.setClipboard) {
        S().hooks.setClipboard(text);
    }
}

void Platform::Vibrate(int milliseconds) {
    if (S().hooks.vibrate) {
        S().hooks.vibrate(milliseconds);
    }
}

std::string Platform::SystemLocale() {
    if (S().hooks.systemLocale) {
        std::string l = S().hooks.systemLocale();
        if (!l.empty()) {
            return l;
        }
    }
    return LocaleFromEnvironment();
}

std::string Platform::LocaleFromEnvironment() {
    // The first usable value wins, and a skipped one does not end the search: LC_ALL=C with
    // LANG=de_DE.UTF-8 gives "de_DE".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v == nullptr || *v == '\0') {
            continue;
        }
        std::string s(v);
        // "zh_CN.UTF-8@x" -> "zh_CN"
        size_t cut = s.find_first_of(".@");
        if (cut != std::string::npos) {
            s.resize(cut);
        }
        // Tested after the cut, so that "C.UTF-8" is skipped as well.
        if (s == "C" || s == "POSIX" || s.empty()) {
            continue;
        }
        return s;
    }
    return "en_US";
}

std::string Platform::LocaleFromLanguageTag(std::string_view tag) {
    auto alpha = [](std::string_view p) {
        for (char c : p) {
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
                return false;
            }
        }
        return !p.empty();
    };
    auto lower = [](std::string_view p) {
        std::string out(p);
        for (char& c : out) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        return out;
    };
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The <= lets a trailing separator yield an empty last part: "en-" gives "en" and "". An empty
    // tag gives one empty part, which the length check below refuses.
    while (start <= tag.size()) {
        size_t end = tag.find_first_of("-_", start);
        if (end == std::string_view::npos) {
            end = tag.size();
        }
        parts.push_back(tag.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty() || parts[0].size() < 2 || parts[0].size() > 3 || !alpha(parts[0])) {
        return {};
    }
    std::string language = lower(parts[0]);
    std::string region;
    std::string script;
    // Stops at the first region; parts of other shapes are passed over, so "es-419" ends as "es".
    for (size_t i = 1; i < parts.size() && region.empty(); ++i) {
        if (parts[i].size() == 4 && alpha(parts[i]) && script.empty()) {
            script = lower(parts[i]);
        } else if (parts[i].size() == 2 && alpha(parts[i])) {
            region = lower(parts[i]);
            for (char& c : region) {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
    }
    // An explicit region wins: "zh-Hant-HK" gives "zh_HK". A script other than these two leaves
    // plain "zh".
    if (region.empty() && language == "zh" && !script.empty()) {
        region = script == "hant" ? "TW" : script == "hans" ? "CN" : "";
    }
    return region.empty() ? language : language + "_" + region;
}

}  // namespace engine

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
    S().paused = paused;
    World::Get().BroadcastPause(paused);
}

bool Application::IsPaused() {
    return S().paused;
}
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

void Platform::SetHooks(Hooks hooks) {
    S().hooks = std::move(hooks);
}

void Platform::OpenURL(const std::string& url) {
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
        if (s == "C" || s == "POSIX" || s.empty()) {
            continue;
        }
        return s;
    }
    return "en_US";
}

}  // namespace engine

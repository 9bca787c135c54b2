// Plonkit: the game in a window. No command line: everything comes from the build and the
// player's data folder.
#include "assets/GameFonts.h"
#include "core/DebugKeys.h"
#include "engine/app/Application.h"
#include "engine/app/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/bundle/Background.h"
#include "engine/sdl/SdlApp.h"
#include "engine/store/KeyValueStore.h"
#include "services/desktop/DesktopServices.h"
#include "shell/GameComponents.h"
#include "shell/GameShutdown.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

constexpr const char* kTitle = "Plonkit";
constexpr const char* kDataFolderName = "plonkit";  // ~/.local/share/plonkit

}  // namespace

int main() {
    engine::Paths::SetApplicationName(kDataFolderName);
    const std::string data = engine::Paths::PersistentDataPath();
#ifndef __EMSCRIPTEN__
    engine::Log::SetFile(data + "/plonkit.log");  // in a browser the console is the log
#endif
    engine::Log::Info("Plonkit starting; player data in " + data);

    engine::SdlAppConfig config;
    config.title = kTitle;
    config.fonts = GameFonts::Default();
    for (const auto& b : debug_keys::kBindings) {
        config.letterKeys.push_back({b.letter, b.key});
    }
    engine::SdlApp app;
    if (!app.Init(config)) {
        engine::Log::Error("No window could be opened");
        return 1;
    }
    engine::KeyValueStore::Get().Open(data + "/prefs.db");
#ifndef __EMSCRIPTEN__
    InstallDesktopServices();  // the browser has no backend yet: every native call does nothing
#endif
    RegisterGameComponents();
    // Last added runs first: the game's writers stop before the store and the worker.
    engine::Application::AddQuitHandler([] {
        engine::Background::Shutdown();
        engine::Log::SetFile("");
    });
    engine::Application::AddQuitHandler([] { engine::KeyValueStore::Get().Close(); });
    // The desktop services' worker writes its last analytics lines and stops.
    engine::Application::AddQuitHandler([] { engine::NativeBridge::SetBackend(nullptr); });
    engine::Application::AddQuitHandler([] { ShutdownGameWriters(); });
    if (!engine::SceneManager::LoadScene("Start")) {
        engine::Log::Error("The start scene is missing from " +
                           engine::Paths::StreamingAssetsPath());
        return 1;
    }
#ifdef __EMSCRIPTEN__
    // The browser runs the loop, one frame per animation frame; main never returns, so
    // `app` stays alive. A page is closed rather than quit.
    emscripten_set_main_loop_arg([](void* a) { static_cast<engine::SdlApp*>(a)->RunFrame(); }, &app,
                                 0, true);
    return 0;
#else
    return app.Run();
#endif
}

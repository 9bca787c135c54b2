// Plonkit: the game in a window, or in a browser page (the web build). No command line:
// everything comes from the build and the player's data folder.
#include "assets/GameFonts.h"
#include "engine/app/Application.h"
#include "engine/app/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/bundle/Background.h"
#include "engine/sdl/SdlApp.h"
#include "engine/store/KeyValueStore.h"
#include "shell/GameComponents.h"
#include "shell/GameShutdown.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "engine/sdl/SdlWebPage.h"
#include "harness/GameDump.h"
#include "services/web/WebServices.h"
#else
#include "services/desktop/DesktopServices.h"
#endif

namespace {

constexpr const char* kTitle = "Plonkit";
constexpr const char* kDataFolderName = "plonkit";  // ~/.local/share/plonkit

}  // namespace

#ifdef __EMSCRIPTEN__
// The page's test hook: the same dump as plonkit-sim's --dump, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plonkit_test_dump() {
    static std::string text;
    static size_t soundsDumped = 0;
    text = DumpGameJson(&soundsDumped);
    return text.c_str();
}
#endif

int main() {
    engine::Paths::SetApplicationName(kDataFolderName);
#ifdef __EMSCRIPTEN__
    // The page keeps this folder in the browser's storage; the console is the log.
    engine::Paths::SetPersistentDataPath(engine::SdlWebPage::kPersistentPath);
#else
    engine::Log::SetFile(engine::Paths::PersistentDataPath() + "/plonkit.log");
#endif
    const std::string data = engine::Paths::PersistentDataPath();
    engine::Log::Info("Plonkit starting; player data in " + data);

    engine::SdlAppConfig config;
    config.title = kTitle;
    config.fonts = GameFonts::Default();
#ifdef __EMSCRIPTEN__
    engine::SdlWebPage::ConfigureWindow(config);  // the page sizes the canvas
#endif
    engine::SdlApp app;
    if (!app.Init(config)) {
        engine::Log::Error("No window could be opened");
        return 1;
    }
#ifdef __EMSCRIPTEN__
    engine::SdlWebPage::Install(app);
#endif
    engine::KeyValueStore::Get().Open(data + "/prefs.db");
#ifdef __EMSCRIPTEN__
    InstallWebServices();
#else
    InstallDesktopServices();
#endif
    RegisterGameComponents();
    // Last added runs first: the game's writers stop before the store and the worker.
    engine::Application::AddQuitHandler([] {
        engine::Background::Shutdown();
        engine::Log::SetFile("");
    });
    engine::Application::AddQuitHandler([] { engine::KeyValueStore::Get().Close(); });
    // The services' worker writes its last analytics lines and stops.
    engine::Application::AddQuitHandler([] { engine::NativeBridge::SetBackend(nullptr); });
    engine::Application::AddQuitHandler([] { ShutdownGameWriters(); });
    if (!engine::SceneManager::LoadScene("Start")) {
        engine::Log::Error("The start scene is missing from " +
                           engine::Paths::StreamingAssetsPath());
        return 1;
    }
#ifdef __EMSCRIPTEN__
    engine::SdlWebPage::Run(app);
#else
    return app.Run();
#endif
}

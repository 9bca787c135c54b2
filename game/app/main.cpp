// Plonkit: the game in a window. No command line: everything comes from the build and the
// player's data folder.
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

int main() {
    const std::string data = engine::Paths::PersistentDataPath();
    engine::Log::SetFile(data + "/plonkit.log");
    engine::Log::Info("Plonkit starting; player data in " + data);

    engine::SdlApp app;
    if (!app.Init()) {
        engine::Log::Error("No window could be opened");
        return 1;
    }
    engine::KeyValueStore::Get().Open(data + "/prefs.db");
    InstallDesktopServices();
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
    return app.Run();
}

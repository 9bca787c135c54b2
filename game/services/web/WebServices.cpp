/*
 * Sets up the desktop backend for a browser, passing the page's online state in and analytics
 * lines out through two JavaScript functions, and flushes it at quit while the bridge still holds
 * it.
 */
#include "WebServices.h"

#include <emscripten.h>

#include <memory>

#include "ServicesSettings.h"
#include "engine/app/Application.h"
#include "engine/base/Paths.h"
#include "engine/bridge/NativeBridge.h"
#include "services/SdkCodes.h"
#include "services/desktop/DesktopBackend.h"

EM_JS(void, webservices_analytics, (const char* line, int keep), {
    var text = UTF8ToString(line);
    console.log("analytics " + text);
    var kept = Module.plonkitAnalytics || (Module.plonkitAnalytics = []);
    try {
        // A line that is not valid JSON throws here and is kept as plain text instead, so the list
        // can hold both objects and strings.
        kept.push(JSON.parse(text));
    } catch (e) {
        kept.push(text);
    }
    if (kept.length > keep) {
        // Drops the oldest entries: with 1001 kept and a limit of 1000, one goes from the front.
        kept.splice(0, kept.length - keep);
    }
});

EM_JS(int, webservices_online, (), { return navigator.onLine ? 1 : 0; });

DesktopBackend* InstallWebServices() {
    DesktopBackendConfig c;
    c.sdkClassName = kSdkJavaClass;
    c.dataFolder = engine::Paths::PersistentDataPath();
    c.versionCode = services_settings::kVersionCode;
    c.versionName = services_settings::kVersionName;
    c.packageName = services_settings::kBundleId;
    c.storeUrl = services_settings::kStoreUrl;
    c.platformName = "web";
    c.onlineProbe = [] { return webservices_online() != 0; };
    c.analyticsSink = [](const std::string& line) {
        // The pointer need only last for this call, since UTF8ToString makes a JavaScript string
        // of its own.
        webservices_analytics(line.c_str(), kKeptLines);
    };
    auto backend = std::make_unique<DesktopBackend>(c);
    DesktopBackend* raw = backend.get();
    engine::NativeBridge::SetBackend(std::move(backend));
    engine::Application::AddQuitHandler([raw] {
        if (engine::NativeBridge::Backend() == raw) {
            raw->Flush();
        }
    });
    return raw;
}

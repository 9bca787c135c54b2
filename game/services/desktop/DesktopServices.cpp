/*
 * Merges the caller's options with the build settings into one backend configuration, gives the
 * backend built from it to the native bridge, and leaves a quit handler that flushes it.
 */
#include "DesktopServices.h"

#include <memory>

#include "ServicesSettings.h"
#include "engine/app/Application.h"
#include "engine/base/Paths.h"
#include "engine/bridge/NativeBridge.h"
#include "services/SdkCodes.h"
#include "services/desktop/DesktopBackend.h"

DesktopBackend* InstallDesktopServices(const DesktopServicesConfig& config) {
    DesktopBackendConfig c;
    c.sdkClassName = kSdkJavaClass;
    // An explicit folder wins; an empty one falls back to the persistent-data folder.
    c.dataFolder =
        config.dataFolder.empty() ? engine::Paths::PersistentDataPath() : config.dataFolder;
    c.versionCode = services_settings::kVersionCode;
    c.versionName = services_settings::kVersionName;
    c.packageName = services_settings::kBundleId;
    c.storeUrl = services_settings::kStoreUrl;
    c.interstitialSeconds = config.adSeconds;
    c.videoSeconds = config.videoSeconds;
    c.online = config.online;
    c.answerDelayFrames = config.answerDelayFrames;
    c.consentAnswer = config.consentAnswer;
    c.tcfString = config.tcfString;
    c.gdprRegion = config.consentRegion ? 1 : 0;
    c.privacyUrl = services_settings::kPrivacyUrl;
    auto backend = std::make_unique<DesktopBackend>(c);
    // The address is taken before the move below, which leaves `backend` empty.
    DesktopBackend* raw = backend.get();
    engine::NativeBridge::SetBackend(std::move(backend));
    // Queued analytics lines and leaderboard writes reach the disk before the process ends.
    engine::Application::AddQuitHandler([raw] {
        // The bridge owns the backend, so after a replacement `raw` dangles; it is only compared
        // here, and followed only on a match.
        if (engine::NativeBridge::Backend() == raw) {
            raw->Flush();
        }
    });
    return raw;
}

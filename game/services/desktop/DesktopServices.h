#pragma once
// The native services on a desktop: installs the desktop backend as the bridge's
// backend, configured from the build settings (package, store page, version).
#include <optional>
#include <string>

class DesktopBackend;

struct DesktopServicesConfig {
    float adSeconds = 3.0f;      // how long a simulated interstitial shows
    float videoSeconds = 5.0f;   // how long a simulated rewarded video plays
    std::string dataFolder;      // empty: the persistent-data folder
    std::optional<bool> online;  // forces the network state; none asks the system
    // none: answers reach the game as soon as they are ready (the window); n: exactly n
    // frames after the call (headless runs replay a seed and a script frame for frame).
    std::optional<int> answerDelayFrames;
    // The consent question's answer ("N#a#b"; N non-zero: a confirmation is needed), the
    // stored consent string, and whether the device counts as in a consent region.
    std::string consentAnswer = "0#desktop#desktop";
    std::string tcfString;
    bool consentRegion = false;
};

// Call at start-up, before the first frame (the backend reads its files here). The bridge
// owns the backend; the pointer stays valid until the backend is replaced.
DesktopBackend* InstallDesktopServices(const DesktopServicesConfig& config = {});

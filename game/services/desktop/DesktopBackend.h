#pragma once
// The native services of a desktop: a bridge backend that does locally what the phone
// SDK does remotely, so the game works for a player on a desktop.
//
//   analytics      events, user and public properties appended as JSON lines (with the
//                  UTC time) to kAnalyticsFile, written on the backend's worker thread;
//                  lines that cannot be written wait in a small queue (AnalyticsLog)
//   leaderboards   kept in kLeaderboardFile (the local player's rows), replaced whole;
//                  a file that cannot be read is kept aside, never overwritten; answers
//                  through the registered scores callback as "count#json", from the worker
//   remote config  read from the optional kRemoteConfigFile; empty answers (the game's
//                  defaults) when it is absent or unreadable
//   adverts        interstitials and rewarded videos as a full-window overlay that takes
//                  a few seconds; a video closed early reports not finished. Callbacks
//                  are worked out on the worker thread, as a phone SDK answers from its
//                  own; when they reach the game is set by answerDelayFrames.
//   platform       share text to the clipboard; rating, store page, mail and web pages
//                  through the URL opener; notifications scheduled, logged and kept in a
//                  list; vibration; the system locale; the network state (interfaces up,
//                  no network I/O); version code and name from the configuration
//   consent        the consent question answered from the configuration when its callback
//                  registers; the stored consent string (the consent-string reader's
//                  getTcfString) and the consent region from the configuration, each
//                  replaced by the optional kConsentFile's ({"answer": "1#a#b", "tcf":
//                  "...", "region": 1}, read at start); the privacy web view as objects
//                  of its helper class whose page opens in the user's browser (web
//                  addresses only). A page in the browser cannot call back: on the desktop
//                  the page's requests arrive only as answers sent by hand (plonkit-sim's
//                  native verb, tests) to the registered receiver path
// Not available (logged once, answered with none): native ads, social log-ins, cloud
// files, permissions, local videos, renaming files, and every class but the SDK's own
// and the two consent helpers.
//
// Files are read when the backend is constructed (start-up, before the first frame);
// after that the main thread never touches the disk. No write follows a symbolic link
// planted in the data folder (DesktopFiles).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/bridge/NativeBridge.h"
#include "services/desktop/DesktopFiles.h"

namespace engine {
class Node;
}

struct DesktopBackendConfig {
    std::string sdkClassName;  // the Java class whose calls this backend answers
    std::string dataFolder;    // where the backend's files live (the persistent-data folder)
    int32_t versionCode = 0;
    std::string versionName;
    std::string packageName;  // the game's own package
    std::string storeUrl;     // the game's store page (rating, store)
    float interstitialSeconds = 3.0f;
    float videoSeconds = 5.0f;
    // The consent answer sent when the consent callback registers ("needed#a#b").
    std::string consentAnswer = "0#desktop#desktop";
    int32_t gdprRegion = 0;
    // The consent string the SDK's consent dialog would have stored (empty: none).
    std::string tcfString;
    // The page the privacy web view opens (the privacy policy's address).
    std::string privacyUrl;
    std::string playerName = "Player";
    std::optional<bool> online;  // forces the network state; none asks the system
    // Another platform's network state (a browser's); none: the system's interfaces.
    std::function<bool()> onlineProbe;
    // Another platform's analytics output (a browser's console), given each line on the
    // worker instead of the file; none: kAnalyticsFile.
    std::function<void(const std::string& line)> analyticsSink;
    std::string platformName = "desktop";  // in the device id and the feedback mail
    // When answers reach the game: none, as soon as the worker has them (the window);
    // n, exactly n frames after the call, waiting for the worker if needed (headless
    // runs, so that a seed and a script replay the same game).
    std::optional<int> answerDelayFrames;
    // Tests: the file operations of the writes (none: the real ones); not owned.
    DesktopFiles::Ops* fileOps = nullptr;
    // Tests: runs on the writing thread before each file write, with the file's name.
    std::function<void(const std::string& file)> writeObserver;
};

class DesktopBackend : public engine::NativeBridgeBackend {
  public:
    static constexpr const char* kAnalyticsFile = "native_analytics.jsonl";
    static constexpr const char* kLeaderboardFile = "native_leaderboard.json";
    static constexpr const char* kRemoteConfigFile = "native_remote_config.json";
    // Optional: the consent answer, consent string and region, replacing the configured ones.
    static constexpr const char* kConsentFile = "native_consent.json";
    // The analytics file is moved aside to "<file>.1" when it grows past this.
    static constexpr uintmax_t kAnalyticsRotateBytes = 8u << 20;

    struct Notification {
        int32_t id = 0;
        engine::Clock::TimePoint due;
        std::string title;
        std::string content;
    };

    explicit DesktopBackend(DesktopBackendConfig config);
    // Finishes the queued writes and answers; removes a showing overlay.
    ~DesktopBackend() override;

    engine::BridgeResult Call(const std::string& className, const std::string& method,
                              const engine::BridgeArgs& args) override;
    engine::BridgeObjectId NewObject(const std::string& className,
                                     const engine::BridgeArgs& args) override;
    engine::BridgeResult CallObject(engine::BridgeObjectId object, const std::string& method,
                                    const engine::BridgeArgs& args) override;
    void ReleaseObject(engine::BridgeObjectId object) override;
    void HandOverAnswers() override;

    // Waits until the worker has done everything queued so far (tests, quit). Answers with
    // a fixed frame still wait for it.
    void Flush();
    void SetAdSeconds(float interstitialSeconds, float videoSeconds);

    std::vector<Notification> Notifications() const;
    // The receiver paths the privacy web views registered, oldest first.
    std::vector<std::string> WebViewReceivers() const;
    // The overlay's root while an advert shows, else none.
    engine::Node* OverlayNode() const;

    // Whether a network interface other than loopback is up and has an address.
    static bool SystemOnline();

    struct Impl;

  private:
    std::shared_ptr<Impl> mImpl;
};

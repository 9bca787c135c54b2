#pragma once
// The desktop services' state, shared by the backend's units: DesktopBackend.cpp (start-up
// reads, analytics, answers, adverts, platform services) and DesktopCalls.cpp (the table
// of the SDK's methods). Private to this folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/bridge/AnswerSchedule.h"
#include "engine/bridge/BridgeValue.h"
#include "engine/bridge/SerialWorker.h"
#include "engine/scene/Node.h"
#include "services/SdkCodes.h"
#include "services/desktop/AnalyticsLog.h"
#include "services/desktop/DesktopBackend.h"
#include "services/desktop/DesktopFiles.h"

namespace desktop {

using Index = SdkCallbackIndex;

constexpr size_t kMaxBoardRows = 100;
constexpr size_t kTopRows = 25;
constexpr size_t kMaxNotifications = 32;
constexpr size_t kMaxNameBytes = 64;
constexpr size_t kMaxFileBytes = 4u << 20;  // the start-up files; ours stay far below
constexpr const char* kVideoTag = "desktop";

// ---- boxed arguments, read leniently: a missing or mistyped argument reads as empty
int32_t ArgInt(const engine::BridgeArgs& a, size_t i);
int64_t ArgLong(const engine::BridgeArgs& a, size_t i);
std::string ArgText(const engine::BridgeArgs& a, size_t i);
engine::BridgeTexts ArgTexts(const engine::BridgeArgs& a, size_t i);

// ---- JSON from outside: depth-limited parsing, and dumping that never throws
std::optional<nlohmann::json> ParseLimited(std::string_view text);
std::string Dump(const nlohmann::json& j);
// A remote-configuration value as the SDK hands it over: always a text.
std::string ConfigText(const nlohmann::json& v);
// A player's name as kept: valid UTF-8 of at most kMaxNameBytes.
std::string CutName(std::string name);

}  // namespace desktop

struct DesktopBackend::Impl : std::enable_shared_from_this<Impl> {
    struct Row {
        std::string name;
        int32_t score = 0;
    };

    explicit Impl(DesktopBackendConfig c);

    engine::BridgeResult Call(const std::string& method, const engine::BridgeArgs& args);

    // ---- start-up: the leaderboard file
    void LoadLeaderboard();

    // ---- analytics (the line is written on the worker)
    void Record(const char* channel, const char* type, std::string name, std::string properties);
    void AppendLine(std::string line);

    // ---- answers: the target is looked up at the call (main thread), the argument is
    // worked out on the worker, and the schedule says when it reaches the game
    using ArgumentFn = std::function<std::optional<std::string>()>;
    void Answer(int32_t index, ArgumentFn argument);
    std::string TopAnswer(const std::string& board);
    std::string PlayerAnswer(const std::string& board);
    void SaveLeaderboard();

    // ---- adverts (main thread)
    bool ShowingAd() const {
        return overlay != nullptr && !overlayAlive.expired() && !overlay->IsDestroyed();
    }
    void ShowAd(bool video);
    void AdEnded(bool video, bool finished);

    void Unavailable(const std::string& what);
    void OpenWeb(const std::string& url);
    std::string MailUrl(const std::string& address, const std::string& subject,
                        const std::string& body) const;
    void Schedule(int32_t id, int32_t day, int32_t hour, int32_t minute, std::string title,
                  std::string content);

    DesktopBackendConfig config;
    std::filesystem::path folder;
    DesktopFiles::Ops& files;
    nlohmann::json remote;  // read once at construction, then only read
    std::string deviceId;

    mutable std::mutex mutex;  // guards the members up to the next comment
    std::map<int32_t, std::pair<std::string, std::string>> registrations;
    std::string playerName;
    std::map<std::string, std::vector<Row>> boards;
    std::vector<Notification> notifications;
    std::string distinctId;
    float interstitialSeconds = 3.0f;
    float videoSeconds = 5.0f;

    // main thread only
    std::map<engine::BridgeObjectId, std::string> webViews;  // object -> its receiver path
    engine::BridgeObjectId nextObject = 1;
    bool bannerReady = false;
    bool interstitialReady = false;
    bool videoReady = false;
    engine::Node* overlay = nullptr;
    std::weak_ptr<void> overlayAlive;
    std::set<std::string> reported;

    engine::AnswerSchedule answers;

    // worker only (set at start-up, before the worker runs)
    AnalyticsLog analytics;
    bool leaderboardWritable = true;  // false: an unreadable file that could not be moved
    bool leaderboardFailing = false;  // the last write failed (logged once)

    engine::SerialWorker worker;  // last: stops (after its queue) before the members above go
};

/*
 * Answers the game's native SDK calls on a desktop, with local files and an overlay standing in
 * for the services. A call passes the class check, then is looked up among the analytics calls,
 * the tracking calls and the handlers; an unknown one is logged and returns an empty result.
 * Handlers return their values at once, while file writes and callback answers are posted to one
 * worker. State used by both threads sits behind one mutex, and advert state stays on the main
 * thread. An advert's end comes back through a callback that holds the backend weakly.
 */
#include "DesktopBackend.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/bridge/AdOverlay.h"
#include "engine/bridge/JsonDepth.h"
#include "engine/bridge/SerialWorker.h"
#include "engine/bridge/UrlEncode.h"
#include "engine/scene/Node.h"

namespace engine {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Callback indexes of the SDK that this backend answers through.
constexpr int32_t kIndexAdsShow = 6;
constexpr int32_t kIndexAdsHide = 7;
constexpr int32_t kIndexRewardFinished = 10;
// Sent when a video is closed early, and also when a show request cannot start one.
constexpr int32_t kIndexRewardInterrupted = 11;
constexpr int32_t kIndexBannerShow = 67;
// Answered as soon as the game registers a callback under it; no separate request is needed.
constexpr int32_t kIndexConsent = 68;
// Shared by the top-rows query and the player query, so both answers arrive at the same callback.
constexpr int32_t kIndexScores = 69;
// The answer to a banner show request made before a banner was initialised or after it was
// removed.
constexpr int32_t kIndexBannerFailed = 70;

// Deepest nesting accepted from files and from analytics properties; deeper text counts as
// unparsable.
constexpr int kJsonDepth = 32;
constexpr size_t kMaxBoardRows = 100;
// A top query sends at most 25 of the 100 rows kept, but the player's own rank is looked up in the
// whole board.
constexpr size_t kTopRows = 25;
constexpr size_t kMaxNotifications = 32;
constexpr size_t kMaxNameBytes = 64;
// Returned when an interstitial opens, and passed as the argument of both rewarded-video answers.
constexpr const char* kVideoTag = "desktop";

// ---- boxed arguments, read leniently: a missing or mistyped argument reads as empty
int32_t ArgInt(const BridgeArgs& a, size_t i) {
    if (i < a.size()) {
        if (const auto* v = std::get_if<int32_t>(&a[i])) {
            return *v;
        }
        // A long outside the int range is pulled to the nearest limit: 5000000000 reads as
        // 2147483647. ResultInt differs here, since it reads such a value as 0.
        if (const auto* l = std::get_if<int64_t>(&a[i])) {
            return static_cast<int32_t>(std::clamp<int64_t>(*l, std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max()));
        }
    }
    return 0;
}

int64_t ArgLong(const BridgeArgs& a, size_t i) {
    if (i < a.size()) {
        if (const auto* l = std::get_if<int64_t>(&a[i])) {
            return *l;
        }
        // An int argument is accepted where a long is expected; widening keeps its value.
        if (const auto* v = std::get_if<int32_t>(&a[i])) {
            return *v;
        }
    }
    return 0;
}

std::string ArgText(const BridgeArgs& a, size_t i) {
    if (i < a.size()) {
        if (const auto* s = std::get_if<std::string>(&a[i])) {
            return *s;
        }
    }
    return {};
}

// A plain text is not promoted to a one-element array; it reads as an empty array like other
// mismatches.
BridgeTexts ArgTexts(const BridgeArgs& a, size_t i) {
    if (i < a.size()) {
        if (const auto* t = std::get_if<BridgeTexts>(&a[i])) {
            return *t;
        }
    }
    return {};
}

// Fields are zero-padded to a fixed width, so month 3 prints as 03 and millisecond 7 as 007, and
// the stamps sort as plain text. The caller must pass UTC, because the Z is added without
// conversion.
std::string IsoUtc(const DateTime& t) {
    char buf[40];
    std::snprintf(buf, sizeof(buf), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.millisecond);
    return buf;
}

// Gives no value for empty, too deeply nested or malformed text. The depth is checked on the raw
// text first, so the parser does not see input beyond the limit.
std::optional<json> ParseLimited(std::string_view text) {
    if (text.empty() || !JsonDepthWithin(text, kJsonDepth)) {
        return std::nullopt;
    }
    // The false argument turns parse exceptions off; bad input comes back as a discarded value
    // instead.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        return std::nullopt;
    }
    return j;
}

std::string Dump(const json& j) {
    // Compact output on one line, which the line-based analytics file relies on. The replace
    // handler substitutes invalid UTF-8, where the default handler would throw.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// False means the file could not be opened, which callers treat as normal. An empty file gives
// true with an empty text, which ParseLimited then rejects.
bool ReadFile(const fs::path& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    *out = ss.str();
    return true;
}

// Replaces the file through a temporary in the same folder, so a crash leaves the old
// or the new content, never half of one.
bool WriteAtomically(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    // Kept in the target's folder because a rename replaces a file in one step only within one
    // file system.
    tmp += ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The call stands before "&& ok" in these lines so that it still runs after an earlier
    // failure; otherwise a short write would skip fclose and leak the handle.
    ok = std::fflush(f) == 0 && ok;
    // The data is forced to disk before the rename; without it a crash could leave the new name on
    // incomplete content.
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, path, ec);
    return !ec;
}

// A remote-configuration value as the SDK hands it over: always a text.
std::string ConfigText(const json& v) {
    if (v.is_string()) {
        return v.get<std::string>();
    }
    // Numbers and booleans become their JSON spelling, so 5 gives "5" and true gives "true". Null,
    // arrays and objects give an empty text.
    if (v.is_number() || v.is_boolean()) {
        return v.dump();
    }
    return {};
}

// Player names pass through here on every path, which matters because Submit and PlayerAnswer find
// the player's row by comparing names exactly.
std::string CutName(std::string name) {
    name = ToValidUtf8(name);
    if (name.size() > kMaxNameBytes) {
        name.resize(kMaxNameBytes);
        name = ToValidUtf8(name);  // a cut through a character becomes U+FFFD
    }
    return name;
}

bool IsWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace

// ============================================================================ state
struct DesktopBackend::Impl : std::enable_shared_from_this<Impl> {
    // A row has no id of its own; the name decides whose it is, and the rank is its position in
    // the board.
    struct Row {
        std::string name;
        int32_t score = 0;
    };

    explicit Impl(DesktopBackendConfig c);

    BridgeResult Call(const std::string& method, const BridgeArgs& args);

    // ---- analytics (the line is written on the worker)
    void Record(const char* channel, const char* type, std::string name, std::string properties);
    void AppendLine(const std::string& line);

    // ---- answers (worker)
    void SendRegistered(int32_t index, std::optional<std::string> arg);
    std::string TopAnswer(const std::string& board);
    std::string PlayerAnswer(const std::string& board);
    void SaveLeaderboard();

    // ---- adverts (main thread)
    bool ShowingAd() const {
        // The order matters: the alive token is tested before the node is touched, since an
        // overlay destroyed from elsewhere leaves this pointer dangling.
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
    fs::path folder;
    // Stays a JSON null when the file is missing or bad. Looking up a key in a null finds nothing,
    // so the readers need no special case.
    json remote;  // read once at construction, then only read
    std::string deviceId;

    mutable std::mutex mutex;  // guards the members up to the next comment
    // Callback index to receiver and method. Registering an index again replaces the earlier pair.
    std::map<int32_t, std::pair<std::string, std::string>> registrations;
    std::string playerName;
    // Each board is kept sorted from the highest score down, so index + 1 is the rank. Code that
    // adds or changes a row must sort again before releasing the mutex.
    std::map<std::string, std::vector<Row>> boards;
    std::vector<Notification> notifications;
    // Empty until the game sets one; the device id is reported in its place.
    std::string distinctId;
    float interstitialSeconds = 3.0f;
    float videoSeconds = 5.0f;

    // main thread only
    bool bannerReady = false;
    bool interstitialReady = false;
    bool videoReady = false;
    Node* overlay = nullptr;
    std::weak_ptr<void> overlayAlive;
    // Names already logged as unavailable, so a call made on each frame does not fill the log.
    std::set<std::string> reported;

    // worker only
    std::ofstream analytics;
    // Running size of the open analytics file, kept here so that rotation needs no file query for
    // each line.
    uintmax_t analyticsBytes = 0;

    SerialWorker worker;  // last: stops (after its queue) before the members above go
};

// Runs before the worker has jobs, so it fills the guarded members without the mutex. The folder
// is built from the config member, not from the moved-from parameter, and relies on config being
// declared first.
DesktopBackend::Impl::Impl(DesktopBackendConfig c)
    : config(std::move(c)), folder(config.dataFolder) {
    // Copied out of the configuration because SetAdSeconds can change them later.
    interstitialSeconds = config.interstitialSeconds;
    videoSeconds = config.videoSeconds;
    playerName = CutName(config.playerName);
    // Not the engine's generator: the game's random sequence must not depend on this.
    std::random_device rd;
    // Two 32-bit values of eight hex digits each, plus the terminator. The id is drawn anew at
    // each construction and is not stored.
    char hex[17];
    std::snprintf(hex, sizeof(hex), "%08x%08x", static_cast<unsigned>(rd()),
                  static_cast<unsigned>(rd()));
    deviceId = std::string("desktop-") + hex;

    // Start-up reads (before the first frame): the remote configuration and the leaderboard.
    std::string text;
    // A missing file is silent and leaves the defaults; one that exists but does not hold an
    // object is reported.
    if (ReadFile(folder / kRemoteConfigFile, &text)) {
        auto j = ParseLimited(text);
        if (j && j->is_object()) {
            remote = std::move(*j);
            Log::Info("Desktop services: remote configuration read from " +
                      std::string(kRemoteConfigFile));
        } else {
            Log::Error("Desktop services: " + std::string(kRemoteConfigFile) +
                       " is not a JSON object; the defaults apply");
        }
    }
    if (ReadFile(folder / kLeaderboardFile, &text)) {
        auto j = ParseLimited(text);
        if (!j || !j->is_object()) {
            Log::Error("Desktop services: " + std::string(kLeaderboardFile) +
                       " is unreadable; starting empty");
        } else {
            // A name stored with the leaderboard wins over the configured one, so the player keeps
            // matching the rows saved under it. An empty stored name is ignored.
            if (auto p = j->find("player");
                p != j->end() && p->is_string() && !p->get<std::string>().empty()) {
                playerName = CutName(p->get<std::string>());
            }
            if (auto b = j->find("boards"); b != j->end() && b->is_object()) {
                for (const auto& [id, rows] : b->items()) {
                    if (!rows.is_array()) {
                        continue;
                    }
                    auto& out = boards[id];
                    for (const auto& r : rows) {
                        // Bad entries are skipped one by one, so one damaged row does not cost the
                        // board. The limit counts accepted rows in file order, before the sort.
                        if (out.size() >= kMaxBoardRows || !r.is_object()) {
                            continue;
                        }
                        auto n = r.find("name");
                        auto s = r.find("score");
                        if (n != r.end() && n->is_string() && s != r.end() &&
                            s->is_number_integer()) {
                            int64_t v = s->get<int64_t>();
                            // A score that does not fit an int drops the row instead of wrapping:
                            // 3000000000 is skipped. A fractional score such as 12.5 already
                            // failed the integer test.
                            if (v >= std::numeric_limits<int32_t>::min() &&
                                v <= std::numeric_limits<int32_t>::max()) {
                                out.push_back(
                                    {CutName(n->get<std::string>()), static_cast<int32_t>(v)});
                            }
                        }
                    }
                    // Restores the order that ranks depend on, even after the file was edited by
                    // hand. A stable sort keeps ties in file order, so equal scores do not swap
                    // ranks between runs.
                    std::stable_sort(out.begin(), out.end(), [](const Row& a, const Row& b2) {
                        return a.score > b2.score;
                    });
                }
            }
        }
    }
}

// ============================================================================ analytics
void DesktopBackend::Impl::Record(const char* channel, const char* type, std::string name,
                                  std::string properties) {
    // Taken at the call, not on the worker, so the line carries the time of the event even when
    // the queue is behind.
    std::string time = IsoUtc(Clock::UtcNow());
    // The channel and type are captured as bare pointers, so callers must pass strings that live
    // as long as the program, such as literals. The name and properties are owned by the job.
    worker.Post([this, channel, type, time = std::move(time), name = std::move(name),
                 properties = std::move(properties)] {
        json line = json::object();
        line["time"] = time;
        line["channel"] = channel;
        line["type"] = type;
        if (!name.empty()) {
            line["name"] = name;
        }
        if (!properties.empty()) {
            auto parsed = ParseLimited(properties);
            // Valid JSON is embedded as a value and other text is kept as a string, so nothing is
            // lost: {"a":1} becomes an object, while abc becomes "abc".
            line["properties"] = parsed ? std::move(*parsed) : json(properties);
        }
        AppendLine(Dump(line));
    });
}

void DesktopBackend::Impl::AppendLine(const std::string& line) {
    if (config.writeObserver) {
        config.writeObserver(kAnalyticsFile);
    }
    fs::path path = folder / kAnalyticsFile;
    std::error_code ec;
    // Checked before writing, so a file may exceed the limit by its last line. Rotation needs an
    // open stream; a file left large by an earlier run is rotated on the second line written.
    if (analytics.is_open() && analyticsBytes > kAnalyticsRotateBytes) {
        analytics.close();
        fs::path old = path;
        old += ".1";
        // Replaces an earlier ".1" file, so at most one old file is kept. If the rename fails, the
        // open below goes on appending to the same file.
        fs::rename(path, old, ec);
    }
    if (!analytics.is_open()) {
        fs::create_directories(folder, ec);
        analytics.open(path, std::ios::app | std::ios::binary);
        // Appending may continue an existing file, so the count starts from its present size and
        // not from zero.
        analyticsBytes = fs::exists(path, ec) ? fs::file_size(path, ec) : 0;
        if (!analytics) {
            Log::Error("Desktop services: cannot write " + path.string());
            // A fresh stream clears the failed state. This line is lost, but the next one tries to
            // open the file again.
            analytics = std::ofstream();
            return;
        }
    }
    analytics << line << '\n';
    // Flushed after each line, so lines already written do not sit in the stream's buffer if the
    // program ends abruptly.
    analytics.flush();
    analyticsBytes += line.size() + 1;
}

// ============================================================================ answers
void DesktopBackend::Impl::SendRegistered(int32_t index, std::optional<std::string> arg) {
    std::pair<std::string, std::string> target;
    {
        std::lock_guard lock(mutex);
        auto it = registrations.find(index);
        if (it == registrations.end()) {
            Log::Info("Desktop services: no callback registered under " + std::to_string(index));
            return;
        }
        // Copied so the bridge can be called after the mutex is released. The lookup happens when
        // the answer is sent, so a callback registered while the job was queued is still found.
        target = it->second;
    }
    NativeBridge::SendAnswer(target.first, target.second, std::move(arg));
}

// Builds "1#" followed by a JSON array, for example 1#[{"name":"A","rank":1,"score":50}]. An
// unknown board gives 1#[], and find is used so that asking does not create the board.
std::string DesktopBackend::Impl::TopAnswer(const std::string& board) {
    std::lock_guard lock(mutex);
    json rows = json::array();
    if (auto it = boards.find(board); it != boards.end()) {
        for (size_t i = 0; i < it->second.size() && i < kTopRows; ++i) {
            rows.push_back({{"name", it->second[i].name},
                            {"score", it->second[i].score},
                            {"rank", static_cast<int>(i + 1)}});
        }
    }
    return "1#" + Dump(rows);
}

// Same format as TopAnswer with at most one row. The rank is the place in the whole board, so a
// player in place 40 gets 40 although the top list stops at 25.
std::string DesktopBackend::Impl::PlayerAnswer(const std::string& board) {
    std::lock_guard lock(mutex);
    json rows = json::array();
    if (auto it = boards.find(board); it != boards.end()) {
        for (size_t i = 0; i < it->second.size(); ++i) {
            if (it->second[i].name == playerName) {
                rows.push_back({{"name", playerName},
                                {"score", it->second[i].score},
                                {"rank", static_cast<int>(i + 1)}});
                break;
            }
        }
    }
    return "1#" + Dump(rows);
}

// Copies the state into JSON under the mutex and writes the file after releasing it, so a slow
// disk does not hold up the main thread. Ranks are not stored, since the row order carries them.
void DesktopBackend::Impl::SaveLeaderboard() {
    json j = json::object();
    {
        std::lock_guard lock(mutex);
        j["player"] = playerName;
        json b = json::object();
        for (const auto& [id, rows] : boards) {
            json arr = json::array();
            for (const auto& r : rows) {
                arr.push_back({{"name", r.name}, {"score", r.score}});
            }
            b[id] = std::move(arr);
        }
        j["boards"] = std::move(b);
    }
    if (config.writeObserver) {
        config.writeObserver(kLeaderboardFile);
    }
    if (!WriteAtomically(folder / kLeaderboardFile,
                         j.dump(2, ' ', false, json::error_handler_t::replace))) {
        Log::Error("Desktop services: cannot write " + (folder / kLeaderboardFile).string());
    }
}

// ============================================================================ adverts
void DesktopBackend::Impl::ShowAd(bool video) {
    float seconds = 0.0f;
    {
        std::lock_guard lock(mutex);
        // Read once as the advert opens; a later SetAdSeconds affects the next one.
        seconds = video ? videoSeconds : interstitialSeconds;
    }
    // The overlay can outlive the backend, so its callback holds a weak reference and does nothing
    // once the backend is gone. This is why Impl must be owned by a shared_ptr.
    std::weak_ptr<Impl> self = weak_from_this();
    AdOverlay* o = AdOverlay::Show(video ? "Rewarded video" : "Advertisement", seconds, video,
                                   [self, video](bool finished) {
                                       if (auto s = self.lock()) {
                                           s->AdEnded(video, finished);
                                       }
                                   });
    overlay = o->GetNode();
    // Lets ShowingAd notice an overlay that was destroyed without its end callback.
    overlayAlive = overlay->AliveToken();
    char line[96];
    std::snprintf(line, sizeof(line), "Desktop services: %s shows for %.1f s",
                  video ? "rewarded video" : "interstitial", static_cast<double>(seconds));
    Log::Info(line);
    // An interstitial reports its opening here and its closing in AdEnded. A video sends one
    // answer, at its end.
    if (!video) {
        worker.Post([this] { SendRegistered(kIndexAdsShow, std::nullopt); });
    }
}

void DesktopBackend::Impl::AdEnded(bool video, bool finished) {
    // Cleared before the answer is posted, so a game that reacts by asking for another advert is
    // not refused because of this one. The ready flags stay set, and no new initialisation is
    // needed.
    overlay = nullptr;
    overlayAlive.reset();
    if (video) {
        Log::Info(finished ? "Desktop services: rewarded video finished"
                           : "Desktop services: rewarded video closed early");
        // The raw this is fine inside worker jobs, because the worker finishes its queue before
        // the other members are destroyed.
        worker.Post([this, finished] {
            SendRegistered(finished ? kIndexRewardFinished : kIndexRewardInterrupted, kVideoTag);
        });
    } else {
        Log::Info("Desktop services: interstitial closed");
        worker.Post([this] { SendRegistered(kIndexAdsHide, std::nullopt); });
    }
}

// ============================================================================ platform
void DesktopBackend::Impl::Unavailable(const std::string& what) {
    // The insert reports whether the name is new, so a name is logged once per backend.
    if (reported.insert(what).second) {
        Log::Info("Desktop services: " + NativeBridge::Printable(what) +
                  " is not available on the desktop");
    }
}

void DesktopBackend::Impl::OpenWeb(const std::string& url) {
    // The address may come straight from the game's arguments, so other schemes, such as file:,
    // are refused and logged instead of reaching the system.
    if (!IsWebAddress(url)) {
        Log::Error("Desktop services: refused to open \"" + NativeBridge::Printable(url) + "\"");
        return;
    }
    Platform::OpenURL(url);
}

std::string DesktopBackend::Impl::MailUrl(const std::string& address, const std::string& subject,
                                          const std::string& body) const {
    // The address goes through its own encoder, separate from the form encoding of subject and
    // body. Encoding keeps an & or = in the texts from being read as another field.
    return "mailto:" + UrlEncodeAddress(address) + "?subject=" + UrlEncodeForm(subject) +
           "&body=" + UrlEncodeForm(body);
}

void DesktopBackend::Impl::Schedule(int32_t id, int32_t day, int32_t hour, int32_t minute,
                                    std::string title, std::string content) {
    // The three parts add up to a delay from now: 1 day, 2 hours and 30 minutes give 86400 + 7200
    // + 1800 = 95400 seconds. Negative parts count as zero. The casts come before the products,
    // since 30000 days already exceed a 32-bit int in seconds.
    int64_t seconds = static_cast<int64_t>(std::max(day, 0)) * 86400 +
                      static_cast<int64_t>(std::clamp(hour, 0, 24 * 366)) * 3600 +
                      static_cast<int64_t>(std::clamp(minute, 0, 60 * 24 * 366)) * 60;
    Notification n{id, Clock::Now() + std::chrono::seconds(seconds), ToValidUtf8(title),
                   ToValidUtf8(content)};
    Log::Info("Desktop services: notification " + std::to_string(id) + " scheduled for " +
              Clock::ToLocal(n.due).ToString() + ": " + NativeBridge::Printable(n.title) + " / " +
              NativeBridge::Printable(n.content));
    std::lock_guard lock(mutex);
    // An id names one notification, so scheduling it again replaces the old entry and moves it to
    // the back.
    std::erase_if(notifications, [id](const Notification& o) { return o.id == id; });
    if (notifications.size() >= kMaxNotifications) {
        // At the limit the entry scheduled longest ago goes, whatever its due time. The
        // replacement above runs first, so rescheduling an id in a full list pushes nothing out.
        notifications.erase(notifications.begin());
    }
    notifications.push_back(std::move(n));
}

// ============================================================================ the calls
namespace {

using Handler = BridgeResult (*)(DesktopBackend::Impl&, const BridgeArgs&);

BridgeResult None() {
    return {};
}

// Analytics calls: method code -> channel, kind, where the name and the properties sit.
struct AnalyticsCall {
    // Like type, it must point to static text, because Record hands the pointer to the worker.
    const char* channel;
    const char* type;
    int nameArg;   // -1: no name
    int propsArg;  // -1: no properties
};

// Built on first use and then only read. A new analytics call needs just a row: fiEV, for
// instance, takes its name from argument 0 and its properties from argument 1.
const std::unordered_map<std::string, AnalyticsCall>& AnalyticsCalls() {
    static const std::unordered_map<std::string, AnalyticsCall> m = {
        {"TGE", {"tga", "event", 0, 1}},
        {"setTGEPP", {"tga", "public_properties", -1, 0}},
        {"setTGUP", {"tga", "user_properties", -1, 0}},
        {"setTGUPO", {"tga", "user_properties_once", -1, 0}},
        {"addTGUP", {"tga", "user_properties_add", -1, 0}},
        {"fiE", {"firebase", "event", 0, -1}},
        {"fiEV", {"firebase", "event", 0, 1}},
        {"fiEBt", {"firebase", "event_batch", 0, 1}},
        {"fiEBtOd", {"firebase", "event_batch_override", 0, 1}},
        {"fE", {"facebook", "event", 0, -1}},
        {"YAME", {"yam", "event", 0, 1}},
        {"YAMSUP", {"yam", "user_profile", -1, 0}},
        {"YAMAUP", {"yam", "user_profile_add", -1, 0}},
        {"tjE", {"tenjin", "event", 0, -1}},
    };
    return m;
}

// Tracking calls without properties of their own: method code -> the call's name.
const std::unordered_map<std::string, const char*>& TrackingCalls() {
    static const std::unordered_map<std::string, const char*> m = {
        {"aDStLl", "addDayStartLevel"},    {"aDClLl", "addDayCompleteLevel"},
        {"sLlETFb", "sendLevelEventToFB"}, {"sAETFb", "sendAdEventToFB"},
        {"gLFi", "gameLoadFinish"},        {"SPLl", "SucPassLevel"},
        {"setIsNeUr", "setIsNewUser"},     {"sGRRlt", "setGDPRResult"},
        {"nStLl", "startLevel"},           {"nFhLl", "finishLevel"},
        {"addESC", "addEventSentCountry"}, {"lgiTzTG", "loginTGA"},
        {"lgoTzTG", "logoutTGA"},          {"tjEWV", "tenjinEventWithValue"},
    };
    return m;
}

// Keeps argument order and types: the int 5 and the text a give [5,"a"], and a text array becomes
// a nested array. Floats are widened to double, so 0.1f is written as 0.10000000149011612.
std::string ArgsJson(const BridgeArgs& args) {
    json arr = json::array();
    for (const auto& a : args) {
        if (const auto* i = std::get_if<int32_t>(&a)) {
            arr.push_back(*i);
        } else if (const auto* l = std::get_if<int64_t>(&a)) {
            arr.push_back(*l);
        } else if (const auto* f = std::get_if<float>(&a)) {
            arr.push_back(*f);
        } else if (const auto* s = std::get_if<std::string>(&a)) {
            arr.push_back(*s);
        } else if (const auto* t = std::get_if<BridgeTexts>(&a)) {
            arr.push_back(*t);
        }
    }
    return Dump(arr);
}

BridgeResult Text(std::string s) {
    return BridgeResult(std::move(s));
}
BridgeResult Int(int32_t v) {
    return BridgeResult(v);
}
BridgeResult Long(int64_t v) {
    return BridgeResult(v);
}

// Reads one element of a slot's array. JSON keys are texts, so the index is converted first: with
// {"slots":{"3":["a",5]}}, index 3 and which 1 give "5". A missing slot, another type or a short
// array gives an empty text.
std::string Slot(const DesktopBackend::Impl& s, int32_t index, size_t which) {
    auto slots = s.remote.find("slots");
    if (slots == s.remote.end() || !slots->is_object()) {
        return {};
    }
    auto it = slots->find(std::to_string(index));
    if (it == slots->end() || !it->is_array() || it->size() <= which) {
        return {};
    }
    return ConfigText((*it)[which]);
}

// Looks at the top level of the configuration, unlike RemoteValue, which looks inside its "config"
// object.
std::string RemoteText(const DesktopBackend::Impl& s, const char* key) {
    auto it = s.remote.find(key);
    return it == s.remote.end() ? std::string() : ConfigText(*it);
}

// The pointer goes into the remote document, which is not modified after construction, so it stays
// valid as long as the backend. Null means the key or the whole "config" object is missing.
const json* RemoteValue(const DesktopBackend::Impl& s, const std::string& key) {
    auto cfg = s.remote.find("config");
    if (cfg == s.remote.end() || !cfg->is_object()) {
        return nullptr;
    }
    auto it = cfg->find(key);
    return it == cfg->end() ? nullptr : &*it;
}

// An advert on screen makes both kinds unready, because there is one overlay for the two.
BridgeResult AdReady(DesktopBackend::Impl& s, bool video) {
    bool ready = (video ? s.videoReady : s.interstitialReady) && !s.ShowingAd();
    return Int(ready ? 1 : 0);
}

BridgeResult InitInterstitial(DesktopBackend::Impl& s, const BridgeArgs&) {
    s.interstitialReady = true;
    return None();
}

BridgeResult InitVideo(DesktopBackend::Impl& s, const BridgeArgs&) {
    s.videoReady = true;
    return None();
}

BridgeResult ShowInterstitial(DesktopBackend::Impl& s, const BridgeArgs&) {
    // A refusal is told by the empty return text alone; no callback is sent, unlike for a video.
    if (!s.interstitialReady || s.ShowingAd()) {
        return Text("");
    }
    s.ShowAd(false);
    return Text(kVideoTag);
}

BridgeResult ShowVideo(DesktopBackend::Impl& s, const BridgeArgs&) {
    if (!s.videoReady || s.ShowingAd()) {
        // The SDK answers every show request; without a video that is "not finished".
        s.worker.Post([&s] { s.SendRegistered(kIndexRewardInterrupted, kVideoTag); });
        return None();
    }
    s.ShowAd(true);
    return None();
}

// Reads the same first four arguments as the plain form. A missing or empty array gives an empty
// title or content, and the notification is still scheduled.
BridgeResult ScheduleFirstOfArrays(DesktopBackend::Impl& s, const BridgeArgs& a) {
    auto t = ArgTexts(a, 4);
    auto c = ArgTexts(a, 5);
    s.Schedule(ArgInt(a, 0), ArgInt(a, 1), ArgInt(a, 2), ArgInt(a, 3), t.empty() ? "" : t[0],
               c.empty() ? "" : c[0]);
    return None();
}

// Serves the whole family of share calls, so arguments after the first are ignored.
BridgeResult Share(DesktopBackend::Impl&, const BridgeArgs& a) {
    std::string text = ToValidUtf8(ArgText(a, 0));
    Platform::SetClipboardText(text);
    Log::Info("Desktop services: share text copied to the clipboard");
    return None();
}

BridgeResult OpenStorePage(DesktopBackend::Impl& s, const BridgeArgs&) {
    s.OpenWeb(s.config.storeUrl);
    return None();
}

BridgeResult Submit(DesktopBackend::Impl& s, const BridgeArgs& a) {
    int32_t score = ArgInt(a, 0);
    std::string board = ArgText(a, 1);
    // The limit is the bridge's constant, not the one of the same name declared above. The test
    // comes before the board lookup, which would create an entry for a rejected id.
    if (board.empty() || board.size() > NativeBridge::kMaxNameBytes) {
        return None();
    }
    {
        std::lock_guard lock(s.mutex);
        auto& rows = s.boards[board];
        // The player holds at most one row per board, found by name, which lets a new score
        // replace the old one.
        auto it = std::find_if(rows.begin(), rows.end(), [&](const DesktopBackend::Impl::Row& r) {
            return r.name == s.playerName;
        });
        if (it == rows.end()) {
            // The board is sorted, so the last row is the lowest. Dropping it makes room and keeps
            // the limit of 100.
            if (rows.size() >= kMaxBoardRows) {
                rows.pop_back();
            }
            rows.push_back({s.playerName, score});
        } else if (score > it->score) {
            it->score = score;
        } else {
            return None();  // not a better score: nothing changes
        }
        // A new row starts at the back and the sort is stable, so a tie ranks after the earlier
        // holder: with A 50 and B 40, a new 50 takes rank 2.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& x, const auto& y) { return x.score > y.score; });
    }
    // Posted after the mutex is released. The job writes the boards as they are when it runs, so
    // it may already include a later score.
    s.worker.Post([&s] { s.SaveLeaderboard(); });
    return None();
}

BridgeResult Vibrate(DesktopBackend::Impl&, const BridgeArgs& a) {
    // Negative lengths become 0 and long ones stop at 5000, which also makes the cast to int
    // lossless.
    int64_t ms = std::clamp<int64_t>(ArgLong(a, 0), 0, 5000);
    Platform::Vibrate(static_cast<int>(ms));
    return None();
}

BridgeResult Locale(DesktopBackend::Impl&, const BridgeArgs&) {
    return Text(Platform::SystemLocale());
}

const std::unordered_map<std::string, Handler>& Handlers() {
    static const std::unordered_map<std::string, Handler> m = {
        // ---- callbacks
        {"sbUCBFns",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             int32_t index = ArgInt(a, 0);
             std::string receiver = ArgText(a, 1);
             std::string method = ArgText(a, 2);
             {
                 // Stored before the consent answer is posted; in the other order the worker could
                 // find no callback and drop the answer.
                 std::lock_guard lock(s.mutex);
                 s.registrations[index] = {receiver, method};
             }
             if (index == kIndexConsent) {
                 s.worker.Post([&s] { s.SendRegistered(kIndexConsent, s.config.consentAnswer); });
             }
             return None();
         }},
        // ---- banner
        {"iB",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             s.bannerReady = true;
             // A nonzero fourth argument also reports the banner as shown, without a separate show
             // call.
             if (ArgInt(a, 3) != 0) {
                 s.worker.Post([&s] { s.SendRegistered(kIndexBannerShow, std::nullopt); });
             }
             return None();
         }},
        {"iBNav",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             s.bannerReady = true;
             if (ArgInt(a, 3) != 0) {
                 s.worker.Post([&s] { s.SendRegistered(kIndexBannerShow, std::nullopt); });
             }
             return None();
         }},
        {"iSFB", [](DesktopBackend::Impl& s, const BridgeArgs&) { return Int(s.bannerReady ? 1 : 0); }},
        {"shB",
         [](DesktopBackend::Impl& s, const BridgeArgs&) {
             // No banner is drawn on the desktop; the game still hears that it showed.
             int32_t index = s.bannerReady ? kIndexBannerShow : kIndexBannerFailed;
             // The index is chosen here and captured by value, because bannerReady belongs to the
             // main thread and the worker must not read it.
             s.worker.Post([&s, index] { s.SendRegistered(index, std::nullopt); });
             return None();
         }},
        {"hdB", [](DesktopBackend::Impl&, const BridgeArgs&) { return None(); }},
        {"rvB",
         [](DesktopBackend::Impl& s, const BridgeArgs&) {
             // Later show requests answer with the failed index until a banner is initialised
             // again.
             s.bannerReady = false;
             return None();
         }},
        {"gBHPx", [](DesktopBackend::Impl&, const BridgeArgs&) { return Int(0); }},
        // ---- interstitials
        {"iIWA", InitInterstitial},
        {"iIG", InitInterstitial},
        {"iISG", InitInterstitial},
        {"iAzn", [](DesktopBackend::Impl&, const BridgeArgs&) { return None(); }},
        {"iAznTM", [](DesktopBackend::Impl&, const BridgeArgs&) { return None(); }},
        {"iCSIWA", [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, false); }},
        {"iCSIG", [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, false); }},
        {"iCSISG", [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, false); }},
        {"iCSIWAI", [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, false); }},
        {"iCSIGI", [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, false); }},
        {"iCSISGI", [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, false); }},
        {"shIWA", ShowInterstitial},
        {"shIG", ShowInterstitial},
        {"shISG", ShowInterstitial},
        {"shIWAI", ShowInterstitial},
        {"shIGI", ShowInterstitial},
        {"shISGI", ShowInterstitial},
        {"gIIx", [](DesktopBackend::Impl&, const BridgeArgs&) { return Int(0); }},
        // ---- rewarded videos
        {"iRVWA", InitVideo},
        {"iRVG", InitVideo},
        {"iRVSG", InitVideo},
        {"isRVHP", [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, true); }},
        {"iCSRVWA", [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, true); }},
        {"iCSRVG", [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, true); }},
        {"iCSRVSG", [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, true); }},
        {"shRVWA", ShowVideo},
        {"shRVG", ShowVideo},
        {"shRVSG", ShowVideo},
        // ---- leaderboards
        {"gcahLP",
         [](DesktopBackend::Impl&, const BridgeArgs&) {
             Log::Info("Desktop services: signed in to the local leaderboard");
             return None();
         }},
        {"sbScTC", Submit},
        {"gGCTSc",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             std::string board = ArgText(a, 0);
             // The board name is copied into the job, since the arguments are only borrowed for
             // the call. The rows are read when the job runs, so scores submitted before that are
             // included.
             s.worker.Post([&s, board] { s.SendRegistered(kIndexScores, s.TopAnswer(board)); });
             return None();
         }},
        {"gPySc",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             std::string board = ArgText(a, 0);
             s.worker.Post([&s, board] { s.SendRegistered(kIndexScores, s.PlayerAnswer(board)); });
             return None();
         }},
        {"shGC",
         [](DesktopBackend::Impl&, const BridgeArgs&) {
             Log::Info("Desktop services: the leaderboards are the game's own screens on the desktop");
             return None();
         }},
        {"shLb",
         [](DesktopBackend::Impl&, const BridgeArgs&) {
             Log::Info("Desktop services: the leaderboards are the game's own screens on the desktop");
             return None();
         }},
        // ---- rating, store, web, mail, sharing
        {"sRaAp", OpenStorePage},
        {"sRaApN", OpenStorePage},
        {"TzOpSo", OpenStorePage},
        {"TzOpSoA",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             // The game's own page can be named by package or by address; in both cases the
             // configured address is opened, not the argument.
             if (ArgText(a, 0) == s.config.packageName || ArgText(a, 0) == s.config.storeUrl) {
                 s.OpenWeb(s.config.storeUrl);
             } else {
                 s.Unavailable("the store page of another application");
             }
             return None();
         }},
        {"TzOnU",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             s.OpenWeb(ArgText(a, 0));
             return None();
         }},
        {"TzSFB",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             s.OpenWeb(ArgText(a, 0));
             return None();
         }},
        {"mlWA",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             // Goes to the platform directly, because OpenWeb would refuse the mailto: scheme.
             Platform::OpenURL(s.MailUrl(ArgText(a, 0), ArgText(a, 1), ArgText(a, 2)));
             Log::Info("Desktop services: mail opened without its attachment");
             return None();
         }},
        {"mlWMA",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             Platform::OpenURL(s.MailUrl(ArgText(a, 0), ArgText(a, 1), ArgText(a, 2)));
             Log::Info("Desktop services: mail opened without its attachments");
             return None();
         }},
        {"gElBd",
         [](DesktopBackend::Impl& s, const BridgeArgs&) {
             return Text("\n\n\n----\nVersion: " + s.config.versionName + " (" +
                         std::to_string(s.config.versionCode) + ")\nSystem: desktop\nLanguage: " +
                         Platform::SystemLocale() + "\nDevice: " + s.deviceId + "\n");
         }},
        {"saA", Share},
        {"saAAU", Share},
        {"saAF", Share},
        {"saAT", Share},
        {"saAI", Share},
        {"cpTCbd", Share},
        {"TzDZn", [](DesktopBackend::Impl& s, const BridgeArgs& a) { return OpenStorePage(s, a); }},
        // ---- notifications
        {"TzStNca",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             s.Schedule(ArgInt(a, 0), ArgInt(a, 1), ArgInt(a, 2), ArgInt(a, 3), ArgText(a, 4), ArgText(a, 5));
             return None();
         }},
        // The forms with text arrays schedule their first title and content.
        {"TzStNcaN", ScheduleFirstOfArrays},
        {"TzStNcaWk", ScheduleFirstOfArrays},
        {"ccANca",
         [](DesktopBackend::Impl& s, const BridgeArgs&) {
             std::lock_guard lock(s.mutex);
             s.notifications.clear();
             return None();
         }},
        {"ccNcaBI",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             int32_t id = ArgInt(a, 0);
             std::lock_guard lock(s.mutex);
             // An unknown id removes nothing and is not an error.
             std::erase_if(s.notifications, [id](const auto& n) { return n.id == id; });
             return None();
         }},
        {"TzINcaE", [](DesktopBackend::Impl&, const BridgeArgs&) { return Int(1); }},
        // ---- device
        {"TzVba", Vibrate},
        {"TzHaT",
         [](DesktopBackend::Impl&, const BridgeArgs&) {
             Platform::Vibrate(15);
             return None();
         }},
        {"gtLLua", Locale},
        {"gtALLua", Locale},
        {"gCnCd",
         [](DesktopBackend::Impl&, const BridgeArgs&) {
             std::string l = Platform::SystemLocale();
             // Takes what follows the first underscore: en_US gives US, and a locale without an
             // underscore gives an empty text.
             size_t cut = l.find('_');
             return Text(cut == std::string::npos ? std::string() : l.substr(cut + 1));
         }},
        {"iNCn",
         [](DesktopBackend::Impl& s, const BridgeArgs&) {
             // A configured value wins, which lets a run fix the answer; otherwise the network
             // interfaces are examined at each call.
             bool online = s.config.online ? *s.config.online : DesktopBackend::SystemOnline();
             return Int(online ? 1 : 0);
         }},
        {"TzgVe", [](DesktopBackend::Impl& s, const BridgeArgs&) { return Int(s.config.versionCode); }},
        {"TzgVeN", [](DesktopBackend::Impl& s, const BridgeArgs&) { return Text(s.config.versionName); }},
        {"gIbVe", [](DesktopBackend::Impl&, const BridgeArgs&) { return Int(0); }},
        {"GInPth", [](DesktopBackend::Impl& s, const BridgeArgs&) { return Text(s.folder.string()); }},
        {"gDID", [](DesktopBackend::Impl& s, const BridgeArgs&) { return Text(s.deviceId); }},
        {"gtTGDID",
         [](DesktopBackend::Impl& s, const BridgeArgs&) {
             std::lock_guard lock(s.mutex);
             return Text(s.distinctId.empty() ? s.deviceId : s.distinctId);
         }},
        {"stTGDID",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             std::lock_guard lock(s.mutex);
             // Setting an empty text brings back the device id, because gtTGDID falls back to it.
             s.distinctId = CutName(ArgText(a, 0));
             return None();
         }},
        {"getNtUTS",
         [](DesktopBackend::Impl&, const BridgeArgs&) {
             // The cast cuts off the fraction, so 1.9 seconds reads as 1.
             return Long(std::chrono::duration_cast<std::chrono::seconds>(Clock::Now().time_since_epoch()).count());
         }},
        {"getRNtUTS",
         [](DesktopBackend::Impl&, const BridgeArgs&) {
             return Long(std::chrono::duration_cast<std::chrono::seconds>(Clock::Now().time_since_epoch()).count());
         }},
        {"rfNTm", [](DesktopBackend::Impl&, const BridgeArgs&) { return None(); }},
        {"gtAMy",
         [](DesktopBackend::Impl&, const BridgeArgs&) {
             long pages = ::sysconf(_SC_AVPHYS_PAGES);
             long size = ::sysconf(_SC_PAGESIZE);
             // sysconf returns -1 on failure, which is reported as 0. One factor is widened first
             // because the product can pass 32 bits: 1000000 pages of 4096 bytes are 4096000000.
             return Long(pages > 0 && size > 0 ? static_cast<int64_t>(pages) * size : 0);
         }},
        {"TzGTSe",
         [](DesktopBackend::Impl& s, const BridgeArgs&) {
             s.Unavailable("the device settings");
             return None();
         }},
        // ---- consent
        {"isGDPRRegion", [](DesktopBackend::Impl& s, const BridgeArgs&) { return Int(s.config.gdprRegion); }},
        // ---- remote configuration
        {"gFiTV1",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) { return Text(Slot(s, ArgInt(a, 0), 0)); }},
        {"gFiTV2",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) { return Text(Slot(s, ArgInt(a, 0), 1)); }},
        {"gFiTGId", [](DesktopBackend::Impl& s, const BridgeArgs&) { return Text(RemoteText(s, "testGroupId")); }},
        {"gFiTTId", [](DesktopBackend::Impl& s, const BridgeArgs&) { return Text(RemoteText(s, "testTestId")); }},
        {"getFiCS",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             const json* v = RemoteValue(s, ArgText(a, 0));
             return Text(v == nullptr ? std::string() : ConfigText(*v));
         }},
        {"getFiCL",
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             const json* v = RemoteValue(s, ArgText(a, 0));
             // Stricter than the text getter: a quoted "5" or a fractional number gives 0, with no
             // conversion.
             return Long(v != nullptr && v->is_number_integer() ? v->get<int64_t>() : 0);
         }},
        // ---- data
        {"crAlDt",
         [](DesktopBackend::Impl& s, const BridgeArgs&) {
             {
                 // Registrations, the player name and the remote configuration are kept, so
                 // callbacks still work after a clear.
                 std::lock_guard lock(s.mutex);
                 s.boards.clear();
                 s.notifications.clear();
                 s.distinctId.clear();
             }
             // Done on the worker because the analytics stream belongs to it; closing it here
             // would race with a line being written.
             s.worker.Post([&s] {
                 std::error_code ec;
                 // Closed before the removal, or later lines would go on into the deleted file.
                 // The next AppendLine finds the stream closed, opens a new file and takes its
                 // size again.
                 s.analytics.close();
                 fs::remove(s.folder / DesktopBackend::kAnalyticsFile, ec);
                 fs::remove(s.folder / (std::string(DesktopBackend::kAnalyticsFile) + ".1"), ec);
                 fs::remove(s.folder / DesktopBackend::kLeaderboardFile, ec);
             });
             Log::Info("Desktop services: all native data cleared");
             return None();
         }},
    };
    return m;
}

}  // namespace

BridgeResult DesktopBackend::Impl::Call(const std::string& method, const BridgeArgs& args) {
    // The tables are tried in order and the first match ends the call, so a name added to two of
    // them is handled by the earlier one.
    if (auto it = AnalyticsCalls().find(method); it != AnalyticsCalls().end()) {
        const AnalyticsCall& c = it->second;
        std::string name =
            c.nameArg >= 0 ? ArgText(args, static_cast<size_t>(c.nameArg)) : std::string();
        std::string props =
            c.propsArg >= 0 ? ArgText(args, static_cast<size_t>(c.propsArg)) : std::string();
        Record(c.channel, c.type, std::move(name), std::move(props));
        return None();
    }
    if (method == "fiSUP") {  // one user property as a name and a value
        json p = json::object();
        // Makes a one-entry object whose value stays a text: level and 5 give {"level":"5"}.
        // Record parses it back into an object on the worker.
        p[ToValidUtf8(ArgText(args, 0))] = ToValidUtf8(ArgText(args, 1));
        Record("firebase", "user_properties", {}, Dump(p));
        return None();
    }
    if (auto it = TrackingCalls().find(method); it != TrackingCalls().end()) {
        // The line carries the readable name from the table, not the method code. Without
        // arguments the properties field is left out.
        Record("sdk", "call", it->second, args.empty() ? std::string() : ArgsJson(args));
        return None();
    }
    if (auto it = Handlers().find(method); it != Handlers().end()) {
        return it->second(*this, args);
    }
    Unavailable(method);
    return None();
}

// ============================================================================ backend
DesktopBackend::DesktopBackend(DesktopBackendConfig config)
    : mImpl(std::make_shared<Impl>(std::move(config))) {}

DesktopBackend::~DesktopBackend() {
    // Must run while mImpl is still held, since ShowingAd and the overlay pointer live in it.
    if (mImpl->ShowingAd()) {
        Node::Destroy(mImpl->overlay);  // its end callback finds the backend gone
    }
}

BridgeResult DesktopBackend::Call(const std::string& className, const std::string& method,
                                  const BridgeArgs& args) {
    // Calls to another class are not looked up, even if the method name is known here. They are
    // logged once per class and method pair.
    if (className != mImpl->config.sdkClassName) {
        mImpl->Unavailable(className + "." + method);
        return {};
    }
    return mImpl->Call(method, args);
}

void DesktopBackend::Flush() {
    mImpl->worker.Drain();
}

void DesktopBackend::SetAdSeconds(float interstitialSeconds, float videoSeconds) {
    // Locked because ShowAd reads both values under the same mutex.
    std::lock_guard lock(mImpl->mutex);
    mImpl->interstitialSeconds = interstitialSeconds;
    mImpl->videoSeconds = videoSeconds;
}

std::vector<DesktopBackend::Notification> DesktopBackend::Notifications() const {
    std::lock_guard lock(mImpl->mutex);
    // Returns a copy made under the lock, so the caller can walk it while more are scheduled.
    return mImpl->notifications;
}

Node* DesktopBackend::OverlayNode() const {
    // Goes through ShowingAd so that a pointer to a destroyed overlay is not handed out.
    return mImpl->ShowingAd() ? mImpl->overlay : nullptr;
}

// Looks for one interface that could carry traffic and sends nothing, so true does not prove that
// a server can be reached. A failed query counts as offline.
bool DesktopBackend::SystemOnline() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return false;
    }
    bool online = false;
    for (ifaddrs* a = list; a != nullptr && !online; a = a->ifa_next) {
        // getifaddrs may list an interface without an address, and reading its family would
        // dereference null.
        if (a->ifa_addr == nullptr) {
            continue;
        }
        int family = a->ifa_addr->sa_family;
        unsigned flags = a->ifa_flags;
        // Needs an IPv4 or IPv6 address on an interface that is up and running. Loopback is left
        // out because it is normally up without a network. The loop stops at the first match.
        online = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) != 0 &&
                 (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    }
    ::freeifaddrs(list);
    return online;
}

}  // namespace engine

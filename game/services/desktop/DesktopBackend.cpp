/*
 * Serves the game's native bridge calls on the desktop: DesktopBackend checks the class name and
 * passes SDK calls to its shared Impl, which holds the state. Construction reads the remote
 * configuration, consent and leaderboard files; after that, analytics lines and callback arguments
 * are worked out on a worker. Answer() takes a ticket on the calling thread, the worker fulfils
 * it, and HandOverAnswers() delivers what is due, so callbacks depend on that being called
 * regularly. Impl's mutex guards the boards, player name, callback registrations, notifications
 * and advert lengths, and is held for short copies rather than for disk writes.
 */
#include "DesktopBackend.h"

#ifndef __EMSCRIPTEN__
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/bridge/JsonDepth.h"
#include "engine/bridge/UrlEncode.h"
#include "engine/scene/Node.h"
#include "services/desktop/AdOverlay.h"
#include "services/desktop/DesktopBackendState.h"
#include "services/desktop/DesktopFiles.h"

using engine::BridgeArgs;
using engine::BridgeResult;
using engine::BridgeTexts;
using engine::Clock;
using engine::DateTime;
using engine::Log;
using engine::NativeBridge;
using engine::Node;
using engine::Platform;
using engine::ToValidUtf8;
namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace desktop;

namespace desktop {

// Deepest nesting ParseLimited() accepts, for files and for analytics properties alike.
constexpr int kJsonDepth = 32;

// Takes either integer width, since a caller may box the same number as 32 or 64 bits. A 64-bit
// value is clamped rather than truncated: 3000000000 gives 2147483647. A missing argument or one
// of another kind gives 0, so callers cannot tell that from a real 0.
int32_t ArgInt(const BridgeArgs& a, size_t i) {
    if (i < a.size()) {
        if (const auto* v = std::get_if<int32_t>(&a[i])) {
            return *v;
        }
        if (const auto* l = std::get_if<int64_t>(&a[i])) {
            return static_cast<int32_t>(std::clamp<int64_t>(*l, std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max()));
        }
    }
    return 0;
}

// The counterpart of ArgInt(): a 32-bit argument widens without loss, and a missing one or another
// kind gives 0.
int64_t ArgLong(const BridgeArgs& a, size_t i) {
    if (i < a.size()) {
        if (const auto* l = std::get_if<int64_t>(&a[i])) {
            return *l;
        }
        if (const auto* v = std::get_if<int32_t>(&a[i])) {
            return *v;
        }
    }
    return 0;
}

// A missing argument or one of another kind gives an empty text; numbers are not converted.
std::string ArgText(const BridgeArgs& a, size_t i) {
    if (i < a.size()) {
        if (const auto* s = std::get_if<std::string>(&a[i])) {
            return *s;
        }
    }
    return {};
}

BridgeTexts ArgTexts(const BridgeArgs& a, size_t i) {
    if (i < a.size()) {
        if (const auto* t = std::get_if<BridgeTexts>(&a[i])) {
            return *t;
        }
    }
    return {};
}

// The depth is checked on the raw text first, so a value nested beyond the limit is never built.
// The parser runs with exceptions off and marks bad input as discarded, which becomes nullopt
// here. A text of "null" is valid and gives a JSON null, so callers that need an object must still
// check for one.
std::optional<json> ParseLimited(std::string_view text) {
    if (text.empty() || !engine::JsonDepthWithin(text, kJsonDepth)) {
        return std::nullopt;
    }
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        return std::nullopt;
    }
    return j;
}

// Indent -1 keeps the output on one line, and line breaks inside texts are escaped, which the
// one-line-per-event analytics file relies on. The replace handler turns invalid UTF-8 into
// U+FFFD; the default handler would throw.
std::string Dump(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A remote-configuration value as the SDK hands it over: always a text.
std::string ConfigText(const json& v) {
    // Handled apart because dump() would put quotes around the text.
    if (v.is_string()) {
        return v.get<std::string>();
    }
    // The JSON spelling is the text: 3 gives "3" and true gives "true".
    if (v.is_number() || v.is_boolean()) {
        return v.dump();
    }
    // Null, arrays and objects give an empty text.
    return {};
}

// The limit counts bytes, not characters, so the cut can fall inside a multi-byte character and
// the text has to be repaired a second time.
std::string CutName(std::string name) {
    name = ToValidUtf8(name);
    if (name.size() > kMaxNameBytes) {
        name.resize(kMaxNameBytes);
        name = ToValidUtf8(name);  // a cut through a character becomes U+FFFD
    }
    return name;
}

}  // namespace desktop

namespace {

// Zero-padded fixed fields make the times sort correctly as plain text; 45 milliseconds are
// written as ".045".
std::string IsoUtc(const DateTime& t) {
    char buf[40];
    std::snprintf(buf, sizeof(buf), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.millisecond);
    return buf;
}

// What the leaderboard file gave: `whole` when every part of it was taken, `usable`
// when its frame was (the player and the boards), even if some rows were not.
struct LeaderboardRead {
    // A whole read is also usable; the reverse does not hold when rows were skipped.
    bool whole = false;
    bool usable = false;
    std::string player;
    std::map<std::string, std::vector<DesktopBackend::Impl::Row>> boards;
};

// Faults are treated in two grades. A broken frame returns at once with both flags false, while a
// bad board or row is counted and skipped so the rest survives. `why` is set whenever the result
// is not whole.
LeaderboardRead ReadLeaderboard(const std::string& text, std::string* why) {
    LeaderboardRead out;
    auto j = ParseLimited(text);
    if (!j) {
        *why = "not JSON, nested too deep or not UTF-8";
        return out;
    }
    if (!j->is_object()) {
        *why = "not a JSON object";
        return out;
    }
    auto p = j->find("player");
    // Only a wrong kind is an error. A missing player or missing boards is accepted, so "{}" reads
    // as whole, with an empty name and no boards.
    if (p != j->end() && !p->is_string()) {
        *why = "the player is not a text";
        return out;
    }
    auto b = j->find("boards");
    if (b != j->end() && !b->is_object()) {
        *why = "the boards are not an object";
        return out;
    }
    if (p != j->end()) {
        out.player = CutName(p->get<std::string>());
    }
    size_t skipped = 0;
    if (b != j->end()) {
        for (const auto& [id, rows] : b->items()) {
            // A refused board adds one to the count, however many rows it holds.
            if (!rows.is_array() || id.empty() || id.size() > NativeBridge::kMaxNameBytes) {
                ++skipped;
                continue;
            }
            // The entry is created before its rows are checked, so a board whose rows are all
            // refused still exists, empty.
            auto& kept = out.boards[id];
            for (const auto& r : rows) {
                auto n = r.is_object() ? r.find("name") : r.end();
                auto s = r.is_object() ? r.find("score") : r.end();
                // The tests are ordered so that an iterator is dereferenced only after the object
                // and end checks. Scores outside 32 bits are skipped, not clamped: 2147483648 is
                // refused. Rows beyond kMaxBoardRows count as skipped too, so an overlong board
                // makes the file not whole. That limit works in file order, before the sort.
                if (kept.size() >= kMaxBoardRows || !r.is_object() || n == r.end() ||
                    !n->is_string() || s == r.end() || !s->is_number_integer() ||
                    s->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                    s->get<int64_t>() > std::numeric_limits<int32_t>::max()) {
                    ++skipped;
                    continue;
                }
                kept.push_back(
                    {CutName(n->get<std::string>()), static_cast<int32_t>(s->get<int64_t>())});
            }
            // The answers derive a rank from a row's position, so rows must be in descending score
            // order. The stable sort keeps equal scores in file order.
            std::stable_sort(kept.begin(), kept.end(),
                             [](const auto& x, const auto& y) { return x.score > y.score; });
        }
    }
    out.usable = true;
    out.whole = skipped == 0;
    if (!out.whole) {
        *why = std::to_string(skipped) + (skipped == 1 ? " row or board" : " rows or boards") +
               " of a wrong shape";
    }
    return out;
}

// The consent as a phone's SDK would give it, for trying the consent screens in the
// window: "answer" (text), "tcf" (text) and "region" (0 or 1), each replacing the
// configured value; a value of another kind is logged and left out.
void ReadConsentFile(const std::filesystem::path& folder, DesktopBackendConfig* config) {
    const std::string name = DesktopBackend::kConsentFile;
    std::string text;
    std::string why;
    // The file is optional, so a missing one is passed over silently, while one that exists but
    // cannot be read is logged.
    switch (DesktopFiles::Read((folder / name).string(), kMaxFileBytes, &text, &why)) {
        case DesktopFiles::ReadResult::Missing:
            return;
        case DesktopFiles::ReadResult::Unreadable:
            Log::Error("Desktop services: " + name + " is unreadable (" + why +
                       "); the configured consent applies");
            return;
        case DesktopFiles::ReadResult::Ok:
            break;
    }
    const std::optional<json> j = ParseLimited(text);
    if (!j || !j->is_object()) {
        Log::Error("Desktop services: " + name +
                   " is not a JSON object; the configured consent applies");
        return;
    }
    // Gathers the faults of all three keys so that one log line covers them; each key is still
    // judged alone, and a bad one does not stop the others from applying.
    bool leftOut = false;
    if (auto it = j->find("answer"); it != j->end()) {
        leftOut = leftOut || !it->is_string();
        if (it->is_string()) {
            config->consentAnswer = it->get<std::string>();
        }
    }
    if (auto it = j->find("tcf"); it != j->end()) {
        leftOut = leftOut || !it->is_string();
        if (it->is_string()) {
            config->tcfString = it->get<std::string>();
        }
    }
    if (auto it = j->find("region"); it != j->end()) {
        // The integer test comes first, so true and 1.0 are left out as well as numbers such as 2.
        const bool bit = it->is_number_integer() && (*it == 0 || *it == 1);
        leftOut = leftOut || !bit;
        if (bit) {
            config->gdprRegion = it->get<int32_t>();
        }
    }
    if (leftOut) {
        Log::Error("Desktop services: " + name +
                   ": a value that is not text (answer, tcf) or 0 or 1 (region) is left out");
    }
    Log::Info("Desktop services: consent read from " + name);
}

bool IsWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace

// `c` is moved from by the first initialiser, so the others read `config`. Members are initialised
// in the order the class declares them, so config, folder and files must be declared before the
// members built from them.
DesktopBackend::Impl::Impl(DesktopBackendConfig c)
    : config(std::move(c)),
      folder(config.dataFolder),
      files(config.fileOps != nullptr ? *config.fileOps : DesktopFiles::RealOps()),
      answers(config.answerDelayFrames),
      analytics((folder / kAnalyticsFile).string(), kAnalyticsRotateBytes, files) {
    interstitialSeconds = config.interstitialSeconds;
    videoSeconds = config.videoSeconds;
    // Set before LoadLeaderboard(), which replaces it when the file names a player.
    playerName = CutName(config.playerName);
    // Not the engine's generator: the game's random sequence must not depend on this.
    std::random_device rd;
    // Two 32-bit values of eight hex digits each, plus the terminating zero, make 17.
    char hex[17];
    std::snprintf(hex, sizeof(hex), "%08x%08x", static_cast<unsigned>(rd()),
                  static_cast<unsigned>(rd()));
    // Drawn anew at each construction and not stored here, so the id differs from run to run.
    deviceId = config.platformName + "-" + hex;

    // Start-up reads (before the first frame): the remote configuration and the leaderboard.
    std::string text;
    std::string why;
    const std::string remotePath = (folder / kRemoteConfigFile).string();
    switch (DesktopFiles::Read(remotePath, kMaxFileBytes, &text, &why)) {
        case DesktopFiles::ReadResult::Ok:
            // Only an object is taken; any other valid JSON, such as an array, falls through to
            // the error below and leaves `remote` as it was.
            if (auto j = ParseLimited(text); j && j->is_object()) {
                remote = std::move(*j);
                Log::Info("Desktop services: remote configuration read from " +
                          std::string(kRemoteConfigFile));
                break;
            }
            Log::Error("Desktop services: " + std::string(kRemoteConfigFile) +
                       " is not a JSON object; the defaults apply");
            break;
        case DesktopFiles::ReadResult::Unreadable:
            Log::Error("Desktop services: " + std::string(kRemoteConfigFile) + " is unreadable (" +
                       why + "); the defaults apply");
            break;
        case DesktopFiles::ReadResult::Missing:
            break;
    }
    // Overwrites fields of `config` in place, so it has to run before anything uses the consent
    // values.
    ReadConsentFile(folder, &config);
    LoadLeaderboard();
}

// A file the reader cannot take whole is renamed, never overwritten: the player's rows
// stay on the disk for whoever wants them back.
void DesktopBackend::Impl::LoadLeaderboard() {
    const std::string path = (folder / kLeaderboardFile).string();
    std::string text;
    std::string why;
    DesktopFiles::ReadResult read = DesktopFiles::Read(path, kMaxFileBytes, &text, &why);
    if (read == DesktopFiles::ReadResult::Missing) {
        return;
    }
    // Stays neither whole nor usable when the read failed, so an unreadable file takes the same
    // path below as a broken one, with `why` coming from the read.
    LeaderboardRead got;
    if (read == DesktopFiles::ReadResult::Ok) {
        got = ReadLeaderboard(text, &why);
    }
    if (got.whole) {
        playerName = got.player.empty() ? playerName : got.player;
        boards = std::move(got.boards);
        return;
    }
    // Rows that could be read are used even though the file is about to be moved; the next save
    // then writes them to a new file under the old name.
    const bool some = got.usable;
    if (some) {
        playerName = got.player.empty() ? playerName : got.player;
        boards = std::move(got.boards);
    }
    std::string aside;
    std::string moveWhy;
    DateTime now = Clock::UtcNow();
    // Fourteen digits and the terminating zero fit in 16; the stamp is in UTC.
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    const std::string what = some ? " has rows that cannot be read (" : " is unreadable (";
    if (DesktopFiles::KeepAside(files, path, stamp, &aside, &moveWhy)) {
        Log::Error("Desktop services: " + std::string(kLeaderboardFile) + what + why +
                   "); kept it as " + aside + (some ? " and took the rest" : " and started empty"));
        return;
    }
    // SaveLeaderboard() checks this flag and leaves the disk alone, since a save would replace the
    // file that could not be moved. Scores still change in memory.
    leaderboardWritable = false;
    Log::Error("Desktop services: " + std::string(kLeaderboardFile) + what + why +
               ") and could not be kept aside (" + moveWhy +
               "); it is left as it is and this run's scores are not saved");
}

// ============================================================================ analytics
void DesktopBackend::Impl::Record(const char* channel, const char* type, std::string name,
                                  std::string properties) {
    // Taken on the calling thread, so the line carries the time of the event and not the time the
    // worker got round to it.
    std::string time = IsoUtc(Clock::UtcNow());
    // `channel` and `type` are captured as bare pointers, so they must outlive the job, as string
    // literals do. The texts are moved in and owned by the job.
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
            // Properties that parse are nested as JSON, so {"a":1} stays an object; anything else,
            // such as a=1, is kept as a plain text rather than lost.
            auto parsed = ParseLimited(properties);
            line["properties"] = parsed ? std::move(*parsed) : json(properties);
        }
        AppendLine(Dump(line));
    });
}

void DesktopBackend::Impl::AppendLine(std::string line) {
    // A configured sink takes the place of the file entirely, and the write observer is then not
    // called.
    if (config.analyticsSink) {
        config.analyticsSink(line);
        return;
    }
    if (config.writeObserver) {
        config.writeObserver(kAnalyticsFile);
    }
    analytics.Append(std::move(line));
}

// ============================================================================ answers
void DesktopBackend::Impl::Answer(int32_t index, ArgumentFn argument) {
    // The target is copied under the lock, so the answer goes to whatever was registered at the
    // time of the call, even if the registration changes before the worker runs.
    std::pair<std::string, std::string> target;
    {
        std::lock_guard lock(mutex);
        auto it = registrations.find(index);
        if (it == registrations.end()) {
            Log::Info("Desktop services: no callback registered under " + std::to_string(index));
            return;
        }
        target = it->second;
    }
    // Taken here and not on the worker, so the answer's place and frame are tied to the call. It
    // comes after the lookup because a ticket taken for an unregistered callback would never be
    // fulfilled.
    engine::AnswerSchedule::Ticket ticket = answers.Take();
    // `argument` runs on the worker without the mutex held, so it may lock it itself, as
    // TopAnswer() and PlayerAnswer() do. A null function sends the callback without an argument.
    worker.Post([ticket, target = std::move(target), argument = std::move(argument)] {
        ticket.Fulfil({{target.first, target.second, argument ? argument() : std::nullopt}});
    });
}

// Gives the first kTopRows rows, ranked from 1, for example
// 1#[{"name":"Ann","rank":1,"score":90}]. An unknown board gives "1#[]", so the game still gets an
// answer.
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

// Finds the first row under the player's name. The rank is its place on the full board, so it is
// not limited to kTopRows: index 41 gives rank 42. No such row gives "1#[]".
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

void DesktopBackend::Impl::SaveLeaderboard() {
    json j = json::object();
    {
        // The lock covers only the copy into JSON; the slow file write happens after it, so other
        // threads do not wait for the disk.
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
    if (!leaderboardWritable) {
        return;  // the unreadable file in its place is not ours to overwrite
    }
    if (config.writeObserver) {
        config.writeObserver(kLeaderboardFile);
    }
    std::string error;
    const std::string path = (folder / kLeaderboardFile).string();
    if (!DesktopFiles::Replace(files, path, j.dump(2, ' ', false, json::error_handler_t::replace),
                               &error)) {
        // The old file is untouched; the next score writes the whole board again.
        if (!leaderboardFailing) {
            // Set at the first failure and cleared by the next success, so a lasting fault is
            // logged once and its end once. The flag is used outside the mutex, so saves must not
            // run on two threads at a time.
            leaderboardFailing = true;
            Log::Error("Desktop services: cannot write " + path + " (" + error +
                       "); the scores are kept in memory and written with the next one");
        }
        return;
    }
    if (leaderboardFailing) {
        leaderboardFailing = false;
        Log::Info("Desktop services: " + path + " is written again");
    }
}

// ============================================================================ adverts
void DesktopBackend::Impl::ShowAd(bool video) {
    float seconds = 0.0f;
    {
        std::lock_guard lock(mutex);
        seconds = video ? videoSeconds : interstitialSeconds;
    }
    // The overlay lives in the scene and can outlast this object. A weak pointer lets a late end
    // callback do nothing; a shared one would keep the backend alive.
    std::weak_ptr<Impl> self = weak_from_this();
    AdOverlay* o = AdOverlay::Show(video ? "Rewarded video" : "Advertisement", seconds, video,
                                   [self, video](bool finished) {
                                       if (auto s = self.lock()) {
                                           s->AdEnded(video, finished);
                                       }
                                   });
    // The scene may remove the node by itself, which a raw pointer cannot show, so its alive token
    // is kept beside it.
    overlay = o->GetNode();
    overlayAlive = overlay->AliveToken();
    char line[96];
    std::snprintf(line, sizeof(line), "Desktop services: %s shows for %.1f s",
                  video ? "rewarded video" : "interstitial", static_cast<double>(seconds));
    Log::Info(line);
    // An interstitial answers twice, on show here and on hide in AdEnded(); a video answers once,
    // when it ends.
    if (!video) {
        Answer(Index::CALLBACK_TYPE_ADS_SHOW, nullptr);
    }
}

void DesktopBackend::Impl::AdEnded(bool video, bool finished) {
    // Cleared before the answer is queued, so the backend no longer counts the advert as showing.
    overlay = nullptr;
    overlayAlive.reset();
    if (video) {
        Log::Info(finished ? "Desktop services: rewarded video finished"
                           : "Desktop services: rewarded video closed early");
        // Exactly one of the two callbacks is sent, both with the same tag. An interstitial
        // ignores `finished` and reports hide either way.
        Answer(finished ? Index::CALLBACK_TYPE_REWARDADS_FINISHED
                        : Index::CALLBACK_TYPE_REWARDADS_INTERRUPT,
               [] { return std::string(kVideoTag); });
    } else {
        Log::Info("Desktop services: interstitial closed");
        Answer(Index::CALLBACK_TYPE_ADS_HIDE, nullptr);
    }
}

// ============================================================================ platform
void DesktopBackend::Impl::Unavailable(const std::string& what) {
    // insert() reports true only for a text not seen before, so a call repeated every frame is
    // logged once.
    if (reported.insert(what).second) {
        Log::Info("Desktop services: " + NativeBridge::Printable(what) +
                  " is not available on the desktop");
    }
}

void DesktopBackend::Impl::OpenWeb(const std::string& url) {
    // Other schemes never reach the system's opener through here; that includes the "mailto:"
    // links from MailUrl().
    if (!IsWebAddress(url)) {
        Log::Error("Desktop services: refused to open \"" + NativeBridge::Printable(url) + "\"");
        return;
    }
    Platform::OpenURL(url);
}

std::string DesktopBackend::Impl::MailUrl(const std::string& address, const std::string& subject,
                                          const std::string& body) const {
    // Each part is encoded separately, so a "&" in the subject becomes %26 and cannot start a new
    // field of the link.
    return "mailto:" + engine::UrlEncodeAddress(address) +
           "?subject=" + engine::UrlEncodeForm(subject) + "&body=" + engine::UrlEncodeForm(body);
}

void DesktopBackend::Impl::Schedule(int32_t id, int32_t day, int32_t hour, int32_t minute,
                                    std::string title, std::string content) {
    // The three values add up to a delay from now, not a time of day: 1 day, 2 hours and 30
    // minutes give 86400 + 7200 + 1800 = 95400 seconds. Negative parts count as 0, and hours and
    // minutes are each capped at 366 days' worth. The 64-bit arithmetic matters, as 25000 days
    // already exceed 32 bits of seconds.
    int64_t seconds = static_cast<int64_t>(std::max(day, 0)) * 86400 +
                      static_cast<int64_t>(std::clamp(hour, 0, 24 * 366)) * 3600 +
                      static_cast<int64_t>(std::clamp(minute, 0, 60 * 24 * 366)) * 60;
    Notification n{id, Clock::Now() + std::chrono::seconds(seconds), ToValidUtf8(title),
                   ToValidUtf8(content)};
    Log::Info("Desktop services: notification " + std::to_string(id) + " scheduled for " +
              Clock::ToLocal(n.due).ToString() + ": " + NativeBridge::Printable(n.title) + " / " +
              NativeBridge::Printable(n.content));
    std::lock_guard lock(mutex);
    // A repeated id replaces its older entry and moves to the end. Doing this before the size
    // check means a replacement in a full list pushes out no other entry.
    std::erase_if(notifications, [id](const Notification& o) { return o.id == id; });
    if (notifications.size() >= kMaxNotifications) {
        // The entry added longest ago goes, which need not be the one due first.
        notifications.erase(notifications.begin());
    }
    notifications.push_back(std::move(n));
}

// ============================================================================ backend
DesktopBackend::DesktopBackend(DesktopBackendConfig config)
    : mImpl(std::make_shared<Impl>(std::move(config))) {}

DesktopBackend::~DesktopBackend() {
    if (mImpl->ShowingAd()) {
        Node::Destroy(mImpl->overlay);  // its end callback finds the backend gone
    }
}

BridgeResult DesktopBackend::Call(const std::string& className, const std::string& method,
                                  const BridgeArgs& args) {
    // Must come before the SDK class check, which turns away every other class.
    if (className == kGdprTcfJavaClass && method == GdprTcfMethod::getTcfString) {
        return BridgeResult(mImpl->config.tcfString);
    }
    if (className != mImpl->config.sdkClassName) {
        mImpl->Unavailable(className + "." + method);
        return {};
    }
    return mImpl->Call(method, args);
}

engine::BridgeObjectId DesktopBackend::NewObject(const std::string& className,
                                                 const BridgeArgs& /*args*/) {
    if (className != kPrivacyWebJavaClass) {
        mImpl->Unavailable("objects of " + className);
        // 0 stands for no object.
        return 0;
    }
    // A handful at most: the settings dialog makes one for the whole run.
    if (mImpl->webViews.size() >= 16) {
        // Ids grow, so the first key is the oldest object. Later calls on it find nothing and get
        // an empty result.
        mImpl->webViews.erase(mImpl->webViews.begin());
    }
    const engine::BridgeObjectId id = mImpl->nextObject++;
    // Creates the entry with an empty receiver path, which registerReceiverPath fills in later.
    mImpl->webViews[id];
    return id;
}

BridgeResult DesktopBackend::CallObject(engine::BridgeObjectId object, const std::string& method,
                                        const BridgeArgs& args) {
    auto it = mImpl->webViews.find(object);
    // A released, displaced or unknown id is answered with an empty result and no log line.
    if (it == mImpl->webViews.end()) {
        return {};
    }
    if (method == PrivacyWebMethod::registerReceiverPath) {
        std::string path = ArgText(args, 0);
        // A refused path leaves the one registered earlier in place.
        if (path.size() > NativeBridge::kMaxNameBytes) {
            Log::Error("Desktop services: a receiver path longer than " +
                       std::to_string(NativeBridge::kMaxNameBytes) + " bytes is refused");
            return {};
        }
        it->second = std::move(path);
    } else if (method == PrivacyWebMethod::openPrivacyWeb) {
        Log::Info(
            "Desktop services: the privacy page opens in the browser; its requests reach "
            "the game only when sent to " +
            NativeBridge::Printable(it->second) + " by hand (plonkit-sim's native verb)");
        mImpl->OpenWeb(mImpl->config.privacyUrl);
    } else if (method == PrivacyWebMethod::closeHtml) {
        Log::Info("Desktop services: the privacy page is the browser's to close");
    } else {
        mImpl->Unavailable(std::string(kPrivacyWebJavaClass) + "." + method);
    }
    return {};
}

void DesktopBackend::ReleaseObject(engine::BridgeObjectId object) {
    mImpl->webViews.erase(object);
}

// Objects that have not registered a path yet appear as empty texts.
std::vector<std::string> DesktopBackend::WebViewReceivers() const {
    std::vector<std::string> out;
    for (const auto& [id, path] : mImpl->webViews) {
        out.push_back(path);
    }
    return out;
}

void DesktopBackend::HandOverAnswers() {
    mImpl->answers.DeliverDue();
}

void DesktopBackend::Flush() {
    // One more try for analytics lines that are waiting for the disk.
    Impl* impl = mImpl.get();
    // Posted rather than called, because the log belongs to the worker. It runs after the jobs
    // already queued, and Drain() then waits for it, so the raw pointer stays valid.
    impl->worker.Post([impl] { impl->analytics.Retry(); });
    impl->worker.Drain();
}

// ShowAd() copies the length when it starts, so an advert already showing keeps its old one.
void DesktopBackend::SetAdSeconds(float interstitialSeconds, float videoSeconds) {
    std::lock_guard lock(mImpl->mutex);
    mImpl->interstitialSeconds = interstitialSeconds;
    mImpl->videoSeconds = videoSeconds;
}

// Returns a copy made under the lock, so the caller can walk it while new notifications are
// scheduled.
std::vector<DesktopBackend::Notification> DesktopBackend::Notifications() const {
    std::lock_guard lock(mImpl->mutex);
    return mImpl->notifications;
}

Node* DesktopBackend::OverlayNode() const {
    return mImpl->ShowingAd() ? mImpl->overlay : nullptr;
}

bool DesktopBackend::SystemOnline() {
#ifdef __EMSCRIPTEN__
    return true;  // a browser shows no interfaces; its services ask the browser (onlineProbe)
#else
    ifaddrs* list = nullptr;
    // When the interfaces cannot be listed, the system counts as offline.
    if (::getifaddrs(&list) != 0) {
        return false;
    }
    bool online = false;
    // Walks with a second pointer, since freeifaddrs() needs the head of the list. The loop ends
    // at the first interface that qualifies.
    for (ifaddrs* a = list; a != nullptr && !online; a = a->ifa_next) {
        // getifaddrs() may list an interface without an address, and reading its family would then
        // dereference null.
        if (a->ifa_addr == nullptr) {
            continue;
        }
        int family = a->ifa_addr->sa_family;
        unsigned flags = a->ifa_flags;
        // The family test drops link-layer entries. UP means enabled and RUNNING means
        // operational, so an enabled port without a cable does not count. None of this shows that
        // the internet can be reached.
        online = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) != 0 &&
                 (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    }
    ::freeifaddrs(list);
    return online;
#endif
}

// The table of the SDK's methods that the desktop answers: analytics calls become lines of
// the analytics file, tracking calls a line with their name, and every other method its
// handler; a method without one is reported once as not available.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/bridge/UrlEncode.h"
#include "services/SdkCodes.h"
#include "services/desktop/DesktopBackendState.h"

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

namespace {

using Handler = BridgeResult (*)(DesktopBackend::Impl&, const BridgeArgs&);

// The result for calls that hand nothing back directly. Handlers whose outcome reaches the game
// later through Answer return it as well.
BridgeResult None() {
    return {};
}

// Analytics calls: method code -> channel, kind, where the name and the properties sit.
struct AnalyticsCall {
    const char* channel;
    const char* type;
    // Both positions count from 0 in the call's argument list. Call tests the sign before casting
    // to size_t, since -1 would otherwise become a huge index.
    int nameArg;   // -1: no name
    int propsArg;  // -1: no properties
};

// Built on first use and only read afterwards. With TGAEvent, argument 0 becomes the name and
// argument 1 the properties; with setTGAUserProperties the name stays empty and argument 0 is the
// properties.
const std::unordered_map<std::string, AnalyticsCall>& AnalyticsCalls() {
    static const std::unordered_map<std::string, AnalyticsCall> m = {
        {SdkMethod::TGAEvent, {"tga", "event", 0, 1}},
        {SdkMethod::setTGAEventPublicProperties, {"tga", "public_properties", -1, 0}},
        {SdkMethod::setTGAUserProperties, {"tga", "user_properties", -1, 0}},
        {SdkMethod::setTGAUserPropertiesOnce, {"tga", "user_properties_once", -1, 0}},
        {SdkMethod::addTGAUserProperties, {"tga", "user_properties_add", -1, 0}},
        {SdkMethod::firebaseEvent, {"firebase", "event", 0, -1}},
        {SdkMethod::firebaseEventWithProperties, {"firebase", "event", 0, 1}},
        {SdkMethod::firebaseEventBatch, {"firebase", "event_batch", 0, 1}},
        {SdkMethod::firebaseEventBatchOverride, {"firebase", "event_batch_override", 0, 1}},
        {SdkMethod::FacebookEvent, {"facebook", "event", 0, -1}},
        {SdkMethod::YAMEvent, {"yam", "event", 0, 1}},
        {SdkMethod::YAMSetUserProfile, {"yam", "user_profile", -1, 0}},
        {SdkMethod::YAMAddUserProfile, {"yam", "user_profile_add", -1, 0}},
        {SdkMethod::tenjinEvent, {"tenjin", "event", 0, -1}},
    };
    return m;
}

// Tracking calls without properties of their own: method code -> the call's name.
const std::unordered_map<std::string, const char*>& TrackingCalls() {
    static const std::unordered_map<std::string, const char*> m = {
        {SdkMethod::addDayStartLevel, "addDayStartLevel"},
        {SdkMethod::addDayCompleteLevel, "addDayCompleteLevel"},
        {SdkMethod::sendLevelEventToFB, "sendLevelEventToFB"},
        {SdkMethod::sendAdEventToFB, "sendAdEventToFB"},
        {SdkMethod::gameLoadFinish, "gameLoadFinish"},
        {SdkMethod::SucPassLevel, "SucPassLevel"},
        {SdkMethod::setIsNewUser, "setIsNewUser"},
        {SdkMethod::setGDPRResult, "setGDPRResult"},
        {SdkMethod::startLevel, "startLevel"},
        {SdkMethod::finishLevel, "finishLevel"},
        {SdkMethod::addEventSentCountry, "addEventSentCountry"},
        {SdkMethod::loginTGA, "loginTGA"},
        {SdkMethod::logoutTGA, "logoutTGA"},
        {SdkMethod::tenjinEventWithValue, "tenjinEventWithValue"},
    };
    return m;
}

// Packs the boxed arguments into one JSON array, keeping numbers as numbers and a text list as a
// nested array: the int 3, the text "a" and the list x, y become [3,"a",["x","y"]]. A boxed type
// that no branch tests for would add no element, so a new type needs its own branch here.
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
    // These texts come straight from the game and may hold invalid UTF-8, on which the JSON
    // library's own dump() throws by default. Dump does not.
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

// Reads one cell of the "slots" object in the remote configuration, whose keys are decimal texts.
// With {"slots":{"7":["a","b"]}}, index 7 and which 1 give "b", while which 2 fails the size check
// and gives an empty text, as does an unknown index. No lock is taken because remote does not
// change after construction.
std::string Slot(const DesktopBackend::Impl& s, int32_t index, size_t which) {
    // find() on a JSON value that is not an object returns end(), so a configuration of another
    // shape takes the same exit as a missing key.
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

// Looks at the top level of the remote configuration, unlike RemoteValue, which searches inside
// its "config" object. A missing key reads as an empty text.
std::string RemoteText(const DesktopBackend::Impl& s, const char* key) {
    auto it = s.remote.find(key);
    return it == s.remote.end() ? std::string() : ConfigText(*it);
}

// Returns a pointer into s.remote, which stays valid because remote is only read after
// construction. Null means the key or the whole "config" object is missing, and the caller picks
// the default for its own type. A key holding a JSON null still gives a non-null pointer.
const json* RemoteValue(const DesktopBackend::Impl& s, const std::string& key) {
    auto cfg = s.remote.find("config");
    if (cfg == s.remote.end() || !cfg->is_object()) {
        return nullptr;
    }
    auto it = cfg->find(key);
    return it == cfg->end() ? nullptr : &*it;
}

// Answers 1 when the kind has been initialised and no advert is on screen. Both kinds share the
// one overlay, so a running video also makes interstitials report 0 until it has gone.
BridgeResult AdReady(DesktopBackend::Impl& s, bool video) {
    bool ready = (video ? s.videoReady : s.interstitialReady) && !s.ShowingAd();
    return Int(ready ? 1 : 0);
}

// Nothing is loaded here: setting the flag is the whole initialisation, so a readiness query right
// after it can already answer 1. The init variants for interstitials share this handler.
BridgeResult InitInterstitial(DesktopBackend::Impl& s, const BridgeArgs&) {
    s.interstitialReady = true;
    return None();
}

// Videos have a flag of their own, so initialising interstitials does not make a video available.
BridgeResult InitVideo(DesktopBackend::Impl& s, const BridgeArgs&) {
    s.videoReady = true;
    return None();
}

// Checks readiness again because the game may ask to show without querying first. The return value
// carries the outcome: the tag is returned only once ShowAd has been called, and a refused request
// starts no overlay.
BridgeResult ShowInterstitial(DesktopBackend::Impl& s, const BridgeArgs&) {
    if (!s.interstitialReady || s.ShowingAd()) {
        return Text("");
    }
    s.ShowAd(false);
    return Text(kVideoTag);
}

BridgeResult ShowVideo(DesktopBackend::Impl& s, const BridgeArgs&) {
    // The return value is the same on both paths, so the game learns the outcome from a callback.
    // The ShowingAd test also keeps a second request from starting another advert over the one on
    // screen.
    if (!s.videoReady || s.ShowingAd()) {
        // The SDK answers every show request; without a video that is "not finished".
        s.Answer(Index::CALLBACK_TYPE_REWARDADS_INTERRUPT, [] { return std::string(kVideoTag); });
        return None();
    }
    s.ShowAd(true);
    return None();
}

// Arguments 0 to 3 are the id, day, hour and minute; 4 and 5 are the lists of titles and contents.
// An empty or missing list gives an empty text, because indexing element 0 of an empty vector is
// undefined.
BridgeResult ScheduleFirstOfArrays(DesktopBackend::Impl& s, const BridgeArgs& a) {
    auto t = ArgTexts(a, 4);
    auto c = ArgTexts(a, 5);
    s.Schedule(ArgInt(a, 0), ArgInt(a, 1), ArgInt(a, 2), ArgInt(a, 3), t.empty() ? "" : t[0],
               c.empty() ? "" : c[0]);
    return None();
}

// The sharing methods and copyToClipboard all end here, whatever network they name. Only argument
// 0 is used, and it is turned into valid UTF-8 before it leaves the game.
BridgeResult Share(DesktopBackend::Impl&, const BridgeArgs& a) {
    std::string text = ToValidUtf8(ArgText(a, 0));
    Platform::SetClipboardText(text);
    Log::Info("Desktop services: share text copied to the clipboard");
    return None();
}

// The address comes from the configuration and the call's arguments are ignored, which lets the
// rating, store and dianZan methods share this handler.
BridgeResult OpenStorePage(DesktopBackend::Impl& s, const BridgeArgs&) {
    s.OpenWeb(s.config.storeUrl);
    return None();
}

// Keeps one row per player name on a board, with the best score first. If a board holds 90, 70 and
// 50 and the player owns the 50, submitting 80 changes that row and the sort gives 90, 80, 70.
// Submitting 40 instead returns early, without a sort or a save.
BridgeResult Submit(DesktopBackend::Impl& s, const BridgeArgs& a) {
    int32_t score = ArgInt(a, 0);
    std::string board = ArgText(a, 1);
    // Must come before the lookup in boards: operator[] creates an entry for a name it does not
    // know, so a refused name would otherwise leave an empty board behind.
    if (board.empty() || board.size() > NativeBridge::kMaxNameBytes) {
        return None();
    }
    {
        std::lock_guard lock(s.mutex);
        auto& rows = s.boards[board];
        auto it = std::find_if(rows.begin(), rows.end(), [&](const DesktopBackend::Impl::Row& r) {
            return r.name == s.playerName;
        });
        if (it == rows.end()) {
            // The sort below leaves the lowest score last, so that row makes room and the board
            // stays within kMaxBoardRows. The removal invalidates the iterator found above, which
            // is not used again on this path.
            if (rows.size() >= kMaxBoardRows) {
                rows.pop_back();
            }
            rows.push_back({s.playerName, score});
        } else if (score > it->score) {
            it->score = score;
        } else {
            return None();  // not a better score: nothing changes
        }
        // Stable, so a tie favours whoever was there first: a new row is added at the back, and an
        // improved one moves up from below, so both end behind rows that already had the same
        // score.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& x, const auto& y) { return x.score > y.score; });
    }
    // Posted after the lock's block has ended, and run on the worker so that the game does not
    // wait for the disk. Capturing s by reference relies on worker being the last member of Impl:
    // it finishes its queue before the other members are destroyed.
    s.worker.Post([&s] { s.SaveLeaderboard(); });
    return None();
}

BridgeResult Vibrate(DesktopBackend::Impl&, const BridgeArgs& a) {
    // Limits the duration while it is still 64 bits wide, so the cast to int cannot change it: -20
    // becomes 0 and 9000 becomes 5000. A missing argument gives 0.
    int64_t ms = std::clamp<int64_t>(ArgLong(a, 0), 0, 5000);
    Platform::Vibrate(static_cast<int>(ms));
    return None();
}

BridgeResult Locale(DesktopBackend::Impl&, const BridgeArgs&) {
    return Text(Platform::SystemLocale());
}

// Handler is a plain function pointer, so the lambdas here cannot capture anything and must reach
// their state through the Impl they are given. Call consults the analytics and tracking tables
// first, so an entry here has no effect if its code is also in one of those.
const std::unordered_map<std::string, Handler>& Handlers() {
    static const std::unordered_map<std::string, Handler> m = {
        // ---- callbacks
        {SdkMethod::subscribeCallBackFunctions,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             int32_t index = ArgInt(a, 0);
             std::string receiver = ArgText(a, 1);
             std::string method = ArgText(a, 2);
             {
                 std::lock_guard lock(s.mutex);
                 // A second subscription for the same index replaces the earlier receiver and
                 // method.
                 s.registrations[index] = {receiver, method};
             }
             // Subscribing to this callback is itself the request for the consent answer. The
             // registration has to be stored first, because Answer looks up its target at the
             // moment it is called. The lock has to be released first as well, since std::mutex is
             // not recursive and registrations is guarded by it.
             if (index == Index::CALLBACK_TYPE_SHOWGDPRDIALOG) {
                 s.Answer(Index::CALLBACK_TYPE_SHOWGDPRDIALOG, [&s] { return s.config.consentAnswer; });
             }
             return None();
         }},
        // ---- banner
        {SdkMethod::initBanner,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             s.bannerReady = true;
             // A non-zero argument 3 reports the banner as shown straight from the initialisation.
             // When it is zero or missing, the game hears nothing until it calls showBanner.
             if (ArgInt(a, 3) != 0) {
                 s.Answer(Index::CALLBACK_TYPE_BANNER_SHOW, nullptr);
             }
             return None();
         }},
        {SdkMethod::initBannerNav,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             s.bannerReady = true;
             if (ArgInt(a, 3) != 0) {
                 s.Answer(Index::CALLBACK_TYPE_BANNER_SHOW, nullptr);
             }
             return None();
         }},
        {SdkMethod::ifSucFetchBanner, [](DesktopBackend::Impl& s, const BridgeArgs&) { return Int(s.bannerReady ? 1 : 0); }},
        {SdkMethod::showBanner,
         [](DesktopBackend::Impl& s, const BridgeArgs&) {
             // No banner is drawn on the desktop; the game still hears that it showed.
             int32_t index = s.bannerReady ? Index::CALLBACK_TYPE_BANNER_SHOW : Index::CALLBACK_TYPE_BANNER_FAILED;
             // Without an earlier initialisation, or after removeBanner, the game hears the
             // failure callback here instead of the shown one.
             s.Answer(index, nullptr);
             return None();
         }},
        {SdkMethod::hideBanner, [](DesktopBackend::Impl&, const BridgeArgs&) { return None(); }},
        {SdkMethod::removeBanner,
         [](DesktopBackend::Impl& s, const BridgeArgs&) {
             // Hiding leaves this flag alone but removing clears it, so after a removal showBanner
             // reports failure until a banner is initialised again.
             s.bannerReady = false;
             return None();
         }},
        {SdkMethod::getBannerHeightPx, [](DesktopBackend::Impl&, const BridgeArgs&) { return Int(0); }},
        // ---- interstitials
        {SdkMethod::initInterstitial, InitInterstitial},
        {SdkMethod::initInterstitialGroup, InitInterstitial},
        {SdkMethod::initInterstitialSyncGroup, InitInterstitial},
        {SdkMethod::initAmazon, [](DesktopBackend::Impl&, const BridgeArgs&) { return None(); }},
        {SdkMethod::initAmazonWithTestMode, [](DesktopBackend::Impl&, const BridgeArgs&) { return None(); }},
        {SdkMethod::isCanShowInterstitial, [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, false); }},
        {SdkMethod::isCanShowInterstitialGroup, [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, false); }},
        {SdkMethod::isCanShowInterstitialSyncGroup, [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, false); }},
        {SdkMethod::isCanShowInterstitialInterval, [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, false); }},
        {SdkMethod::isCanShowInterstitialGroupInterval, [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, false); }},
        {SdkMethod::isCanShowInterstitialSyncGroupInterval, [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, false); }},
        {SdkMethod::showInterstitial, ShowInterstitial},
        {SdkMethod::showInterstitialGroup, ShowInterstitial},
        {SdkMethod::showInterstitialSyncGroup, ShowInterstitial},
        {SdkMethod::showInterstitialInterval, ShowInterstitial},
        {SdkMethod::showInterstitialGroupInterval, ShowInterstitial},
        {SdkMethod::showInterstitialSyncGroupInterval, ShowInterstitial},
        {SdkMethod::getInterstitialIndex, [](DesktopBackend::Impl&, const BridgeArgs&) { return Int(0); }},
        // ---- rewarded videos
        {SdkMethod::initRewardVideo, InitVideo},
        {SdkMethod::initRewardVideoGroup, InitVideo},
        {SdkMethod::initRewardVideoSyncGroup, InitVideo},
        {SdkMethod::isRewardVideoHP, [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, true); }},
        {SdkMethod::isCanShowRewardVideo, [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, true); }},
        {SdkMethod::isCanShowRewardVideoGroup, [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, true); }},
        {SdkMethod::isCanShowRewardVideoSyncGroup, [](DesktopBackend::Impl& s, const BridgeArgs&) { return AdReady(s, true); }},
        {SdkMethod::showRewardVideo, ShowVideo},
        {SdkMethod::showRewardVideoGroup, ShowVideo},
        {SdkMethod::showRewardVideoSyncGroup, ShowVideo},
        // ---- leaderboards
        {SdkMethod::authenticateLocalPlayer,
         [](DesktopBackend::Impl&, const BridgeArgs&) {
             Log::Info("Desktop services: signed in to the local leaderboard");
             return None();
         }},
        {SdkMethod::submitScoreToCatagory, Submit},
        {SdkMethod::getGameCenterTopScores,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             std::string board = ArgText(a, 0);
             // The board name is captured by value because the function runs on the worker, when
             // this handler's locals are already gone.
             s.Answer(Index::CALLBACK_TYPE_GETGAMECENTERSCORES, [&s, board] { return s.TopAnswer(board); });
             return None();
         }},
        {SdkMethod::getPlayerScore,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             std::string board = ArgText(a, 0);
             // Goes out under the same callback index as the top scores, so one registered
             // receiver gets both kinds of answer.
             s.Answer(Index::CALLBACK_TYPE_GETGAMECENTERSCORES, [&s, board] { return s.PlayerAnswer(board); });
             return None();
         }},
        {SdkMethod::showGameCenter,
         [](DesktopBackend::Impl&, const BridgeArgs&) {
             Log::Info("Desktop services: the leaderboards are the game's own screens on the desktop");
             return None();
         }},
        {SdkMethod::showLeaderboard,
         [](DesktopBackend::Impl&, const BridgeArgs&) {
             Log::Info("Desktop services: the leaderboards are the game's own screens on the desktop");
             return None();
         }},
        // ---- rating, store, web, mail, sharing
        {SdkMethod::rateAppSystem, OpenStorePage},
        {SdkMethod::rateAppPopup, OpenStorePage},
        {SdkMethod::openStore, OpenStorePage},
        {SdkMethod::openStoreApp,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             // Accepts either the package name or the full store address of this game, and both
             // open the configured address. Any other value is only reported as unavailable.
             if (ArgText(a, 0) == s.config.packageName || ArgText(a, 0) == s.config.storeUrl) {
                 s.OpenWeb(s.config.storeUrl);
             } else {
                 s.Unavailable("the store page of another application");
             }
             return None();
         }},
        {SdkMethod::openUrl,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             s.OpenWeb(ArgText(a, 0));
             return None();
         }},
        {SdkMethod::startFacebook,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             s.OpenWeb(ArgText(a, 0));
             return None();
         }},
        {SdkMethod::mailWithAttach,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             // Arguments 0 to 2 are the address, subject and body, in the order MailUrl takes
             // them. The attachment arguments are not read.
             Platform::OpenURL(s.MailUrl(ArgText(a, 0), ArgText(a, 1), ArgText(a, 2)));
             Log::Info("Desktop services: mail opened without its attachment");
             return None();
         }},
        {SdkMethod::mailWithMultiAttach,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             Platform::OpenURL(s.MailUrl(ArgText(a, 0), ArgText(a, 1), ArgText(a, 2)));
             Log::Info("Desktop services: mail opened without its attachments");
             return None();
         }},
        {SdkMethod::getEmailBody,
         [](DesktopBackend::Impl& s, const BridgeArgs&) {
             // The leading line breaks leave room for the player's own words above the separator.
             // With version name 1.2.0 and code 12, the first detail line reads "Version: 1.2.0
             // (12)".
             return Text("\n\n\n----\nVersion: " + s.config.versionName + " (" +
                         std::to_string(s.config.versionCode) + ")\nSystem: " +
                         s.config.platformName + "\nLanguage: " +
                         Platform::SystemLocale() + "\nDevice: " + s.deviceId + "\n");
         }},
        {SdkMethod::shareApp, Share},
        {SdkMethod::shareAppAllUrl, Share},
        {SdkMethod::shareAppFacebook, Share},
        {SdkMethod::shareAppTwitter, Share},
        {SdkMethod::shareAppInstagram, Share},
        {SdkMethod::copyToClipboard, Share},
        {SdkMethod::dianZan, [](DesktopBackend::Impl& s, const BridgeArgs& a) { return OpenStorePage(s, a); }},
        // ---- notifications
        {SdkMethod::startNotification,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             s.Schedule(ArgInt(a, 0), ArgInt(a, 1), ArgInt(a, 2), ArgInt(a, 3), ArgText(a, 4), ArgText(a, 5));
             return None();
         }},
        // The forms with text arrays schedule their first title and content.
        {SdkMethod::startNotificationNew, ScheduleFirstOfArrays},
        {SdkMethod::startNotificationWeek, ScheduleFirstOfArrays},
        {SdkMethod::cancelAllNotifications,
         [](DesktopBackend::Impl& s, const BridgeArgs&) {
             std::lock_guard lock(s.mutex);
             s.notifications.clear();
             return None();
         }},
        {SdkMethod::cancelNotificationById,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             int32_t id = ArgInt(a, 0);
             std::lock_guard lock(s.mutex);
             // Removes every entry with this id, so duplicates go together; an unknown id changes
             // nothing.
             std::erase_if(s.notifications, [id](const auto& n) { return n.id == id; });
             return None();
         }},
        {SdkMethod::isNotificationEnabled, [](DesktopBackend::Impl&, const BridgeArgs&) { return Int(1); }},
        // ---- device
        {SdkMethod::vibrate, Vibrate},
        {SdkMethod::vibrateLight,
         [](DesktopBackend::Impl&, const BridgeArgs&) {
             Platform::Vibrate(15);
             return None();
         }},
        {SdkMethod::getLocalLanguage, Locale},
        {SdkMethod::getAllLocalLanguage, Locale},
        {SdkMethod::getCountryCode,
         [](DesktopBackend::Impl&, const BridgeArgs&) {
             std::string l = Platform::SystemLocale();
             // The country is whatever follows the first underscore: "en_US" gives "US". A locale
             // without an underscore, such as "en", gives an empty text.
             size_t cut = l.find('_');
             return Text(cut == std::string::npos ? std::string() : l.substr(cut + 1));
         }},
        {SdkMethod::isNetworkConnected,
         [](DesktopBackend::Impl& s, const BridgeArgs&) {
             // A value set in the configuration wins, even when it says offline, because the test
             // is whether it is set and not what it holds. Next comes the configured probe, and
             // the system is asked only when neither exists.
             bool online = s.config.online        ? *s.config.online
                           : s.config.onlineProbe ? s.config.onlineProbe()
                                                  : DesktopBackend::SystemOnline();
             return Int(online ? 1 : 0);
         }},
        {SdkMethod::getVersion, [](DesktopBackend::Impl& s, const BridgeArgs&) { return Int(s.config.versionCode); }},
        {SdkMethod::getVersionName, [](DesktopBackend::Impl& s, const BridgeArgs&) { return Text(s.config.versionName); }},
        {SdkMethod::getInfoboxVersion, [](DesktopBackend::Impl&, const BridgeArgs&) { return Int(0); }},
        {SdkMethod::GetInternalPath, [](DesktopBackend::Impl& s, const BridgeArgs&) { return Text(s.folder.string()); }},
        {SdkMethod::getDeviceID, [](DesktopBackend::Impl& s, const BridgeArgs&) { return Text(s.deviceId); }},
        {SdkMethod::getTGADistinctID,
         [](DesktopBackend::Impl& s, const BridgeArgs&) {
             std::lock_guard lock(s.mutex);
             // The device id stands in until the game has set a distinct id, and does so again
             // once clearTzSDKAllData has emptied it. The result is built while the lock is still
             // held.
             return Text(s.distinctId.empty() ? s.deviceId : s.distinctId);
         }},
        {SdkMethod::setTGADistinctID,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             std::lock_guard lock(s.mutex);
             s.distinctId = CutName(ArgText(a, 0));
             return None();
         }},
        {SdkMethod::getNetUTCTimeSec,
         [](DesktopBackend::Impl&, const BridgeArgs&) {
             // Whole seconds from the engine's clock, without asking a time server. The cast drops
             // the fraction, so 1999 ms counts as 1 second.
             return Long(std::chrono::duration_cast<std::chrono::seconds>(Clock::Now().time_since_epoch()).count());
         }},
        {SdkMethod::getRealNetUTCTimeSec,
         [](DesktopBackend::Impl&, const BridgeArgs&) {
             // Uses the same clock as getNetUTCTimeSec, which is why refreshOnceRealNetTime has
             // nothing to do.
             return Long(std::chrono::duration_cast<std::chrono::seconds>(Clock::Now().time_since_epoch()).count());
         }},
        {SdkMethod::refreshOnceRealNetTime, [](DesktopBackend::Impl&, const BridgeArgs&) { return None(); }},
        {SdkMethod::getAvailMemory,
         [](DesktopBackend::Impl&, const BridgeArgs&) {
             long pages = ::sysconf(_SC_AVPHYS_PAGES);
             long size = ::sysconf(_SC_PAGESIZE);
             // sysconf returns -1 for a value it cannot give, and the result is then 0 instead of
             // a negative size. One factor is widened before multiplying, so the product is worked
             // out in 64 bits: 262144 pages of 4096 bytes give 1073741824.
             return Long(pages > 0 && size > 0 ? static_cast<int64_t>(pages) * size : 0);
         }},
        {SdkMethod::goToSet,
         [](DesktopBackend::Impl& s, const BridgeArgs&) {
             s.Unavailable("the device settings");
             return None();
         }},
        // ---- consent
        {SdkMethod::isGDPRRegion, [](DesktopBackend::Impl& s, const BridgeArgs&) { return Int(s.config.gdprRegion); }},
        // ---- remote configuration
        {SdkMethod::getFirebaseTestVaule1,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) { return Text(Slot(s, ArgInt(a, 0), 0)); }},
        {SdkMethod::getFirebaseTestVaule2,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) { return Text(Slot(s, ArgInt(a, 0), 1)); }},
        {SdkMethod::getFirebaseTestGroupID, [](DesktopBackend::Impl& s, const BridgeArgs&) { return Text(RemoteText(s, "testGroupId")); }},
        {SdkMethod::getFirebaseTestTestID, [](DesktopBackend::Impl& s, const BridgeArgs&) { return Text(RemoteText(s, "testTestId")); }},
        {SdkMethod::getFireBaseCfgString,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             const json* v = RemoteValue(s, ArgText(a, 0));
             return Text(v == nullptr ? std::string() : ConfigText(*v));
         }},
        {SdkMethod::getFireBaseCfgLong,
         [](DesktopBackend::Impl& s, const BridgeArgs& a) {
             const json* v = RemoteValue(s, ArgText(a, 0));
             // Accepts JSON integers only: 5 gives 5, while 5.0, the text "5" and a missing key
             // all give 0.
             return Long(v != nullptr && v->is_number_integer() ? v->get<int64_t>() : 0);
         }},
        // ---- data
        {SdkMethod::clearTzSDKAllData,
         [](DesktopBackend::Impl& s, const BridgeArgs&) {
             {
                 // The state in memory goes at once, so later calls already see it empty while the
                 // files still wait for the worker. The player's name and the registered callbacks
                 // are kept.
                 std::lock_guard lock(s.mutex);
                 s.boards.clear();
                 s.notifications.clear();
                 s.distinctId.clear();
             }
             // The analytics log and leaderboardWritable belong to the worker, so they are changed
             // there and not here. Queued behind the work already posted, the removal also follows
             // any earlier save, which therefore cannot bring the file back.
             s.worker.Post([&s] {
                 std::error_code ec;
                 s.analytics.Clear();
                 // The error_code form does not throw; a leaderboard that was never saved is
                 // simply not there to remove.
                 fs::remove(s.folder / DesktopBackend::kLeaderboardFile, ec);
                 s.leaderboardWritable = true;  // what was kept from being overwritten is gone
             });
             Log::Info("Desktop services: all native data cleared");
             return None();
         }},
    };
    return m;
}

}  // namespace

// Tries the analytics table, the single user property, the tracking table and the handlers in that
// order, and the first match ends the search. The first three only record a line and return
// nothing, while a handler's result goes straight back to the game. An unknown method yields the
// same empty result as a call without a return value, so the game carries on.
BridgeResult DesktopBackend::Impl::Call(const std::string& method, const BridgeArgs& args) {
    if (auto it = AnalyticsCalls().find(method); it != AnalyticsCalls().end()) {
        const AnalyticsCall& c = it->second;
        std::string name =
            c.nameArg >= 0 ? ArgText(args, static_cast<size_t>(c.nameArg)) : std::string();
        std::string props =
            c.propsArg >= 0 ? ArgText(args, static_cast<size_t>(c.propsArg)) : std::string();
        Record(c.channel, c.type, std::move(name), std::move(props));
        return None();
    }
    if (method == SdkMethod::firebaseSetUserProperty) {  // one user property as a name and a value
        // The name and value arrive as two arguments and have to become one object, which the
        // positions in AnalyticsCalls cannot express. "level" and "12" give {"level":"12"}, with
        // the value kept as text.
        json p = json::object();
        p[ToValidUtf8(ArgText(args, 0))] = ToValidUtf8(ArgText(args, 1));
        Record("firebase", "user_properties", {}, Dump(p));
        return None();
    }
    if (auto it = TrackingCalls().find(method); it != TrackingCalls().end()) {
        // A call without arguments records empty properties, not the text "[]".
        Record("sdk", "call", it->second, args.empty() ? std::string() : ArgsJson(args));
        return None();
    }
    if (auto it = Handlers().find(method); it != Handlers().end()) {
        return it->second(*this, args);
    }
    Unavailable(method);
    return None();
}

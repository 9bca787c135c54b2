/*
 * Prepares what the game hands to the platform layer TzSDK: analytics events, advert coverage,
 * sharing, rating, mail, timed notifications and the remote advert switches. Analytics payloads
 * are built by BuildProperties, which joins a key list and a value list into one JSON text and
 * gives each value its JSON type. Running totals live in RuntimeParam and are raised before they
 * are sent, while lasting marks are kept in the key-value store. GetAdFirebase works the other way
 * round: it reads remote values and writes them into AdManager's static switches.
 */
#include "SDKManager.h"

#include <chrono>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "ServicesSettings.h"
#include "assets/LocalLanguage.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/bridge/JsonDepth.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/Tween.h"
#include "record/RuntimeParam.h"
#include "record/Saturating.h"
#include "record/UserData.h"
#include "services/AdManager.h"
#include "services/ServicesText.h"
#include "services/TzSDK.h"

const char* const SDKManager::BundleID = services_settings::kBundleId;
const char* const SDKManager::AppID_Android = services_settings::kAppId;
const char* const SDKManager::StoreURL_Android = services_settings::kStoreUrl;
const char* const SDKManager::TermsOfServiceURL = services_settings::kTermsUrl;
const char* const SDKManager::PrivacyPolicyURL = services_settings::kPrivacyUrl;
const char* const SDKManager::RankID_Score_Android = services_settings::kRankScoreAndroid;
const char* const SDKManager::RankID_20Coun_Android = services_settings::kRank20CountAndroid;
const char* const SDKManager::RankID_DailyChallenge_Android = services_settings::kRankDailyAndroid;
const char* const SDKManager::RankID_Score_IOS = services_settings::kRankScoreIos;
const char* const SDKManager::RankID_20Coun_IOS = services_settings::kRank20CountIos;
const char* const SDKManager::RankID_DailyChallenge_IOS = services_settings::kRankDailyIos;
const char* const SDKManager::TGAID = services_settings::kTgaId;
const char* const SDKManager::FacebookAppID = services_settings::kFacebookAppId;

namespace {

using ojson = nlohmann::ordered_json;

// Property values may be JSON texts of their own; deeper nesting is sent as plain text.
constexpr int kPropertyDepth = 16;
constexpr float kShareDelaySeconds = 0.1f;

engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Get();
}

// The JSON number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view s) {
    // Walks one index through the grammar and succeeds only if it ends exactly at the end of the
    // text. "-0.5e3" passes; "007" stops after the first 0 and fails, "1." lacks a digit after the
    // point, and "+1" fails at the sign. The digit lambda checks the bound itself, so an empty
    // text is refused without reading it.
    size_t i = 0;
    auto digit = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    if (i < s.size() && s[i] == '-') {
        ++i;
    }
    if (!digit(i)) {
        return false;
    }
    if (s[i] == '0') {
        ++i;
    } else {
        while (digit(i)) {
            ++i;
        }
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digit(i)) {
            return false;
        }
        while (digit(i)) {
            ++i;
        }
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            ++i;
        }
        if (!digit(i)) {
            return false;
        }
        while (digit(i)) {
            ++i;
        }
    }
    return i == s.size();
}

bool Enclosed(const std::string& s, char open, char close) {
    // The minimum of two characters stops a lone quote from counting as both the opening and the
    // closing one.
    return s.size() >= 2 && s.front() == open && s.back() == close;
}

// The payload rule for one value: booleans, null, enclosed JSON and numbers keep their
// JSON type; everything else (also a text that only looks like JSON) is a string.
ojson PropertyValue(const std::string& text) {
    // Only these exact lower-case words become JSON literals; "True" stays a string.
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    if (text == "null") {
        return nullptr;
    }
    // "[1,2]" is sent as an array, while "{x}" has the right ends but does not parse and falls
    // through to plain text. With exceptions switched off, parse reports failure as a discarded
    // value, so a bad text never throws.
    if (Enclosed(text, '{', '}') || Enclosed(text, '[', ']') || Enclosed(text, '"', '"')) {
        if (engine::JsonDepthWithin(text, kPropertyDepth)) {
            ojson v = ojson::parse(text, nullptr, false);
            if (!v.is_discarded()) {
                return v;
            }
        }
        return text;
    }
    if (IsJsonNumber(text)) {
        ojson v = ojson::parse(text, nullptr, false);
        // A number too large for a double, such as 1e999, is sent as text, because JSON has no way
        // to write infinity.
        if (!v.is_discarded() && (!v.is_number_float() || std::isfinite(v.get<double>()))) {
            return v;
        }
    }
    return text;
}

std::string DumpProperties(const ojson& j) {
    // Invalid UTF-8 in a key or a text becomes U+FFFD: the result always parses.
    return j.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

void SendUserCount(const char* property, int value) {
    SDKManager::SendTGAUserProperties(property, std::to_string(value));
}

// The localized text contains the number 20 as its placeholder, so with num 35 the message speaks
// of 35.
std::string Share20(int num) {
    return services_text::ReplaceAll(LocalLanguage::GetStringById(24), "20", std::to_string(num));
}

void ShareLater(std::string text) {
    // The callback runs after this function has returned, so it owns the text by moving it into
    // the capture; a reference would dangle.
    engine::tween::Sequence()
        .AppendInterval(kShareDelaySeconds)
        .AppendCallback([text = std::move(text)] {
            TzSDK::shareApp(text, std::string(), SDKManager::BundleID, SDKManager::AppID_Android);
        });
}

const char* BoolText(bool b) {
    return b ? "true" : "false";
}

}  // namespace

// ============================================================================ analytics
std::string SDKManager::BuildProperties(const std::optional<Props>& keyProperty,
                                        const std::optional<Props>& valueProperty) {
    // A missing list gives an empty text, which differs from two empty lists: those give "{}".
    if (!keyProperty || !valueProperty) {
        return {};
    }
    ojson obj = ojson::object();
    // Pairs are formed up to the shorter list and the surplus is ignored. Keys keep the order in
    // which they were given; a repeated key keeps its first place and takes the last value.
    size_t n = std::min(keyProperty->size(), valueProperty->size());
    for (size_t i = 0; i < n; ++i) {
        obj[(*keyProperty)[i]] = PropertyValue((*valueProperty)[i]);
    }
    return DumpProperties(obj);
}

void SDKManager::SendTGAEvent(const std::string& eventStr, const std::optional<Props>& keyProperty,
                              const std::optional<Props>& valueProperty) {
    std::string properties = BuildProperties(keyProperty, valueProperty);
    TzSDK::TGAEvent(eventStr, properties);
    engine::Log::Info(eventStr + ",   " + properties);
}

void SDKManager::SendFirebaseEvent(const std::string& eventStr,
                                   const std::optional<Props>& keyProperty,
                                   const std::optional<Props>& valueProperty) {
    TzSDK::firebaseEvent(eventStr, BuildProperties(keyProperty, valueProperty));
}

void SDKManager::SendTGAUserProperties(const std::string& property, const std::string& param) {
    // The value goes through the same typing as event values, so the text "1" arrives as the
    // number 1.
    TzSDK::setTGAUserProperties(BuildProperties(Props{property}, Props{param}));
}

void SDKManager::SendTGAPublicProperties(const std::string& property, const std::string& param) {
    TzSDK::setTGAEventPublicProperties(BuildProperties(Props{property}, Props{param}));
}

void SDKManager::SetTGAFirstUserProperties() {
    SendTGAPublicProperties("first_login", std::to_string(Store().GetInt(UserData::KeyFirstDay)));
    // A version name such as 1.2.3 is not a JSON number, so it goes out as a string.
    SendTGAPublicProperties("vs", TzSDK::getVersionName());
    SendTGAPublicProperties("platform", "android");
}

void SDKManager::SendKeepEvent() {
    RuntimeParam& rp = RuntimeParam::GetInstance();
    SendUserCount("bestscore", rp.BestScore());
    SendUserCount("best20", rp.Best20Count());
}

void SDKManager::SendTutorialEvent(int step) {
    // A stored value other than 0 silences the tutorial events.
    if (Store().GetInt(UserData::KeyTutorial) != 0) {
        return;
    }
    // Steps count from 0 and are sent from 1001 upward: step 0 is 1001 and step 4 is 1005.
    SendTGAEvent("gga_tutorial", Props{"Step"}, Props{std::to_string(step + 1001)});
}

void SDKManager::SendBigAdSuccessMsg(AdType placement) {
    auto v = static_cast<int>(placement);
    // Only placements 0 to 8 send an event with a location. The total below is raised for every
    // placement, so it can be larger than the number of events.
    if (v >= 0 && v <= 8) {
        SendTGAEvent("gga_interstitial", Props{"location"},
                     Props{AdManager::LocationName(placement)});
    }
    RuntimeParam& rp = RuntimeParam::GetInstance();
    rp.SetAllAdShowCount(record::Incremented(rp.AllAdShowCount()));
    SendUserCount("ADS", rp.AllAdShowCount());
}

void SDKManager::SendADsCoverageEvent(int adId, bool isShow) {
    // Each call raises one of two counters for the advert kind, shown or requested, and then sends
    // the new ratio of both. The ratio is therefore refreshed by requests as well as by shows.
    RuntimeParam& rp = RuntimeParam::GetInstance();
    int show = 0;
    int request = 0;
    const char* property = nullptr;
    switch (adId) {
        case 0:
            if (isShow) {
                rp.SetCoverageBannerShow(record::Incremented(rp.CoverageBannerShow()));
            } else {
                rp.SetCoverageBannerShould(record::Incremented(rp.CoverageBannerShould()));
            }
            show = rp.CoverageBannerShow();
            request = rp.CoverageBannerShould();
            property = "ads_cov_Banner";
            break;
        case 1:
            if (isShow) {
                rp.SetCoverageInterShow(record::Incremented(rp.CoverageInterShow()));
            } else {
                rp.SetCoverageInterShould(record::Incremented(rp.CoverageInterShould()));
            }
            show = rp.CoverageInterShow();
            request = rp.CoverageInterShould();
            property = "ads_cov_Inter";
            break;
        case 2:
            if (isShow) {
                rp.SetCoverageVideoShow(record::Incremented(rp.CoverageVideoShow()));
            } else {
                rp.SetCoverageVideoShould(record::Incremented(rp.CoverageVideoShould()));
            }
            show = rp.CoverageVideoShow();
            request = rp.CoverageVideoShould();
            property = "ads_cov_Video";
            break;
        // An unknown kind leaves before any counter changes, so property is set whenever the code
        // below is reached.
        default:
            return;
    }
    // Single precision, truncated toward zero. With no request counted yet the share is 0
    // (a division by zero would give no number at all).
    int percent = 0;
    if (request > 0) {
        // 2 shows for 3 requests give 66.67 and are sent as 66. There is no cap at 100: 3 shows
        // for 2 requests give 150.
        float share = static_cast<float>(show) / static_cast<float>(request) * 100.0f;
        // Converting a float beyond the int range is undefined. The largest int becomes 2147483648
        // as a float, so >= also catches the first value that no longer fits.
        percent = share >= static_cast<float>(std::numeric_limits<int>::max())
                      ? std::numeric_limits<int>::max()
                      : static_cast<int>(share);
    }
    SendUserCount(property, percent);
}

void SDKManager::SendLevelEventToFB() {
    // The stored mark lets the event out once and survives a restart.
    if (Store().GetInt(UserData::KeyIsFirstMergeTo20) == 0) {
        TzSDK::sendLevelEventToFB();
        Store().SetInt(UserData::KeyIsFirstMergeTo20, 1);
    }
}

void SDKManager::AddDayStartLevel() {
    TzSDK::addDayStartLevel();
}
void SDKManager::AddDayCompleteLevel() {
    TzSDK::addDayCompleteLevel();
}
void SDKManager::GameLoadFinish() {
    TzSDK::gameLoadFinish();
}

// ============================================================================ other services
bool SDKManager::IsNetworkConnected() {
    return TzSDK::isNetworkConnected() != 0;
}
std::string SDKManager::GetNowVersion() {
    return std::to_string(TzSDK::getVersion());
}
std::string SDKManager::GetLocalLanguage() {
    return TzSDK::getLocalLanguage();
}
bool SDKManager::IsGDPRRegion() {
    return TzSDK::isGDPRRegion();
}
void SDKManager::SetGDPRResult(int result) {
    TzSDK::setGDPRResult(result);
}
void SDKManager::GotoSet() {
    TzSDK::goToSet();
}

void SDKManager::Shake() {
    if (!RuntimeParam::GetInstance().CloseShake()) {
        TzSDK::vibrate(6, 1);
    }
}

void SDKManager::LoginGemeCenter(bool isStartCall) {
    if (mIsLoginGameCenter) {
        return;
    }
    mIsLoginGameCenter = true;
    if (!isStartCall) {
        TzSDK::authenticateLocalPlayer();
    }
}

void SDKManager::GetGameCenterTopScores() {
    TzSDK::getGameCenterTopScores(RankID_DailyChallenge_Android);
}
void SDKManager::GetPlayerScore() {
    TzSDK::getPlayerScore(RankID_DailyChallenge_Android);
}

void SDKManager::SubmitScoreToRank() {
    RuntimeParam& rp = RuntimeParam::GetInstance();
    // Sends the current bests whether or not they have changed since the last call.
    TzSDK::submitScoreToCatagory(rp.BestScore(), RankID_Score_Android);
    TzSDK::submitScoreToCatagory(rp.Best20Count(), RankID_20Coun_Android);
}

void SDKManager::SubmitDailyChallengeToRank(int score) {
    TzSDK::submitScoreToCatagory(score, RankID_DailyChallenge_Android);
}

void SDKManager::Rank() {
    TzSDK::showGameCenter();
}

void SDKManager::Share() {
    // Only the placeholder {0} is filled: other braces in the text stay as they are.
    std::string text =
        services_text::ReplaceAll(LocalLanguage::GetStringById(23), "{0}",
                                  std::to_string(RuntimeParam::GetInstance().BestScore()));
    // The link is added after the placeholder is filled, so the replacement cannot alter it.
    ShareLater(text + StoreURL_Android);
}

void SDKManager::ShareByNumber(int num) {
    // The link must be joined after Share20 has run, or a "20" inside the address would be
    // replaced as well.
    ShareLater(Share20(num) + StoreURL_Android);
}

void SDKManager::Rate() {
    // Offline nothing happens and RateOff stays as it was, so the player can still be asked
    // another time. Grade has neither this test nor the mark.
    if (!IsNetworkConnected()) {
        return;
    }
    RuntimeParam::GetInstance().SetRateOff(true);
    TzSDK::rateAppSystem(BundleID, AppID_Android);
}

void SDKManager::Grade() {
    TzSDK::rateAppSystem(BundleID, AppID_Android);
}

void SDKManager::Email(const std::string& emailType) {
    std::string subject = "Plonkit_" + std::string("Android_v") + TzSDK::getVersionName() + "_" +
                          emailType + TzSDK::FEEDBACK_SUBJECT;
    // An empty type selects the support address; any other type selects the privacy address.
    const char* address =
        emailType.empty() ? services_settings::kSupportEmail : services_settings::kPrivacyEmail;
    TzSDK::emailTo(TzSDK::getEmailBody(), address, subject);
}

// ============================================================================ notifications
void SDKManager::StartNotification() {
    static const std::string s0 = "\xF0\x9F\x91\x91";          // U+1F451 crown
    static const std::string s1 = "\xF0\x9F\x98\x80";          // U+1F600 grinning face
    static const std::string s2 = "\xF0\x9F\x98\x9D";          // U+1F61D tongue, eyes closed
    static const std::string s3 = "\xF0\x9F\x91\x8D";          // U+1F44D thumbs up
    static const std::string fullWidthComma = "\xEF\xBC\x8C";  // U+FF0C

    // The same title and content serve all three notifications, in the language that is set when
    // this method runs.
    std::string title = s0 + LocalLanguage::GetStringById(31) + s0;
    std::string text32 = LocalLanguage::GetStringById(32);
    std::vector<std::string> parts;
    // Splits at the full-width comma. That comma is three bytes in UTF-8, so the search continues
    // after its full size and not one byte further. Two commas give three parts, and a text
    // without one gives a single part holding all of it.
    for (size_t start = 0;;) {
        size_t at = text32.find(fullWidthComma, start);
        parts.push_back(
            text32.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            break;
        }
        start = at + fullWidthComma.size();
    }
    // Only a text of exactly three parts gets an emoji after each part, with plain commas between
    // the parts. A translation with another number of commas is sent whole, with one emoji at each
    // end.
    std::string content = parts.size() == 3
                              ? parts[0] + s1 + "," + parts[1] + s2 + "," + parts[2] + s3
                              : s1 + text32 + s3;
    // The hours are local wall-clock times: 11:59, 21:00 and 9:00. Each has its own id, so that
    // one can be told from another.
    notification(1000, 11, 59, title, content);
    notification(2000, 21, 0, title, content);
    notification(3000, 9, 0, title, content);
}

// Turns a wall-clock time into a delay, since the platform call takes hours and minutes from now.
// The time is today's if it is still ahead, otherwise tomorrow's.
void SDKManager::notification(int id, int hour, int minute, const std::string& title,
                              const std::string& content) {
    using namespace std::chrono;
    engine::Clock::TimePoint now = engine::Clock::Now();
    engine::DateTime today = engine::Clock::ToLocal(now);
    engine::DateTime at = today;
    at.hour = hour;
    at.minute = minute;
    at.second = 0;
    at.millisecond = 0;
    engine::Clock::TimePoint target = engine::Clock::FromLocal(at);
    // A target equal to the present moment counts as past and moves to tomorrow, so the delay
    // never starts at zero or below.
    if (target - now <= engine::Clock::TimePoint::duration::zero()) {
        // Tomorrow's date at the same wall-clock time (a day is not always 24 hours).
        engine::DateTime next = engine::Clock::ToLocal(target + hours(24));
        // On a day of 25 hours, 24 hours after 00:30 is 23:30 on the same date. One hour more
        // reaches the next date.
        if (next.DayKey() == today.DayKey()) {
            next = engine::Clock::ToLocal(target + hours(25));
        }
        // Adding 24 hours across a clock change can land an hour early or late, so only the date
        // is taken from the sum and the time of day is set again.
        next.hour = hour;
        next.minute = minute;
        next.second = 0;
        next.millisecond = 0;
        target = engine::Clock::FromLocal(next);
    }
    // Whole minutes until then (seconds dropped); 24:00 stays 24 hours, never 0.
    auto total = duration_cast<minutes>(target - now).count();
    // At 20:15:30 a target of 21:00 is 44 and a half minutes away and is sent as 0 hours and 44
    // minutes.
    TzSDK::startNotification(id, -1, static_cast<int32_t>(total / 60),
                             static_cast<int32_t>(total % 60), title, content);
}

// ============================================================================ remote configuration
void SDKManager::GetAdFirebase() {
    // The player counts as new (1) until the tutorial is off.
    TzSDK::setIsNewUser(RuntimeParam::GetInstance().TutorialOff() ? 0 : 1);

    int groupId = services_text::ParseIntOrZero(TzSDK::getFirebaseTestGroupID());
    int testId = services_text::ParseIntOrZero(TzSDK::getFirebaseTestTestID());
    // The test id becomes part of the property's name and the group its value: test 12 with group
    // 3 is sent as ABTest_12 = 3, both as a public and as a user property.
    std::string abKey = "ABTest_" + std::to_string(testId);
    SendTGAPublicProperties(abKey, std::to_string(groupId));
    SendTGAUserProperties(abKey, std::to_string(groupId));

    for (int k = 1; k <= 7; ++k) {
        // These defaults hold unless both remote texts are present; one alone changes nothing.
        // Without remote values the six advert switches are on and one continue is allowed.
        int value1 = 1;
        int value2 = k == 7 ? 1 : 0;
        std::string t1 = TzSDK::getFirebaseTestVaule1(k);
        std::string t2 = TzSDK::getFirebaseTestVaule2(k);
        if (!t1.empty() && !t2.empty()) {
            value1 = services_text::ParseIntOrZero(t1);
            value2 = services_text::ParseIntOrZero(t2);
        }
        // Only exactly 1 switches a placement on; 0, 2 or a negative number switches it off.
        bool open = value1 == 1;
        switch (k) {
            case 1:
                AdManager::CanShowAdBigEnd = open;
                engine::Log::Info(std::string("testad: CanShowAdBigEnd:") + BoolText(open));
                break;
            case 2:
                AdManager::CanShowAdOpen = open;
                engine::Log::Info(std::string("testad: CanShowAdOpen:") + BoolText(open));
                break;
            case 3:
                AdManager::CanShowAdResume = open;
                engine::Log::Info(std::string("testad: CanShowAdResume:") + BoolText(open));
                break;
            case 4:
                AdManager::CanShowAdPause = open;
                engine::Log::Info(std::string("testad: CanShowAdPause:") + BoolText(open));
                break;
            case 5:
                AdManager::CanShowAdNumer15 = open;
                engine::Log::Info(std::string("testad: CanShowAdNumer15:") + BoolText(open));
                break;
            case 6:
                AdManager::CanShowAdNumer20 = open;
                engine::Log::Info(std::string("testad: CanShowAdNumer20:") + BoolText(open));
                break;
            default:
                // Here the second value matters: it is the number of continues. The first value is
                // only logged, and the log shows the count as received, so -3 is logged while 0 is
                // stored.
                AdManager::CanContinueCount = value2 < 0 ? 0 : value2;  // below 0 means none
                engine::Log::Info("testad: ContinueIsOpen:" + std::to_string(value1));
                engine::Log::Info("testad: CanContinueCount:" + std::to_string(value2));
                break;
        }
    }
}

void SDKManager::ResetForTests() {
    // The next LoginGemeCenter call then counts as the first one again.
    mIsLoginGameCenter = false;
}

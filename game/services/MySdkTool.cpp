/*
 * Turns the native SDK's answers, each a method name with an optional text, into game state. Start
 * registers the method names; in each frame Update asks for the leaderboard while none has come,
 * then lets the bridge deliver what is queued. An answer enters through OnNativeMessage, which
 * finds its handler in the Callbacks table. The handlers leave their results in static members and
 * in RuntimeParam for other code to pick up, so the order of steps within a frame matters.
 */
#include "MySdkTool.h"

#include <exception>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "assets/AudioManager.h"
#include "core/Seams.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/bridge/JsonDepth.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "record/RuntimeParam.h"
#include "record/Saturating.h"
#include "services/AdManager.h"
#include "services/GDPRTcfTools.h"
#include "services/SDKManager.h"
#include "services/ServicesText.h"
#include "services/TzSDK.h"

namespace {

// An array of flat row objects needs only two levels; the rest is room for extra fields that the
// reader ignores.
constexpr int kLeaderboardJsonDepth = 8;

// Shared by the advert's close and both rewarded-video results. Does nothing when no audio manager
// exists.
void PlayMusic() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayMusic(0, true);
    }
}

void CountProperty(int value, const char* property) {
    SDKManager::SendTGAUserProperties(property, std::to_string(value));
}

// Takes whole numbers only: 5.0 is a float to the parser and is refused. The parser keeps
// non-negative and negative integers as different types, hence two range tests; 2147483648 fails
// the first one. On failure *out is left as it was.
bool AsInt(const nlohmann::json& v, int* out) {
    if (!v.is_number_integer()) {
        return false;
    }
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            return false;
        }
        *out = static_cast<int>(u);
        return true;
    }
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
        return false;
    }
    *out = static_cast<int>(i);
    return true;
}

using Callback = void (*)(MySdkTool&, const std::string&);

// The methods the SDK may call, by name; nothing else is ever run for an answer.
const std::unordered_map<std::string, Callback>& Callbacks() {
    // The keys must match the names that Start registers, letter for letter, or the answer finds
    // no handler. The lambdas give handlers with and without a text the same signature.
    static const std::unordered_map<std::string, Callback> m = {
        {"OnBigAdStartCallBack",
         [](MySdkTool& t, const std::string&) { t.OnBigAdStartCallBack(); }},
        {"OnBigAdCloseCallBack",
         [](MySdkTool& t, const std::string&) { t.OnBigAdCloseCallBack(); }},
        {"OnAdClickCallBack", [](MySdkTool& t, const std::string&) { t.OnAdClickCallBack(); }},
        {"OnRewardedVideoFinishCallBack",
         [](MySdkTool& t, const std::string& a) { t.OnRewardedVideoFinishCallBack(a); }},
        {"OnRewardedVideoFailCallBack",
         [](MySdkTool& t, const std::string& a) { t.OnRewardedVideoFailCallBack(a); }},
        {"OnBannerShowCallBack",
         [](MySdkTool& t, const std::string&) { t.OnBannerShowCallBack(); }},
        {"OnBannerFailedCallBack",
         [](MySdkTool& t, const std::string&) { t.OnBannerFailedCallBack(); }},
        {"OnShowGDPRDialogCallBack",
         [](MySdkTool& t, const std::string& a) { t.OnShowGDPRDialogCallBack(a); }},
        {"OnGetGameCenterScoresCallBack",
         [](MySdkTool& t, const std::string& a) { t.OnGetGameCenterScoresCallBack(a); }},
        {"HomeCallBack", [](MySdkTool& t, const std::string&) { t.HomeCallBack(); }},
    };
    return m;
}

}  // namespace

// ============================================================================ life
void MySdkTool::Start() {
    // The rows are static and may be left from an earlier object. BuildRows keeps a full table as
    // it is, so it has to be emptied first to get fresh placeholders.
    mGameCenterDates.clear();
    BuildRows();
    engine::World::Get().DontDestroyOnLoad(GetNode());
    SDKManager::LoginGemeCenter(true);
    // Each registration below pairs this node's name with method names, so the node must not be
    // renamed afterwards without registering again.
    const std::string& name = GetNode()->Name();
    TzSDK::setAdShowCloseClickCallBack(name, "OnBigAdStartCallBack", "OnBigAdCloseCallBack",
                                       "OnAdClickCallBack");
    TzSDK::setRewardVedioCallBack(name, "OnRewardedVideoFinishCallBack",
                                  "OnRewardedVideoFailCallBack");
    TzSDK::setBannerShowCallBack(name, "OnBannerShowCallBack");
    TzSDK::setBannerFailedCallBack(name, "OnBannerFailedCallBack");
    TzSDK::setShowGDPRDialogCallBack_android(name, "OnShowGDPRDialogCallBack");
    TzSDK::setGetGameCenterScoresCallBack_android(name, "OnGetGameCenterScoresCallBack");
    if (IAds* ads = seams::Current<IAds>()) {
        ads->InitBigAd();
    } else {
        engine::Log::Error("MySdkTool: no advertising manager to initialise");
    }
}

void MySdkTool::Update() {
    // The timer starts at 0, so the first request goes out in the first Update. After that one
    // follows about every 5 seconds, up to 5 in all, until an answer moves mGetGameCenterStep away
    // from 0.
    if (mCheckGameCenterCount > 0 && mGetGameCenterStep == 0) {
        if (mGetGameCenterTimer > 0.0f) {
            mGetGameCenterTimer -= engine::Time::DeltaTime();
        } else {
            mGetGameCenterTimer = kLeaderboardRetrySeconds;
            --mCheckGameCenterCount;
            SDKManager::LoginGemeCenter(false);
            SDKManager::GetGameCenterTopScores();
            SDKManager::GetPlayerScore();
        }
    }
    // Must stay ahead of the dispatch: cleared after it, the flag would vanish in the same call
    // that set it and no other component could see it.
    mCanCallGDPRFunc = false;
    // Last: a flag that an answer sets stays up until this point of the next frame.
    engine::NativeBridge::DispatchAnswers();
}

bool MySdkTool::OnNativeMessage(const std::string& method, const std::optional<std::string>& arg) {
    // An unknown name is reported with false and changes nothing. A missing argument reaches the
    // handler as an empty text.
    auto it = Callbacks().find(method);
    if (it == Callbacks().end()) {
        return false;
    }
    it->second(*this, arg.value_or(std::string()));
    return true;
}

// ============================================================================ adverts
void MySdkTool::OnBigAdStartCallBack() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopMusic();
    }
}

void MySdkTool::OnBigAdCloseCallBack() {
    PlayMusic();
}

void MySdkTool::OnAdClickCallBack() {
    engine::Log::Info("OnAdClickCallBack");
}

void MySdkTool::OnRewardedVideoFinishCallBack(const std::string& /*tag*/) {
    PlayMusic();
    RuntimeParam& rp = RuntimeParam::GetInstance();
    // Only revive videos are counted, but RewardState below is set for every reward type. The
    // counters are raised first and then read back, so analytics gets the new total.
    if (AdManager::NowRewardType == RewardType::Revive) {
        rp.SetReviveVideoCount(record::Incremented(rp.ReviveVideoCount()));
        CountProperty(rp.ReviveVideoCount(), "revive_video");
        rp.SetAllVideoShowSucCount(record::Incremented(rp.AllVideoShowSucCount()));
        CountProperty(rp.AllVideoShowSucCount(), "videoSuc");
    }
    rp.RewardState = 1;
}

void MySdkTool::OnRewardedVideoFailCallBack(const std::string& /*tag*/) {
    PlayMusic();
    RuntimeParam& rp = RuntimeParam::GetInstance();
    if (AdManager::NowRewardType == RewardType::Revive) {
        rp.SetAllVideoShowFailCount(record::Incremented(rp.AllVideoShowFailCount()));
        CountProperty(rp.AllVideoShowFailCount(), "videoFail");
    }
    rp.RewardState = 0;
}

void MySdkTool::OnBannerShowCallBack() {
    // Only the first banner raises the coverage count; while the flag stays true, later answers
    // add nothing.
    if (!mIsShowBanner) {
        mIsShowBanner = true;
        SDKManager::SendADsCoverageEvent(0, true);
    }
}

void MySdkTool::OnBannerFailedCallBack() {}

// ============================================================================ consent
void MySdkTool::OnShowGDPRDialogCallBack(const std::string& text) {
    engine::Log::Info("OnShowGDPRDialogCallBack:" + engine::NativeBridge::Printable(text));
    // Kept before the format is checked, so even an answer with the wrong number of fields can be
    // read here later.
    mGDPRAnswer = text;
    std::vector<std::string> fields = services_text::Split(text, '#');
    // Exactly two '#' are needed: "1#a#b" goes on, while "1#a" stops here without a banner, a flag
    // or a report.
    if (fields.size() != 3) {
        return;
    }
    int needed = services_text::ParseIntOrZero(fields[0]);
    engine::Log::Info("-----OnShowGDPRDialogCallBack-----:" + std::to_string(needed) + "," +
                      engine::NativeBridge::Printable(fields[1]) + "," +
                      engine::NativeBridge::Printable(fields[2]));
    // Non-zero leaves the next step to whoever watches IsGetGDPRCallBack. Zero needs no
    // confirmation, so the banner is asked for at once and mCanCallGDPRFunc is up until the next
    // Update.
    if (needed != 0) {
        RuntimeParam::GetInstance().IsGetGDPRCallBack = true;
    } else {
        TzSDK::showBanner();
        mCanCallGDPRFunc = true;
    }
    // The report runs after the flags are set and its exceptions end here, so a broken consent
    // string cannot hold up the consent flow or escape into the bridge's dispatch.
    try {
        if (HandleGDPRAbout) {
            HandleGDPRAbout();
        } else {
            GDPRTcfTools::GetInstance().HandleGDPRAbout();
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("gdpr tcf exception:") + e.what());
    }
}

// ============================================================================ leaderboard
void MySdkTool::OnGetGameCenterScoresCallBack(const std::string& content) {
    size_t cut = content.find('#');  // the JSON may hold '#' itself: split at the first only
    std::string countText = content.substr(0, cut);
    // Without a '#' there is a count but no JSON, and the handler leaves after adding the count.
    std::string jsonText = cut == std::string::npos ? std::string() : content.substr(cut + 1);
    int n = services_text::ParseIntOrZero(countText);
    engine::Log::Info("OnGetGameCenterScoresCallBack, nSuc:" + std::to_string(n) +
                      ", jsonData:" + engine::NativeBridge::Printable(jsonText, 2000));
    // Added before the rows are read, because ownRow below needs the sum with this answer
    // included. A sum other than 0 also ends the requests in Update.
    mGetGameCenterStep = services_text::SaturatingAdd(mGetGameCenterStep, n);
    if (n <= 0 || jsonText.empty()) {
        return;
    }
    BuildRows();
    try {
        // Checked before parsing, so a deeply nested text never reaches the parser. The exceptions
        // thrown in this block only lead to the log line in the catch below.
        if (!engine::JsonDepthWithin(jsonText, kLeaderboardJsonDepth)) {
            throw std::runtime_error("nested too deep");
        }
        nlohmann::json rows = nlohmann::json::parse(jsonText);
        if (!rows.is_array()) {
            throw std::runtime_error("not an array");
        }
        // A single row is the player's own only if an earlier answer was counted too. If the first
        // answer has count 1, the sum is 1 and its row goes into the table; a second answer with
        // count 1 makes the sum 2, and its single row goes to mMyGamecenterDate.
        bool ownRow = rows.size() == 1 && mGetGameCenterStep > 1;
        for (const auto& e : rows) {
            if (!e.is_object()) {
                continue;
            }
            auto name = e.find("name");
            auto score = e.find("score");
            auto rank = e.find("rank");
            int s = 0;
            int r = 0;
            // The tests for end() must come first, since the later ones read through the
            // iterators. An incomplete or badly typed row is skipped and the rows after it are
            // still read.
            if (name == e.end() || score == e.end() || rank == e.end() || !name->is_string() ||
                !AsInt(*score, &s) || !AsInt(*rank, &r)) {
                continue;
            }
            GameCenterDate* row = nullptr;
            if (ownRow) {
                row = &mMyGamecenterDate;
            } else {
                // Rank 1 to 25 maps to index 0 to 24. A rank outside ends the whole loop: rows
                // already written stay and the rest are dropped. The player's own row has no such
                // limit, so rank 300 is fine there.
                if (r < 1 || r > kLeaderboardRows) {
                    throw std::out_of_range("rank " + std::to_string(r) + " outside 1 to " +
                                            std::to_string(kLeaderboardRows));
                }
                row = &mGameCenterDates[static_cast<size_t>(r - 1)];
            }
            row->SetRank(r);
            row->SetName(name->get<std::string>());
            row->SetScore(s);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("OnGetGameCenterScoresCallBack:") + e.what());
    }
}

void MySdkTool::HomeCallBack() {
    seams::Shell().SetIsAndroidClickHome(true);
}

const std::vector<GameCenterDate>& MySdkTool::GetGameCenterDate() {
    return mGameCenterDates;
}

const GameCenterDate& MySdkTool::GetGameCenterDate(int index) {
    // Guarantees 25 rows, so front() and back() below are valid even before Start has run.
    BuildRows();
    if (index < 0) {
        return mGameCenterDates.front();
    }
    if (static_cast<size_t>(index) >= mGameCenterDates.size()) {
        return mGameCenterDates.back();
    }
    return mGameCenterDates[static_cast<size_t>(index)];
}

const GameCenterDate& MySdkTool::GetMyGameCenterDate() {
    return mMyGamecenterDate;
}

// The 25 placeholder rows, unless they exist already.
void MySdkTool::BuildRows() {
    // The size alone tells whether the table exists. Rows filled by an earlier answer are
    // therefore kept, and a new answer overwrites only the ranks it names.
    if (mGameCenterDates.size() == static_cast<size_t>(kLeaderboardRows)) {
        return;
    }
    mGameCenterDates.clear();
    for (int i = 1; i <= kLeaderboardRows; ++i) {
        mGameCenterDates.emplace_back(i, "name", 0);
    }
}

// Covers the static values only. The request count and the timer belong to each object, so a test
// needs a new object to get them back. The table stays empty until BuildRows runs again.
void MySdkTool::ResetForTests() {
    mGameCenterDates.clear();
    mMyGamecenterDate = GameCenterDate(-1, "name", 0);
    mGetGameCenterStep = 0;
    mIsShowBanner = false;
    mCanCallGDPRFunc = false;
    mGDPRAnswer.reset();
    HandleGDPRAbout = nullptr;
}

/*
 * Checks SDKManager's static calls by what reaches the recorded bridge, where an argument is noted
 * with its type, as in "int:6" or "text:a". A case may script the SDK's answers by method name and
 * build the record first, then makes the call and compares the recorded arguments. Counters are
 * followed through three places: the record, the key-value store and the user properties sent out.
 * Shares leave after a delay, so those cases run frames, and notification waits are worked out
 * from a local time set beforehand.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "ServicesFixture.h"
#include "ServicesSettings.h"
#include "record/UserData.h"
#include "services/TzSDK.h"

namespace {

using json = nlohmann::json;
using Props = SDKManager::Props;

engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Get();
}

class SDKManagerTest : public ServicesFixture {
  protected:
    // The player record, made before the case so that its start-up calls are not counted.
    RuntimeParam& Record() {
        RuntimeParam& rp = RuntimeParam::GetInstance();
        mRec->Clear();
        return rp;
    }
};

// ---------------------------------------------------------------- the payload rule

struct PayloadCase {
    const char* name;
    std::string value;
    json expected;  // the member's JSON value
};

void PrintTo(const PayloadCase& c, std::ostream* os) {
    // Both as JSON texts: the value may hold quotes, control bytes or broken UTF-8.
    const auto shown = [](const json& j) {
        return j.dump(-1, ' ', true, json::error_handler_t::replace);
    };
    *os << shown(json(c.value)) << " sends " << shown(c.expected);
}

// The JSON kind of a value (integers of either sign are one kind).
std::string Kind(const json& j) {
    // A parsed 1004 is stored as unsigned and the expected 1004 as signed, so their types are
    // merged before they are compared.
    if (j.is_number()) {
        return "number";
    }
    return j.type_name();
}

class PayloadTyping : public ServicesFixture, public ::testing::WithParamInterface<PayloadCase> {};

// Parses the built text instead of comparing it, so the way a number is written does not matter:
// 1e3 equals 1000.0. A value that is JSON itself goes in as it is, so 1004 becomes a number and
// "open" in quotes becomes the text open; other values are sent as quoted text.
TEST_P(PayloadTyping, EveryValueGivesValidJsonOfItsType) {
    std::string text = SDKManager::BuildProperties(Props{"k"}, Props{GetParam().value});
    json parsed;
    ASSERT_NO_THROW(parsed = json::parse(text)) << text;
    ASSERT_TRUE(parsed.is_object());
    EXPECT_EQ(parsed["k"], GetParam().expected) << text;
    EXPECT_EQ(Kind(parsed["k"]), Kind(GetParam().expected)) << text;
}

// Near misses stay texts: 007 has a leading zero, " 12" a blank, 1e999 is too large for a double,
// and 200 nested arrays are sent as text although they are valid JSON. A broken UTF-8 byte is
// replaced by U+FFFD. One literal is split before its b, which is a hex digit and would otherwise
// join the escape in front of it.
INSTANTIATE_TEST_SUITE_P(
    Values, PayloadTyping,
    ::testing::Values(PayloadCase{"True", "true", true}, PayloadCase{"False", "false", false},
                      PayloadCase{"Null", "null", nullptr}, PayloadCase{"Integer", "1004", 1004},
                      PayloadCase{"Negative", "-12", -12}, PayloadCase{"Decimal", "2.5", 2.5},
                      PayloadCase{"Exponent", "1e3", 1000.0},
                      PayloadCase{"Object", R"({"a":[1,"x"]})", json::parse(R"({"a":[1,"x"]})")},
                      PayloadCase{"Array", "[1,2]", json::array({1, 2})},
                      PayloadCase{"Quoted", "\"open\"", "open"},
                      PayloadCase{"Plain", "open", "open"}, PayloadCase{"Empty", "", ""},
                      PayloadCase{"CapitalTrue", "True", "True"},
                      PayloadCase{"LeadingZero", "007", "007"}, PayloadCase{"Blank", " 12", " 12"},
                      PayloadCase{"TooLarge", "1e999", "1e999"},
                      PayloadCase{"BrokenObject", "{not json}", "{not json}"},
                      PayloadCase{"BrokenArray", "[1,", "[1,"},
                      PayloadCase{"LoneQuote", "\"", "\""},
                      PayloadCase{"NeedsEscaping", "say \"hi\" \\ \n\t", "say \"hi\" \\ \n\t"},
                      PayloadCase{"InvalidUtf8",
                                  "a\xFF"
                                  "b",
                                  "a\xEF\xBF\xBD"
                                  "b"},
                      PayloadCase{"InvalidUtf8InsideQuotes", "\"a\xFF\"", "\"a\xEF\xBF\xBD\""},
                      PayloadCase{"DeepNesting", std::string(200, '[') + std::string(200, ']'),
                                  std::string(200, '[') + std::string(200, ']')}),
    [](const auto& c) { return std::string(c.param.name); });

// Keys and values are paired up to the end of the shorter list, so b is dropped instead of being
// sent without a value. The log line carries the same text as the call.
TEST_F(SDKManagerTest, TwoKeysAndOneValueSendOnlyTheFirstPair) {
    SDKManager::SendTGAEvent("gga_x", Props{"a", "b"}, Props{"5"});
    EXPECT_EQ(ArgsOf("TGE"),
              (std::vector<std::vector<std::string>>{{"text:gga_x", R"(text:{"a":5})"}}));
    EXPECT_TRUE(engine::Log::CapturedContains(R"(gga_x,   {"a":5})"));
}

// An absent list and an empty one differ: if either list is missing the properties are an empty
// text, while two empty lists give {}. Firebase events type their values the same way, so "true"
// arrives as a boolean.
TEST_F(SDKManagerTest, AbsentListsSendTheEmptyTextAndEmptyListsAnEmptyObject) {
    SDKManager::SendTGAEvent("none");
    SDKManager::SendTGAEvent("half", Props{"a"}, std::nullopt);
    SDKManager::SendTGAEvent("empty", Props{}, Props{});
    SDKManager::SendFirebaseEvent("fb");
    SDKManager::SendFirebaseEvent("fb2", Props{"a", "b"}, Props{"x", "true"});
    EXPECT_EQ(ArgsOf("TGE"),
              (std::vector<std::vector<std::string>>{
                  {"text:none", "text:"}, {"text:half", "text:"}, {"text:empty", "text:{}"}}));
    EXPECT_EQ(ArgsOf("fiEV"),
              (std::vector<std::vector<std::string>>{{"text:fb", "text:"},
                                                     {"text:fb2", R"(text:{"a":"x","b":true})"}}));
}

TEST_F(SDKManagerTest, PropertiesAreOneMemberObjects) {
    SDKManager::SendTGAUserProperties("gamedays", "3");
    SDKManager::SendTGAPublicProperties("channel", "Android");
    EXPECT_EQ(ArgsOf("setTGUP"),
              (std::vector<std::vector<std::string>>{{R"(text:{"gamedays":3})"}}));
    EXPECT_EQ(ArgsOf("setTGEPP"),
              (std::vector<std::vector<std::string>>{{R"(text:{"channel":"Android"})"}}));
}

TEST_F(SDKManagerTest, FirstUserPropertiesCarryTheFirstDayVersionAndPlatform) {
    mRec->Script("TzgVeN", engine::BridgeResult{std::string("1.2.3")});
    Record();
    SDKManager::SetTGAFirstUserProperties();
    EXPECT_EQ(ArgsOf("setTGEPP"),
              (std::vector<std::vector<std::string>>{{R"(text:{"first_login":20260310})"},
                                                     {R"(text:{"vs":"1.2.3"})"},
                                                     {R"(text:{"platform":"android"})"}}));
}

// Step 3 is sent as 1004, so 1001 is added to the step. Once the tutorial is marked done, step 4
// sends nothing.
TEST_F(SDKManagerTest, TutorialStepsAreSentOnlyBeforeTheTutorialIsDone) {
    RuntimeParam& rp = Record();
    SDKManager::SendTutorialEvent(3);
    rp.SetTutorialOff(true);
    SDKManager::SendTutorialEvent(4);
    auto events = Events("gga_tutorial");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].second, json::parse(R"({"Step":1004})")) << "a number, not a text";
}

// Counting does not depend on the placement: the value 12 sends no event, yet both shows reach the
// counter, the store and the ADS property.
TEST_F(SDKManagerTest, InterstitialShowsAreCountedForEveryPlacementValue) {
    RuntimeParam& rp = Record();
    SDKManager::SendBigAdSuccessMsg(AdType::Show20);
    SDKManager::SendBigAdSuccessMsg(static_cast<AdType>(12));
    auto events = Events("gga_interstitial");
    ASSERT_EQ(events.size(), 1u) << "no event for a value outside the placements";
    EXPECT_EQ(events[0].second, json::parse(R"({"location":"game20"})"));
    EXPECT_EQ(rp.AllAdShowCount(), 2);
    EXPECT_EQ(Store().GetInt(UserData::KeyAllAdShowCount), 2);
    EXPECT_EQ(UserProperties()["ADS"], 2);
}

// The flag is false for a request and true for a show; the kinds are 0 banner, 1 interstitial, 2
// video. Each of the first five calls sends the percentage anew: after three requests the first
// show gives 100 / 3 = 33 and the second 200 / 3 = 66, both cut down to whole numbers.
TEST_F(SDKManagerTest, CoverageIsShowsOverRequestsTruncated) {
    RuntimeParam& rp = Record();
    for (int i = 0; i < 3; ++i) {
        SDKManager::SendADsCoverageEvent(1, false);
    }
    SDKManager::SendADsCoverageEvent(1, true);
    SDKManager::SendADsCoverageEvent(1, true);
    EXPECT_EQ(rp.CoverageInterShould(), 3);
    EXPECT_EQ(rp.CoverageInterShow(), 2);
    auto sent = ArgsOf("setTGUP");
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent.back()[0], R"(text:{"ads_cov_Inter":66})");
    EXPECT_EQ(sent[3][0], R"(text:{"ads_cov_Inter":33})");

    // With no request to divide by, the share must be 0.
    SDKManager::SendADsCoverageEvent(2, true);  // a show before any request
    EXPECT_EQ(UserProperties()["ads_cov_Video"], 0);
    SDKManager::SendADsCoverageEvent(0, false);
    SDKManager::SendADsCoverageEvent(0, true);
    EXPECT_EQ(UserProperties()["ads_cov_Banner"], 100);
    mRec->Clear();
    SDKManager::SendADsCoverageEvent(3, true);
    EXPECT_TRUE(mRec->Calls().empty()) << "other kinds count nothing";
}

TEST_F(SDKManagerTest, LevelEventForTheFirst20IsSentOnceEver) {
    Record();
    SDKManager::SendLevelEventToFB();
    SDKManager::SendLevelEventToFB();
    EXPECT_EQ(mRec->CountOf("sLlETFb"), 1u);
    EXPECT_EQ(Store().GetInt(UserData::KeyIsFirstMergeTo20), 1);
}

// ---------------------------------------------------------------- other services

TEST_F(SDKManagerTest, ShareByNumberReplacesEvery20) {
    Record();
    // The replacement works on characters and not on whole numbers: with 15, "200" becomes "150"
    // and "2020" becomes "1515".
    SetText(24, "I made 20! Next: 200 and 2020.");
    SDKManager::ShareByNumber(15);
    EXPECT_EQ(mRec->CountOf("saA"), 0u) << "shared 0.1 s later";
    // At 60 frames a second 0.1 s is six frames; the seventh covers rounding in the summed frame
    // times.
    Frames(7);
    EXPECT_EQ(
        ArgsOf("saA"),
        (std::vector<std::vector<std::string>>{
            {std::string("text:I made 15! Next: 150 and 1515.") + SDKManager::StoreURL_Android,
             "text:", std::string("text:") + SDKManager::BundleID,
             std::string("text:") + SDKManager::AppID_Android}}));
}

TEST_F(SDKManagerTest, ShareFillsTheBestScore) {
    RuntimeParam& rp = Record();
    rp.SetBestScore(77);
    // Only {0} has a value to take, so {1} stays in the text as it is. The store address follows
    // without a separator.
    SetText(23, "My best: {0} {1}");
    SDKManager::Share();
    Frames(7);
    auto args = ArgsOf("saA");
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0][0], std::string("text:My best: 77 {1}") + SDKManager::StoreURL_Android);
}

// An offline Rate sends nothing and leaves the mark unset, while Grade skips the network check.
// Scripting iNCn again replaces the earlier answer, and the online Rate then both sends the call
// and stores the mark.
TEST_F(SDKManagerTest, RateOnlyWhenOnlineAndGradeAlways) {
    RuntimeParam& rp = Record();
    mRec->Script("iNCn", engine::BridgeResult{int32_t(0)});
    SDKManager::Rate();
    EXPECT_EQ(mRec->CountOf("sRaAp"), 0u);
    EXPECT_FALSE(rp.RateOff());
    SDKManager::Grade();
    EXPECT_EQ(mRec->CountOf("sRaAp"), 1u);
    mRec->Script("iNCn", engine::BridgeResult{int32_t(1)});
    SDKManager::Rate();
    EXPECT_TRUE(rp.RateOff());
    EXPECT_EQ(Store().GetInt(UserData::KeyRate), 1);
    EXPECT_EQ(ArgsOf("sRaAp").back(),
              (std::vector<std::string>{std::string("text:") + SDKManager::BundleID,
                                        std::string("text:") + SDKManager::AppID_Android}));
}

// The argument goes in front of Feedback in the subject, and Privacy also picks the other address.
// The device text is form-encoded: its blank becomes + and its line end %0A.
TEST_F(SDKManagerTest, FeedbackMailSubjectsAndAddresses) {
    mRec->Script("TzgVeN", engine::BridgeResult{std::string("1.2.3")});
    mRec->Script("gElBd", engine::BridgeResult{std::string("device info\n")});
    SDKManager::Email("");
    SDKManager::Email("Privacy");
    ASSERT_EQ(mUrls.size(), 2u);
    EXPECT_EQ(mUrls[0], std::string("mailto:") + services_settings::kSupportEmail +
                            "?subject=Plonkit_Android_v1.2.3_Feedback&body=device+info%0A");
    EXPECT_EQ(mUrls[1], std::string("mailto:") + services_settings::kPrivacyEmail +
                            "?subject=Plonkit_Android_v1.2.3_PrivacyFeedback&body=device+info%0A");
}

// One SubmitScoreToRank call sends two scores, the best score and the count of 20s, each to its
// own board, which makes three submissions with the daily one. Both queries read the daily board.
TEST_F(SDKManagerTest, LeaderboardCallsUseTheBuildsIds) {
    RuntimeParam& rp = Record();
    rp.SetBestScore(10);
    rp.SetNow20Count(3);
    SDKManager::SubmitScoreToRank();
    SDKManager::SubmitDailyChallengeToRank(4);
    SDKManager::GetGameCenterTopScores();
    SDKManager::GetPlayerScore();
    SDKManager::Rank();
    std::string score = std::string("text:") + SDKManager::RankID_Score_Android;
    std::string twenty = std::string("text:") + SDKManager::RankID_20Coun_Android;
    std::string daily = std::string("text:") + SDKManager::RankID_DailyChallenge_Android;
    EXPECT_EQ(ArgsOf("sbScTC"), (std::vector<std::vector<std::string>>{
                                    {"int:10", score}, {"int:3", twenty}, {"int:4", daily}}));
    EXPECT_EQ(ArgsOf("gGCTSc"), (std::vector<std::vector<std::string>>{{daily}}));
    EXPECT_EQ(ArgsOf("gPySc"), (std::vector<std::vector<std::string>>{{daily}}));
    EXPECT_EQ(mRec->CountOf("shGC"), 1u);
}

// The argument true stands for the start call. It sets the same mark as a real login, so the later
// call is refused; ResetForTests clears the mark, and after that the first call signs in and the
// second does nothing.
TEST_F(SDKManagerTest, LoginRunsOncePerRunAndNotAtStart) {
    SDKManager::LoginGemeCenter(true);
    SDKManager::LoginGemeCenter(false);
    EXPECT_EQ(mRec->CountOf("gcahLP"), 0u) << "the start call marks it done without signing in";
    SDKManager::ResetForTests();
    SDKManager::LoginGemeCenter(false);
    SDKManager::LoginGemeCenter(false);
    EXPECT_EQ(mRec->CountOf("gcahLP"), 1u);
}

TEST_F(SDKManagerTest, ShakeVibratesSixMillisecondsUnlessSwitchedOff) {
    RuntimeParam& rp = Record();
    SDKManager::Shake();
    rp.SetCloseShake(true);
    SDKManager::Shake();
    EXPECT_EQ(ArgsOf("TzVba"), (std::vector<std::vector<std::string>>{{"long:6"}}));
}

// The answers are read in different ways: 3 counts as connected, but 2 does not count as being in
// the region. The version number comes back as text.
TEST_F(SDKManagerTest, SimpleQueriesReadTheSdksAnswers) {
    mRec->Script("iNCn", engine::BridgeResult{int32_t(3)});
    mRec->Script("TzgVe", engine::BridgeResult{int32_t(321)});
    mRec->Script("gtLLua", engine::BridgeResult{std::string("zh_CN")});
    mRec->Script("isGDPRRegion", engine::BridgeResult{int32_t(2)});
    EXPECT_TRUE(SDKManager::IsNetworkConnected());
    EXPECT_EQ(SDKManager::GetNowVersion(), "321");
    EXPECT_EQ(SDKManager::GetLocalLanguage(), "zh_CN");
    EXPECT_FALSE(SDKManager::IsGDPRRegion());
    SDKManager::SetGDPRResult(1);
    SDKManager::GotoSet();
    SDKManager::AddDayStartLevel();
    SDKManager::AddDayCompleteLevel();
    SDKManager::GameLoadFinish();
    EXPECT_EQ(ArgsOf("sGRRlt"), (std::vector<std::vector<std::string>>{{"int:1"}}));
    for (const char* m : {"TzGTSe", "aDStLl", "aDClLl", "gLFi"}) {
        EXPECT_EQ(mRec->CountOf(m), 1u) << m;
    }
}

// ---------------------------------------------------------------- notifications

struct NotificationCase {
    const char* name;
    const char* now;
    int id;
    int hour;
    int minute;
    int hours;  // sent: time until the notification
    int minutes;
};

void PrintTo(const NotificationCase& c, std::ostream* os) {
    *os << "at " << c.now << ", notification " << c.id << " for " << c.hour
        << (c.minute < 10 ? ":0" : ":") << c.minute << ": due in " << c.hours << " h " << c.minutes
        << " min";
}

class NotificationTiming : public ServicesFixture,
                           public ::testing::WithParamInterface<NotificationCase> {};

// The clock is set before the call because the time left is computed from it. What is sent is a
// wait in hours and minutes, not a time of day.
TEST_P(NotificationTiming, SchedulesTheNextTimeOfDay) {
    const auto& c = GetParam();
    SetLocalTime(c.now);
    SDKManager::notification(c.id, c.hour, c.minute, "T", "C");
    EXPECT_EQ(ArgsOf("TzStNca"),
              (std::vector<std::vector<std::string>>{
                  {"int:" + std::to_string(c.id), "int:-1", "int:" + std::to_string(c.hours),
                   "int:" + std::to_string(c.minutes), "text:T", "text:C"}}));
}

// The wait is cut down to whole minutes: 30 seconds before the time gives 0 h 0 min, and one
// second after it leaves 23:59:59, sent as 23 h 59 min. A time equal to now counts as passed and
// gives a full 24 h. From 22:00 to 9:00 is 11 h, also into the next month.
INSTANTIATE_TEST_SUITE_P(
    Times, NotificationTiming,
    ::testing::Values(
        NotificationCase{"LaterToday", "2026-03-10 09:30:00", 1000, 11, 59, 2, 29},
        NotificationCase{"SecondsAreDropped", "2026-03-10 11:58:30", 1000, 11, 59, 0, 0},
        NotificationCase{"AlreadyPassed", "2026-03-10 09:30:00", 3000, 9, 0, 23, 30},
        NotificationCase{"ExactlyNowIsTomorrow", "2026-03-10 11:59:00", 1000, 11, 59, 24, 0},
        NotificationCase{"OneSecondPast", "2026-03-10 21:00:01", 2000, 21, 0, 23, 59},
        NotificationCase{"AcrossTheMonth", "2026-03-31 22:00:00", 3000, 9, 0, 11, 0}),
    [](const auto& c) { return std::string(c.param.name); });

// Text 32 is split at its full-width commas; the parts get one emoji each and are joined with
// plain commas. Without such a comma the whole text stands between the first and the last emoji.
TEST_F(SDKManagerTest, StartNotificationBuildsTitleAndContentFromTheTexts) {
    SetText(31, "Come back");
    SetText(32, "One\xEF\xBC\x8CTwo\xEF\xBC\x8CThree");
    SDKManager::StartNotification();
    auto sent = ArgsOf("TzStNca");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0][0], "int:1000");
    EXPECT_EQ(sent[1][0], "int:2000");
    EXPECT_EQ(sent[2][0], "int:3000");
    const std::string crown = "\xF0\x9F\x91\x91";
    EXPECT_EQ(sent[0][4], "text:" + crown + "Come back" + crown);
    EXPECT_EQ(sent[0][5], "text:One\xF0\x9F\x98\x80,Two\xF0\x9F\x98\x9D,Three\xF0\x9F\x91\x8D");

    mRec->Clear();
    SetText(32, "No commas here");
    SDKManager::StartNotification();
    EXPECT_EQ(ArgsOf("TzStNca")[0][5], "text:\xF0\x9F\x98\x80No commas here\xF0\x9F\x91\x8D");
}

// ---------------------------------------------------------------- remote configuration

TEST_F(SDKManagerTest, RemoteConfigurationSetsTheGatesAndTheReviveCount) {
    Record();
    mRec->Script("gFiTGId", engine::BridgeResult{std::string("3")});
    mRec->Script("gFiTTId", engine::BridgeResult{std::string("12")});
    // Gives one half of a slot's value; the two scripts below ask for the first and the second
    // half. std::get throws if the slot number is not an int32, so its type is checked as well.
    // The scripts hold this lambda by reference, so they may run only while this body does.
    auto slot = [](const engine::BridgeArgs& a, bool first) {
        switch (std::get<int32_t>(a.at(0))) {
            case 1:
                return std::string("0");  // end-of-game interstitial off
            case 3:
                return std::string(first ? "0" : "");  // one half missing: ignored
            case 5:
                return std::string(first ? "x" : "y");  // not numbers: 0
            case 7:
                return std::string(first ? "1" : "0");  // no revives
            default:
                return std::string();
        }
    };
    mRec->Script("gFiTV1",
                 [&](const engine::BridgeArgs& a) { return engine::BridgeResult{slot(a, true)}; });
    mRec->Script("gFiTV2",
                 [&](const engine::BridgeArgs& a) { return engine::BridgeResult{slot(a, false)}; });
    // Slot 1 closes the end-of-game gate, and slot 5, whose halves are no numbers and read as 0,
    // closes the one for 15. Slot 3 has one half and is ignored, so its gate stays open. Slot 7
    // gives 1 and 0: the revive setting is on with a count of 0.
    SDKManager::GetAdFirebase();
    EXPECT_FALSE(AdManager::CanShowAdBigEnd);
    EXPECT_TRUE(AdManager::CanShowAdOpen);
    EXPECT_TRUE(AdManager::CanShowAdResume);
    EXPECT_TRUE(AdManager::CanShowAdPause);
    EXPECT_FALSE(AdManager::CanShowAdNumer15);
    EXPECT_TRUE(AdManager::CanShowAdNumer20);
    EXPECT_EQ(AdManager::CanContinueCount, 0);
    EXPECT_EQ(ArgsOf("setIsNeUr"), (std::vector<std::vector<std::string>>{{"int:1"}}));
    // The name of the property comes from one answer, 12, and its value from the other, 3.
    EXPECT_EQ(ArgsOf("setTGEPP")[0][0], R"(text:{"ABTest_12":3})");
    EXPECT_EQ(UserProperties()["ABTest_12"], 3);
    EXPECT_EQ(mRec->CountOf("gFiTV1"), 7u);
    EXPECT_TRUE(engine::Log::CapturedContains("testad: CanShowAdBigEnd:false"));
    EXPECT_TRUE(engine::Log::CapturedContains("testad: ContinueIsOpen:1"));
}

TEST_F(SDKManagerTest, WithoutRemoteValuesEverythingStaysOpen) {
    RuntimeParam& rp = Record();
    rp.SetTutorialOff(true);
    // Closed beforehand to show that a missing value opens a gate again instead of leaving it as
    // it was.
    AdManager::CanShowAdPause = false;
    SDKManager::GetAdFirebase();
    EXPECT_TRUE(AdManager::CanShowAdBigEnd && AdManager::CanShowAdOpen &&
                AdManager::CanShowAdPause && AdManager::CanShowAdResume &&
                AdManager::CanShowAdNumer15 && AdManager::CanShowAdNumer20);
    EXPECT_EQ(AdManager::CanContinueCount, 1);
    EXPECT_EQ(ArgsOf("setIsNeUr"), (std::vector<std::vector<std::string>>{{"int:0"}}));
    EXPECT_EQ(ArgsOf("setTGEPP")[0][0], R"(text:{"ABTest_0":0})");
}

}  // namespace

// Regression: a counter already at the limit in the store used to overflow.
TEST_F(SDKManagerTest, AdCountersAtTheLimitStayThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    RuntimeParam& rp = Record();
    rp.SetAllAdShowCount(kMax);
    rp.SetCoverageBannerShould(kMax);
    rp.SetCoverageBannerShow(kMax);
    rp.SetCoverageInterShould(kMax);
    rp.SetCoverageInterShow(kMax);
    rp.SetCoverageVideoShould(kMax);
    rp.SetCoverageVideoShow(kMax);
    SDKManager::SendBigAdSuccessMsg(AdType::Show20);
    // A request and then a show for each of the three kinds, with both counters at the limit, so
    // the cap is tried on all six.
    for (int id = 0; id < 3; ++id) {
        SDKManager::SendADsCoverageEvent(id, false);
        SDKManager::SendADsCoverageEvent(id, true);
    }
    EXPECT_EQ(rp.AllAdShowCount(), kMax);
    EXPECT_EQ(rp.CoverageBannerShould(), kMax);
    EXPECT_EQ(rp.CoverageBannerShow(), kMax);
    EXPECT_EQ(rp.CoverageInterShould(), kMax);
    EXPECT_EQ(rp.CoverageInterShow(), kMax);
    EXPECT_EQ(rp.CoverageVideoShould(), kMax);
    EXPECT_EQ(rp.CoverageVideoShow(), kMax);
    EXPECT_EQ(Store().GetInt(UserData::KeyCoverageVideoShow), kMax);
    // The limit over itself is 100 percent. The limit times 100 does not fit an int, so the
    // product cannot be formed as one on the way to the share.
    EXPECT_EQ(UserProperties()["ads_cov_Video"], 100);
}

/*
 * Queues SDK answers by method name for a MySdkTool component and checks what they leave behind in
 * the player record, the leaderboard rows, the consent state, the log and the recorded bridge
 * calls. An answer is addressed by node and method name, so the tool sits on a node of its own
 * name. Queuing alone changes nothing: the next frame delivers the answer, which is why a case
 * first runs one frame to start the tool and then sends its answers. Times are counted at 60
 * frames a second.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "ServicesFixture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "record/UserData.h"
#include "services/ServicesComponents.h"

namespace {

using json = nlohmann::json;
using Calls = std::vector<std::vector<std::string>>;

class MySdkToolTest : public ServicesFixture {
  protected:
    // The component type is registered before it is created by name, and the record is built
    // before the final Clear so that its start-up calls stay out of the counts. The tool's own
    // start-up calls come later, with the first frame.
    void SetUp() override {
        ServicesFixture::SetUp();
        RuntimeParam::GetInstance();
        RegisterServicesComponents();
        engine::Node* node = engine::World::Get().CreateRoot("MySdkTool", "Start");
        node->AttachComponent(engine::ComponentRegistry::Create("MySdkTool"));
        mTool = node->GetComponent<MySdkTool>();
        ASSERT_NE(mTool, nullptr);
        mRec->Clear();
    }

    // An answer of the SDK, delivered by the tool's next frame.
    void Answer(const std::string& method, std::optional<std::string> arg = std::nullopt) {
        engine::RecordingBackend::PushCallback("MySdkTool", method, std::move(arg));
        Frames(1);
    }
    void Scores(const std::string& content) { Answer("OnGetGameCenterScoresCallBack", content); }

    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& r : MySdkTool::GetGameCenterDate()) {
            out.push_back(r.Name());
        }
        return out;
    }

    MySdkTool* mTool = nullptr;
};

TEST_F(MySdkToolTest, StartRegistersEveryCallbackUnderTheObjectsName) {
    Frames(1);
    EXPECT_EQ(ArgsOf("sbUCBFns"),
              (Calls{{"int:6", "text:MySdkTool", "text:OnBigAdStartCallBack"},
                     {"int:7", "text:MySdkTool", "text:OnBigAdCloseCallBack"},
                     {"int:50", "text:MySdkTool", "text:OnAdClickCallBack"},
                     {"int:10", "text:MySdkTool", "text:OnRewardedVideoFinishCallBack"},
                     {"int:11", "text:MySdkTool", "text:OnRewardedVideoFailCallBack"},
                     {"int:67", "text:MySdkTool", "text:OnBannerShowCallBack"},
                     {"int:70", "text:MySdkTool", "text:OnBannerFailedCallBack"},
                     {"int:68", "text:MySdkTool", "text:OnShowGDPRDialogCallBack"},
                     {"int:69", "text:MySdkTool", "text:OnGetGameCenterScoresCallBack"}}));
    EXPECT_TRUE(SDKManager::mIsLoginGameCenter);
    EXPECT_EQ(mRec->CountOf("gcahLP"), 0u);
    ASSERT_EQ(MySdkTool::GetGameCenterDate().size(), 25u);
    // A row's index is its rank minus one, so index 24 holds rank 25.
    EXPECT_EQ(MySdkTool::GetGameCenterDate()[24], GameCenterDate(25, "name", 0));
    EXPECT_EQ(engine::World::Get().SceneOf(mTool->GetNode()), "") << "kept across scene changes";
}

TEST_F(MySdkToolTest, AsksForTheLeaderboardEveryFiveSecondsAtMostFiveTimes) {
    Frames(1);
    EXPECT_EQ(mRec->CountOf("gGCTSc"), 1u) << "at the first frame";
    EXPECT_EQ(mRec->CountOf("gPySc"), 1u);
    // With the first frame this makes 296, just short of the 300 that five seconds take; the ten
    // below make 306. The margin keeps the exact frame of the timer out of the check.
    Frames(60 * 5 - 5);
    EXPECT_EQ(mRec->CountOf("gGCTSc"), 1u);
    Frames(10);
    EXPECT_EQ(mRec->CountOf("gGCTSc"), 2u);
    Frames(60 * 60);
    EXPECT_EQ(mRec->CountOf("gGCTSc"), 5u);
    EXPECT_EQ(mTool->CheckGameCenterCount(), 0);
}

// Success depends on the number before the # and not on the rows: count 0 lets a second request
// follow, count 1 stops them although its list is empty.
TEST_F(MySdkToolTest, APositiveAnswerEndsTheRetries) {
    Frames(1);
    Scores("0#[]");  // counted, but no success
    Frames(60 * 6);
    EXPECT_EQ(mRec->CountOf("gGCTSc"), 2u);
    Scores("1#[]");
    Frames(60 * 30);
    EXPECT_EQ(mRec->CountOf("gGCTSc"), 2u);
    EXPECT_EQ(MySdkTool::mGetGameCenterStep, 1);
}

struct ScoresCase {
    const char* name;
    std::string content;
    std::vector<std::string> names;  // first three rows afterwards
    bool logsFailure;
};

// One case holds a broken UTF-8 byte, on which dump throws unless told to replace it. The output
// is escaped to ASCII, so the cut at 60 cannot split a character.
void PrintTo(const ScoresCase& c, std::ostream* os) {
    constexpr size_t kShown = 60;
    const std::string text =
        nlohmann::json(c.content).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    *os << "answer " << text.substr(0, kShown) << (text.size() > kShown ? "..." : "")
        << (c.logsFailure ? ", logged as a failure" : "");
}

class LeaderboardAnswers : public MySdkToolTest,
                           public ::testing::WithParamInterface<ScoresCase> {};

// Each text is the first answer, so even a single row belongs to the top list. Rows are applied in
// order: rank 26 stops the work, keeping Ann from before it and losing Bo after it, whereas a row
// with a missing field or a wrong type is skipped and the next is still read.
TEST_P(LeaderboardAnswers, FillTheRowsTheyCan) {
    Frames(1);
    Scores(GetParam().content);
    auto names = Names();
    names.resize(3);
    EXPECT_EQ(names, GetParam().names);
    // The colon tells the failure line from the summary checked below, where a comma follows the
    // method name.
    EXPECT_EQ(engine::Log::CapturedContains("OnGetGameCenterScoresCallBack:"),
              GetParam().logsFailure);
    EXPECT_TRUE(engine::Log::CapturedContains("OnGetGameCenterScoresCallBack, nSuc:"));
}

const std::vector<std::string> kUntouched{"name", "name", "name"};

// A count that is zero, negative or no number leaves the rows alone without a failure line, while
// a positive count with unreadable JSON logs one. The first # ends the count, so the one in "a#b"
// stays in the name.
INSTANTIATE_TEST_SUITE_P(
    Contents, LeaderboardAnswers,
    ::testing::Values(
        ScoresCase{"TopRows",
                   R"(1#[{"name":"Ann","score":9,"rank":1},{"name":"Bo","score":5,"rank":3}])",
                   {"Ann", "name", "Bo"},
                   false},
        ScoresCase{"CountZeroChangesNothing", R"(0#[{"name":"Ann","score":9,"rank":1}])",
                   kUntouched, false},
        ScoresCase{"NegativeCount", R"(-2#[{"name":"Ann","score":9,"rank":1}])", kUntouched, false},
        ScoresCase{"CountNotANumber", R"(x#[{"name":"Ann","score":9,"rank":1}])", kUntouched,
                   false},
        ScoresCase{"EmptyJson", "3#", kUntouched, false},
        ScoresCase{"NoSeparator", "garbage", kUntouched, false},
        ScoresCase{"MalformedJson", R"(1#[{"name":"Ann",)", kUntouched, true},
        ScoresCase{"NotAnArray", R"(1#{"name":"Ann","score":9,"rank":1})", kUntouched, true},
        ScoresCase{
            "RankOutsideKeepsEarlierRows",
            R"(1#[{"name":"Ann","score":9,"rank":1},{"name":"Zed","score":1,"rank":26},{"name":"Bo","score":5,"rank":2}])",
            {"Ann", "name", "name"},
            true},
        ScoresCase{"RankZero", R"(1#[{"name":"Ann","score":9,"rank":0}])", kUntouched, true},
        ScoresCase{
            "BadRowsAreSkipped",
            R"(1#[{"name":1,"score":9,"rank":1},{"name":"S","score":"9","rank":1},{"name":"F","score":1.5,"rank":1},
                      {"name":"Big","score":99999999999,"rank":1},{"score":1,"rank":1},7,{"name":"Ok","score":2,"rank":2}])",
            {"name", "Ok", "name"},
            false},
        ScoresCase{"EscapesAndHashInNames",
                   R"(1#[{"name":"a#b \"c\" \u00e9","score":1,"rank":1}])",
                   {"a#b \"c\" \xC3\xA9", "name", "name"},
                   false},
        ScoresCase{"InvalidUtf8", "1#[{\"name\":\"\xFF\",\"score\":1,\"rank\":1}]", kUntouched,
                   true},
        ScoresCase{"DeepNesting", "1#" + std::string(10000, '['), kUntouched, true}),
    [](const auto& c) { return std::string(c.param.name); });

// After a first answer, a single row is taken as the player's own. That is why rank 40, outside
// the 25 rows, is accepted and leaves the top list unchanged.
TEST_F(MySdkToolTest, ASingleRowAfterTheFirstAnswerIsThePlayersOwn) {
    Frames(1);
    Scores(R"(1#[{"name":"Ann","score":9,"rank":1}])");
    EXPECT_EQ(MySdkTool::GetGameCenterDate(0).Name(), "Ann") << "the first answer is the top list";
    Scores(R"(1#[{"name":"Me","score":3,"rank":40}])");
    EXPECT_EQ(MySdkTool::GetMyGameCenterDate(), GameCenterDate(40, "Me", 3));
    EXPECT_EQ(MySdkTool::GetGameCenterDate(0).Name(), "Ann");
}

// Indexes are clamped to 0..24: 1000 gives the last row, -3 the first.
TEST_F(MySdkToolTest, RowsByIndexStayInsideTheList) {
    Frames(1);
    EXPECT_EQ(MySdkTool::GetGameCenterDate(24).Rank(), 25);
    EXPECT_EQ(MySdkTool::GetGameCenterDate(25).Rank(), 25);
    EXPECT_EQ(MySdkTool::GetGameCenterDate(1000).Rank(), 25);
    EXPECT_EQ(MySdkTool::GetGameCenterDate(-3).Rank(), 1);
    EXPECT_EQ(MySdkTool::GetMyGameCenterDate().Rank(), -1);
}

TEST_F(MySdkToolTest, RewardFinishedCountsAndHandsOverTheRevive) {
    Frames(1);
    RuntimeParam& rp = RuntimeParam::GetInstance();
    AdManager::NowRewardType = RewardType::Revive;
    // Queued directly, because Answer would run the frame at once and hide the state before
    // delivery.
    engine::RecordingBackend::PushCallback("MySdkTool", "OnRewardedVideoFinishCallBack", "tag");
    EXPECT_EQ(rp.RewardState, -1) << "not before the frame delivers it";
    Frames(1);
    EXPECT_EQ(rp.RewardState, 1);
    EXPECT_EQ(rp.ReviveVideoCount(), 1);
    EXPECT_EQ(rp.AllVideoShowSucCount(), 1);
    EXPECT_EQ(engine::KeyValueStore::Get().GetInt(UserData::KeyReviveVideoCount), 1);
    json props = UserProperties();
    EXPECT_EQ(props["revive_video"], 1);
    EXPECT_EQ(props["videoSuc"], 1);

    Answer("OnRewardedVideoFailCallBack", "tag");
    EXPECT_EQ(rp.RewardState, 0);
    EXPECT_EQ(rp.AllVideoShowFailCount(), 1);
    EXPECT_EQ(UserProperties()["videoFail"], 1);
}

// A finish answer gives the reward without its text; a scores answer without text counts as no
// success.
TEST_F(MySdkToolTest, AnswersWithoutTheirArgumentAreStillHandled) {
    Frames(1);
    Answer("OnRewardedVideoFinishCallBack");
    EXPECT_EQ(RuntimeParam::GetInstance().RewardState, 1);
    Answer("OnGetGameCenterScoresCallBack");
    EXPECT_EQ(MySdkTool::mGetGameCenterStep, 0);
}

TEST_F(MySdkToolTest, OnlyTheFirstBannerOfARunCountsForCoverage) {
    Frames(1);
    mRec->Clear();
    Answer("OnBannerShowCallBack");
    Answer("OnBannerShowCallBack");
    Answer("OnBannerFailedCallBack");
    EXPECT_EQ(RuntimeParam::GetInstance().CoverageBannerShow(), 1);
    EXPECT_TRUE(MySdkTool::mIsShowBanner);
}

// The first field decides: 1 marks the answer as received and shows no banner, 0 asks for the
// banner through shB. The handler runs for both, hence two reports.
TEST_F(MySdkToolTest, ConsentAnswerAsksForConfirmationOrShowsTheBanner) {
    Frames(1);
    int reports = 0;
    // The handler is static and refers to a local of this body, so it must be replaced before the
    // body ends; the throwing one below does that.
    MySdkTool::HandleGDPRAbout = [&] { ++reports; };
    Answer("OnShowGDPRDialogCallBack", "1#x#y");
    EXPECT_TRUE(RuntimeParam::GetInstance().IsGetGDPRCallBack);
    EXPECT_EQ(mRec->CountOf("shB"), 0u);
    EXPECT_EQ(MySdkTool::mGDPRAnswer, std::optional<std::string>("1#x#y"));
    EXPECT_TRUE(engine::Log::CapturedContains("-----OnShowGDPRDialogCallBack-----:1,x,y"));

    RuntimeParam::GetInstance().IsGetGDPRCallBack = false;
    Answer("OnShowGDPRDialogCallBack", "0#a#b");
    EXPECT_FALSE(RuntimeParam::GetInstance().IsGetGDPRCallBack);
    EXPECT_EQ(mRec->CountOf("shB"), 1u);
    EXPECT_TRUE(MySdkTool::mCanCallGDPRFunc) << "up for the rest of the frame";
    Frames(1);
    EXPECT_FALSE(MySdkTool::mCanCallGDPRFunc) << "cleared the next frame";
    EXPECT_EQ(reports, 2);

    Answer("OnShowGDPRDialogCallBack", "1#only-two");
    EXPECT_FALSE(RuntimeParam::GetInstance().IsGetGDPRCallBack) << "not three fields: ignored";
    EXPECT_EQ(MySdkTool::mGDPRAnswer, std::optional<std::string>("1#only-two")) << "but kept";
    EXPECT_EQ(reports, 2);

    // The handler's exception must end in the log and not leave the frame.
    MySdkTool::HandleGDPRAbout = [] { throw std::runtime_error("bad string"); };
    Answer("OnShowGDPRDialogCallBack", "0#a#b");
    EXPECT_TRUE(engine::Log::CapturedContains("gdpr tcf exception:bad string"));
}

// Names must match exactly, down to case and a trailing space, and lifecycle methods such as
// Update cannot be called from outside. One more frame is too early for the next leaderboard
// request, so the empty call list speaks for the callbacks alone.
TEST_F(MySdkToolTest, UnknownCallbacksRunNothing) {
    Frames(1);
    mRec->Clear();
    for (const char* m : {"Start", "Update", "ResetForTests", "OnNativeMessage",
                          "onrewardedvideofinishcallback", "OnRewardedVideoFinishCallBack "}) {
        engine::RecordingBackend::PushCallback("MySdkTool", m, "1#2#3");
    }
    Frames(1);
    EXPECT_EQ(RuntimeParam::GetInstance().RewardState, -1);
    EXPECT_TRUE(mRec->Calls().empty());
    EXPECT_TRUE(engine::Log::CapturedContains("\"MySdkTool\" has no method Update"));
}

TEST_F(MySdkToolTest, HomeKeyWithoutAFacadeIsHarmless) {
    Frames(1);
    Answer("HomeCallBack");
    Answer("OnBigAdStartCallBack");
    Answer("OnBigAdCloseCallBack");
    Answer("OnAdClickCallBack");
    EXPECT_TRUE(engine::Log::CapturedContains("OnAdClickCallBack"));
}

}  // namespace

// Regression: a counter already at the limit in the store used to overflow.
TEST_F(MySdkToolTest, VideoCountersAtTheLimitStayThere) {
    // One more than the largest int would overflow, so each counter stops there. Setting the type
    // to Revive brings the revive counter into play beside the total.
    Frames(1);
    constexpr int kMax = std::numeric_limits<int>::max();
    RuntimeParam& rp = RuntimeParam::GetInstance();
    rp.SetReviveVideoCount(kMax);
    rp.SetAllVideoShowSucCount(kMax);
    rp.SetAllVideoShowFailCount(kMax);
    AdManager::NowRewardType = RewardType::Revive;
    Answer("OnRewardedVideoFinishCallBack", "tag");
    Answer("OnRewardedVideoFailCallBack", "tag");
    EXPECT_EQ(rp.ReviveVideoCount(), kMax);
    EXPECT_EQ(rp.AllVideoShowSucCount(), kMax);
    EXPECT_EQ(rp.AllVideoShowFailCount(), kMax);
    EXPECT_EQ(engine::KeyValueStore::Get().GetInt(UserData::KeyAllVideoShowFailCount), kMax);
    EXPECT_EQ(UserProperties()["videoSuc"], kMax);
}

/*
 * Drives the desktop implementation of the native bridge through the text-named calls the game
 * makes, and checks what comes out: direct results, answers to registered callbacks, files in a
 * data folder of its own for each test, hook calls and log lines. Calls return at once while a
 * worker thread writes the files, so tests flush the worker before they read a file and dispatch
 * the queued answers before they look at the receiver. A callback must be registered under its
 * index before its answer can arrive. The disk tests replace the file operations with ones that
 * fail on demand, and the parameterized suites run one body over tables of damaged files, planted
 * links, disk faults and consent settings.
 */
#include "services/desktop/DesktopBackend.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "services/SdkCodes.h"
#include "services/desktop/AdOverlay.h"
#include "services/desktop/AnalyticsLog.h"
#include "services/desktop/DesktopFiles.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/bridge/AnswerSink.h"

namespace {

using namespace engine;
using engine::testing::AnswerSink;
using engine::testing::EngineTest;
using engine::testing::Received;

namespace fs = std::filesystem;
using json = nlohmann::json;

// Given to the configuration as the SDK class and used again in every Call helper. The two must
// agree, because a call to an unknown class gives an empty result.
constexpr const char* kSdk = "test.sdk.Class";

// Holds the recorded effects of the backend. The hooks and the write observer capture this object,
// so TearDown has to take the backend and the hooks away before the members go.
class DesktopBackendTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        NativeBridge::ResetForTests();
        // A parameterized test's name contains a slash, as in
        // "IsNotWrittenThrough/AsTheAnalyticsFile", so this can be a path two levels deep. That is
        // why create_directories is used below, and not create_directory.
        mDir = fs::temp_directory_path() /
               ("plonkit-desktop-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        Clock::TimePoint t;
        ASSERT_TRUE(Clock::ParseLocal("2026-03-10 09:30:00", &t));
        // A clock that stands still makes time stamps and due times exact: one hour after this
        // start is 10:30:00 in the notification test.
        Clock::SetFixed(t);
        Input::SetScreenSize(540, 960);
        Platform::Hooks hooks;
        hooks.openUrl = [this](const std::string& u) { mUrls.push_back(u); };
        hooks.setClipboard = [this](const std::string& s) { mClipboard = s; };
        hooks.systemLocale = [] { return std::string("pt_BR"); };
        hooks.vibrate = [this](int ms) { mVibrations.push_back(ms); };
        Platform::SetHooks(hooks);
        mSink = World::Get().CreateRoot("Receiver")->AddComponent<AnswerSink>();
    }

    void TearDown() override {
        NativeBridge::ResetForTests();  // the backend goes before the world it drew into
        // The hooks capture this fixture and would otherwise outlive it.
        Platform::SetHooks({});
        Clock::UseSystem();
        EngineTest::TearDown();
        std::error_code ec;
        // With an error code the removal reports failure without throwing, so a leftover file does
        // not break the teardown.
        fs::remove_all(mDir, ec);
    }

    DesktopBackendConfig Config() {
        DesktopBackendConfig c;
        c.sdkClassName = kSdk;
        c.dataFolder = mDir.string();
        c.versionCode = 42;
        c.versionName = "4.2";
        c.packageName = "com.example.game";
        c.storeUrl = "https://store.example/app";
        // Short durations let a test run an advert to its end in a handful of frames. The
        // interstitial and the video differ, so each has its own frame count in the tests.
        c.interstitialSeconds = 0.1f;
        c.videoSeconds = 0.2f;
        c.online = true;
        // Runs on whichever thread does the write, and notes that thread's id. Hence the lock, and
        // hence the tests can prove that the main thread wrote nothing.
        c.writeObserver = [this](const std::string& file) {
            std::lock_guard lock(mWritesMutex);
            mWrites.push_back({file, std::this_thread::get_id()});
        };
        return c;
    }

    // The bridge takes ownership and mBackend is a plain pointer into it. It stops being valid
    // when another backend is set or the bridge is reset, so a test that sets a null backend must
    // install a new one before using the helpers again.
    DesktopBackend& Install(DesktopBackendConfig c) {
        auto b = std::make_unique<DesktopBackend>(std::move(c));
        mBackend = b.get();
        NativeBridge::SetBackend(std::move(b));
        return *mBackend;
    }
    DesktopBackend& Install() { return Install(Config()); }

    // Goes straight to the backend, past the bridge, and hands back the direct result. Answers
    // that come through callbacks are collected by Answers().
    BridgeResult Call(const std::string& method, const BridgeArgs& args = {}) {
        return mBackend->Call(kSdk, method, args);
    }
    // The text "Receiver" has to match the root node created in SetUp, because the answers find
    // the AnswerSink by that path.
    void Register(int32_t index, const std::string& method) {
        Call("sbUCBFns", {index, std::string("Receiver"), method});
    }
    // The worker's answers, delivered as the frame loop would.
    std::vector<Received> Answers() {
        // The flush comes first: it makes the worker finish, so that its answers are queued when
        // the dispatch delivers them. The sink is emptied afterwards, so each call gives just the
        // answers since the previous one.
        mBackend->Flush();
        NativeBridge::DispatchAnswers();
        auto out = mSink->received;
        mSink->received.clear();
        return out;
    }

    void WriteFile(const char* name, const std::string& text) {
        std::ofstream(mDir / name, std::ios::binary) << text;
    }
    // The files the data folder holds that start with `prefix`.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(mDir)) {
            // With a start position of 0, rfind tries no other place, so this is a test for a
            // prefix.
            if (e.path().filename().string().rfind(prefix, 0) == 0) {
                out.push_back(e.path());
            }
        }
        return out;
    }
    static std::string Contents(const fs::path& p) {
        // Binary mode keeps the bytes as they are, which the byte-for-byte comparisons need.
        std::ifstream in(p, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Counts log entries that contain the text, not occurrences: an entry holding it twice counts
    // once.
    int LoggedTimes(const std::string& part) {
        int n = 0;
        for (const auto& l : Log::Captured()) {
            n += l.text.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    // A missing file gives an empty list. A half-written line makes the parser throw, which fails
    // the test that reads it.
    std::vector<json> AnalyticsLines() {
        std::ifstream in(mDir / DesktopBackend::kAnalyticsFile);
        std::vector<json> out;
        std::string line;
        while (std::getline(in, line)) {
            out.push_back(json::parse(line));  // every line must be valid JSON
        }
        return out;
    }

    fs::path mDir;
    DesktopBackend* mBackend = nullptr;
    AnswerSink* mSink = nullptr;
    std::vector<std::string> mUrls;
    std::string mClipboard;
    std::vector<int> mVibrations;
    // Guards mWrites, which the worker appends to while the test may be reading.
    std::mutex mWritesMutex;
    std::vector<std::pair<std::string, std::thread::id>> mWrites;
};

// ---------------------------------------------------------------- analytics

TEST_F(DesktopBackendTest, AnalyticsBecomeJsonLinesWrittenOffTheMainThread) {
    Install();
    Call("TGE", {std::string("gga_button"), std::string(R"({"location":"start","n":3})")});
    Call("setTGUP", {std::string(R"({"gamedays":2})")});
    Call("fiEV", {std::string("gga_first_login"), std::string()});
    // These properties are not JSON. The event must still be written, with the text itself as the
    // value.
    Call("TGE", {std::string("odd"), std::string("not json {")});
    Call("aDStLl");
    mBackend->Flush();

    auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 5u);
    // The expected time is computed, not spelled out, because the fixed local time falls on a
    // different UTC time in each time zone. The clock stands still, so reading it now gives the
    // same instant as the calls did, with no milliseconds.
    DateTime utc = Clock::UtcNow();
    char time[40];
    std::snprintf(time, sizeof(time), "%04d-%02d-%02dT%02d:%02d:%02d.000Z", utc.year, utc.month,
                  utc.day, utc.hour, utc.minute, utc.second);
    EXPECT_EQ(lines[0]["time"], time);
    EXPECT_EQ(lines[0]["channel"], "tga");
    EXPECT_EQ(lines[0]["type"], "event");
    EXPECT_EQ(lines[0]["name"], "gga_button");
    EXPECT_EQ(lines[0]["properties"], json::parse(R"({"location":"start","n":3})"));
    EXPECT_EQ(lines[1]["type"], "user_properties");
    EXPECT_EQ(lines[1]["properties"]["gamedays"], 2);
    EXPECT_EQ(lines[2]["channel"], "firebase");
    EXPECT_FALSE(lines[2].contains("properties")) << "no properties: no member";
    EXPECT_EQ(lines[3]["properties"], "not json {") << "unparsable properties are kept as text";
    EXPECT_EQ(lines[4]["channel"], "sdk");
    EXPECT_EQ(lines[4]["name"], "addDayStartLevel");

    std::lock_guard lock(mWritesMutex);
    // Without this check the loop below would pass even if the observer had never been called.
    ASSERT_FALSE(mWrites.empty());
    for (const auto& [file, thread] : mWrites) {
        EXPECT_NE(thread, std::this_thread::get_id()) << file << " was written on the main thread";
    }
}

// ---------------------------------------------------------------- leaderboards

std::pair<std::string, json> SplitAnswer(const std::optional<std::string>& a) {
    EXPECT_TRUE(a.has_value());
    std::string s = a.value_or("");
    // The first hash separates the count from the JSON: "1#[]" gives "1" and an empty array. Later
    // hashes stay in the JSON part. The check above does not stop the function: without any hash,
    // npos + 1 wraps to 0 and the whole text is parsed.
    size_t cut = s.find('#');
    EXPECT_NE(cut, std::string::npos) << s;
    return {s.substr(0, cut), json::parse(s.substr(cut + 1))};
}

// Scores of 30, 20 and 50 leave a single row with 50 at rank 1. The whole board and the player's
// own row are asked for separately, and agree here because the player is alone on it.
TEST_F(DesktopBackendTest, LeaderboardKeepsTheBestScoreAndAnswersCountHashJson) {
    Install();
    Register(69, "OnScores");
    Call("sbScTC", {int32_t(30), std::string("daily")});
    Call("sbScTC", {int32_t(20), std::string("daily")});  // lower: ignored
    Call("sbScTC", {int32_t(50), std::string("daily")});
    Call("gGCTSc", {std::string("daily")});
    Call("gPySc", {std::string("daily")});
    // A board nobody has submitted to still gets its answer, with an empty array, so the caller is
    // not left waiting.
    Call("gGCTSc", {std::string("never-submitted")});
    EXPECT_TRUE(mSink->received.empty()) << "answers wait for the frame";

    auto answers = Answers();
    ASSERT_EQ(answers.size(), 3u);
    for (const auto& a : answers) {
        EXPECT_EQ(a.method, "OnScores");
    }
    json row = {{"name", "Player"}, {"score", 50}, {"rank", 1}};
    auto [n0, top] = SplitAnswer(answers[0].arg);
    EXPECT_EQ(n0, "1");
    EXPECT_EQ(top, json::array({row}));
    auto [n1, mine] = SplitAnswer(answers[1].arg);
    EXPECT_EQ(n1, "1");
    EXPECT_EQ(mine, json::array({row}));
    EXPECT_EQ(SplitAnswer(answers[2].arg).second, json::array());

    // Kept in the file: a new start answers the same.
    NativeBridge::SetBackend(nullptr);
    Install();
    // The earlier registration was made with the backend that has just been dropped, so the new
    // one needs its own.
    Register(69, "OnScores");
    Call("gGCTSc", {std::string("daily")});
    answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(SplitAnswer(answers[0].arg).second, json::array({row}));
    std::lock_guard lock(mWritesMutex);
    // The thread check inside the loop runs for leaderboard writes alone, so this flag makes sure
    // there was at least one.
    bool wrote = false;
    for (const auto& [file, thread] : mWrites) {
        if (file == DesktopBackend::kLeaderboardFile) {
            wrote = true;
            EXPECT_NE(thread, std::this_thread::get_id());
        }
    }
    EXPECT_TRUE(wrote);
}

// Of five rows two are usable. One has a number as its name, one has no name, and 1e3 is a
// floating-point number in JSON, not an integer. Ranks are given after the bad rows are dropped,
// so "Ana" with 10 comes second, also when her row is asked for alone.
TEST_F(DesktopBackendTest, LeaderboardFileIsReadLeniently) {
    WriteFile(
        DesktopBackend::kLeaderboardFile,
        R"({"player":"Ana \"A\"","boards":{"daily":[{"name":"Bo","score":70},{"name":5,"score":1},
                 {"score":3},{"name":"Ana \"A\"","score":10},{"name":"Big","score":1e3}]}})");
    Install();
    Register(69, "OnScores");
    Call("gGCTSc", {std::string("daily")});
    Call("gPySc", {std::string("daily")});
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(
        SplitAnswer(answers[0].arg).second,
        json::parse(
            R"([{"name":"Bo","score":70,"rank":1},{"name":"Ana \"A\"","score":10,"rank":2}])"));
    EXPECT_EQ(SplitAnswer(answers[1].arg).second,
              json::parse(R"([{"name":"Ana \"A\"","score":10,"rank":2}])"));
    auto aside = FilesStartingWith(std::string(DesktopBackend::kLeaderboardFile) + ".corrupt-");
    ASSERT_EQ(aside.size(), 1u) << "the rows that could not be read survive in a copy";
    // The number still reads 1e3, so the copy holds the original text and not a rewritten version
    // of the parsed data.
    EXPECT_NE(Contents(aside[0]).find(R"({"name":"Big","score":1e3})"), std::string::npos);
    EXPECT_TRUE(Log::CapturedContains("has rows that cannot be read (3 rows or boards"));
}

// A leaderboard file that cannot be read is kept aside, byte for byte, and never
// overwritten: the game starts with an empty leaderboard, says so once, and its next
// score goes to a new file.
struct BadLeaderboard {
    const char* name;
    std::string bytes;
};

void PrintTo(const BadLeaderboard& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableLeaderboard : public DesktopBackendTest,
                              public ::testing::WithParamInterface<BadLeaderboard> {};

// Checks two stages: the first query finds an empty board although a file exists, and later scores
// build a new file while the old bytes survive under the .corrupt- name.
TEST_P(UnreadableLeaderboard, IsKeptAsideAndTheGameStartsEmpty) {
    const std::string& bytes = GetParam().bytes;
    // Has to be in place before Install, because the backend reads the leaderboard when it is set
    // up.
    WriteFile(DesktopBackend::kLeaderboardFile, bytes);
    Install();
    Register(69, "OnScores");
    Call("gGCTSc", {std::string("daily")});
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].arg, std::optional<std::string>("1#[]"));

    Call("sbScTC", {int32_t(40), std::string("daily")});
    // A second score makes sure that later writes neither set another copy aside nor repeat the
    // log line.
    Call("sbScTC", {int32_t(50), std::string("daily")});
    mBackend->Flush();
    auto aside = FilesStartingWith(std::string(DesktopBackend::kLeaderboardFile) + ".corrupt-");
    ASSERT_EQ(aside.size(), 1u) << "the unreadable file is kept under another name";
    std::string kept = Contents(aside[0]);
    EXPECT_EQ(kept, bytes) << "kept as it was";
    // The new file must hold nothing but valid JSON, or the parser throws here.
    json now = json::parse(std::ifstream(mDir / DesktopBackend::kLeaderboardFile));
    EXPECT_EQ(now["boards"]["daily"][0]["score"], 50) << "the new scores in a new file";
    int said = 0;
    for (const auto& l : Log::Captured()) {
        said += l.text.find("native_leaderboard.json is unreadable") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(said, 1) << "logged once";
    EXPECT_TRUE(Log::CapturedContains("kept it as " + aside[0].string()));
}

// Some cases are not JSON at all: a byte that cannot occur in UTF-8, a cut-off text, an empty
// file. Others parse well but have the wrong shape, such as an array at the top or a number as the
// player. The 5000 open brackets check that deep nesting is refused and does not exhaust the
// stack.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableLeaderboard,
    ::testing::Values(
        BadLeaderboard{"OneInvalidUtf8Byte",
                       "{\"player\":\"Ana\",\"boards\":{\"daily\":[{\"name\":\"B\xff\","
                       "\"score\":30}]}}"},
        BadLeaderboard{"CutOffJson", R"({"player":"Ana","boards":{"daily":[{"name":"Bo",)"},
        BadLeaderboard{"NestedTooDeep", std::string(5000, '[') + "{"},
        BadLeaderboard{"AnArray", R"([{"name":"Bo","score":70}])"},
        BadLeaderboard{"BoardsNotAnObject", R"({"player":"Ana","boards":[["Bo",70]]})"},
        BadLeaderboard{"PlayerNotAText", R"({"player":7,"boards":{}})"},
        BadLeaderboard{"Empty", ""}),
    [](const auto& c) { return std::string(c.param.name); });

// A symbolic link planted in the data folder under one of the services' names is never
// written through: the file it points to stays as it was.
struct PlantedLink {
    const char* name;
    const char* linkName;  // in the data folder
    bool analytics;        // what is written: an analytics line, else a leaderboard score
};

void PrintTo(const PlantedLink& c, std::ostream* os) {
    *os << c.name;
}

class PlantedLinkTest : public DesktopBackendTest,
                        public ::testing::WithParamInterface<PlantedLink> {};

// Follows one write to the disk while a link waits under a name the services use. The file behind
// the link must keep its bytes, and a score must still be saved as a regular file.
TEST_P(PlantedLinkTest, IsNotWrittenThrough) {
    const PlantedLink& c = GetParam();
    // Lies beside the data folder, not in it, so clearing that folder does not remove it. For a
    // parameterized test the last part of mDir is the case name, which keeps the victims of
    // different cases apart.
    const fs::path victim = mDir.parent_path() / (mDir.filename().string() + "-victim");
    // Well-formed leaderboard content, so a refusal to write cannot be put down to a file that
    // fails to parse.
    const std::string original =
        R"({"player":"Victim","boards":{"daily":[{"name":"V","score":1}]}})";
    std::ofstream(victim, std::ios::binary) << original;
    fs::create_symlink(victim, mDir / c.linkName);

    Install();
    if (c.analytics) {
        Call("TGE", {std::string("gga_button"), std::string(R"({"location":"start"})")});
    } else {
        Call("sbScTC", {int32_t(60), std::string("daily")});
    }
    mBackend->Flush();
    // Read before the file is removed, so the cleanup runs whether or not the comparison holds.
    std::string now = Contents(victim);
    EXPECT_EQ(now, original) << "written through the link " << c.linkName;
    std::error_code ec;
    fs::remove(victim, ec);
    if (!c.analytics) {
        // In the case where the link has the leaderboard's own name, the link has to be replaced
        // by a real file and not followed.
        EXPECT_FALSE(fs::is_symlink(mDir / DesktopBackend::kLeaderboardFile));
        json board = json::parse(std::ifstream(mDir / DesktopBackend::kLeaderboardFile));
        EXPECT_EQ(board["boards"]["daily"][0]["score"], 60) << "the score still reaches its file";
        // symlink_status looks at the link itself. The victim is already deleted, so a plain
        // exists() would follow a leftover link to nothing and report that no file is there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(mDir / "native_leaderboard.json.tmp")))
            << "no temporary is left behind";
    }
}

// The leaderboard has two cases because its write touches two names: the temporary that is filled
// first and the final file it is renamed to.
INSTANTIATE_TEST_SUITE_P(
    Links, PlantedLinkTest,
    ::testing::Values(PlantedLink{"AsTheAnalyticsFile", DesktopBackend::kAnalyticsFile, true},
                      PlantedLink{"AsTheLeaderboardsTemporary", "native_leaderboard.json.tmp",
                                  false},
                      PlantedLink{"AsTheLeaderboardFile", DesktopBackend::kLeaderboardFile, false}),
    [](const auto& c) { return std::string(c.param.name); });

// ---------------------------------------------------------------- a disk that fails

// The real file operations, with the faults a disk has switched on and off by the test
// (they run on the services' worker thread).
class FaultyFiles : public DesktopFiles::Ops {
  public:
    // FullDisk and ReadOnlyFolder answer with an error number of their own, DeviceFull passes on
    // what the kernel says, and ShortWrites succeeds in part without any error.
    enum class Fault { None, FullDisk, ShortWrites, ReadOnlyFolder, DeviceFull };
    // Atomic because the test's thread switches the fault while the worker reads it.
    std::atomic<Fault> fault{Fault::None};
    // Kept apart from the fault, so that a rename can fail on a disk that otherwise works.
    std::atomic<bool> renameFails{false};
    // Counts every attempt, failed ones included. A higher number after a fault shows that the
    // file was opened again.
    std::atomic<int> appendOpens{0};

    int OpenAppend(const std::string& path) override {
        ++appendOpens;
        // FullDisk and ShortWrites take the default branch: the file opens normally and the
        // trouble begins with the write.
        switch (fault.load()) {
            case Fault::ReadOnlyFolder:
                errno = EROFS;
                return -1;
            case Fault::DeviceFull:
                // The kernel's own full device: every write fails with ENOSPC.
                return ::open("/dev/full", O_WRONLY | O_CLOEXEC);
            default:
                return DesktopFiles::Ops::OpenAppend(path);
        }
    }
    int CreateNew(const std::string& path) override {
        // The other faults let the new file be created and fail on its first write. This is how a
        // leaderboard write can reach the point where a temporary file has to be cleaned up.
        if (fault == Fault::ReadOnlyFolder) {
            errno = EROFS;
            return -1;
        }
        return DesktopFiles::Ops::CreateNew(path);
    }
    ssize_t Write(int fd, const char* data, size_t size) override {
        // Every byte written through this object passes here, so a fault also strikes a file that
        // was opened while the disk still worked.
        switch (fault.load()) {
            case Fault::FullDisk:
                errno = ENOSPC;
                return -1;
            case Fault::ReadOnlyFolder:
                errno = EROFS;  // the file system went read-only under the open file
                return -1;
            case Fault::DeviceFull: {
                // The write the kernel's full device answers, whatever file was open.
                int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
                ssize_t n = ::write(full, data, size);
                // Closing the descriptor may change errno, so the error of the write is saved and
                // put back for the caller.
                int err = errno;
                ::close(full);
                errno = err;
                return n;
            }
            // Half of the request is written and reported. Asking for 100 bytes writes 50, asking
            // for the other 50 writes 25, and a request for one byte writes none, so retrying the
            // remainder never completes a line.
            case Fault::ShortWrites:
                // As a disk that fills up in the middle of a line.
                return DesktopFiles::Ops::Write(fd, data, size / 2);
            default:
                return DesktopFiles::Ops::Write(fd, data, size);
        }
    }
    int Rename(const std::string& from, const std::string& to) override {
        if (renameFails) {
            errno = EACCES;
            return -1;
        }
        return DesktopFiles::Ops::Rename(from, to);
    }
};

using Fault = FaultyFiles::Fault;

struct DiskFault {
    const char* name;
    Fault fault;
};

void PrintTo(const DiskFault& c, std::ostream* os) {
    *os << c.name;
}

// Adds the faulty file operations to the desktop fixture. The parameter is read in the TEST_P body
// alone, so the TEST_F tests below can share the class as long as they do not call GetParam().
class AnalyticsOnAFailingDisk : public DesktopBackendTest,
                                public ::testing::WithParamInterface<DiskFault> {
  protected:
    // The properties are fixed, so events differ by name and the names alone show order, loss and
    // repetition.
    void Event(const std::string& name) { Call("TGE", {name, std::string(R"({"n":1})")}); }
    std::vector<std::string> EventNames() {
        std::vector<std::string> out;
        for (const json& l : AnalyticsLines()) {
            out.push_back(l.value("name", ""));
        }
        return out;
    }
    // The backend is given a plain pointer to this member. TearDown releases the backend before
    // the fixture's members are destroyed, so the pointer holds for as long as it is used.
    FaultyFiles mFiles;
};

// While the disk fails no line is lost (they wait in the queue) and none is half
// written; the failure is logged once, and once more when writing works again, and the
// file is opened anew for it.
TEST_P(AnalyticsOnAFailingDisk, LinesWaitAndAreWrittenWholeWhenTheDiskWorksAgain) {
    DesktopBackendConfig c = Config();
    // Has to be set before Install, which takes the configuration.
    c.fileOps = &mFiles;
    Install(std::move(c));
    Event("before");
    // Puts the first line on the disk before the fault is switched on, so the test knows exactly
    // what the file holds when the trouble starts.
    mBackend->Flush();
    const int opensBefore = mFiles.appendOpens;

    mFiles.fault = GetParam().fault;
    std::vector<std::string> expected{"before"};
    // Ten events during one fault check that the failure is logged for the whole spell and not for
    // each line.
    for (int i = 0; i < 10; ++i) {
        Event("e" + std::to_string(i));
        expected.push_back("e" + std::to_string(i));
    }
    mBackend->Flush();
    const std::string text = Contents(mDir / DesktopBackend::kAnalyticsFile);
    // Read while the fault is still active: a part of a line must have been taken back by now, not
    // merely completed later.
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "a half line in the file: " << text;
    EXPECT_EQ(EventNames(), std::vector<std::string>{"before"});
    EXPECT_EQ(LoggedTimes("cannot write"), 1) << "one failure, one line in the log";

    mFiles.fault = Fault::None;
    Event("after");
    expected.push_back("after");
    mBackend->Flush();
    // The file now holds "before", e0 to e9 and "after". The lines that waited go ahead of the new
    // one, so the order is that of the calls.
    EXPECT_EQ(EventNames(), expected) << "every line, in order, once";
    EXPECT_EQ(LoggedTimes("cannot write"), 1);
    EXPECT_EQ(LoggedTimes("is written again (no line was lost)"), 1);
    EXPECT_GT(mFiles.appendOpens, opensBefore) << "the file is opened anew after a failure";
}

INSTANTIATE_TEST_SUITE_P(Faults, AnalyticsOnAFailingDisk,
                         ::testing::Values(DiskFault{"FullDisk", Fault::FullDisk},
                                           DiskFault{"ShortWrites", Fault::ShortWrites},
                                           DiskFault{"ReadOnlyFolder", Fault::ReadOnlyFolder},
                                           DiskFault{"DeviceFull", Fault::DeviceFull}),
                         [](const auto& c) { return std::string(c.param.name); });

// Fills the queue beyond its limit by 44 while nothing can be written. The events e0 to e43 give
// way to newer ones, so the file starts with e44 and holds exactly kMaxQueued lines.
TEST_F(AnalyticsOnAFailingDisk, AtMostAQueueOfLinesWaitsTheOldestAreDropped) {
    DesktopBackendConfig c = Config();
    c.fileOps = &mFiles;
    Install(std::move(c));
    mFiles.fault = Fault::FullDisk;
    const int total = static_cast<int>(AnalyticsLog::kMaxQueued) + 44;
    for (int i = 0; i < total; ++i) {
        Event("e" + std::to_string(i));
    }
    mBackend->Flush();
    mFiles.fault = Fault::None;
    mBackend->Flush();  // a flush tries the disk again, with no new line
    auto names = EventNames();
    ASSERT_EQ(names.size(), AnalyticsLog::kMaxQueued);
    EXPECT_EQ(names.front(), "e44");
    EXPECT_EQ(names.back(), "e" + std::to_string(total - 1));
    EXPECT_TRUE(Log::CapturedContains("is written again (44 lines were dropped"));
}

// The kernel's own refusal, with no seam: a file-size limit makes the write that crosses
// it stop short (as a disk that fills up in the middle of a line) and the next ones fail.
TEST_F(DesktopBackendTest, AnalyticsSurviveTheKernelRefusingToWriteMore) {
    Install();
    Call("TGE", {std::string("before"), std::string()});
    mBackend->Flush();
    // The size of a file made of whole lines. The limit is derived from it, and the file must come
    // back to it after the failed write.
    const uintmax_t size = fs::file_size(mDir / DesktopBackend::kAnalyticsFile);

    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process. When it is ignored, the write returns an error that
    // the backend can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a plain EFBIG instead of the signal
    // Only the soft limit is lowered. The hard limit stays, since an unprivileged process could
    // not raise it again afterwards.
    struct rlimit low = old;
    // Room for 20 more bytes. The time stamp of a line alone takes 24, so the limit falls inside
    // the first new line and forces a partial write.
    low.rlim_cur = static_cast<rlim_t>(size + 20);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
    for (int i = 0; i < 5; ++i) {
        Call("TGE", {"e" + std::to_string(i), std::string()});
    }
    // The worker has to meet the limit before it is lifted. The limit applies to the whole
    // process, and so to the worker's thread as well.
    mBackend->Flush();
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Put back after the limit is lifted, so no write can meet the low limit while the signal
    // would end the process.
    std::signal(SIGXFSZ, oldHandler);

    const std::string text = Contents(mDir / DesktopBackend::kAnalyticsFile);
    // The size is the old one again, so the bytes that did fit under the limit were cut off.
    EXPECT_EQ(text.size(), size) << "part of a line was left in the file: " << text;
    EXPECT_EQ(LoggedTimes("cannot write"), 1);
    Call("TGE", {std::string("after"), std::string()});
    mBackend->Flush();
    std::vector<std::string> names;
    for (const json& l : AnalyticsLines()) {
        names.push_back(l.value("name", ""));
    }
    // The refused lines e0 to e4 were kept in memory and precede "after", although no file
    // operations were replaced here.
    EXPECT_EQ(names, (std::vector<std::string>{"before", "e0", "e1", "e2", "e3", "e4", "after"}));
}

// A full disk never costs the leaderboard file its rows: the old file stays, the failure
// is logged once, and the next score writes the whole board.
TEST_F(AnalyticsOnAFailingDisk, ALeaderboardWriteThatFailsKeepsTheOldFile) {
    DesktopBackendConfig c = Config();
    c.fileOps = &mFiles;
    Install(std::move(c));
    Call("sbScTC", {int32_t(10), std::string("daily")});
    mBackend->Flush();
    // Taken after a flush, so it is the complete file with the score 10.
    const std::string before = Contents(mDir / DesktopBackend::kLeaderboardFile);
    mFiles.fault = Fault::FullDisk;
    Call("sbScTC", {int32_t(20), std::string("daily")});
    // Two failed writes in a row must give a single log line, counted below.
    Call("sbScTC", {int32_t(30), std::string("daily")});
    mBackend->Flush();
    EXPECT_EQ(Contents(mDir / DesktopBackend::kLeaderboardFile), before);
    // The temporary can be created on a full disk and fails when it is written, so it has to be
    // removed again.
    EXPECT_FALSE(fs::exists(mDir / "native_leaderboard.json.tmp"));
    // The full path is part of the pattern, so a failure of the analytics file would not be
    // counted.
    EXPECT_EQ(LoggedTimes("cannot write " + (mDir / DesktopBackend::kLeaderboardFile).string()), 1);
    mFiles.fault = Fault::None;
    Call("sbScTC", {int32_t(40), std::string("daily")});
    mBackend->Flush();
    json board = json::parse(Contents(mDir / DesktopBackend::kLeaderboardFile));
    EXPECT_EQ(board["boards"]["daily"][0]["score"], 40);
}

// An unreadable leaderboard that cannot even be renamed stays exactly as it is: this
// run keeps its scores in memory only.
TEST_F(AnalyticsOnAFailingDisk, AnUnreadableLeaderboardThatCannotBeMovedIsNeverOverwritten) {
    // The byte 0xff makes the file invalid as UTF-8, so it has to be treated as unreadable
    // although the brackets match.
    const std::string bad = "{\"boards\":{\"daily\":[{\"name\":\"\xff\",\"score\":9}]}}";
    WriteFile(DesktopBackend::kLeaderboardFile, bad);
    // Set before Install, because the attempt to move the file aside is made there and its log
    // line is checked right after.
    mFiles.renameFails = true;
    DesktopBackendConfig c = Config();
    c.fileOps = &mFiles;
    Install(std::move(c));
    EXPECT_TRUE(Log::CapturedContains("could not be kept aside"));
    Register(69, "OnScores");
    Call("sbScTC", {int32_t(50), std::string("daily")});
    Call("gGCTSc", {std::string("daily")});
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(SplitAnswer(answers[0].arg).second[0]["score"], 50) << "the score is kept in memory";
    // The flush inside Answers() has given the worker its chance to write, so unchanged bytes mean
    // that the score was held back from the file.
    EXPECT_EQ(Contents(mDir / DesktopBackend::kLeaderboardFile), bad);
}

// Headless runs fix the frame of every answer by its call: the frame after it, even when
// the worker is still busy with slow writes then (the frame waits for it), and never
// earlier even when the worker is quick.
TEST_F(DesktopBackendTest, HeadlessAnswersReachTheGameTheFrameAfterTheirCall) {
    DesktopBackendConfig c = Config();
    // Ties an answer to the frame after its call, in place of whichever frame the worker happens
    // to finish in.
    c.answerDelayFrames = 1;
    std::atomic<int> slowWrites{0};
    c.writeObserver = [&slowWrites](const std::string&) {
        // fetch_sub gives the value before the subtraction: with 2 set, two writes see 2 and 1 and
        // sleep, and later ones see 0 or less and go through at once.
        if (slowWrites.fetch_sub(1) > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    };
    Install(std::move(c));
    Register(69, "OnScores");
    Register(11, "OnFailed");
    // The same calls run with the answers ready too early and with the worker still occupied. Both
    // rounds must deliver in the same frame.
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "a busy worker" : "an idle worker");
        slowWrites = busy ? 2 : 0;
        Frames(1);
        // The two events come first so that, in the busy round, their slow writes stand before the
        // leaderboard request in the worker's queue.
        Call("TGE", {std::string("first"), std::string()});
        Call("TGE", {std::string("second"), std::string()});
        Call("gGCTSc", {std::string("daily")});
        Call("shRVG");  // no video is ready: answered as not finished
        if (!busy) {
            mBackend->Flush();  // the answers are ready long before their frame
        }
        // Dispatches within the frame of the calls. In the idle round the answers already exist,
        // so it is the delay that holds them back.
        NativeBridge::DispatchAnswers();
        EXPECT_TRUE(mSink->received.empty()) << "an answer in the frame of its call";
        Frames(1);
        // The busy round has no flush, so the wait for the worker has to come from the frame and
        // the delivery themselves.
        NativeBridge::DispatchAnswers();
        ASSERT_EQ(mSink->received.size(), 2u) << "the answers are not in the next frame";
        EXPECT_EQ(mSink->received[0].method, "OnScores");
        EXPECT_EQ(mSink->received[1].method, "OnFailed") << "answers keep the order of calls";
        mSink->received.clear();
    }
}

// ---------------------------------------------------------------- remote configuration

TEST_F(DesktopBackendTest, RemoteConfigurationComesFromTheLocalFile) {
    WriteFile(
        DesktopBackend::kRemoteConfigFile,
        R"({"testGroupId":2,"testTestId":"7","slots":{"1":["0","0"],"7":[1,3]},"config":{"k":"v","n":5}})");
    Install();
    // Each slot holds a pair, and the two methods read its first and second value. Slot 7 is
    // [1,3], so the second is "3". Texts and numbers are both accepted and come back as text: the
    // group id 2 is read as "2".
    EXPECT_EQ(ResultText(Call("gFiTV1", {int32_t(1)})), "0");
    EXPECT_EQ(ResultText(Call("gFiTV2", {int32_t(7)})), "3");
    EXPECT_EQ(ResultText(Call("gFiTV1", {int32_t(2)})), "") << "a slot the file leaves out";
    EXPECT_EQ(ResultText(Call("gFiTGId")), "2");
    EXPECT_EQ(ResultText(Call("gFiTTId")), "7");
    EXPECT_EQ(ResultText(Call("getFiCS", {std::string("k")})), "v");
    EXPECT_EQ(ResultLong(Call("getFiCL", {std::string("n")})), 5);
}

// The file is valid JSON but an array, so nothing in it is used. Every slot then gives an empty
// text, as a slot that is left out does.
TEST_F(DesktopBackendTest, WithoutARemoteFileEveryValueIsEmpty) {
    WriteFile(DesktopBackend::kRemoteConfigFile, "[1,2]");
    Install();
    EXPECT_TRUE(Log::CapturedContains("is not a JSON object"));
    for (int32_t k = 1; k <= 7; ++k) {
        EXPECT_EQ(ResultText(Call("gFiTV1", {k})), "");
        EXPECT_EQ(ResultText(Call("gFiTV2", {k})), "");
    }
    EXPECT_EQ(ResultText(Call("gFiTGId")), "");
}

// ---------------------------------------------------------------- adverts

TEST_F(DesktopBackendTest, InterstitialIsATopOverlayThatCatchesTouchesAndThenCloses) {
    Install();
    Register(6, "OnShow");
    Register(7, "OnHide");
    // Something touchable below.
    Node* game = World::Get().CreateRoot("GameCanvas");
    game->AddComponent<Canvas>();
    Node* under = game->CreateChild("Under");
    // Stretched over the whole canvas with no extra size, so the image below would take the touch
    // at any point if the overlay let it through.
    under->SetAnchors({0, 0}, {1, 1});
    under->SetSizeDelta({0, 0});
    under->AddComponent<Image>();

    EXPECT_EQ(ResultInt(Call("iCSIG")), 0) << "not ready before set-up";
    Call("iIG", {BridgeTexts{"unit"}});
    EXPECT_EQ(ResultInt(Call("iCSIG")), 1);
    Call("shIG");
    // The overlay exists as soon as the call returns, without waiting for a frame. Its readiness
    // drops to 0 in the same step, so a second advert cannot be started over it.
    Node* overlay = mBackend->OverlayNode();
    ASSERT_NE(overlay, nullptr);
    auto* canvas = overlay->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, AdOverlay::kSortingOrder);
    EXPECT_EQ(ResultInt(Call("iCSIG")), 0) << "not ready while one shows";
    Frames(1);
    // The point lies on the vertical middle line of the 540 by 960 screen set in SetUp.
    Node* hit = RaycastTop({270.0f, 100.0f});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Name(), "Shade") << "the overlay catches the touch, not the game below";

    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].method, "OnShow");

    // With the frame before the raycast, four frames have passed and the advert must still be up.
    // After five more it must be gone.
    Frames(3);
    EXPECT_NE(mBackend->OverlayNode(), nullptr) << "0.1 s have not passed";
    EXPECT_TRUE(Answers().empty());
    Frames(5);
    EXPECT_EQ(mBackend->OverlayNode(), nullptr);
    // The node itself has to leave the world. A cleared pointer alone would leave an overlay
    // behind that blocks the game.
    EXPECT_EQ(World::Get().Find(AdOverlay::kRootName), nullptr);
    answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].method, "OnHide");
    // An interstitial can be shown again without another set-up once the first has closed.
    EXPECT_EQ(ResultInt(Call("iCSIG")), 1);
}

TEST_F(DesktopBackendTest, RewardedVideoRunsToTheEndOrIsClosedEarly) {
    Install();
    Register(10, "OnFinished");
    Register(11, "OnFailed");
    // A request that cannot be met is still answered, through the failure callback, so the game
    // does not wait for a video that never starts.
    Call("shRVG");  // before set-up: no video
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].method, "OnFailed");

    Call("iRVG", {BridgeTexts{"unit"}});
    EXPECT_EQ(ResultInt(Call("iCSRVG")), 1);
    Call("shRVG");
    ASSERT_NE(mBackend->OverlayNode(), nullptr);
    Frames(13);  // 0.2 s
    EXPECT_EQ(mBackend->OverlayNode(), nullptr);
    answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].method, "OnFinished");
    EXPECT_EQ(answers[0].arg, std::optional<std::string>("desktop"));

    // The player taps the close button.
    Call("shRVG");
    Frames(1);
    Node* close = World::Get().Find(std::string(AdOverlay::kRootName) + "/Panel/Close");
    ASSERT_NE(close, nullptr);
    // Pointer events are given in screen coordinates, while the button's position is in world
    // coordinates.
    Vec2 at = Input::WorldToScreen(close->Position());
    Input::PushPointer(PointerPhase::Down, at);
    // Press and release fall into separate frames, so the input system sees a full tap.
    Frames(1);
    Input::PushPointer(PointerPhase::Up, at);
    Frames(1);
    EXPECT_EQ(mBackend->OverlayNode(), nullptr);
    answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].method, "OnFailed");
    // More frames than the 13 that completed the video above. If closing had left its timer
    // running, a second answer would show up here.
    Frames(20);
    EXPECT_TRUE(Answers().empty()) << "a closed video reports once";
}

// The first request comes before the banner's set-up and fails, the second comes after it and
// succeeds. The answers arrive in the order of the calls.
TEST_F(DesktopBackendTest, BannerAndConsentAnswerThroughTheirCallbacks) {
    Install();
    Register(67, "OnBanner");
    Register(70, "OnBannerFailed");
    Call("shB");
    Call("iBNav", {BridgeTexts{"unit"}, int32_t(1), int32_t(1), int32_t(0)});
    Call("shB");
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].method, "OnBannerFailed");
    EXPECT_EQ(answers[1].method, "OnBanner");

    // Registering this callback is enough to get the consent answer. No further call asks for it.
    Register(68, "OnConsent");
    answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].arg, std::optional<std::string>("0#desktop#desktop"));
}

TEST_F(DesktopBackendTest, ConsentAnswerStringAndRegionComeFromTheConfiguration) {
    DesktopBackendConfig c = Config();
    c.consentAnswer = "1#desktop#eu";
    c.tcfString = "CPAAAAAPqAAAA.YAAAA";
    c.gdprRegion = 1;
    Install(c);
    Register(68, "OnConsent");
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].arg, std::optional<std::string>("1#desktop#eu"));
    // The consent string is read through a class of its own, not through the SDK class that the
    // Call helper uses.
    EXPECT_EQ(ResultText(mBackend->Call(kGdprTcfJavaClass, GdprTcfMethod::getTcfString, {})),
              "CPAAAAAPqAAAA.YAAAA");
    EXPECT_EQ(ResultInt(Call("isGDPRRegion")), 1);
    // Without a setting there is no consent string and no consent region.
    Install();
    EXPECT_EQ(ResultText(mBackend->Call(kGdprTcfJavaClass, GdprTcfMethod::getTcfString, {})), "");
    EXPECT_EQ(ResultInt(Call("isGDPRRegion")), 0);
}

// One consent file and what the game should see once it is laid over the configuration. A value
// the file lacks or gets wrong falls back to the configured one.
struct ConsentFileCase {
    const char* name;
    const char* file;
    std::string answer;
    std::string tcf;
    int32_t region;
    const char* logged;  // a part of the log line (none: nothing wrong)
};
void PrintTo(const ConsentFileCase& c, std::ostream* os) {
    *os << c.name;
}

class ConsentFile : public DesktopBackendTest,
                    public ::testing::WithParamInterface<ConsentFileCase> {};

// The window has no command line: a file in the data folder stands in for the SDK.
TEST_P(ConsentFile, ReplacesTheConfiguredConsentValueByValue) {
    const ConsentFileCase& c = GetParam();
    WriteFile(DesktopBackend::kConsentFile, c.file);
    DesktopBackendConfig cfg = Config();
    // A recognizable value that shows the source: "configured" in the result means that the file's
    // value was not used.
    cfg.tcfString = "configured";
    Install(cfg);
    Register(68, "OnConsent");
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].arg, std::optional<std::string>(c.answer));
    EXPECT_EQ(ResultText(mBackend->Call(kGdprTcfJavaClass, GdprTcfMethod::getTcfString, {})),
              c.tcf);
    EXPECT_EQ(ResultInt(Call("isGDPRRegion")), c.region);
    if (c.logged != nullptr) {
        EXPECT_TRUE(Log::CapturedContains(c.logged)) << c.logged;
    }
}

// Values are judged one by one. In the case with wrong kinds the answer is a number and the region
// is 2, so both are dropped while the text "T" still applies. If the file is no JSON object, all
// three values come from the configuration.
INSTANTIATE_TEST_SUITE_P(
    Files, ConsentFile,
    ::testing::Values(ConsentFileCase{"EveryValue",
                                      R"({"answer":"1#desktop#eu","tcf":"CPAA.YA","region":1})",
                                      "1#desktop#eu", "CPAA.YA", 1, nullptr},
                      ConsentFileCase{"OnlyTheAnswer", R"({"answer":"1#a#b"})", "1#a#b",
                                      "configured", 0, nullptr},
                      ConsentFileCase{"WrongKindsAreLeftOut",
                                      R"({"answer":1,"tcf":"T","region":2})", "0#desktop#desktop",
                                      "T", 0, "is left out"},
                      ConsentFileCase{"RegionAsTextIsLeftOut", R"({"region":"1"})",
                                      "0#desktop#desktop", "configured", 0, "is left out"},
                      ConsentFileCase{"NotAnObject", "[1]", "0#desktop#desktop", "configured", 0,
                                      "is not a JSON object"},
                      ConsentFileCase{"NotJson", "{\"answer\":", "0#desktop#desktop", "configured",
                                      0, "is not a JSON object"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DesktopBackendTest, ThePrivacyWebViewOpensItsPageInTheBrowser) {
    DesktopBackendConfig c = Config();
    c.privacyUrl = "https://privacy.example/policy";
    Install(c);
    {
        // Lives in a block of its own, because the end of the object is part of the test: its
        // receiver path must be gone once the block closes.
        NativeObject view(kPrivacyWebJavaClass);
        ASSERT_TRUE(view.Valid());
        view.Call(PrivacyWebMethod::registerReceiverPath, {std::string("UICanvas/SettingUI")});
        EXPECT_EQ(mBackend->WebViewReceivers(), std::vector<std::string>{"UICanvas/SettingUI"});
        view.Call(PrivacyWebMethod::openPrivacyWeb,
                  {std::string("#"), std::string("1"), std::string("#"), std::string("#")});
        EXPECT_EQ(mUrls, std::vector<std::string>{"https://privacy.example/policy"});
        EXPECT_TRUE(Log::CapturedContains("sent to UICanvas/SettingUI by hand"));
        view.Call(PrivacyWebMethod::closeHtml);
        // 200 characters exceed the accepted length. The path is refused with a log line, and the
        // one registered before stays in place.
        view.Call(PrivacyWebMethod::registerReceiverPath, {std::string(200, 'p')});
        EXPECT_TRUE(Log::CapturedContains("receiver path longer than"));
        EXPECT_EQ(mBackend->WebViewReceivers(), std::vector<std::string>{"UICanvas/SettingUI"});
    }
    EXPECT_TRUE(mBackend->WebViewReceivers().empty()) << "released with the game's object";
    // Only web addresses open, whatever the page address was set to.
    c = Config();
    c.privacyUrl = "file:///etc/passwd";
    Install(c);
    // The object is made after the new backend is installed, so its calls reach the backend with
    // the file address.
    NativeObject view(kPrivacyWebJavaClass);
    view.Call(PrivacyWebMethod::openPrivacyWeb,
              {std::string("#"), std::string("0"), std::string("#"), std::string("#")});
    // Still the one address from the first half of the test, so the file address never reached the
    // hook.
    EXPECT_EQ(mUrls.size(), 1u);
    EXPECT_TRUE(Log::CapturedContains("refused to open \"file:///etc/passwd\""));
    // No other class makes an object.
    EXPECT_FALSE(NativeObject("com.example.Other").Valid());
}

// ---------------------------------------------------------------- platform

TEST_F(DesktopBackendTest, PlatformServicesGoThroughTheEngineHooks) {
    Install();
    // Sharing ends in the clipboard on the desktop. The hook records the text alone, without the
    // other arguments.
    Call("saA", {std::string("Share me"), std::string(), std::string("pkg"), std::string("1")});
    EXPECT_EQ(mClipboard, "Share me");
    Call("sRaAp", {std::string("com.example.game"), std::string("1")});
    // A package other than the game's own opens nothing: the list below holds the store address
    // once, from the call before.
    Call("TzOpSoA", {std::string("com.other.app")});
    Call("TzOnU", {std::string("https://web.example/page")});
    Call("TzOnU", {std::string("file:///etc/passwd")});
    // Subject and body are encoded for the address. A space becomes a plus sign, and the ampersand
    // becomes %26, since as it stands it would end the body and start another field.
    Call("mlWA", {std::string("a@b.example"), std::string("Sub ject"), std::string("Bo&dy"),
                  std::string("/x")});
    EXPECT_EQ(mUrls,
              (std::vector<std::string>{"https://store.example/app", "https://web.example/page",
                                        "mailto:a@b.example?subject=Sub+ject&body=Bo%26dy"}));
    EXPECT_TRUE(Log::CapturedContains("refused to open \"file:///etc/passwd\""));

    Call("TzVba", {int64_t(6)});
    EXPECT_EQ(mVibrations, std::vector<int>{6});
    EXPECT_EQ(ResultText(Call("gtLLua")), "pt_BR");
    // The country is the part after the underscore of the locale that the hook reports, "pt_BR".
    EXPECT_EQ(ResultText(Call("gCnCd")), "BR");
    EXPECT_EQ(ResultInt(Call("TzgVe")), 42);
    EXPECT_EQ(ResultText(Call("TzgVeN")), "4.2");
    EXPECT_EQ(ResultInt(Call("iNCn")), 1);
    EXPECT_NE(ResultText(Call("gElBd")).find("4.2 (42)"), std::string::npos);

    // A method name known elsewhere does not help when the class is unknown: the call gives the
    // empty result and does not throw.
    EXPECT_TRUE(
        std::holds_alternative<std::monostate>(mBackend->Call("other.Class", "getTcfString", {})));
    Call("reF", {std::string("a"), std::string("b")});
    // Repeated on purpose, so that the count below can show that the second call adds no log line.
    Call("reF", {std::string("a"), std::string("b")});
    EXPECT_TRUE(Log::CapturedContains("reF is not available on the desktop"));
    int reported = 0;
    for (const auto& l : Log::Captured()) {
        reported += l.text.find("reF is not available") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reported, 1) << "each missing service is reported once";
}

TEST_F(DesktopBackendTest, NotificationsAreScheduledLoggedAndKept) {
    Install();
    Clock::TimePoint now = Clock::Now();
    // The third and fourth arguments are hours and minutes from now. This one would be due in two
    // and a half hours, but the third call uses the same id with one hour and takes its place.
    Call("TzStNca",
         {int32_t(1000), int32_t(-1), int32_t(2), int32_t(30), std::string("T"), std::string("C")});
    Call("TzStNca", {int32_t(2000), int32_t(-1), int32_t(0), int32_t(5), std::string("T2"),
                     std::string("C2")});
    Call("TzStNca", {int32_t(1000), int32_t(-1), int32_t(1), int32_t(0), std::string("T3"),
                     std::string("C3")});
    auto list = mBackend->Notifications();
    // Three calls leave two entries, because two of them share the id 1000.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 2000);
    EXPECT_EQ(list[0].due, now + std::chrono::minutes(5));
    EXPECT_EQ(list[1].id, 1000) << "the same id replaces the earlier one";
    EXPECT_EQ(list[1].due, now + std::chrono::hours(1));
    EXPECT_EQ(list[1].title, "T3");
    EXPECT_TRUE(
        Log::CapturedContains("notification 1000 scheduled for 2026-03-10 10:30:00: T3 / C3"));
    Call("ccNcaBI", {int32_t(2000)});
    EXPECT_EQ(mBackend->Notifications().size(), 1u);
    Call("ccANca");
    EXPECT_TRUE(mBackend->Notifications().empty());
}

TEST_F(DesktopBackendTest, ClearingAllDataRemovesTheFiles) {
    Install();
    Call("TGE", {std::string("e"), std::string()});
    Call("sbScTC", {int32_t(3), std::string("daily")});
    // Both files must really exist before the clearing. Otherwise their absence afterwards would
    // prove nothing.
    mBackend->Flush();
    ASSERT_TRUE(fs::exists(mDir / DesktopBackend::kAnalyticsFile));
    ASSERT_TRUE(fs::exists(mDir / DesktopBackend::kLeaderboardFile));
    Call("crAlDt");
    // The removal is waited for like a write. Lines or scores still queued must not bring the
    // files back either.
    mBackend->Flush();
    EXPECT_FALSE(fs::exists(mDir / DesktopBackend::kAnalyticsFile));
    EXPECT_FALSE(fs::exists(mDir / DesktopBackend::kLeaderboardFile));
    Register(69, "OnScores");
    Call("gGCTSc", {std::string("daily")});
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    // The score is gone from memory as well, not just from the disk, without a restart of the
    // backend.
    EXPECT_EQ(answers[0].arg, std::optional<std::string>("1#[]"));
}

}  // namespace

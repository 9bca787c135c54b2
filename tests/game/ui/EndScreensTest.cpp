// The home screen, the end-of-game screen and the milestone screen as a player meets them:
// the real game headless, the real templates from the bundles, taps on their buttons and
// real frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "assets/LocalLanguage.h"
#include "board/ItemController.h"
#include "board_model/ItemModel.h"
#include "daily/DailyDate.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/bridge/RecordingBackend.h"
#include "engine/input/Input.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleBurst.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "services/SdkCodes.h"
#include "shell/GameFacade.h"
#include "ui/HomeUI.h"
#include "ui/OverUI.h"
#include "ui/Show20UI.h"
#include "ui/UiManager.h"

namespace {

// Shorthand for the one shared settings object. Some values the tests touch, such as NowGameType
// and dailyNowCount, are static members written through the class name, while the counters go
// through this reference.
RuntimeParam& Rp() {
    return RuntimeParam::GetInstance();
}

// Keys of the key-value store, seeded through Boot and, for kUnlockDue, read back by a test. Keep
// them character for character: this one and the next begin and end alike and differ in the
// middle, so they are easy to swap by mistake.
constexpr const char* kUnlocked = "aailyCdasdasdadgsdgldfedfgndfggefasgsfhdhdh";
constexpr const char* kUnlockDue = "aailyCdasdfghdfadfglldfedfgsadasdsafhdhdh";
// The calendar's first visit seen: it opens without its introduction.
constexpr const char* kCalendarSeen = "masdDafdsagdfidfgldfgyIdfgsSdfg";
// Stored as "0" by the missed daily game, so that the full board leads straight to the daily
// result.
constexpr const char* kRevivesLeft = "mqweqweqowqweontqweinueqwouqwent";

// A board of 42 pieces without an equal pair next to each other: the next row ends it.
std::string FullBoard(int gameType, const std::string& daily) {
    // Each entry is cell_value, joined by "|". The values run from 3 to 11: cell 0 gets 3, cell 1
    // gets 8, cell 2 gets 3 + 10 % 9 = 4. Cells k apart are equal only when k is a multiple of 9,
    // so neighbours in a row (k = 1) and in a column of rows six or seven wide differ.
    std::string pieces;
    for (int p = 0; p < 42; ++p) {
        pieces += (p ? "|" : "") + std::to_string(p) + "_" + std::to_string(3 + (p * 5) % 9);
    }
    // After the pieces come an empty field, a number, the game type (1 is a daily game) and the
    // daily part. In "12,3,2,1,2026,12,23" that part reads: make 12, three times, task 2, one
    // collected so far, on 2026-12-23.
    return pieces + ",,40," + std::to_string(gameType) + "," + daily;
}

// Fixture shared by the tests below. A test calls Boot first, since the helpers go through
// mHarness without checking it. Helpers that use ASSERT_ return only from themselves when they
// fail: the test body goes on unless it checks for the failure.
class EndScreens : public ::testing::Test {
  protected:
    // Any value of the variable turns the log on, even an empty one, because just its presence is
    // tested. TearDown switches the echo back on for whatever runs next in the same process.
    void SetUp() override { engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr); }
    void TearDown() override {
        // The harness goes first, so the game is gone before its data folder is deleted. The
        // error_code overload keeps a failed delete from throwing out of TearDown.
        mHarness.reset();
        if (!mDir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(mDir, ec);
        }
        engine::Log::SetEcho(true);
    }

    // Boots to the home screen (or, with a saved board, to the new-game question).
    GameHarness& Boot(std::vector<std::pair<std::string, std::string>> store = {},
                      const std::string& savedBoard = "") {
        HarnessConfig cfg;
        // Part of every boot; the test's own pairs are appended after it. The key is spelled this
        // way on purpose of matching, so do not correct it here alone.
        cfg.storeSets = {{"turorial", "1"}};
        for (auto& s : store) {
            cfg.storeSets.push_back(std::move(s));
        }
        // Without a board no data folder is made and cfg.dataDir keeps its default.
        if (!savedBoard.empty()) {
            // The process id and the test's full name go into the folder name, so tests running
            // side by side do not share a save. Names of parameterised tests contain "/", which
            // would make nested folders, so whatever is not a letter or digit becomes "-":
            // "Screens/DailyUnlock" turns into "Screens-DailyUnlock".
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "-" + info->name();
            std::replace_if(
                name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '-');
            auto dir = std::filesystem::temp_directory_path() /
                       ("plonkit-ends-" + std::to_string(::getpid()) + "-" + name);
            // A run that was killed may have left a folder of the same name; it is emptied so that
            // no old save is picked up.
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            // The temporary stream closes at the end of this statement, so the save is completely
            // written before the harness below is built and reads it.
            std::ofstream(dir / "qaszv.bytes", std::ios::binary) << savedBoard;
            mDir = dir.string();
            cfg.dataDir = mDir;
        }
        mHarness = std::make_unique<GameHarness>(cfg);
        // EXPECT and not ASSERT, because ASSERT_ macros need a function returning void and this
        // one returns the harness. After a failed boot the test therefore still runs on.
        EXPECT_TRUE(mHarness->BootToGame(60 * 3600));
        return *mHarness;
    }
    GameHarness& H() { return *mHarness; }
    UiManager& Ui() { return *mHarness->Facade()->uiManager(); }
    GameStateType State() { return mHarness->Facade()->gameStateManager()->CurrentState(); }
    bool Shown(UIType t) { return Ui().IsLayerShow(t); }
    HomeUI* Home() { return Registered(Ui().GetLayerAs<HomeUI>(UIType::HomeUI)); }
    OverUI* Over() { return Registered(Ui().GetLayerAs<OverUI>(UIType::OverUI)); }
    Show20UI* Middle() { return Registered(Ui().GetLayerAs<Show20UI>(UIType::Show20UI)); }
    // Every screen of these tests is in the layer table; a missing one ends the run here.
    template <class T>
    static T* Registered(T* layer) {
        // Callers use the returned pointer at once, and a function with a return value cannot hold
        // ASSERT_ macros, so a null layer stops the whole run with a message instead of crashing
        // later without one.
        if (layer == nullptr) {
            std::fprintf(stderr, "a layer of these tests is not registered\n");
            std::abort();
        }
        return layer;
    }

    // The extra frame lets the game handle the tap before the caller looks at the result. True
    // means that the tap found its node, not that the button reacted: the tests of blocked buttons
    // assert true here and then check that nothing happened.
    bool Tap(const std::string& layerAndPath) {
        const bool found = mHarness->TapNode("UICanvas/" + layerAndPath);
        mHarness->Step();
        return found;
    }
    // The calendar the daily button opened, closed by its own close button.
    void CloseCalendar() {
        ASSERT_TRUE(Shown(UIType::DailyChallengeUI)) << "the daily button opens the calendar";
        // The close button cannot be tapped while the dialog is still coming in, so this waits up
        // to 120 frames, two seconds. CanTap is given the path without the "UICanvas/" that Tap
        // puts in front.
        ASSERT_TRUE(mHarness->StepUntil(
            [this] { return mHarness->CanTap("DailyChallengeUI/CloseBtn"); }, 120));
        ASSERT_TRUE(Tap("DailyChallengeUI/CloseBtn"));
        ASSERT_FALSE(Shown(UIType::DailyChallengeUI));
    }
    engine::Node* NodeAt(const std::string& layerAndPath) {
        return engine::World::Get().Find("UICanvas/" + layerAndPath);
    }
    // A missing node or text component gives a marker string holding the path, so a failed
    // comparison names the node instead of dereferencing null.
    std::string TextAt(const std::string& layerAndPath) {
        engine::Node* n = NodeAt(layerAndPath);
        auto* t = n != nullptr ? n->GetComponent<engine::Text>() : nullptr;
        return t != nullptr ? t->text : "<no text at " + layerAndPath + ">";
    }
    // A parent that is off makes the node inactive too. A missing node also gives false, so a
    // false result does not tell hidden from absent; check the path when a node is renamed.
    bool ActiveAt(const std::string& layerAndPath) {
        engine::Node* n = NodeAt(layerAndPath);
        return n != nullptr && n->ActiveInHierarchy();
    }
    // Expected texts come from the game's own language table by id, so the tests do not depend on
    // the wording of a language.
    static std::string Txt(int id) { return LocalLanguage::GetStringById(id); }

    // Bridge calls whose arguments mention all of `needles` (an event and its values).
    int Mentions(std::initializer_list<std::string> needles) {
        // The method name and the described arguments are joined with spaces into one string, and
        // a call counts once when each needle occurs somewhere in it, in whatever order. Needles
        // are plain substrings: "game15" would also match "daily_game15", which is why some tests
        // include the surrounding quotes.
        int n = 0;
        for (const auto& c : mHarness->Recorder()->Calls()) {
            std::string all = c.method;
            for (const auto& a : c.Described()) {
                all += " " + a;
            }
            bool every = true;
            for (const auto& needle : needles) {
                every = every && all.find(needle) != std::string::npos;
            }
            n += every ? 1 : 0;
        }
        return n;
    }
    size_t Calls(const char* method) { return mHarness->Recorder()->CountOf(method); }
    // Scripts the bridge's answer to the question whether an interstitial can be shown. Tests set
    // it just before the tap they examine, so an advert asked for earlier in the test does not add
    // to the count.
    void AdsReady(bool ready) {
        mHarness->Recorder()->Script(SdkMethod::isCanShowInterstitialGroup,
                                     engine::BridgeResult{int32_t(ready ? 1 : 0)});
    }
    // The list of played clips keeps growing, so tests take the count beforehand and compare the
    // difference. With a device of another kind the result stays at -1, and a check for one more
    // than before fails.
    static int Played(const std::string& clip) {
        auto* dev = dynamic_cast<engine::NullAudioDevice*>(&engine::AudioDevice::Current());
        return dev == nullptr
                   ? -1
                   : static_cast<int>(std::count(dev->Played().begin(), dev->Played().end(), clip));
    }

    // The home screen's play button, once its pop-in lets it be touched.
    void Play() {
        // The 60 frames are the pop-in, one second at 60 frames a second. The state has to be
        // Replay within the single frame Tap steps; the 90 frames after it let the new board
        // settle before the test goes on.
        ASSERT_TRUE(Shown(UIType::HomeUI));
        H().Step(60);
        ASSERT_TRUE(Tap("HomeUI/ReplayBtn"));
        ASSERT_EQ(State(), GameStateType::Replay);
        H().Step(90);
    }
    // Rows rise until the board overflows; the revive offer (none is ready by default) is
    // declined with its close button; true when the end screen or the daily result shows.
    bool LoseGame() {
        // The limit is 7200 passes, two minutes of frames. Each pass advances the game by one
        // frame, either through Step or through the one inside Tap, which is why the revive branch
        // continues instead of falling through.
        for (int i = 0; i < 60 * 120; ++i) {
            const GameStateType s = State();
            // Show20UI is used both for milestones and for the daily result, so it counts as the
            // end only together with the state Over; a milestone during play does not stop the
            // loop.
            if (Shown(UIType::OverUI) || (s == GameStateType::Over && Shown(UIType::Show20UI))) {
                return true;
            }
            // The close button is tried once in 60 passes and its result ignored: a tap that comes
            // before the dialog can be touched is simply repeated a second later.
            if (s == GameStateType::Revive && Shown(UIType::ContinueUI) && i % 60 == 0) {
                Tap("ContinueUI/Close");
                continue;
            }
            if ((s == GameStateType::Replay || s == GameStateType::Lastgame) &&
                H().Facade()->IsItemAllIdle() && i % 20 == 0) {
                // A new row is asked for at most once in 20 passes and only with every piece at
                // rest, so rows do not pile up on pieces still moving. Lastgame is included above
                // because a continued saved board is played in that state.
                H().Facade()->CreateRowItems();
            }
            H().Step();
        }
        ADD_FAILURE() << "the game did not end";
        return false;
    }
    // Steps until the end screen's buttons open (its end animation has run).
    bool EndAnimationDone(int maxFrames = 400) {
        // CanClick opens when the end animation finishes, but also when the daily button is
        // pressed early. Callers that pass a tight maxFrames use this as a check on the
        // animation's length, not just as a wait.
        return H().StepUntil([this] { return Over()->CanClick(); }, maxFrames);
    }

    std::unique_ptr<GameHarness> mHarness;
    // Stays empty unless Boot was given a saved board; TearDown deletes the folder it names.
    std::string mDir;
};

// ---- the home screen

TEST_F(EndScreens, HomeToPlayStartsANormalGameAndOffersTheOpeningAdvertOnce) {
    Boot();
    // Set after the boot and before the first play, because the advert is asked for at the moment
    // the button is tapped.
    AdsReady(true);
    ASSERT_TRUE(Shown(UIType::HomeUI));
    EXPECT_TRUE(Ui().IsPause()) << "nothing plays under the home screen";
    EXPECT_EQ(TextAt("HomeUI/ReplayBtn/Text"), Txt(21));
    EXPECT_EQ(TextAt("HomeUI/DailyChangeBtn/Text"), Txt(74));
    RuntimeParam::NowGameType = GameType::DailyChallenge;  // left from a daily game
    Rp().NowDifficult = 1;
    Play();
    EXPECT_FALSE(Shown(UIType::HomeUI));
    EXPECT_EQ(RuntimeParam::NowGameType, GameType::Normal);
    EXPECT_EQ(Rp().NowDifficult, 0);
    EXPECT_EQ(Rp().NowNumber(), 5) << "a normal board";
    EXPECT_FALSE(ItemController::Items().empty());
    EXPECT_EQ(Mentions({"gga_button", "start"}), 1);
    EXPECT_EQ(Calls(SdkMethod::showInterstitialGroup), 1u) << "the run's first play";
    EXPECT_TRUE(Shown(UIType::SoftPauseUI)) << "covered while the advert plays";
    // Back home and play again: this button offers no advert a second time.
    Ui().HideLayer(UIType::SoftPauseUI);
    // Brings the home screen back without playing a game to its end. The recorder is not cleared
    // in between, so the total of 1 after the second Play shows that this tap added no call.
    H().Facade()->SetGameState(GameStateType::Gohome);
    Play();
    EXPECT_EQ(Calls(SdkMethod::showInterstitialGroup), 1u);
    EXPECT_FALSE(Shown(UIType::SoftPauseUI));
}

TEST_F(EndScreens, HomeHelpReplaysTheTutorialAndSettingsOpensItsDialog) {
    Boot();
    H().Step(60);
    ASSERT_TRUE(Tap("HomeUI/SetBtn"));
    EXPECT_TRUE(Shown(UIType::SettingUI));
    EXPECT_TRUE(Shown(UIType::HomeUI)) << "settings open over the home screen";
    Ui().HideLayer(UIType::SettingUI);
    // A leftover daily type, to show that the help button puts the game back to Normal before the
    // tutorial starts.
    RuntimeParam::NowGameType = GameType::DailyChallenge;
    ASSERT_TRUE(Tap("HomeUI/HelpBtn"));
    EXPECT_FALSE(Shown(UIType::HomeUI));
    EXPECT_EQ(State(), GameStateType::TutorialStart);
    EXPECT_EQ(RuntimeParam::NowGameType, GameType::Normal);
    EXPECT_FALSE(Rp().TutorialOff());
}

TEST_F(EndScreens, LockedDailyButtonShowsTheNotice) {
    Boot();
    H().Step(60);
    // Nothing about the daily mode is stored here, so the button starts locked: the press has to
    // open the notice and leave the home screen where it is.
    EXPECT_TRUE(ActiveAt("HomeUI/DailyChangeBtn/Mask")) << "the lock cover";
    EXPECT_FALSE(ActiveAt("HomeUI/DailyTutorial"));
    ASSERT_TRUE(Tap("HomeUI/DailyChangeBtn"));
    ASSERT_TRUE(Shown(UIType::InfoUI));
    EXPECT_EQ(TextAt("InfoUI/title"), Txt(88));
    EXPECT_EQ(TextAt("InfoUI/content"), Txt(99));
    EXPECT_TRUE(ActiveAt("InfoUI/Img")) << "with its picture";
    EXPECT_TRUE(Shown(UIType::HomeUI));
}

// ---- the daily button's lock cover and its one-time unlock, on both screens

struct UnlockCase {
    // Also the last part of the test's name through the lambda at the instantiation, so it must be
    // unique in its list and made of letters, digits or underscores.
    const char* name;
    UIType screen;
    float stepX;       // the hole's width lost per frame
    float endX, endY;  // the hole stops at or below these
    // The height decides this number. On the home screen the width is done after 26 steps (1500 -
    // 26 x 43.23 = 376.02, the first value under 400) and then has to hold still while the height
    // goes on down to about 108.
    int frames;        // frames of closing in
};
// GoogleTest finds this by the argument's type and prints the name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const UnlockCase& c, std::ostream* os) {
    *os << c.name;
}

class DailyUnlock : public EndScreens, public ::testing::WithParamInterface<UnlockCase> {
  protected:
    // The screen shown with the unlock due (the end screen after a lost game).
    void ShowWithUnlockDue() {
        // On the home screen the flags must be in the store before the boot, because the unlock
        // starts as the screen appears. "rate" set to 1 keeps the rating request off the end
        // screen, and the calendar counts as visited.
        if (GetParam().screen == UIType::HomeUI) {
            Boot({{kUnlocked, "1"}, {kUnlockDue, "1"}, {"rate", "1"}, {kCalendarSeen, "1"}});
        } else {
            // Here the flags are left out of the store and set after Play. Stored ones would start
            // the unlock on the home screen, and it would be used up before the game is lost.
            Boot({{"rate", "1"}, {kCalendarSeen, "1"}});
            Play();
            // The first 20 of this game unlocks the mode.
            Rp().SetDailyIsUnLock(true);
            Rp().SetDailyStartTutorial(true);
            ASSERT_TRUE(LoseGame());
            ASSERT_TRUE(H().StepUntil([this] { return IsRunning(); }, 400))
                << "the end animation hands over to the unlock";
        }
    }
    // The base class that both screens share for the daily button, which lets one test body run
    // against either of them.
    DailyButtonLayer* Layer() { return Ui().GetLayerAs<DailyButtonLayer>(GetParam().screen); }
    bool IsRunning() { return Layer()->IsDailyUnlockRunning(); }
    std::string Path(const std::string& child) {
        return UITypeName(GetParam().screen) + "/" + child;
    }
    engine::Material* Hole() {
        return NodeAt(Path("DailyTutorial/HollowOutImg"))
            ->GetComponent<engine::Image>()
            ->GetMaterial();
    }
    // Both screens name this button alike: it is play on the home screen and replay on the end
    // screen, and both lead to the state Replay.
    std::string OtherButton() { return Path("ReplayBtn"); }
};

TEST_P(DailyUnlock, ClosesInOnTheButtonOpensThePadlockAndWaitsForItsPress) {
    const UnlockCase& c = GetParam();
    ShowWithUnlockDue();
    ASSERT_TRUE(IsRunning());
    EXPECT_FALSE(Rp().DailyStartTutorial()) << "played once: cleared as it starts";
    // The flag is gone from the store as well as from memory, so leaving the game in the middle of
    // the animation does not bring it back at the next start.
    EXPECT_EQ(engine::KeyValueStore::Get().GetInt(kUnlockDue, -1), 0);
    EXPECT_TRUE(ActiveAt(Path("DailyChangeBtn/Mask")));
    EXPECT_TRUE(ActiveAt(Path("DailyTutorial/HollowOutImg")));
    EXPECT_FALSE(ActiveAt(Path("DailyTutorial/Hand")));
    EXPECT_FALSE(Layer()->DailyCanClick());
    // The hole, read as full sizes, starts wider than the screen (1500) and closes by
    // fixed steps, the first one as the animation starts.
    const float x = Hole()->GetFloat("_SilderX");
    ASSERT_GT(x, c.endX) << "still closing in";
    // Closing has already begun when the test gets here, so the steps made are worked out from the
    // width: on the home screen 1456.77 is 1500 less one step of 43.23 and gives 1. The loop
    // counts on from there.
    int frames = static_cast<int>(std::lround((1500.0f - x) / c.stepX));
    ASSERT_GE(frames, 1);
    while (Hole()->GetFloat("_SilderX") > c.endX || Hole()->GetFloat("_SilderY") > c.endY) {
        H().Step();
        // Counts the frame and also bounds the loop, so a hole that stops short of its end fails
        // the test instead of hanging it.
        ASSERT_LT(++frames, 100) << "the hole stops closing";
    }
    EXPECT_NEAR(frames, c.frames, 1) << "frames from 1500 until both sides are at their ends";
    // The margins are slightly larger than one step (43.23 or 40 in width, under 47 in height). A
    // side that kept shrinking while the other finished would fall below them: 30 steps of 43.23
    // would leave a width of 203.1.
    EXPECT_GT(Hole()->GetFloat("_SilderX"), c.endX - 45.0f) << "it stops at the first step below";
    EXPECT_GT(Hole()->GetFloat("_SilderY"), c.endY - 47.0f);
    // Centred on the daily button (canvas units from the dimming's centre).
    const engine::Vec3 button = NodeAt(Path("DailyChangeBtn"))->Position();
    const engine::Vec3 cover = NodeAt(Path("DailyTutorial/HollowOutImg"))->Position();
    const float k = engine::Input::kUnitsPerWorld;
    // Node positions are in world units and the shader's centre is in canvas units, hence the
    // factor k. The offset is taken from the dimming image, since the material's centre is
    // relative to it.
    EXPECT_NEAR(Hole()->GetFloat("_CenterX"), (button.x - cover.x) * k, 0.5f);
    EXPECT_NEAR(Hole()->GetFloat("_CenterY"), (button.y - cover.y) * k, 0.5f);
    // While it runs every button is dead, the daily one too.
    ASSERT_TRUE(Tap(Path("DailyChangeBtn")));
    ASSERT_TRUE(Tap(OtherButton()));
    EXPECT_FALSE(Shown(UIType::InfoUI));
    EXPECT_TRUE(Shown(c.screen));
    // The padlock opens once to its end, then the cover fades and the hand points.
    ASSERT_TRUE(H().StepUntil([this] { return Layer()->IsDailyHandLooping(); }, 120));
    // The sprite name is compared once the hand is looping, so it has to have stopped on this
    // frame of the padlock rather than started over.
    EXPECT_EQ(NodeAt(Path("DailyChangeBtn/Mask/UnlockSpine"))
                  ->GetComponent<engine::Image>()
                  ->SpriteName(),
              "img_unlock_8");
    EXPECT_FLOAT_EQ(NodeAt(Path("DailyChangeBtn/Mask"))->GetComponent<engine::CanvasGroup>()->alpha,
                    0.0f);
    EXPECT_TRUE(Rp().DailyIsUnLock());
    EXPECT_TRUE(Layer()->DailyCanClick());
    // Two separate gates: DailyCanClick opens with the hand, while CanClick, which guards the
    // remaining buttons, stays shut until the daily button has been pressed.
    EXPECT_FALSE(Layer()->CanClick()) << "the other buttons wait for the daily one";
    EXPECT_TRUE(ActiveAt(Path("DailyTutorial/Hand")));
    auto* hand = NodeAt(Path("DailyTutorial/Hand"))->GetComponent<engine::Image>();
    // The two samples are 40 and 70 frames into the loop, each 10 frames past a multiple of 30.
    // They fall well inside neighbouring half-second phases, so a shift of a few frames does not
    // change the sprite seen.
    H().Step(40);
    EXPECT_EQ(hand->SpriteName(), "img_hand");
    H().Step(30);
    EXPECT_EQ(hand->SpriteName(), "img_hand2") << "the hand taps every half second";
    ASSERT_TRUE(Tap(OtherButton()));
    EXPECT_TRUE(Shown(c.screen)) << "still blocked";
    // The press: the calendar is asked for, the hand stops, every button opens.
    ASSERT_TRUE(Tap(Path("DailyChangeBtn")));
    EXPECT_FALSE(Layer()->IsDailyHandLooping());
    EXPECT_FALSE(ActiveAt(Path("DailyTutorial/Hand")));
    EXPECT_FALSE(ActiveAt(Path("DailyTutorial")));
    EXPECT_TRUE(Layer()->CanClick());
    CloseCalendar();
    ASSERT_TRUE(Tap(OtherButton()));
    EXPECT_FALSE(Shown(c.screen)) << "play or replay works again";
    EXPECT_EQ(State(), GameStateType::Replay);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DailyUnlock,
    ::testing::Values(UnlockCase{"Home", UIType::HomeUI, 43.23f, 400.0f, 108.0f, 30},
                      UnlockCase{"EndOfGame", UIType::OverUI, 40.0f, 400.0f, 100.0f, 30}),
    [](const auto& p) { return std::string(p.param.name); });

struct CoverCase {
    const char* name;
    bool unlocked;
    bool due;
    // The two covers differ only for UnlockDue: the home screen still shows the lock as it opens,
    // then plays the unlock, and the end screen that follows has none.
    bool homeCover;  // on the home screen, shown first
    bool overCover;  // on the end screen afterwards
};
void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

class DailyCover : public EndScreens, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(DailyCover, FollowsTheRuleOnBothScreens) {
    const CoverCase& c = GetParam();
    Boot({{kUnlocked, c.unlocked ? "1" : "0"}, {kUnlockDue, c.due ? "1" : "0"}, {"rate", "1"}});
    EXPECT_EQ(ActiveAt("HomeUI/DailyChangeBtn/Mask"), c.homeCover);
    H().Step(200);  // an unlock due has played on the home screen
    // The layers are swapped directly, with no game in between, so the cover seen depends on the
    // stored flags and on what the home screen has just played.
    Ui().HideLayer(UIType::HomeUI);
    Ui().ShowLayer(UIType::OverUI);
    EXPECT_EQ(ActiveAt("OverUI/DailyChangeBtn/Mask"), c.overCover);
    // And the other way round: shown again, the home screen follows the rule too.
    Ui().HideLayer(UIType::OverUI);
    Ui().ShowLayer(UIType::HomeUI);
    // Compared with overCover and not homeCover: by now a due unlock has been used up, so the home
    // screen has to look as the end screen did.
    EXPECT_EQ(ActiveAt("HomeUI/DailyChangeBtn/Mask"), c.overCover);
}

INSTANTIATE_TEST_SUITE_P(Rule, DailyCover,
                         ::testing::Values(CoverCase{"Locked", false, false, true, true},
                                           CoverCase{"UnlockDue", true, true, true, false},
                                           CoverCase{"Unlocked", true, false, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The end screen left while its hand still points at the daily button (the unlock of an
// earlier show cut short): the next end screen shows no hand and no closed dimming.
TEST_F(EndScreens, AnUnlockCutShortLeavesNoHandOrDimmingOnTheNextEndScreen) {
    Boot({{"rate", "1"}, {kCalendarSeen, "1"}});
    Play();
    Rp().SetDailyIsUnLock(true);
    Rp().SetDailyStartTutorial(true);
    ASSERT_TRUE(LoseGame());
    ASSERT_TRUE(H().StepUntil([this] { return Over()->IsDailyHandLooping(); }, 600));
    auto* hole = NodeAt("OverUI/DailyTutorial/HollowOutImg")->GetComponent<engine::Image>();
    // The end screen's hole closes from 1500 in steps of 40 and stops at 380, the first value
    // below 400, so anything under 500 means that it has closed round the button.
    ASSERT_LT(hole->GetMaterial()->GetFloat("_SilderX"), 500.0f) << "closed round the button";
    Ui().HideLayer(UIType::OverUI);
    Ui().ShowLayer(UIType::OverUI);
    EXPECT_FALSE(Over()->IsDailyHandLooping());
    EXPECT_FALSE(ActiveAt("OverUI/DailyTutorial/Hand"));
    // Closing starts at 1500, so a size above 2000 cannot be a stage of the animation; showing the
    // screen again must have reset it. The material is read through the same image as before,
    // since hiding keeps the layer's nodes.
    EXPECT_GT(hole->GetMaterial()->GetFloat("_SilderX"), 2000.0f) << "see-through again";
    EXPECT_GT(hole->GetMaterial()->GetFloat("_SilderY"), 2000.0f);
    ASSERT_TRUE(EndAnimationDone()) << "the buttons open without a press on the daily one";
    ASSERT_TRUE(Tap("OverUI/ReplayBtn"));
    EXPECT_EQ(State(), GameStateType::Replay);
}

TEST_F(EndScreens, UnlockOnTheHomeScreenLeavesNoLockOnTheEndScreen) {
    Boot({{kUnlocked, "1"}, {kUnlockDue, "1"}, {"rate", "1"}, {kCalendarSeen, "1"}});
    ASSERT_TRUE(Home()->IsDailyUnlockRunning());
    ASSERT_TRUE(H().StepUntil([this] { return Home()->IsDailyHandLooping(); }, 200));
    ASSERT_TRUE(Tap("HomeUI/DailyChangeBtn"));
    CloseCalendar();
    Play();
    ASSERT_TRUE(LoseGame());
    EXPECT_FALSE(ActiveAt("OverUI/DailyChangeBtn/Mask"));
    EXPECT_FALSE(Over()->IsDailyUnlockRunning()) << "played once, on the first screen";
    EXPECT_TRUE(EndAnimationDone());
}

// ---- the end of a game

TEST_F(EndScreens, ALossEndsOnTheEndScreenWithEverythingCounted) {
    // The seeds make the later checks distinct: 7 finished games become 8, and GameTime has to
    // read 4. The best of 5000 is higher than this game scores, which keeps the trophy timeline
    // out of the test.
    Boot({{"best", "5000"}, {"playcount", "7"}, {"qwdsffgjgfrjs", "3"}});
    Play();
    EXPECT_EQ(Rp().NowStartAppCompleteGameCount, 0) << "a count of this run only";
    Rp().SetNow20Count(2);
    // Booting and starting a game may already have sent such calls or played the clip, so the
    // counts are taken here and the checks below look at the difference.
    const size_t submits = Calls(SdkMethod::submitScoreToCatagory);
    const int keeps = Mentions({"\"bestscore\":5000"});
    const int trophies = Played("audio_UI_trophy_01");
    ASSERT_TRUE(LoseGame());
    EXPECT_EQ(State(), GameStateType::Over);
    EXPECT_TRUE(ItemController::Items().empty()) << "the lost board is gone";
    EXPECT_FALSE(ItemModel::GetInstance().CheckHaveLastBoard());
    EXPECT_EQ(Rp().CompleteGameCount(), 8);
    EXPECT_EQ(engine::KeyValueStore::Get().GetInt("playcount", -1), 8);
    EXPECT_EQ(Rp().GameTime(), 4);
    EXPECT_EQ(Rp().NowStartAppCompleteGameCount, 1);
    // The per-run count must live in memory only. If it were stored, the next start of the app
    // would not begin at zero.
    EXPECT_FALSE(engine::KeyValueStore::Get().HasKey("NowStartAppCompleteGameCount"));
    EXPECT_EQ(Mentions({"gga_daygametime"}), 1);
    EXPECT_EQ(Calls(SdkMethod::addDayCompleteLevel), 1u);
    EXPECT_EQ(Calls(SdkMethod::submitScoreToCatagory), submits + 2) << "best score and 20s";
    EXPECT_EQ(Mentions({"\"bestscore\":5000"}), keeps + 1) << "the keep event";
    EXPECT_EQ(Mentions({"9999"}), 0) << "only the first finished game sends it";
    EXPECT_EQ(TextAt("OverUI/Title"), Txt(17));
    EXPECT_EQ(TextAt("OverUI/ReplayBtn/Text"), Txt(35));
    EXPECT_EQ(TextAt("OverUI/Rect2/BestScore"), Txt(0));
    EXPECT_EQ(TextAt("OverUI/Rect1/Text"), std::to_string(Rp().NowScore));
    EXPECT_EQ(TextAt("OverUI/Rect2/Text"), "5000");
    EXPECT_EQ(TextAt("OverUI/Rect3/Text"), "2");
    // No record: the resting place stays hidden, no trophy, no confetti, no record sounds.
    EXPECT_FALSE(Over()->IsNewRecord());
    EXPECT_TRUE(ActiveAt("OverUI/Jiangbei/jiangbeiYinying"));
    // Hidden here means scaled to zero while the node stays active, so ActiveAt alone would not
    // tell the two cases apart.
    EXPECT_EQ(NodeAt("OverUI/Jiangbei/jiangbeiYinying")->LocalScale().x, 0.0f);
    EXPECT_FALSE(Over()->CanClick()) << "the buttons wait for the end animation";
    // The last of the nine starts at 0.3 + 8 x 0.1 = 1.1 s and ends at 1.7 s, which is 102 frames.
    // The limit of 110 leaves little slack, so a longer animation fails here.
    ASSERT_TRUE(EndAnimationDone(110)) << "nine children, 0.3 s late, 0.1 s apart, 0.6 s each";
    EXPECT_EQ(NodeAt("OverUI/Jiangbei/jiangbei")->LocalScale().x, 0.0f);
    EXPECT_EQ(Over()->EffectCaidai(), nullptr);
    EXPECT_EQ(Played("audio_UI_trophy_01"), trophies);
    EXPECT_FALSE(Shown(UIType::RateUI)) << "game 8: no rating request";
    for (const char* child : {"Title", "ReplayBtn", "DailyChangeBtn", "EmailBtn", "RankBtn",
                              "ShareBtn", "Rect1", "Rect2", "Rect3"}) {
        EXPECT_FLOAT_EQ(NodeAt(std::string("OverUI/") + child)->LocalScale().x, 1.0f) << child;
    }
}

TEST_F(EndScreens, ARecordPlaysTheTrophyTimeline) {
    // With one game already finished this becomes game 2, so neither the first game's event nor a
    // rating request gets in the way of the timeline.
    Boot({{"playcount", "1"}});  // a tie with the best (0) is a record
    Play();
    const int fireworks = Played("audio_UI_Fireworks_01");
    ASSERT_TRUE(LoseGame());
    ASSERT_TRUE(Over()->IsNewRecord());
    EXPECT_EQ(Mentions({"9999"}), 0);
    EXPECT_FALSE(ActiveAt("OverUI/Jiangbei/jiangbeiYinying"));
    EXPECT_FLOAT_EQ(NodeAt("OverUI/Mask")->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    // Taken after the game is lost, because the trophy sound belongs to the first frames of the
    // end screen, which have not run when LoseGame returns. The fireworks count above can be taken
    // earlier.
    const int trophy = Played("audio_UI_trophy_01");
    H().Step(2);
    EXPECT_EQ(Played("audio_UI_trophy_01"), trophy + 1) << "sound 5 at once";
    ASSERT_NE(Over()->EffectCaidai(), nullptr);
    EXPECT_TRUE(Over()->EffectCaidai()->ActiveInHierarchy());
    EXPECT_EQ(Over()->EffectCaidai()->Parent(), nullptr) << "a free object, not on the canvas";
    std::vector<engine::ParticleBurst*> bursts;
    Over()->EffectCaidai()->GetComponentsInChildren(bursts);
    EXPECT_GE(bursts.size(), 4u);
    // The steps add up from the moment the screen shows: 2 + 24 = 26 frames are 0.43 s, 60 more
    // make 86 (1.43 s) and 30 more make 116 (1.93 s). Changing one of them moves every check after
    // it.
    H().Step(24);  // 0.43 s
    EXPECT_NEAR(NodeAt("OverUI/Jiangbei/jiangbei")->LocalScale().x, 1.0f, 0.05f);
    EXPECT_GT(NodeAt("OverUI/Jiangbei/light")->LocalRotation(), 0.0f) << "the light turns";
    EXPECT_EQ(Played("audio_UI_Fireworks_01"), fireworks + 1) << "sound 6 at 0.2 s";
    EXPECT_FALSE(Over()->CanClick());
    H().Step(60);  // 1.43 s: the light is gone, the trophy flies
    EXPECT_EQ(NodeAt("OverUI/Jiangbei/light")->LocalScale().x, 0.0f);
    H().Step(30);  // 1.93 s
    EXPECT_FALSE(Over()->EffectCaidai()->ActiveInHierarchy()) << "the confetti stops at 1.9 s";
    const engine::Node* trophyNode = NodeAt("OverUI/Jiangbei/jiangbei");
    const engine::Node* rest = NodeAt("OverUI/Jiangbei/jiangbeiYinying");
    // The flight has to end on the resting place's own position at a fifth of the size, so moving
    // that node in the template moves the expected target with it.
    EXPECT_NEAR(trophyNode->LocalPosition().x, rest->LocalPosition().x, 1.0f);
    EXPECT_NEAR(trophyNode->LocalPosition().y, rest->LocalPosition().y, 1.0f);
    EXPECT_NEAR(trophyNode->LocalScale().x, 0.2f, 0.01f);
    EXPECT_FLOAT_EQ(NodeAt("OverUI/Mask")->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
    EXPECT_FALSE(Over()->CanClick());
    // The children pop in from 1.9 s; the last is done at 3.3 s.
    ASSERT_TRUE(EndAnimationDone(90));
    EXPECT_EQ(Rp().BestScore(), Rp().NowScore);
    EXPECT_FALSE(Shown(UIType::RateUI)) << "game 2: no rating request";
}

// The rating request after finished games 1, 4, 7 ... unless turned off, and never on the
// game over that hands over to the daily unlock.
struct RateCase {
    const char* name;
    int gameNumber;  // the game that ends
    bool rateOff;
    bool unlockDue;
    bool asks;
};
void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

class RatingRequest : public EndScreens, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RatingRequest, ComesAfterTheRightGames) {
    const RateCase& c = GetParam();
    // The count is stored one lower than the case's number, because the game lost below is the one
    // that raises it. The high best score rules out a record, whose timeline of 3.3 s would
    // outlast the 150 frames waited.
    std::vector<std::pair<std::string, std::string>> store = {
        {"playcount", std::to_string(c.gameNumber - 1)}, {"best", "100000"}};
    if (c.rateOff) {
        store.push_back({"rate", "1"});
    }
    if (c.unlockDue) {
        store.push_back({kUnlocked, "1"});
    }
    Boot(store);
    Play();
    // Set once play has begun: on the home screen a due unlock would run at once and be gone by
    // the end of the game.
    Rp().SetDailyStartTutorial(c.unlockDue);  // the first 20 was made in this game
    ASSERT_TRUE(LoseGame());
    // The plain end animation takes 1.7 s, 102 frames, and the request comes at its end, so after
    // 150 frames it has either come or been skipped.
    H().Step(150);
    EXPECT_EQ(Shown(UIType::RateUI), c.asks);
    // The unlock may still be closing in or may already have reached the pointing hand after these
    // frames, so either one counts as handed over.
    EXPECT_EQ(Over()->IsDailyUnlockRunning() || Over()->IsDailyHandLooping(), c.unlockDue);
}

INSTANTIATE_TEST_SUITE_P(Cadence, RatingRequest,
                         ::testing::Values(RateCase{"Game1", 1, false, false, true},
                                           RateCase{"Game2", 2, false, false, false},
                                           RateCase{"Game3", 3, false, false, false},
                                           RateCase{"Game4", 4, false, false, true},
                                           RateCase{"Game5", 5, false, false, false},
                                           RateCase{"Game7", 7, false, false, true},
                                           RateCase{"Game4TurnedOff", 4, true, false, false},
                                           RateCase{"Game4WithTheDailyUnlock", 4, false, true,
                                                    false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EndScreens, TheFirstFinishedGameSendsTheTutorialsLastStep) {
    // No "playcount" is stored, so this is the first finished game. RateCase-style numbering does
    // not matter here, as only the events are checked.
    Boot({{"best", "100000"}});
    Play();
    ASSERT_TRUE(LoseGame());
    EXPECT_EQ(Rp().CompleteGameCount(), 1);
    EXPECT_EQ(Mentions({"gga_tutorial", "9999"}), 1);
    EXPECT_EQ(Mentions({"setTGUP", "\"end\""}), 1) << "the user property end = 1";
}

// An earlier show's last step must not ask for a rating over the next game.
TEST_F(EndScreens, AnEndAnimationCutShortDoesNotAskForARatingLater) {
    // Game 1: a rating would be due.
    Boot({{kUnlocked, "1"}, {"best", "100000"}, {kCalendarSeen, "1"}});
    Play();
    ASSERT_TRUE(LoseGame());
    H().Step(45);  // the daily button has grown in; the rest is still coming
    // Pressing the daily button ends the wait for the animation, so the buttons can be used
    // although some children have not popped in yet. That leaves the old animation's last step
    // outstanding when the new game starts.
    ASSERT_TRUE(Tap("OverUI/DailyChangeBtn")) << "not gated: it opens the buttons";
    ASSERT_TRUE(Over()->CanClick());
    CloseCalendar();
    ASSERT_TRUE(Tap("OverUI/ReplayBtn"));
    ASSERT_FALSE(Shown(UIType::OverUI));
    ASSERT_EQ(State(), GameStateType::Replay);
    // Four seconds, well past the 1.7 s at which the abandoned animation would have reached its
    // last step and asked for the rating.
    H().Step(240);
    EXPECT_FALSE(Shown(UIType::RateUI)) << "the new game is left alone";
    EXPECT_FALSE(Ui().IsPause());
}

struct ButtonCase {
    const char* name;
    const char* button;
    // The tests compare how often this call was made before and after the tap. The rank button has
    // two cases, as one press both opens the game centre and submits two scores.
    const char* method;  // the bridge call it makes
    size_t calls;
};
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class EndScreenButton : public EndScreens, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(EndScreenButton, WorksOnlyOnceTheEndAnimationHasRun) {
    const ButtonCase& c = GetParam();
    Boot({{"best", "100000"}, {"rate", "1"}});
    Play();
    ASSERT_TRUE(LoseGame());
    // At 80 frames, 1.33 s, the button is large enough to be hit but the animation still runs
    // until 1.7 s. The tap therefore reaches the button, and the unchanged count comes from the
    // gate.
    H().Step(80);  // the round buttons have grown; the score cards are still coming
    const size_t before = Calls(c.method);
    ASSERT_TRUE(Tap(std::string("OverUI/") + c.button));
    H().Step(10);
    EXPECT_EQ(Calls(c.method), before) << "gated during the end animation";
    ASSERT_TRUE(EndAnimationDone());
    ASSERT_TRUE(Tap(std::string("OverUI/") + c.button));
    // Ten frames are 0.17 s, enough for the delayed share call. The first tap gets the same wait,
    // so a call that was merely late would show up there too.
    H().Step(10);  // sharing goes out 0.1 s later
    EXPECT_EQ(Calls(c.method), before + c.calls);
    EXPECT_TRUE(Shown(UIType::OverUI));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, EndScreenButton,
    ::testing::Values(ButtonCase{"Email", "EmailBtn", SdkMethod::getEmailBody, 1},
                      ButtonCase{"Share", "ShareBtn", SdkMethod::shareApp, 1},
                      ButtonCase{"Rank", "RankBtn", SdkMethod::showGameCenter, 1},
                      ButtonCase{"RankSubmitsBothScores", "RankBtn",
                                 SdkMethod::submitScoreToCatagory, 2}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EndScreens, ReplayStartsTheNextGameWithTheEndOfGameAdvert) {
    Boot({{"best", "100000"}, {"rate", "1"}});
    Play();
    ASSERT_TRUE(LoseGame());
    ASSERT_TRUE(EndAnimationDone());
    AdsReady(true);
    // Drops the calls made while playing, so the totals below belong to the replay tap. The
    // scripted advert answer survives this, as the advert expected below depends on it.
    mHarness->Recorder()->Clear();
    ASSERT_TRUE(Tap("OverUI/ReplayBtn"));
    EXPECT_FALSE(Shown(UIType::OverUI));
    EXPECT_EQ(State(), GameStateType::Replay);
    EXPECT_TRUE(Shown(UIType::SoftPauseUI));
    EXPECT_EQ(Mentions({"gga_interstitial_should", "bigend"}), 1);
    EXPECT_EQ(Calls(SdkMethod::showInterstitialGroup), 1u);
}

// ---- the game flow around the end

TEST_F(EndScreens, ANewGameStartedDuringTheGreyingIsKept) {
    Boot({{"best", "100000"}});
    Play();
    // Ends the game directly, without filling the board, and stops eight frames later in the
    // middle of the greying, before its end clears the pieces and shows the end screen.
    H().Facade()->SetGameState(GameStateType::Over);
    H().Step(8);
    ASSERT_FALSE(Shown(UIType::OverUI)) << "still greying";
    H().Facade()->SetGameState(GameStateType::Replay);  // the pause dialog's replay, say
    const size_t pieces = ItemController::Items().size();
    ASSERT_GT(pieces, 0u);
    H().Step(200);
    EXPECT_EQ(State(), GameStateType::Replay);
    // Rows may be added during the 200 frames, so more pieces are fine; fewer would mean that the
    // old game's clean-up reached the new board.
    EXPECT_GE(ItemController::Items().size(), pieces) << "the greying's end wiped the new board";
    EXPECT_FALSE(Shown(UIType::OverUI));
    // The save may have been written or may still be waiting as a request, and either one means
    // that the new board is not lost.
    EXPECT_TRUE(ItemModel::GetInstance().CheckHaveLastBoard() ||
                ItemModel::GetInstance().PendingRequest().has_value())
        << "the new board is kept for saving";
}

TEST_F(EndScreens, AContinuedDailyGameRestartsAsADailyGame) {
    const std::string daily = "12,3,2,1,2026,12,23";
    Boot({}, FullBoard(1, daily));
    ASSERT_TRUE(Shown(UIType::NewGameUI));
    H().Step(60);
    ASSERT_TRUE(Tap("NewGameUI/ContinueBtn"));
    ASSERT_EQ(State(), GameStateType::Lastgame);
    EXPECT_EQ(Rp().NowDifficult, 1);
    H().Step(60);
    // The type and difficulty come from the continued save and have to survive this restart; a
    // restart as a normal game would begin at 5 instead of 10.
    H().Facade()->SetGameState(GameStateType::Replay);  // New game from the pause dialog
    EXPECT_EQ(Rp().NowNumber(), 10) << "a daily board starts at 10";
    EXPECT_EQ(RuntimeParam::NowGameType, GameType::DailyChallenge);
}

// ---- the milestone screen

struct MilestoneCase {
    const char* name;
    int gameType;
    // The board holds two pieces of this value side by side, so dragging one onto the other gives
    // from + 1: 14 leads to 15 and 19 to 20.
    int from;  // two of these merge into the milestone
    const char* location;
    bool levelEvent;  // the once-ever event of the first 20
};
void PrintTo(const MilestoneCase& c, std::ostream* os) {
    *os << c.name;
}

class Milestone : public EndScreens, public ::testing::WithParamInterface<MilestoneCase> {};

TEST_P(Milestone, ShowsThePieceAndItsAdvertOnClose) {
    const MilestoneCase& c = GetParam();
    // Target 25 keeps the daily game's own result away.
    const std::string pieces = "0_5|1_" + std::to_string(c.from) + "|2_" + std::to_string(c.from) +
                               "|6_4,,100," + std::to_string(c.gameType) + ",25,1,1,0,2026,12,23";
    Boot({{"rate", "1"}}, pieces);
    H().Step(60);
    ASSERT_TRUE(Tap("NewGameUI/ContinueBtn"));
    H().Step(60);
    // Drags the piece in cell 2 onto its equal in cell 1. The merge has to finish before the
    // screen shows, hence the wait of up to 300 frames.
    H().DragCells(2, 1);
    ASSERT_TRUE(H().StepUntil([this] { return Shown(UIType::Show20UI); }, 300));
    EXPECT_TRUE(Middle()->IsShow15or20Ad());
    EXPECT_EQ(Middle()->Number(), c.from + 1);
    EXPECT_EQ(NodeAt("Show20UI/Image")->GetComponent<engine::Image>()->SpriteName(),
              "Block_" + std::to_string(c.from + 1));
    EXPECT_EQ(TextAt("Show20UI/Text"), Txt(8));
    EXPECT_EQ(TextAt("Show20UI/Button (1)/Text (1)"), Txt(9));
    EXPECT_EQ(TextAt("Show20UI/Button/Text"), Txt(2));
    EXPECT_EQ(Calls(SdkMethod::sendLevelEventToFB), c.levelEvent ? 1u : 0u);
    EXPECT_FALSE(ActiveAt("Show20UI/DailyBar"));
    EXPECT_TRUE(Ui().IsPause()) << "the game stands still under it";
    // 90 frames after the screen appeared is 1.5 s, just past the start of the glow's turn, so the
    // two readings 30 frames apart must differ.
    H().Step(90);
    // The glow turns from 1.4 s on.
    const float turn = NodeAt("Show20UI/Hight")->LocalRotation();
    H().Step(30);
    EXPECT_GT(NodeAt("Show20UI/Hight")->LocalRotation(), turn);
    ASSERT_TRUE(Tap("Show20UI/Button (1)"));
    H().Step(10);
    EXPECT_EQ(Calls(SdkMethod::shareApp), 1u);
    AdsReady(true);
    ASSERT_TRUE(Tap("Show20UI/Button"));
    EXPECT_FALSE(Shown(UIType::Show20UI));
    // The quotes make the match exact: "game15" in quotes is not found inside "daily_game15", so a
    // daily game cannot pass with the normal placement or the other way round.
    EXPECT_EQ(Mentions({"gga_interstitial_should", std::string("\"") + c.location + "\""}), 1);
    EXPECT_EQ(Calls(SdkMethod::showInterstitialGroup), 1u);
    EXPECT_TRUE(Shown(UIType::SoftPauseUI));
    EXPECT_NE(State(), GameStateType::Gohome) << "the game goes on underneath";
}

INSTANTIATE_TEST_SUITE_P(Placements, Milestone,
                         ::testing::Values(MilestoneCase{"Fifteen", 0, 14, "game15", false},
                                           MilestoneCase{"Twenty", 0, 19, "game20", true},
                                           MilestoneCase{"FifteenInADailyGame", 1, 14,
                                                         "daily_game15", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EndScreens, BackKeyClosesAMilestoneWithoutItsAdvert) {
    const std::string pieces = "0_5|1_14|2_14|6_4,,100,0,0,0,0,0,2026,12,23";
    Boot({{"rate", "1"}}, pieces);
    H().Step(60);
    ASSERT_TRUE(Tap("NewGameUI/ContinueBtn"));
    H().Step(60);
    H().DragCells(2, 1);
    ASSERT_TRUE(H().StepUntil([this] { return Shown(UIType::Show20UI); }, 300));
    // An advert is made available on purpose: with none ready, a count of zero would say nothing
    // about whether the back key asks for one.
    AdsReady(true);
    H().PressBack();
    H().Step();
    EXPECT_FALSE(Shown(UIType::Show20UI));
    EXPECT_FALSE(Shown(UIType::QuitUI));
    EXPECT_EQ(Calls(SdkMethod::showInterstitialGroup), 0u);
}

// ---- the daily result

class DailyResult : public EndScreens {
  protected:
    DailyDate& Calendar() { return *Ui().dailyDate(); }
    // A daily game of task 2 on 2026-12-23 (make 12 three times), continued with two 11s
    // side by side and one 12 already collected.
    void BootDailyGame(int collected = 1, const std::string& extra = "") {
        // The pair of 11s lies in cells 1 and 2, ready for the drag in MeetTheTarget. The tail
        // reads: 0, daily game, make 12, three times, task 2, collected so far, then the date.
        const std::string pieces = "0_5|1_11|2_11|6_4" + extra + ",,0,1,12,3,2," +
                                   std::to_string(collected) + ",2026,12,23";
        Boot({{"rate", "1"}}, pieces);
        H().Step(60);
        ASSERT_TRUE(Tap("NewGameUI/ContinueBtn"));
        H().Step(60);
        ASSERT_EQ(RuntimeParam::NowGameType, GameType::DailyChallenge);
        // Baseline for the tests that check by how much the number of finished tasks grew, since
        // the store may not start from zero.
        mDone = Rp().DailyCompleteCount();
    }
    // The target is met during play: the merged 12 flies to the HUD and the result shows.
    void MeetTheTarget() {
        // Sets the collected count to 2 whatever the save said, so the single merge below makes
        // the third 12 and meets the target of three.
        RuntimeParam::dailyNowCount = 2;
        H().DragCells(2, 1);
        ASSERT_TRUE(H().StepUntil([this] { return Shown(UIType::Show20UI); }, 400));
        // The same screen serves milestones, so this makes sure that it is the daily result that
        // opened.
        ASSERT_FALSE(Middle()->IsShow15or20Ad());
    }
    int mDone = 0;
};

TEST_F(DailyResult, MetMarksTheTaskOnceAndLeadsBackToTheCalendar) {
    BootDailyGame();
    ASSERT_FALSE(Calendar().IsDailyCompleteIndex(2026, 12, 23, 2));
    MeetTheTarget();
    EXPECT_EQ(RuntimeParam::dailyNowCount, 3);
    EXPECT_TRUE(Calendar().IsDailyCompleteIndex(2026, 12, 23, 2));
    EXPECT_EQ(Rp().DailyCompleteCount(), mDone + 1);
    EXPECT_EQ(Mentions({"gga_daily_success", "12_3"}), 1);
    EXPECT_EQ(Mentions({"cupwon"}), 1);
    EXPECT_EQ(TextAt("Show20UI/Text"), Txt(8));
    EXPECT_TRUE(ActiveAt("Show20UI/Hight"));
    EXPECT_TRUE(ActiveAt("Show20UI/Button (1)"));
    ASSERT_TRUE(ActiveAt("Show20UI/DailyBar")) << "the day's first medal";
    auto* fill = NodeAt("Show20UI/DailyBar/percenter")->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);
    // A second show while the board keeps settling, and a milestone on top: neither
    // replaces it, nothing is marked twice.
    Ui().ShowMiddleUI(12, false);
    // Asks for a milestone on top of the open result. The checks below require that the screen
    // keeps its daily mode and that the count and the success event stay at one.
    Ui().ShowMiddleUI(15, true);
    EXPECT_FALSE(Middle()->IsShow15or20Ad());
    EXPECT_EQ(Rp().DailyCompleteCount(), mDone + 1);
    EXPECT_EQ(Mentions({"gga_daily_success"}), 1);
    // The fill waits a second before it moves, so at 160 frames it has reached the first medal's
    // mark of 0.38 and the medal is caught in the middle of its pulse, larger than its normal
    // size.
    H().Step(160);  // 2.7 s: the fill is at its end, the bronze medal pulses
    EXPECT_NEAR(fill->fillAmount, 0.38f, 1e-4f);
    EXPECT_GT(NodeAt("Show20UI/DailyBar/Image (1)")->LocalScale().x, 1.05f);
    EXPECT_FLOAT_EQ(NodeAt("Show20UI/DailyBar/Image (3)")->LocalScale().x, 1.0f);
    // The back key leaves the result alone: no close, no quit question.
    H().PressBack();
    H().Step();
    EXPECT_TRUE(Shown(UIType::Show20UI));
    EXPECT_FALSE(Shown(UIType::QuitUI));
    // Read before the button is pressed, because closing the result is what raises the run of wins
    // and possibly its best value.
    const int best = Rp().BestContinuousSuccessCount();
    AdsReady(true);
    ASSERT_TRUE(Tap("Show20UI/Button"));
    EXPECT_FALSE(Shown(UIType::Show20UI));
    EXPECT_EQ(Rp().NowContinuousSuccessCount(), 1);
    EXPECT_EQ(Rp().BestContinuousSuccessCount(), std::max(best, 1));
    EXPECT_EQ(State(), GameStateType::Gohome);
    EXPECT_TRUE(ItemController::Items().empty());
    EXPECT_EQ(Mentions({"gga_interstitial_should", "daily_success"}), 1);
    EXPECT_EQ(Calls(SdkMethod::showInterstitialGroup), 1u);
    EXPECT_FALSE(Shown(UIType::SoftPauseUI)) << "this placement has no cover";
}

TEST_F(DailyResult, AResultMarkedBeforeIsNotMarkedOrCountedAgain) {
    BootDailyGame();
    // The same won game comes back in a later run: its task is already done.
    Calendar().SetDayDate(2026, 12, 23, 2);
    // Marking the task by hand may itself have changed the count, so the baseline from
    // BootDailyGame is replaced here.
    mDone = Rp().DailyCompleteCount();
    // A run of 4 that must still be 4 after closing: an already marked task is neither counted
    // again nor treated as a loss.
    Rp().SetNowContinuousSuccessCount(4);
    MeetTheTarget();
    EXPECT_EQ(TextAt("Show20UI/Text"), Txt(8));
    EXPECT_EQ(Rp().DailyCompleteCount(), mDone);
    EXPECT_EQ(Mentions({"gga_daily_success"}), 0);
    EXPECT_EQ(Mentions({"cupwon"}), 0);
    H().Step(90);
    ASSERT_TRUE(Tap("Show20UI/Button"));
    EXPECT_EQ(Rp().NowContinuousSuccessCount(), 4) << "the same win counts once in the run";
    EXPECT_EQ(State(), GameStateType::Gohome);
}

TEST_F(DailyResult, MissedShowsGameOverAndEndsTheWinRun) {
    Boot({{"rate", "1"}, {kRevivesLeft, "0"}}, FullBoard(1, "12,3,2,1,2026,12,23"));
    H().Step(60);
    ASSERT_TRUE(Tap("NewGameUI/ContinueBtn"));
    // Starts from a run of 3, so that the 0 after closing shows a real reset and not a value that
    // was zero all along.
    Rp().SetNowContinuousSuccessCount(3);
    const int done = Rp().DailyCompleteCount();
    ASSERT_TRUE(LoseGame());
    ASSERT_TRUE(Shown(UIType::Show20UI));
    EXPECT_FALSE(Shown(UIType::OverUI));
    EXPECT_FALSE(Middle()->IsShow15or20Ad());
    EXPECT_EQ(TextAt("Show20UI/Text"), Txt(17));
    EXPECT_FALSE(ActiveAt("Show20UI/Hight"));
    EXPECT_FALSE(ActiveAt("Show20UI/Button (1)"));
    EXPECT_FALSE(ActiveAt("Show20UI/DailyBar"));
    // The event carries the target and the number collected: 12 was to be made and one had been,
    // which gives "12_1".
    EXPECT_EQ(Mentions({"gga_daily_fail", "12_1"}), 1);
    EXPECT_EQ(Rp().DailyCompleteCount(), done);
    H().Step(90);
    AdsReady(true);
    ASSERT_TRUE(Tap("Show20UI/Button"));
    EXPECT_EQ(Rp().NowContinuousSuccessCount(), 0);
    EXPECT_EQ(State(), GameStateType::Gohome);
    EXPECT_EQ(Mentions({"gga_interstitial_should", "daily_fail"}), 1);
}

// The medal bar by the day's done tasks (counted after this result).
struct MedalCase {
    const char* name;
    int doneBefore;  // other tasks of the day already done
    bool shown;
    // The bar starts where the previous medal left it and ends at the new one: 0 to 0.38, 0.38 to
    // 0.7, 0.7 to 1. A fourth finished task has no medal left and no bar.
    float from, to;
    const char* medal;
};
void PrintTo(const MedalCase& c, std::ostream* os) {
    *os << c.name;
}

class MedalBar : public DailyResult, public ::testing::WithParamInterface<MedalCase> {};

TEST_P(MedalBar, FillsToTheDaysNewMedal) {
    const MedalCase& c = GetParam();
    BootDailyGame();
    for (int t = 0; t < c.doneBefore; ++t) {
        // Turns 0, 1, 2 into tasks 1, 3, 4. Task 2 is the one the game is about to finish; marking
        // it here would make the result count as already done.
        Calendar().SetDayDate(2026, 12, 23, t < 1 ? 1 : t + 2);  // never task 2 itself
    }
    MeetTheTarget();
    ASSERT_EQ(ActiveAt("Show20UI/DailyBar"), c.shown);
    if (!c.shown) {
        return;
    }
    auto* fill = NodeAt("Show20UI/DailyBar/percenter")->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount, c.from);
    // 55 frames are 0.92 s, just inside the one-second wait. The totals that follow are 160 frames
    // (2.67 s) with the fill complete and the medal enlarged, and 200 frames (3.33 s) with the
    // pulse over.
    H().Step(55);
    EXPECT_FLOAT_EQ(fill->fillAmount, c.from) << "the fill waits a second";
    H().Step(105);  // 2.7 s
    EXPECT_NEAR(fill->fillAmount, c.to, 1e-4f);
    EXPECT_GT(NodeAt(std::string("Show20UI/DailyBar/") + c.medal)->LocalScale().x, 1.05f);
    H().Step(40);  // 3.3 s: back to its size
    EXPECT_NEAR(NodeAt(std::string("Show20UI/DailyBar/") + c.medal)->LocalScale().x, 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(DoneTasks, MedalBar,
                         ::testing::Values(MedalCase{"First", 0, true, 0.0f, 0.38f, "Image (1)"},
                                           MedalCase{"Second", 1, true, 0.38f, 0.7f, "Image (3)"},
                                           MedalCase{"Third", 2, true, 0.7f, 1.0f, "Image (4)"},
                                           MedalCase{"FourthHasNoBar", 3, false, 0.0f, 0.0f, ""}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

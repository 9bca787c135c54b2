// The menus and dialogs and the revive offer, driven as a player does: real templates
// from the bundles, taps on their buttons and real frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/AudioManager.h"
#include "assets/LocalLanguage.h"
#include "board/ItemController.h"
#include "board_model/ItemModel.h"
#include "core/IUiBase.h"
#include "daily/DailyDate.h"
#include "engine/app/Application.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/bridge/RecordingBackend.h"
#include "engine/bundle/Background.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "services/SDKManager.h"
#include "services/SdkCodes.h"
#include "services/WebViewTools.h"
#include "shell/GameFacade.h"
#include "shell/GameShutdown.h"
#include "ui/BtnClickEffect.h"
#include "ui/ContinueUI.h"
#include "ui/PauseUI.h"
#include "ui/RateUI.h"
#include "ui/SettingUI.h"
#include "ui/UiManager.h"

namespace {

// A HUD stand-in that covers the whole screen with one button and counts the taps that
// reach it: a layer over it must keep every tap for itself.
class TapCatcherHud : public IUiBase {
  public:
    explicit TapCatcherHud(UiManager* m) : IUiBase(m) {}
    void CreateObject() override {
        mRoot = mGameFacade->UICanvas()->CreateChild("GameUI");
        // Anchors at the two opposite corners with a zero size delta stretch the node over its
        // whole parent, whatever the screen's size.
        mRoot->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        mRoot->SetSizeDelta({0.0f, 0.0f});
        mRoot->AddComponent<engine::Image>();
        mRoot->AddComponent<engine::Button>()->AddListener([this] { ++taps; });
        mIsCreateObject = true;
    }
    int taps = 0;
};

// Holds one booted game per test and drives it by frames. Paths given to the helpers start below
// UICanvas, and input takes effect in a frame, so Tap() and Back() step once before they return.
// The frame counts in the tests assume 60 frames a second: Step(120) is two seconds. A test calls
// Boot() first, because the other helpers reach through mHarness, which is null until then.
class Dialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        // The capture below runs whether or not the echo is on, so the tests can search the log
        // even when nothing is printed.
        engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
        engine::Log::StartCapture();
        UiManager::SetLayerRegistrar([](UiManager& ui) {
            ui.AddUi(UIType::GameUI, std::make_unique<TapCatcherHud>(&ui), false);
        });
    }
    void TearDown() override {
        // The game is destroyed while the registrar and the log capture are still in place, and
        // only then are the statics put back.
        mHarness.reset();
        UiManager::SetLayerRegistrar(nullptr);
        engine::Log::StopCapture();
        engine::Log::SetEcho(true);
    }

    // The config is taken by value, so the added store entry does not show in the caller's copy.
    // That entry is in the store on every boot, and the data deletion test uses it as its marker.
    GameHarness& Boot(HarnessConfig cfg = {}) {
        cfg.storeSets.push_back({"turorial", "1"});
        mHarness = std::make_unique<GameHarness>(cfg);
        // The limit is an hour of frames, 60 * 3600 = 216000. It is an EXPECT because a fatal
        // assertion returns without a value, which a function returning a reference cannot do.
        EXPECT_TRUE(mHarness->BootToGame(60 * 3600));
        return *mHarness;
    }
    GameHarness& H() { return *mHarness; }
    UiManager& Ui() { return *mHarness->Facade()->uiManager(); }
    GameStateType State() { return mHarness->Facade()->gameStateManager()->CurrentState(); }
    bool Shown(UIType t) { return Ui().IsLayerShow(t); }
    // A normal game in play with nothing over it.
    void StartGame() {
        RuntimeParam::NowGameType = GameType::Normal;
        RuntimeParam::GetInstance().NowDifficult = 0;
        mHarness->Facade()->SetGameState(GameStateType::Replay);
        // The home layer is hidden by hand because setting the state directly skips the tap that
        // would leave it. The two seconds after it let the new board settle.
        Ui().HideLayer(UIType::HomeUI);
        mHarness->Step(120);
    }
    // Shows a layer and lets its pop-in end.
    void ShowSettled(UIType t) {
        Ui().ShowLayer(t);
        mHarness->Step(150);
    }
    // The result says whether the harness found something to tap, not whether the button acted: a
    // button that ignores the press can still give true. Callers therefore check the effect
    // separately.
    bool Tap(const std::string& layerAndPath) {
        const bool found = mHarness->TapNode("UICanvas/" + layerAndPath);
        mHarness->Step();
        return found;
    }
    void Back() {
        mHarness->PressBack();
        mHarness->Step();
    }
    // The node at a path under UICanvas. A missing one throws, which fails the test with
    // the path instead of dereferencing nothing.
    engine::Node* NodeAt(const std::string& layerAndPath) {
        engine::Node* n = engine::World::Get().Find("UICanvas/" + layerAndPath);
        if (n == nullptr) {
            throw std::runtime_error("no node at UICanvas/" + layerAndPath);
        }
        return n;
    }
    // A component of the node at a path; throws like NodeAt when there is none.
    template <class T>
    T* ComponentAt(const std::string& layerAndPath) {
        T* c = NodeAt(layerAndPath)->GetComponent<T>();
        if (c == nullptr) {
            throw std::runtime_error("no such component at UICanvas/" + layerAndPath);
        }
        return c;
    }
    // Unlike NodeAt() this does not throw. A missing text comes back as a marker holding the path,
    // so a comparison fails with a readable message and a missing text is not mistaken for an
    // empty one.
    std::string TextAt(const std::string& layerAndPath) {
        engine::Node* n = engine::World::Get().Find("UICanvas/" + layerAndPath);
        auto* t = n != nullptr ? n->GetComponent<engine::Text>() : nullptr;
        return t != nullptr ? t->text : "<no text at " + layerAndPath + ">";
    }
    size_t Calls(const char* method) { return mHarness->Recorder()->CountOf(method); }
    // Bridge calls whose arguments mention `needle` (an event name or a location).
    int Mentions(const std::string& needle) {
        int n = 0;
        for (const auto& c : mHarness->Recorder()->Calls()) {
            for (const auto& a : c.Described()) {
                if (a.find(needle) != std::string::npos) {
                    ++n;
                    // A call counts once however many of its arguments match: a needle found in
                    // two arguments of one call adds 1, not 2.
                    break;
                }
            }
        }
        return n;
    }
    // Mails opened (they go out as mailto: addresses).
    int Mails() {
        int n = 0;
        for (const auto& u : mHarness->OpenedUrls()) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test: an address with mailto: further along does not count.
            n += u.rfind("mailto:", 0) == 0 ? 1 : 0;
        }
        return n;
    }
    // Counts one clip by its name in the null device's list, so other sounds do not change the
    // result. It gives -1 when the current device is not the null one, which sets that apart from
    // no click at all.
    static int ClicksPlayed() {
        auto* dev = dynamic_cast<engine::NullAudioDevice*>(&engine::AudioDevice::Current());
        if (dev == nullptr) {
            return -1;
        }
        return static_cast<int>(
            std::count(dev->Played().begin(), dev->Played().end(), "audio_UI_Other_01"));
    }

    std::unique_ptr<GameHarness> mHarness;
};

// ---- the back key over each dialog, in the table's order

struct BackCase {
    const char* name;
    UIType type;
    // The expected result of one press: true when the layer must go, false when it must stay.
    bool closes;  // the Back column
};
// GoogleTest finds this by the argument's type and uses it to print the parameter. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name << (c.closes ? ": closes" : ": stays");
}

class BackOverDialog : public Dialogs, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackOverDialog, ClosesOnlyTheLayersMarkedBack) {
    const auto& c = GetParam();
    Boot();
    StartGame();
    ShowSettled(c.type);
    ASSERT_TRUE(Shown(c.type)) << "the real template made the layer";
    Back();
    EXPECT_EQ(Shown(c.type), !c.closes);
    // Nothing closable was open: the back key asks to quit, except over the revive offer.
    const bool asksToQuit = !c.closes && c.type != UIType::ContinueUI;
    // For PauseUI closes is true, so no question may appear. For SoftPauseUI it is false, so the
    // layer stays and QuitUI comes as well. ContinueUI stays with no question. QuitUI itself
    // closes, and the same press must not open it again.
    EXPECT_EQ(Shown(UIType::QuitUI), asksToQuit);
}

// The last argument turns each row's name into the test's name, so the names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Dialogs, BackOverDialog,
                         ::testing::Values(BackCase{"InternetOffUI", UIType::InternetOffUI, true},
                                           BackCase{"PauseUI", UIType::PauseUI, true},
                                           BackCase{"ContinueUI", UIType::ContinueUI, false},
                                           BackCase{"NewGameUI", UIType::NewGameUI, false},
                                           BackCase{"QuitUI", UIType::QuitUI, true},
                                           BackCase{"SoftPauseUI", UIType::SoftPauseUI, false},
                                           BackCase{"RateUI", UIType::RateUI, false},
                                           BackCase{"SettingUI", UIType::SettingUI, true},
                                           BackCase{"InfoUI", UIType::InfoUI, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Dialogs, BackClosesOpenDialogsOneByOneInTheTablesOrder) {
    Boot();
    StartGame();
    // Opened in the reverse of the table's order: the order of closing is the table's.
    const UIType rows[] = {UIType::InfoUI, UIType::SettingUI, UIType::QuitUI, UIType::PauseUI,
                           UIType::InternetOffUI};
    // Nothing steps between the calls, so all five layers are open together before the first
    // press.
    for (UIType t : rows) {
        Ui().ShowLayer(t);
    }
    H().Step(120);
    // i is the number of layers that must still be open after the press. The first press has i =
    // 4: rows[0] to rows[3] stay and rows[4], InternetOffUI, goes. PauseUI, QuitUI, SettingUI and
    // InfoUI follow, and after the fifth press i = 0 and none is left. Checking all five rows each
    // time also catches a press that closes two layers or reopens one.
    for (int i = 4; i >= 0; --i) {
        Back();
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(Shown(rows[j]), j < i)
                << "after press " << 5 - i << ": " << UITypeName(rows[j]);
        }
    }
}

// ---- the quit dialog

TEST_F(Dialogs, QuitDialogKeepsPlayingOrQuitsWithTheBoardSaved) {
    Boot();
    StartGame();
    Back();
    ASSERT_TRUE(Shown(UIType::QuitUI));
    H().Step(120);
    EXPECT_EQ(TextAt("QuitUI/Bg/Text"), LocalLanguage::GetStringById(15));
    EXPECT_EQ(TextAt("QuitUI/Text"), LocalLanguage::GetStringById(13));
    ASSERT_TRUE(Tap("QuitUI/ContinueBtn"));
    EXPECT_FALSE(Shown(UIType::QuitUI)) << "keep playing closes the question";
    EXPECT_FALSE(engine::Application::QuitRequested());
    Back();
    H().Step(120);
    const std::string saved = ItemModel::GetInstance().LevelPath();
    // The earlier file is removed before the save is asked for, so the file found at the end
    // cannot be a leftover from before this point.
    std::filesystem::remove(saved);
    ItemModel::GetInstance().SaveItemData();
    ASSERT_TRUE(Tap("QuitUI/QuitBtn"));
    EXPECT_TRUE(engine::Application::QuitRequested()) << "the program ends";
    // The state is read after the quit request, and the frames that follow must not move the game
    // on to another one.
    const GameStateType before = State();
    H().Step(3);
    EXPECT_EQ(State(), before);
    ShutdownGameWriters();  // the window's quit handler, when its loop ends
    EXPECT_TRUE(ItemModel::GetInstance().CheckHaveLastBoard());
    EXPECT_TRUE(std::filesystem::exists(saved)) << "the writer wrote the board at quit";
}

// ---- pause, sound off, back to home

TEST_F(Dialogs, PauseSoundOffThenHome) {
    Boot();
    StartGame();
    ShowSettled(UIType::PauseUI);
    EXPECT_TRUE(Ui().IsPause());
    EXPECT_EQ(TextAt("PauseUI/SoundBtn/onoff"), "ON");
    ASSERT_TRUE(Tap("PauseUI/SoundBtn"));
    EXPECT_TRUE(RuntimeParam::GetInstance().CloseSound());
    EXPECT_EQ(TextAt("PauseUI/SoundBtn/onoff"), "OFF");
    // The label and the knob swap sides. Off puts the label at 35 and the knob at -68, and on puts
    // them at -35 and 68, as the settings test reads back.
    EXPECT_EQ(NodeAt("PauseUI/SoundBtn/onoff")->LocalPosition().x, 35.0f);
    EXPECT_EQ(NodeAt("PauseUI/SoundBtn/Image1")->LocalPosition().x, -68.0f) << "knob left";
    EXPECT_EQ(ComponentAt<engine::Image>("PauseUI/SoundBtn")->SpriteName(), "img_off");
    EXPECT_EQ(TextAt("PauseUI/ShakeBtn/onoff"), "ON") << "vibration untouched";
    ASSERT_TRUE(Tap("PauseUI/ContinueBtn"));
    EXPECT_FALSE(Shown(UIType::PauseUI));
    EXPECT_FALSE(Ui().IsPause()) << "the game goes on";
    // Every later effect is silent: a click, and a merge's sound.
    const int clicks = ClicksPlayed();
    AudioManager::Instance()->PlaySound(3);
    AudioManager::Instance()->PlaySound(11);
    EXPECT_EQ(ClicksPlayed(), clicks);
    // The switch remembers: shown again, it still says OFF.
    ShowSettled(UIType::PauseUI);
    EXPECT_EQ(TextAt("PauseUI/SoundBtn/onoff"), "OFF");
    ASSERT_TRUE(Tap("PauseUI/BackBtn"));
    EXPECT_FALSE(Shown(UIType::PauseUI));
    EXPECT_EQ(State(), GameStateType::Gohome);
    EXPECT_TRUE(ItemController::Items().empty()) << "home empties the board";
}

TEST_F(Dialogs, PauseReplayCountsAGameAndStartsAFreshBoard) {
    Boot();
    StartGame();
    // Read after StartGame(), which goes through the Replay state itself. The one game added must
    // then come from the button.
    const int games = RuntimeParam::GetInstance().GameTime();
    // A score other than zero, so that the 0 read later shows a reset and not a value that was
    // never set.
    RuntimeParam::GetInstance().NowScore = 77;
    ShowSettled(UIType::PauseUI);
    ASSERT_TRUE(Tap("PauseUI/ReplayBtn"));
    EXPECT_EQ(RuntimeParam::GetInstance().GameTime(), games + 1);
    EXPECT_EQ(RuntimeParam::GetInstance().NowScore, 0);
    EXPECT_EQ(State(), GameStateType::Replay);
    EXPECT_FALSE(Shown(UIType::PauseUI));
}

TEST_F(Dialogs, PagesOfThePauseDialogOpenTheirAddresses) {
    Boot();
    StartGame();
    ShowSettled(UIType::PauseUI);
    ASSERT_TRUE(Tap("PauseUI/TermsService"));
    ASSERT_TRUE(Tap("PauseUI/PrivacyPolicy"));
    const auto urls = H().OpenedUrls();
    // The exact size rules out an address opened twice, and as a fatal check it also guards the
    // two index reads below.
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], SDKManager::TermsOfServiceURL);
    EXPECT_EQ(urls[1], SDKManager::PrivacyPolicyURL);
    EXPECT_NE(urls[0], urls[1]);
    EXPECT_TRUE(Shown(UIType::PauseUI)) << "the dialog stays";
}

TEST_F(Dialogs, VibrationSwitchOfTheSettingsDialog) {
    Boot();
    ShowSettled(UIType::SettingUI);
    EXPECT_EQ(TextAt("SettingUI/ShakeBtn/onoff"), "ON");
    ASSERT_TRUE(Tap("SettingUI/ShakeBtn"));
    EXPECT_TRUE(RuntimeParam::GetInstance().CloseShake());
    EXPECT_EQ(TextAt("SettingUI/ShakeBtn/onoff"), "OFF");
    EXPECT_EQ(NodeAt("SettingUI/ShakeBtn/Image1")->LocalPosition().x, -68.0f);
    // The default of -1 differs from both switch values, so a key that was never written cannot
    // pass for a stored 0 or 1.
    EXPECT_EQ(engine::KeyValueStore::Get().GetInt("shake", -1), 1) << "stored";
    ASSERT_TRUE(Tap("SettingUI/ShakeBtn"));
    EXPECT_FALSE(RuntimeParam::GetInstance().CloseShake());
    EXPECT_EQ(TextAt("SettingUI/ShakeBtn/onoff"), "ON");
    EXPECT_EQ(NodeAt("SettingUI/ShakeBtn/onoff")->LocalPosition().x, -35.0f);
    EXPECT_EQ(NodeAt("SettingUI/ShakeBtn/Image1")->LocalPosition().x, 68.0f);
    ASSERT_TRUE(Tap("SettingUI/CloseBtn"));
    EXPECT_FALSE(Shown(UIType::SettingUI));
}

// ---- the privacy button

// The privacy web view's calls: its object's class and number, and its instance calls.
std::vector<std::vector<std::string>> WebViewCalls(const engine::RecordingBackend& rec,
                                                   const std::string& method) {
    std::vector<std::vector<std::string>> out;
    for (const auto& c : rec.CallsOf(method)) {
        // A construction is recorded under the same kNew method for whichever class is made, so
        // the class name has to pick out the web view's own calls.
        if (c.className == kPrivacyWebJavaClass) {
            out.push_back(c.Described());
        }
    }
    return out;
}

TEST_F(Dialogs, PrivacyButtonOpensThePageOncePerSecond) {
    HarnessConfig cfg;
    // The consent region shows up in the recorded openPrivacyWeb arguments, where the second one
    // must be \"1\".
    cfg.consentRegion = true;
    Boot(cfg);
    ShowSettled(UIType::SettingUI);
    EXPECT_TRUE(WebViewTools::HasAction("OpenEmail"));
    EXPECT_TRUE(WebViewTools::HasAction("DeletePlayerData"));
    EXPECT_FALSE(WebViewTools::HasAction("OpenWebSate"));
    const auto& rec = *H().Recorder();
    EXPECT_EQ(WebViewCalls(rec, engine::RecordingBackend::kNew).size(), 1u);
    EXPECT_EQ(WebViewCalls(rec, PrivacyWebMethod::registerReceiverPath),
              (std::vector<std::vector<std::string>>{{"text:UICanvas/SettingUI"}}))
        << "the page's answers come back to the dialog's root";
    ASSERT_TRUE(Tap("SettingUI/PrivacyWebBtn"));
    // The second press comes about 21 frames after the first, a third of a second, and so falls
    // within the one second lock. The single recorded call below shows that it was swallowed.
    H().Step(20);
    ASSERT_TRUE(Tap("SettingUI/PrivacyWebBtn"));
    EXPECT_EQ(WebViewCalls(rec, PrivacyWebMethod::openPrivacyWeb),
              (std::vector<std::vector<std::string>>{{"text:#", "text:1", "text:#", "text:#"}}))
        << "a second press within 1 s does nothing; \"1\": in a consent region";
    // Closed and opened again within the second: the button still comes back.
    Ui().HideLayer(UIType::SettingUI);
    Ui().ShowLayer(UIType::SettingUI);
    // With these 60 frames more than 80 have passed since the first press, so the second is over.
    // If hiding the dialog cut the wait short without unlocking the button, the next tap would add
    // no call.
    H().Step(60);
    ASSERT_TRUE(Tap("SettingUI/PrivacyWebBtn"));
    EXPECT_EQ(WebViewCalls(rec, PrivacyWebMethod::openPrivacyWeb).size(), 2u);
    // Hiding and showing keeps the web view object: a second construction would mean that a
    // showing had made another one.
    EXPECT_EQ(WebViewCalls(rec, engine::RecordingBackend::kNew).size(), 1u) << "made once";
}

TEST_F(Dialogs, PrivacyButtonWithoutAWebViewDoesNothingVisible) {
    Boot();
    // Set after Boot(), which makes the recorder, and before the dialog is first shown, which is
    // when the web view is constructed.
    H().Recorder()->Fail(engine::RecordingBackend::kNew, "no web view here");
    ShowSettled(UIType::SettingUI);
    // Proves that the construction was tried and failed. Without this the checks below could pass
    // for some other reason.
    EXPECT_TRUE(engine::Log::CapturedContains("the privacy web view failed: no web view here"));
    ASSERT_TRUE(Tap("SettingUI/PrivacyWebBtn"));
    EXPECT_TRUE(Shown(UIType::SettingUI));
    EXPECT_TRUE(H().OpenedUrls().empty());
    EXPECT_TRUE(WebViewCalls(*H().Recorder(), PrivacyWebMethod::openPrivacyWeb).empty());
}

// ---- the rating request

struct RateCase {
    const char* name;
    const char* button;
    bool online;
    // The number of stars lit after the press. It is 0 for the button that puts the request off.
    int lit;
    bool rateOff;  // no more requests
    bool mail;
    bool storeRating;
};
void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

class RateOutcome : public Dialogs, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateOutcome, EndsTheRequestsAsTheStarsSay) {
    const auto& c = GetParam();
    HarnessConfig cfg;
    cfg.online = c.online;
    Boot(cfg);
    // An offline boot opens this notice, which would lie over the rating dialog and take its taps.
    // The online rows go through the same call.
    Ui().HideLayer(UIType::InternetOffUI);
    ShowSettled(UIType::RateUI);
    auto* rate = Ui().GetLayerAs<RateUI>(UIType::RateUI);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->LitStars(), 0);
    // In C++ \"\\\\n\" is a backslash followed by the letter n. Finding that pair would mean the
    // text table's line break mark reached the screen unconverted.
    EXPECT_EQ(TextAt("RateUI/Text").find("\\n"), std::string::npos) << "line breaks, not \\n";
    // The three counts are taken just before the tap and compared as differences, so that clicks,
    // mails and calls from the boot do not matter.
    const int clicks = ClicksPlayed();
    const int mails = Mails();
    const size_t rates = Calls(SdkMethod::rateAppSystem);
    ASSERT_TRUE(Tap(std::string("RateUI/") + c.button));
    EXPECT_EQ(rate->LitStars(), c.lit);
    EXPECT_FALSE(Shown(UIType::RateUI));
    EXPECT_EQ(ClicksPlayed(), clicks + 1) << "one click: the handler's, no press effect";
    EXPECT_EQ(RuntimeParam::GetInstance().RateOff(), c.rateOff);
    EXPECT_EQ(Mails(), mails + (c.mail ? 1 : 0));
    // Traced for FourStarsOnline: four stars light, RateOff() turns true, the mail count stays and
    // rateAppSystem is called once more. For FiveStarsOffline the five stars light, but RateOff()
    // stays false and neither count moves, so the player can be asked again.
    EXPECT_EQ(Calls(SdkMethod::rateAppSystem), rates + (c.storeRating ? 1 : 0));
    // The next request starts with no star lit.
    ShowSettled(UIType::RateUI);
    EXPECT_EQ(rate->LitStars(), 0);
}

// The rows take each way out: one and three stars lead to a mail, four with a connection lead to
// the store rating, five without one do nothing lasting, and the Next button leaves the requests
// on.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, RateOutcome,
    ::testing::Values(RateCase{"OneStar", "Star1", true, 1, true, true, false},
                      RateCase{"ThreeStars", "Star3", true, 3, true, true, false},
                      RateCase{"FourStarsOnline", "Star4", true, 4, true, false, true},
                      RateCase{"FiveStarsOffline", "Star5", false, 5, false, false, false},
                      RateCase{"NotNow", "Next", true, 0, false, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Dialogs, RatingButtonsCarryNoPressEffect) {
    Boot();
    ShowSettled(UIType::RateUI);
    for (const char* b : {"Star1", "Star2", "Star3", "Star4", "Star5", "Next"}) {
        EXPECT_EQ(NodeAt(std::string("RateUI/") + b)->GetComponent<BtnClickEffect>(), nullptr) << b;
    }
    ShowSettled(UIType::QuitUI);
    // The counterpart to the loop: it shows that the lookup does find the component where it
    // exists, so the nulls above mean something.
    EXPECT_NE(NodeAt("QuitUI/QuitBtn")->GetComponent<BtnClickEffect>(), nullptr)
        << "the other dialogs' buttons do";
}

// ---- offline start

TEST_F(Dialogs, OfflineStartShowsTheNoticeAndItsSettingsButton) {
    HarnessConfig cfg;
    cfg.online = false;
    Boot(cfg);
    ASSERT_TRUE(Shown(UIType::InternetOffUI));
    EXPECT_TRUE(Ui().IsPause());
    H().Step(120);
    EXPECT_EQ(TextAt("InternetOffUI/Bg/Text (1)"), LocalLanguage::GetStringById(29));
    EXPECT_EQ(TextAt("InternetOffUI/SetBtn/Txt"), LocalLanguage::GetStringById(27));
    // Taken before the tap, so the check asks for exactly one more call whatever the boot did.
    const size_t before = Calls(SdkMethod::goToSet);
    ASSERT_TRUE(Tap("InternetOffUI/SetBtn"));
    EXPECT_EQ(Calls(SdkMethod::goToSet), before + 1);
    EXPECT_FALSE(Shown(UIType::InternetOffUI));
}

TEST_F(Dialogs, OfflineNoticeClosesWithItsCloseButton) {
    HarnessConfig cfg;
    cfg.online = false;
    Boot(cfg);
    H().Step(120);
    ASSERT_TRUE(Tap("InternetOffUI/CloseBtn"));
    EXPECT_FALSE(Shown(UIType::InternetOffUI));
    // No baseline here: neither the boot nor the close button may open the settings, so the total
    // itself must be zero.
    EXPECT_EQ(Calls(SdkMethod::goToSet), 0u);
}

// ---- the information dialog

TEST_F(Dialogs, InformationDialogShowsItsPictureOnlyWhenAsked) {
    Boot();
    Ui().ShowInfoUI("T1", "C1", false);
    H().Step(120);
    EXPECT_EQ(TextAt("InfoUI/title"), "T1");
    EXPECT_EQ(TextAt("InfoUI/content"), "C1");
    EXPECT_FALSE(NodeAt("InfoUI/Img")->ActiveSelf());
    ASSERT_TRUE(Tap("InfoUI/OKBtn"));
    EXPECT_FALSE(Shown(UIType::InfoUI));
    // The same layer is shown again with the picture wanted. Coming after the showing without it,
    // this checks that the picture is switched back on and the old texts are replaced.
    Ui().ShowInfoUI("T2", "C2", true);
    H().Step(120);
    EXPECT_TRUE(NodeAt("InfoUI/Img")->ActiveSelf());
    EXPECT_EQ(TextAt("InfoUI/title"), "T2");
    EXPECT_EQ(TextAt("InfoUI/OKBtn/Text"), LocalLanguage::GetStringById(39));
}

// ---- the soft pause

TEST_F(Dialogs, SoftPauseGoesAtAnyTapAndItsPulseNeverPilesUp) {
    Boot();
    StartGame();
    // Each showing comes 20 frames, a third of a second, after the one before. That is shorter
    // than the half second of a pulse, so a pulse that was not stopped would still be running when
    // the next began.
    for (int i = 0; i < 3; ++i) {
        Ui().ShowLayer(UIType::SoftPauseUI);
        H().Step(20);
    }
    engine::Node* text = NodeAt("SoftPauseUI/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(TextAt("SoftPauseUI/Text"), LocalLanguage::GetStringById(34));
    // One pulse: 1 to 1.2 in 0.5 s. Three would have piled up past 1.2.
    float most = 0.0f;
    // Two seconds, four times the length of one rise, so the largest scale is seen whatever the
    // pulse's phase at the start.
    for (int f = 0; f < 120; ++f) {
        H().Step();
        most = std::max(most, text->LocalScale().x);
    }
    EXPECT_NEAR(most, 1.2f, 0.01f);
    EXPECT_GT(most, 1.15f) << "it pulses";
    // A tap far from the text removes it.
    H().Press({40.0f, 1800.0f});
    H().Release({40.0f, 1800.0f});
    H().Step();
    EXPECT_FALSE(Shown(UIType::SoftPauseUI));
}

// ---- the new-game dialog

TEST_F(Dialogs, NewGameDialogContinuesOrStartsAfresh) {
    Boot();
    StartGame();
    const auto board = ItemController::Items().size();
    // With an empty board the comparison of sizes below would hold without proving anything.
    ASSERT_GT(board, 0u);
    ShowSettled(UIType::NewGameUI);
    ASSERT_TRUE(Tap("NewGameUI/ContinueBtn"));
    EXPECT_FALSE(Shown(UIType::NewGameUI));
    EXPECT_EQ(ItemController::Items().size(), board) << "the game on the board goes on";
    // The first showing uses up this flag, and the later one is then recorded as resume. This is
    // why the dialog is shown twice in one test.
    EXPECT_FALSE(H().Facade()->IsFirstFetchOpenAd()) << "the first placement was Open";
    RuntimeParam::GetInstance().NowScore = 50;
    ShowSettled(UIType::NewGameUI);
    ASSERT_TRUE(Tap("NewGameUI/NewGameBtn"));
    EXPECT_EQ(State(), GameStateType::Replay);
    EXPECT_EQ(RuntimeParam::GetInstance().NowScore, 0);
    EXPECT_GE(Mentions("resume"), 1) << "the later placement was Resume";
}

// ---- the revive offer

class Revive : public Dialogs {
  protected:
    // A lost game with its one revive just taken for this offer.
    void Offer() {
        StartGame();
        // The count is set before the state, because entering Revive is what shows the offer. A
        // count left at another value could change what that step does.
        RuntimeParam::GetInstance().SetNowContinueCount(0);
        H().Facade()->SetGameState(GameStateType::Revive);
        // A fatal assertion needs a function returning void, and on failure it leaves Offer()
        // itself, not the test that called it.
        ASSERT_TRUE(Shown(UIType::ContinueUI));
    }
};

TEST_F(Revive, CountdownEndsTheGameAfterTenSeconds) {
    Boot();
    Offer();
    // The layer object is kept to read the countdown directly. The scale of the buttons and the
    // fill of the ring are checked against it.
    auto* offer = Ui().GetLayerAs<ContinueUI>(UIType::ContinueUI);
    EXPECT_EQ(TextAt("ContinueUI/Title"), LocalLanguage::GetStringById(2) + "?");
    EXPECT_GE(Mentions("revive"), 1);
    engine::Node* close = NodeAt("ContinueUI/Close");
    H().Step(60 * 2 + 20);  // 2.33 s
    EXPECT_EQ(close->LocalScale().x, 0.0f) << "the close button waits until 2.4 s";
    EXPECT_GT(NodeAt("ContinueUI/ContinueVideo")->LocalScale().x, 0.5f);
    // 140 + 8 = 148 frames, and 148 / 60 is 2.47 s. The two readings thus lie on either side of
    // the 2.4 s mark.
    H().Step(8);  // 2.47 s
    EXPECT_GT(close->LocalScale().x, 0.0f);
    // In the background time stands still, and so does the offer.
    const float left = offer->CountDownTimer();
    H().SetPaused(true);
    // 600 frames are ten seconds, as long as the whole countdown. Had it gone on running in the
    // background, the offer would be gone by now.
    H().Step(600);
    EXPECT_TRUE(Shown(UIType::ContinueUI));
    EXPECT_FLOAT_EQ(offer->CountDownTimer(), left);
    H().SetPaused(false);
    // Going to the background can lay one of these two over the game, as the last test shows.
    // Hiding both leaves the offer uncovered for the rest of the countdown.
    Ui().HideLayer(UIType::SoftPauseUI);
    Ui().HideLayer(UIType::NewGameUI);
    const float fill = ComponentAt<engine::Image>("ContinueUI/Image")->fillAmount;
    // The picture shows the share of the ten seconds that is left: 7.5 s left gives a fill of
    // 0.75. The tolerance of 0.01 is a tenth of a second, or six frames.
    EXPECT_NEAR(fill, left / 10.0f, 0.01f);
    EXPECT_TRUE(H().StepUntil([&] { return !Shown(UIType::ContinueUI); }, 60 * 10));
    EXPECT_EQ(State(), GameStateType::Over);
}

TEST_F(Revive, CloseEndsTheGameAtOnce) {
    Boot();
    Offer();
    // 200 frames are 3.33 s, past the 2.4 s after which the close button starts to appear.
    H().Step(200);
    ASSERT_TRUE(Tap("ContinueUI/Close"));
    EXPECT_FALSE(Shown(UIType::ContinueUI));
    EXPECT_EQ(State(), GameStateType::Over);
}

TEST_F(Revive, VideoStopsTheCountdownAndRevivesTheBoard) {
    Boot();
    Offer();
    H().Step(90);
    auto* offer = Ui().GetLayerAs<ContinueUI>(UIType::ContinueUI);
    ASSERT_TRUE(Tap("ContinueUI/ContinueVideo"));
    // Read after the frame in which the press was handled. From here the value must not change at
    // all.
    const float left = offer->CountDownTimer();
    EXPECT_GE(Mentions("click"), 1);
    H().Step(30);
    EXPECT_FLOAT_EQ(offer->CountDownTimer(), left) << "the countdown stopped at the press";
    ASSERT_TRUE(Tap("ContinueUI/Close")) << "the close button is there";
    EXPECT_TRUE(Shown(UIType::ContinueUI)) << "and dead";
    EXPECT_EQ(Calls(SdkMethod::showRewardVideoGroup), 0u) << "the video waits a second";
    // 32 frames have passed since the press was handled, too few for the one second wait. These 40
    // make 72, so the video must have been asked for by now, and exactly once.
    H().Step(40);
    EXPECT_FALSE(Shown(UIType::ContinueUI));
    EXPECT_TRUE(Shown(UIType::SoftPauseUI));
    EXPECT_EQ(Calls(SdkMethod::showRewardVideoGroup), 1u);
    // Stands in for the native side's report that the video was watched. It is pushed from outside
    // the game, so a few frames are stepped before its effect is checked.
    engine::RecordingBackend::PushCallback("MySdkTool", "OnRewardedVideoFinishCallBack", "tag");
    H().Step(3);
    EXPECT_FALSE(Shown(UIType::SoftPauseUI));
    EXPECT_NE(State(), GameStateType::Over) << "revived: the game goes on";
    // Another ten seconds, a full countdown: one that had only been hidden with the layer would
    // end the game within this time.
    H().Step(600);
    EXPECT_NE(State(), GameStateType::Over) << "no late countdown ends it";
}

// ---- touches under the covering layers

struct CoverCase {
    const char* name;
    UIType type;
};
void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

class Cover : public Dialogs, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(Cover, ATapWhereThePauseButtonIsReachesNothingUnderneath) {
    Boot();
    StartGame();
    Ui().ShowLayer(UIType::GameUI);
    auto* hud = Ui().GetLayerAs<TapCatcherHud>(UIType::GameUI);
    ASSERT_NE(hud, nullptr);
    // The catcher takes taps while nothing covers it.
    H().Press({100.0f, 120.0f});
    H().Release({100.0f, 120.0f});
    H().Step();
    ASSERT_EQ(hud->taps, 1);
    Ui().ShowLayer(GetParam().type);
    // From the first frame, while the dialog still grows, and after.
    for (int frame : {0, 1, 90}) {
        H().Step(frame);
        H().Press({100.0f, 120.0f});
        H().Release({100.0f, 120.0f});
        H().Step();
        Ui().ShowLayer(GetParam().type);  // the soft pause goes at a tap: put it back
    }
    // Still the one tap from before the cover, after three more at the same point.
    EXPECT_EQ(hud->taps, 1);
    EXPECT_TRUE(Shown(GetParam().type));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, Cover,
                         ::testing::Values(CoverCase{"InternetOffUI", UIType::InternetOffUI},
                                           CoverCase{"PauseUI", UIType::PauseUI},
                                           CoverCase{"ContinueUI", UIType::ContinueUI},
                                           CoverCase{"NewGameUI", UIType::NewGameUI},
                                           CoverCase{"QuitUI", UIType::QuitUI},
                                           CoverCase{"SoftPauseUI", UIType::SoftPauseUI}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- texts

TEST_F(Dialogs, AnEmptyTextLineShowsAnEmptyText) {
    Boot();
    LocalLanguage::TxtArray.at(13).clear();
    ShowSettled(UIType::QuitUI);
    ASSERT_TRUE(Shown(UIType::QuitUI));
    EXPECT_EQ(TextAt("QuitUI/Text"), "");
    // Eleven entries leave the ids 0 to 10, so an id from 11 up is out of range. Showing the layer
    // must then give an empty text and not fail on the index.
    LocalLanguage::TxtArray.resize(11);  // and texts past the table's end
    ShowSettled(UIType::RateUI);
    EXPECT_TRUE(Shown(UIType::RateUI));
    EXPECT_EQ(TextAt("RateUI/Next/Text"), "");
}

// ---- deleting the player's data

TEST_F(Dialogs, DeletingThePlayersDataLeavesNothingAndQuits) {
    Boot();
    StartGame();
    ItemModel& model = ItemModel::GetInstance();
    DailyDate* daily = Ui().dailyDate();
    ASSERT_NE(daily, nullptr);
    // Both saves are written out at once through the test passes, so that there really are files
    // to delete. The checks below make sure of it first.
    model.SaveItemData();
    model.RunWriterPassForTests();
    daily->SetDayDate(2026, 12, 23, 1);
    daily->RunWriterPassForTests();
    ASSERT_TRUE(std::filesystem::exists(model.LevelPath()));
    ASSERT_TRUE(std::filesystem::exists(daily->LevelPath()));
    engine::KeyValueStore& store = engine::KeyValueStore::Get();
    ASSERT_TRUE(store.HasKey("turorial"));
    // What the store held as each native call was made: the Part's order.
    std::vector<std::pair<std::string, bool>> seen;
    H().Recorder()->OnCall([&](const engine::RecordingBackend::Record& r) {
        if (r.method == SdkMethod::clearTzSDKAllData || r.method == SdkMethod::logoutFacebook ||
            r.method == SdkMethod::logoutGoogle) {
            // Each entry pairs the method with whether the marker key is still in the store at
            // that moment, which records the order of deletion and native calls without any
            // timing.
            seen.push_back({r.method, store.HasKey("turorial")});
        }
    });
    // A save and a calendar change that are still pending must not come back.
    // The page asks while the dialog is hidden (the web view covers the game): its message
    // comes back to the dialog's root by its path, through the native side's answers.
    ShowSettled(UIType::SettingUI);
    Ui().HideLayer(UIType::SettingUI);
    // Both changes are left unwritten on purpose: a writer that still held them could put the
    // files back after the deletion.
    model.SaveItemData();
    daily->SetDayDate(2026, 12, 22, 2);
    // The path is the one the dialog gives the web view as its receiver. The word before the
    // question mark is the action's name, and the rest goes with it as its argument.
    engine::RecordingBackend::PushCallback("UICanvas/SettingUI", "OnJsCall", "DeletePlayerData?x");
    H().Step();
    // The hook refers to local variables of this test, so it is taken off as soon as the order has
    // been recorded and does not outlive them.
    H().Recorder()->OnCall(nullptr);
    EXPECT_TRUE(engine::Log::CapturedContains("WebViewTools:OnJsCall:DeletePlayerData?x"));
    // The SDK's data is cleared while the key is still there, and both logouts come after the
    // store was emptied. Another order, a missing call or a repeated one makes the vectors differ.
    const std::vector<std::pair<std::string, bool>> order = {{SdkMethod::clearTzSDKAllData, true},
                                                             {SdkMethod::logoutFacebook, false},
                                                             {SdkMethod::logoutGoogle, false}};
    EXPECT_EQ(seen, order);
    EXPECT_FALSE(store.HasKey("turorial")) << "every key deleted";
    EXPECT_TRUE(engine::Application::QuitRequested());
    // Work may still be queued in the background, so it is drained before looking for the files. A
    // late write would otherwise slip in after the check.
    engine::Background::Drain();
    EXPECT_FALSE(std::filesystem::exists(model.LevelPath()));
    EXPECT_FALSE(std::filesystem::exists(daily->LevelPath()));
    // No frame of the game runs after it, and the writers write nothing more.
    const size_t pieces = ItemController::Items().size();
    H().Step(120);
    EXPECT_EQ(ItemController::Items().size(), pieces) << "the board stands still";
    EXPECT_FALSE(store.HasKey("turorial"));
    // A new save is asked for after the deletion, and then both writers and the shutdown get their
    // chance to write. None of them may bring a file back.
    model.SaveItemData();
    model.RunWriterPassForTests();
    daily->RunWriterPassForTests();
    ShutdownGameWriters();
    EXPECT_FALSE(std::filesystem::exists(model.LevelPath()));
    EXPECT_FALSE(std::filesystem::exists(daily->LevelPath()));
}

// ---- going to the background over the real layers

TEST_F(Dialogs, BackgroundDuringPlayLeavesTheTapToContinueCover) {
    Boot();
    StartGame();
    H().SetPaused(true);
    H().Step();
    EXPECT_TRUE(Shown(UIType::SoftPauseUI));
    EXPECT_TRUE(Ui().IsPause());
    H().SetPaused(false);
    H().Step(30);
    H().Press({540.0f, 1500.0f});
    H().Release({540.0f, 1500.0f});
    H().Step();
    EXPECT_FALSE(Shown(UIType::SoftPauseUI)) << "a tap takes it away";
    // Away with the home key: the new-game question instead.
    H().Facade()->SetIsAndroidClickHome(true);
    H().SetPaused(true);
    H().Step();
    EXPECT_TRUE(Shown(UIType::NewGameUI));
    EXPECT_FALSE(Shown(UIType::SoftPauseUI));
    H().SetPaused(false);
    H().Step();
    // Coming back clears the flag, so one press of the home key counts for one trip to the
    // background.
    EXPECT_FALSE(H().Facade()->IsAndroidClickHome());
    // Over a dialog of the pause list nothing new comes.
    H().Step(120);
    ASSERT_TRUE(Tap("NewGameUI/ContinueBtn"));
    Ui().HideLayer(UIType::SoftPauseUI);
    // PauseUI has to be open before the game goes to the background. With it showing, neither of
    // the two covers may be added on top.
    ShowSettled(UIType::PauseUI);
    H().SetPaused(true);
    H().Step();
    EXPECT_FALSE(Shown(UIType::SoftPauseUI));
    EXPECT_FALSE(Shown(UIType::NewGameUI));
    H().SetPaused(false);
}

}  // namespace

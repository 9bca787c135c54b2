// The harness's layer verbs on the real layers and templates: nodes found by the path
// under a shown layer, taps that reach a button only once it has grown in and nothing
// covers it, the "ui" section of the dump, the network state of both backends, and a
// game that quits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "assets/LocalLanguage.h"
#include "board_model/ItemModel.h"
#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

using Lookup = GameHarness::UiLookup;

// Base of the fixtures here. A test builds its game through Boot, or straight into mH when it
// needs another start, and then reads it through the helpers, which all dereference mH and so need
// a game to exist.
class LayerVerbs : public ::testing::Test {
  protected:
    // The log is echoed only when the variable is set; its value does not matter.
    void SetUp() override { engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr); }
    void TearDown() override {
        // The game goes before the echo is turned back on, so whatever its shutdown logs still
        // follows the setting from SetUp.
        mH.reset();
        engine::Log::SetEcho(true);
    }
    // Tutorial done, no network: the game starts at home with the no-internet notice.
    GameHarness& Boot(HarnessConfig cfg = {}) {
        // cfg is this call's own copy, so a test can pass the same config to Boot twice without
        // the entry piling up in it.
        cfg.storeSets.push_back({"turorial", "1"});
        // Overrides whatever the caller chose; a test that needs the network up has to build its
        // harness itself.
        cfg.online = false;
        // The new harness is built before the assignment destroys the old one. A test that starts
        // a second game therefore resets mH first, or the two would overlap.
        mH = std::make_unique<GameHarness>(cfg);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns a reference.
        EXPECT_TRUE(mH->BootToGame());
        mH->Step(120);  // the notice's pop-in ends
        return *mH;
    }
    UiManager& Ui() { return *mH->Facade()->uiManager(); }
    // Null unless the lookup succeeds, which also covers a node that exists but is hidden.
    engine::Node* Node(const std::string& path) {
        engine::Node* n = nullptr;
        mH->FindLayerNode(path, &n);
        return n;
    }
    // Not a plain read: a dump uses up the sounds gathered so far, so each call starts a new list
    // for the next one.
    nlohmann::json Dump() { return nlohmann::json::parse(mH->DumpJson())["ui"]; }
    // The result points into `ui` and is good only while that object lives unchanged; assigning a
    // new dump to it leaves the pointer dangling. Null means that no shown layer lists the path.
    static const nlohmann::json* NodeIn(const nlohmann::json& ui, const std::string& path) {
        for (const auto& layer : ui["layers"]) {
            for (const auto& n : layer["nodes"]) {
                if (n["path"] == path) {
                    return &n;
                }
            }
        }
        return nullptr;
    }

    std::unique_ptr<GameHarness> mH;
};

struct LookupCase {
    const char* name;
    const char* path;
    const char* hide;  // a node deactivated first, or none
    Lookup result;
    const char* reason;  // part of the message for a failed lookup
};
// gtest finds this overload by the argument's type and prints the case by name instead of as raw
// bytes.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class LayerLookup : public LayerVerbs, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LayerLookup, FindsANodeOnlyUnderAShownLayer) {
    const LookupCase& c = GetParam();
    GameHarness& h = Boot();
    if (c.hide != nullptr) {
        // Proves the path was right and visible beforehand, so the failed lookup below can only
        // come from hiding it.
        ASSERT_NE(Node(c.hide), nullptr);
        Node(c.hide)->SetActive(false);
    }
    engine::Node* n = nullptr;
    EXPECT_EQ(h.FindLayerNode(c.path, &n), c.result);
    // The out pointer is filled on success alone: a hidden node is reported as hidden but not
    // handed over.
    EXPECT_EQ(n != nullptr, c.result == Lookup::Found);
    EXPECT_NE(GameHarness::DescribeLookup(h.FindLayerNode(c.path, &n), c.path).find(c.reason),
              std::string::npos)
        << GameHarness::DescribeLookup(h.FindLayerNode(c.path, &n), c.path);
}

// The names become part of the gtest names, so they must be unique and free of blanks and
// punctuation. The hidden case switches off Icon and asks for its child Glyph, which shows that a
// hidden parent is enough. The two UnknownLayer cases share a result and differ in the message.
INSTANTIATE_TEST_SUITE_P(
    Paths, LayerLookup,
    ::testing::Values(
        LookupCase{"LayerNameAloneIsItsRoot", "InternetOffUI", nullptr, Lookup::Found, "shown"},
        LookupCase{"ButtonUnderTheRoot", "InternetOffUI/CloseBtn", nullptr, Lookup::Found, "shown"},
        LookupCase{"NameWithBlanksAndBrackets", "InternetOffUI/Bg/Text (1)", nullptr, Lookup::Found,
                   "shown"},
        LookupCase{"LayerNotShown", "PauseUI/ContinueBtn", nullptr, Lookup::LayerNotShown,
                   "PauseUI is not shown"},
        LookupCase{"NoSuchChild", "InternetOffUI/PlayBtn", nullptr, Lookup::NoSuchNode,
                   "no node InternetOffUI/PlayBtn"},
        LookupCase{"ChildOfAHiddenNode", "InternetOffUI/Bg/Icon/Glyph", "InternetOffUI/Bg/Icon",
                   Lookup::NodeHidden, "is hidden"},
        LookupCase{"NotALayerName", "Home/ReplayBtn", nullptr, Lookup::UnknownLayer,
                   "no layer is called 'Home'"},
        LookupCase{"ATypeNeverRegistered", "AnrLabel", nullptr, Lookup::UnknownLayer,
                   "not a layer of this build"}),
    [](const ::testing::TestParamInfo<LookupCase>& i) { return std::string(i.param.name); });

TEST_F(LayerVerbs, NothingIsFoundWhileTheGameIsLoading) {
    HarnessConfig cfg;
    // Boot would run on to the home screen, so the harness is made here and stepped only a little
    // way.
    mH = std::make_unique<GameHarness>(cfg);
    mH->Step(60);  // the first logo
    engine::Node* n = nullptr;
    EXPECT_EQ(mH->FindLayerNode("QuitUI/QuitBtn", &n), Lookup::NotLoaded);
    EXPECT_FALSE(mH->TapLayerIf("QuitUI/QuitBtn"));
}

TEST_F(LayerVerbs, ATapClosesTheNoticeAndATapIfOnItThenDoesNothing) {
    GameHarness& h = Boot();
    ASSERT_TRUE(Ui().IsLayerShow(UIType::InternetOffUI));
    std::string why;
    ASSERT_TRUE(h.TapLayer("InternetOffUI/CloseBtn", &why)) << why;
    // The layer is looked at after a frame has run, which gives the tap time to take effect.
    h.Step();
    EXPECT_FALSE(Ui().IsLayerShow(UIType::InternetOffUI));
    EXPECT_FALSE(h.TapLayerIf("InternetOffUI/CloseBtn"));
    // The layer is checked before the node, so the reason names the closed layer and not the
    // button.
    EXPECT_FALSE(h.TapLayer("InternetOffUI/CloseBtn", &why));
    EXPECT_EQ(why, "InternetOffUI is not shown");
}

TEST_F(LayerVerbs, AButtonCanBeTappedOnlyOnceItHasGrownInAndNothingCoversIt) {
    GameHarness& h = Boot();
    Ui().HideLayer(UIType::InternetOffUI);
    Ui().ShowLayer(UIType::QuitUI);
    h.Step();
    // Its pop-in starts at scale 0: the backdrop takes a touch there.
    EXPECT_FALSE(h.CanTap("QuitUI/QuitBtn"));
    // rfind with position 0 tests for a prefix: 0 means the path starts with it. The slash asks
    // for a node below the dialog's root; the PauseUI check further down has none and accepts the
    // root too.
    EXPECT_EQ(h.PathOf(h.NodeUnderLayerNode("QuitUI/QuitBtn")).rfind("QuitUI/", 0), 0u)
        << h.PathOf(h.NodeUnderLayerNode("QuitUI/QuitBtn"));
    h.Step(120);
    EXPECT_TRUE(h.CanTap("QuitUI/QuitBtn"));
    Ui().ShowLayer(UIType::PauseUI);
    h.Step(120);
    EXPECT_FALSE(h.CanTap("QuitUI/QuitBtn")) << "the pause dialog's backdrop covers it";
    EXPECT_EQ(h.PathOf(h.NodeUnderLayerNode("QuitUI/QuitBtn")).rfind("PauseUI", 0), 0u)
        << h.PathOf(h.NodeUnderLayerNode("QuitUI/QuitBtn"));
    // A path that leads nowhere is just not tappable.
    EXPECT_FALSE(h.CanTap("QuitUI/NoSuchBtn"));
}

TEST_F(LayerVerbs, DumpShowsTheShownLayersTopLastWithTheirNodesAndTheSoundsSinceTheLastDump) {
    GameHarness& h = Boot();
    Ui().HideLayer(UIType::HomeUI);  // two layers to read: the offline notice and the quit
    Ui().ShowLayer(UIType::QuitUI);
    h.Step(120);
    Node("QuitUI/Bg/Text")->SetActive(false);
    // The group sits on the text's own node, and 0.5 is exact in a float, so the dump can be
    // compared without a tolerance.
    Node("QuitUI/Text")->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    Dump();                                             // the sounds so far
    ASSERT_TRUE(h.TapLayer("InternetOffUI/CloseBtn"));  // covered: it reaches the backdrop
    h.Step();
    nlohmann::json ui = Dump();

    ASSERT_EQ(ui["layers"].size(), 2u) << ui.dump(1);
    EXPECT_EQ(ui["layers"][0]["layer"], "InternetOffUI");
    EXPECT_EQ(ui["layers"][1]["layer"], "QuitUI") << "shown last, drawn on top";
    const nlohmann::json* quit = NodeIn(ui, "QuitUI/QuitBtn");
    ASSERT_NE(quit, nullptr) << ui.dump(1);
    EXPECT_EQ((*quit)["scale"], nlohmann::json::array({1.0, 1.0}));
    EXPECT_FALSE((*quit)["sprite"].get<std::string>().empty());
    const engine::Vec2 centre = GameHarness::CentreOf(Node("QuitUI/QuitBtn"));
    EXPECT_NEAR((*quit)["position"][0].get<double>(), centre.x, 0.01);
    EXPECT_NEAR((*quit)["position"][1].get<double>(), centre.y, 0.01);
    const nlohmann::json* text = NodeIn(ui, "QuitUI/Text");
    ASSERT_NE(text, nullptr);
    // Compared with the language table, so the check does not depend on the language of the run.
    EXPECT_EQ((*text)["text"], LocalLanguage::GetStringById(13));
    EXPECT_DOUBLE_EQ((*text)["opacity"].get<double>(), 0.5) << "its group's opacity";
    EXPECT_EQ(NodeIn(ui, "QuitUI/Bg/Text"), nullptr) << "a hidden node is left out";
    EXPECT_NE(NodeIn(ui, "InternetOffUI/Bg/Text (1)"), nullptr);
    EXPECT_EQ(NodeIn(ui, "PauseUI"), nullptr) << "a layer not shown is left out";
    EXPECT_TRUE(ui["sounds"].empty()) << "a touch on the backdrop plays nothing: " << ui.dump(1);

    ASSERT_TRUE(h.TapLayer("QuitUI/ContinueBtn"));
    h.Step();
    // Replaces the dump that `quit` and `text` point into; neither may be used from here on.
    ui = Dump();
    ASSERT_EQ(ui["sounds"].size(), 1u) << ui.dump(1);
    EXPECT_EQ(ui["sounds"][0]["number"], 3) << "the button's press";
    EXPECT_TRUE(Dump()["sounds"].empty()) << "each sound is listed once";
    ASSERT_EQ(Dump()["layers"].size(), 1u);
}

struct NetworkCase {
    const char* name;
    bool desktopServices;
    bool online;
};
void PrintTo(const NetworkCase& c, std::ostream* os) {
    *os << c.name;
}

class NetworkState : public LayerVerbs, public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(NetworkState, IsTheRunsOwnWithEitherBackend) {
    // Boot is not used because it forces the network off.
    HarnessConfig cfg;
    cfg.storeSets.push_back({"turorial", "1"});
    cfg.desktopServices = GetParam().desktopServices;
    cfg.online = GetParam().online;
    mH = std::make_unique<GameHarness>(cfg);
    ASSERT_TRUE(mH->BootToGame());
    mH->Step();
    // The notice stands for the network state: shown exactly when the case is offline, whichever
    // backend runs.
    EXPECT_EQ(Ui().IsLayerShow(UIType::InternetOffUI), !GetParam().online);
}

INSTANTIATE_TEST_SUITE_P(Backends, NetworkState,
                         ::testing::Values(NetworkCase{"RecordingOnline", false, true},
                                           NetworkCase{"RecordingOffline", false, false},
                                           NetworkCase{"DesktopOnline", true, true},
                                           NetworkCase{"DesktopOffline", true, false}),
                         [](const ::testing::TestParamInfo<NetworkCase>& i) {
                             return std::string(i.param.name);
                         });

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(LayerVerbs, AGameThatQuitsRunsNoMoreFramesAndIsOfferedBackAtTheNextStart) {
    const std::string data =
        (std::filesystem::temp_directory_path() / "plonkit-layer-verbs-quit").string();
    // A board left by a run that stopped half way would change how the first game starts.
    std::filesystem::remove_all(data);
    HarnessConfig cfg;
    cfg.dataDir = data;
    GameHarness& h = Boot(cfg);
    ItemModel::SetWriterPeriodMs(60'000);  // only the quit can write the board in time
    Ui().HideLayer(UIType::InternetOffUI);
    h.Facade()->SetGameState(GameStateType::Replay);
    ASSERT_TRUE(h.StepUntil([&] { return h.Facade()->IsItemAllIdle(); }, 600));
    h.Step(30);
    h.PressBack();
    h.Step(120);
    ASSERT_TRUE(h.TapLayer("QuitUI/QuitBtn"));
    // The tap only asks for the quit; the next frame carries it out.
    EXPECT_FALSE(h.HasQuit());
    h.Step();
    ASSERT_TRUE(h.HasQuit());
    const int frame = h.Frame();
    h.Step(10);
    EXPECT_EQ(h.Frame(), frame) << "no frame runs once the game has quit";
    const std::string saved = ReadFile(ItemModel::GetInstance().LevelPath());
    // HasBoard gets the text before the first comma, or the whole text when there is none: "a,b"
    // gives "a".
    EXPECT_TRUE(ItemModel::HasBoard(saved.substr(0, saved.find(',')))) << saved;

    // The first game must be gone before the second opens the same folder.
    mH.reset();
    Boot(cfg);
    EXPECT_EQ(mH->Facade()->gameStateManager()->CurrentState(), GameStateType::Lastgame);
    EXPECT_TRUE(Ui().IsLayerShow(UIType::NewGameUI)) << "the game is offered back";
    // The game is destroyed before its folder is deleted, so it cannot write there afterwards.
    mH.reset();
    std::filesystem::remove_all(data);
}

}  // namespace

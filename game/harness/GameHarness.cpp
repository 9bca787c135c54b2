#include "GameHarness.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "assets/AssetBundleManager.h"
#include "assets/AudioManager.h"
#include "assets/LocalLanguage.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "board/PropManager.h"
#include "board_model/ItemModel.h"
#include "core/IUiBase.h"
#include "engine/app/Application.h"
#include "engine/app/SceneManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/bridge/RecordingBackend.h"
#include "engine/bundle/Background.h"
#include "engine/input/Input.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "flow/GameStateManager.h"
#include "record/RuntimeParam.h"
#include "services/AdManager.h"
#include "services/SDKManager.h"
#include "services/desktop/DesktopServices.h"
#include "shell/GameComponents.h"
#include "shell/GameFacade.h"
#include "shell/GameShutdown.h"
#include "shell/SceneStateController.h"
#include "shell/StartSceneState.h"
#include "ui/UiManager.h"

#ifndef PLONKIT_STREAMING_DIR
#define PLONKIT_STREAMING_DIR ""
#endif

namespace fs = std::filesystem;

namespace {

GameHarness::ScreenshotFn& Shooter() {
    static GameHarness::ScreenshotFn fn;
    return fn;
}

std::string MakeTempDir() {
    std::string tmpl = (fs::temp_directory_path() / "plonkit-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    return buf.data();
}

// A store entry from the command line: an integer, a decimal number or a text.
void SetStoreValue(const std::string& key, const std::string& value) {
    auto& store = engine::KeyValueStore::Get();
    char* end = nullptr;
    long iv = std::strtol(value.c_str(), &end, 10);
    if (!value.empty() && end != nullptr && *end == '\0') {
        store.SetInt(key, static_cast<int32_t>(iv));
        return;
    }
    float fv = std::strtof(value.c_str(), &end);
    if (!value.empty() && end != nullptr && *end == '\0') {
        store.SetFloat(key, fv);
        return;
    }
    store.SetString(key, value);
}

// Every singleton of the game and the engine back to a fresh start.
void ResetWorld() {
    engine::Application::RunQuitHandlers();
    engine::Application::ResetForTests();
    engine::Background::Drain();
    ItemModel::ResetForTests();
    AssetBundleManager::ResetForTests();
    LocalLanguage::ResetForTests();
    RuntimeParam::ResetForTests();
    SDKManager::ResetForTests();
    AdManager::ResetForTests();
    engine::NativeBridge::ResetForTests();
    engine::KeyValueStore::Get().Close();
    engine::Clock::UseSystem();
}

}  // namespace

void GameHarness::SetScreenshotter(ScreenshotFn fn) {
    Shooter() = std::move(fn);
}

GameHarness::GameHarness(HarnessConfig config) : mConfig(std::move(config)) {
    Boot();
}

GameHarness::~GameHarness() {
    Shutdown();
}

void GameHarness::Boot() {
    ResetWorld();
    if (mConfig.dataDir.empty()) {
        mDataDir = MakeTempDir();
        mOwnsDataDir = true;
    } else {
        mDataDir = mConfig.dataDir;
        fs::create_directories(mDataDir);
    }
    engine::Paths::SetPersistentDataPath(mDataDir);
    engine::Paths::SetStreamingAssetsPath(mConfig.streamingDir.empty() ? PLONKIT_STREAMING_DIR
                                                                       : mConfig.streamingDir);
    engine::Clock::TimePoint start;
    if (!engine::Clock::ParseLocal(mConfig.clock, &start)) {
        throw std::runtime_error("not a local date and time: " + mConfig.clock);
    }
    engine::Clock::SetFixed(start);
    engine::Input::SetScreenSize(mConfig.width, mConfig.height);

    engine::Platform::Hooks hooks;
    hooks.openUrl = [this](const std::string& url) { mUrls.push_back(url); };
    hooks.setClipboard = [this](const std::string& text) { mClipboard = text; };
    hooks.systemLocale = [this] { return mConfig.lang; };
    engine::Platform::SetHooks(hooks);

    engine::KeyValueStore::Get().Open(mDataDir + "/prefs.db");
    for (const auto& [k, v] : mConfig.storeSets) {
        SetStoreValue(k, v);
    }

    if (mConfig.desktopServices) {
        DesktopServicesConfig dc;
        dc.adSeconds = mConfig.adSeconds;
        dc.videoSeconds = mConfig.adSeconds;
        // Headless: each answer reaches the game the frame after its call, waiting for the
        // services' thread if need be, so that a frame never outruns an answer and a seed
        // and a script replay the same game in every build type and under any load.
        dc.answerDelayFrames = 1;
        // The network state is the run's, not the machine's: a seed replays the same game
        // on any machine.
        dc.online = mConfig.online;
        InstallDesktopServices(dc);
        mRecorder = nullptr;
    } else {
        auto rec = std::make_unique<engine::RecordingBackend>();
        mRecorder = rec.get();
        std::string lang = mConfig.lang;
        rec->Script("gtLLua", engine::BridgeResult{std::string(lang)});
        rec->Script("iNCn", engine::BridgeResult{int32_t(mConfig.online ? 1 : 0)});
        rec->Script("TzgVe", engine::BridgeResult{int32_t(100)});
        rec->Script("TzgVeN", engine::BridgeResult{std::string("1.0.0")});
        engine::NativeBridge::SetBackend(std::move(rec));
    }

    RegisterGameComponents();
    if (!engine::SceneManager::LoadScene("Start")) {
        throw std::runtime_error("the start scene cannot be loaded from " +
                                 engine::Paths::StreamingAssetsPath());
    }
    if (mConfig.seed) {
        engine::Random::InitState(*mConfig.seed);
    }
}

void GameHarness::Shutdown() {
    ResetWorld();
    engine::Platform::SetHooks({});
    if (mOwnsDataDir) {
        std::error_code ec;
        fs::remove_all(mDataDir, ec);
    }
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames && !mQuit; ++i) {
        engine::Clock::Advance(engine::Application::kFrameSeconds);
        engine::Application::Frame(engine::Application::kFrameSeconds);
        engine::Background::WaitIdle(std::chrono::milliseconds(mConfig.ioWaitMs));
        if (engine::Application::QuitRequested()) {
            // As the window's loop ends: what the writers hold is written, and they stop.
            mQuit = true;
            ShutdownGameWriters();
            engine::Background::WaitIdle(std::chrono::milliseconds(mConfig.ioWaitMs));
        }
    }
}

bool GameHarness::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        Step();
    }
    return done();
}

bool GameHarness::BootToGame(int maxFrames) {
    return StepUntil(
        [] {
            GameFacade* f = GameFacade::GetInstance();
            return f != nullptr && f->itemController() != nullptr &&
                   !RuntimeParam::GetInstance().IsLoading;
        },
        maxFrames);
}

int GameHarness::Frame() const {
    return engine::Time::FrameCount();
}

void GameHarness::Press(engine::Vec2 s) {
    engine::Input::PushPointer(engine::PointerPhase::Down, s);
}
void GameHarness::MoveTo(engine::Vec2 s) {
    engine::Input::PushPointer(engine::PointerPhase::Move, s);
}
void GameHarness::Release(engine::Vec2 s) {
    engine::Input::PushPointer(engine::PointerPhase::Up, s);
}
void GameHarness::Release() {
    Release(engine::Input::PointerPosition());
}

engine::Vec2 GameHarness::CellToScreen(int posIndex) const {
    engine::Vec3 local = RuntimeParam::GetInstance().GetItemPos(posIndex);
    return engine::Input::WorldToScreen(local / engine::Input::kUnitsPerWorld);
}

void GameHarness::PressCell(int posIndex) {
    Press(CellToScreen(posIndex));
}

void GameHarness::DragCells(int from, int to, int steps) {
    engine::Vec2 a = CellToScreen(from);
    engine::Vec2 b = CellToScreen(to);
    Press(a);
    Step();
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        MoveTo(a + (b - a) * t);
        Step();
    }
    Release(b);
    Step();
}

engine::Vec2 GameHarness::CentreOf(const engine::Node* n) {
    engine::Vec2 size = n->Size();
    engine::Vec2 pivot = n->Pivot();
    engine::Vec2 centre =
        n->WorldMatrix().Apply({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y});
    return engine::Input::WorldToScreen({centre.x, centre.y, 0.0f});
}

bool GameHarness::TapNode(const std::string& path) {
    engine::Node* n = engine::World::Get().Find(path);
    if (n == nullptr || !n->ActiveInHierarchy()) {
        return false;
    }
    engine::Vec2 s = CentreOf(n);
    Press(s);
    Release(s);
    return true;
}

namespace {

// The registered layer of a type, whether shown or not.
IUiBase* LayerOf(UIType type) {
    GameFacade* f = GameFacade::GetInstance();
    if (f == nullptr || f->uiManager() == nullptr) {
        return nullptr;
    }
    return f->uiManager()->GetLayer(type);
}

bool IsUnder(const engine::Node* n, const engine::Node* root) {
    for (; n != nullptr; n = n->Parent()) {
        if (n == root) {
            return true;
        }
    }
    return false;
}

}  // namespace

GameHarness::UiLookup GameHarness::FindLayerNode(const std::string& layerPath,
                                                 engine::Node** out) const {
    *out = nullptr;
    const size_t slash = layerPath.find('/');
    const std::string name = layerPath.substr(0, slash);
    const std::optional<UIType> type = UITypeFromName(name);
    GameFacade* f = GameFacade::GetInstance();
    if (type && (f == nullptr || f->uiManager() == nullptr || !f->uiManager()->IsInit())) {
        return UiLookup::NotLoaded;
    }
    IUiBase* layer = type ? LayerOf(*type) : nullptr;
    if (layer == nullptr) {
        return UiLookup::UnknownLayer;
    }
    if (!layer->IsShow() || layer->Root() == nullptr) {
        return UiLookup::LayerNotShown;
    }
    engine::Node* n = layer->Root();
    if (slash != std::string::npos && slash + 1 < layerPath.size()) {
        n = n->Find(std::string_view(layerPath).substr(slash + 1));
    }
    if (n == nullptr) {
        return UiLookup::NoSuchNode;
    }
    if (!n->ActiveInHierarchy()) {
        return UiLookup::NodeHidden;
    }
    *out = n;
    return UiLookup::Found;
}

std::string GameHarness::DescribeLookup(UiLookup result, const std::string& layerPath) {
    const std::string layer = layerPath.substr(0, layerPath.find('/'));
    switch (result) {
        case UiLookup::Found:
            return layerPath + " is shown";
        case UiLookup::NotLoaded:
            return "the game has not made its layers yet (still loading)";
        case UiLookup::UnknownLayer:
            return UITypeFromName(layer) ? layer + " is not a layer of this build"
                                         : "no layer is called '" + layer + "'";
        case UiLookup::LayerNotShown:
            return layer + " is not shown";
        case UiLookup::NoSuchNode:
            return "no node " + layerPath;
        case UiLookup::NodeHidden:
            return layerPath + " is hidden";
    }
    return layerPath;
}

bool GameHarness::TapLayer(const std::string& layerPath, std::string* why) {
    engine::Node* n = nullptr;
    const UiLookup r = FindLayerNode(layerPath, &n);
    if (r != UiLookup::Found) {
        if (why != nullptr) {
            *why = DescribeLookup(r, layerPath);
        }
        return false;
    }
    const engine::Vec2 s = CentreOf(n);
    Press(s);
    Release(s);
    return true;
}

bool GameHarness::TapLayerIf(const std::string& layerPath) {
    return TapLayer(layerPath, nullptr);
}

engine::Node* GameHarness::NodeUnderLayerNode(const std::string& layerPath) const {
    engine::Node* n = nullptr;
    if (FindLayerNode(layerPath, &n) != UiLookup::Found) {
        return nullptr;
    }
    return engine::RaycastTop(CentreOf(n));
}

bool GameHarness::CanTap(const std::string& layerPath) const {
    engine::Node* n = nullptr;
    if (FindLayerNode(layerPath, &n) != UiLookup::Found) {
        return false;
    }
    return IsUnder(engine::RaycastTop(CentreOf(n)), n);
}

std::string GameHarness::PathOf(const engine::Node* node) const {
    if (node == nullptr) {
        return "nothing";
    }
    // The layer whose root holds it, by the name scripts use.
    for (int t = 0; t <= 23; ++t) {
        IUiBase* layer = LayerOf(static_cast<UIType>(t));
        const engine::Node* root = layer != nullptr ? layer->Root() : nullptr;
        if (root == nullptr || !IsUnder(node, root)) {
            continue;
        }
        std::string path;
        for (const engine::Node* n = node; n != root; n = n->Parent()) {
            path = "/" + n->Name() + path;
        }
        return UITypeName(static_cast<UIType>(t)) + path;
    }
    std::string path = node->Name();
    for (const engine::Node* n = node->Parent(); n != nullptr; n = n->Parent()) {
        path = n->Name() + "/" + path;
    }
    return path;
}

void GameHarness::PressBack() {
    engine::Input::PushKey(engine::Key::Escape);
}

void GameHarness::SetPaused(bool paused) {
    engine::Application::SetPaused(paused);
}

GameFacade* GameHarness::Facade() const {
    return GameFacade::GetInstance();
}

ItemController* GameHarness::Board() const {
    GameFacade* f = GameFacade::GetInstance();
    return f != nullptr ? f->itemController() : nullptr;
}

bool GameHarness::Screenshot(const std::string& path) const {
    return Shooter() ? Shooter()(mConfig.width, mConfig.height, path) : false;
}

namespace {

// Rounded in double, so that the text shows the short decimal and not a float's tail.
double Rounded(float v, double scale) {
    return std::round(static_cast<double>(v) * scale) / scale;
}

nlohmann::json Pair(float x, float y) {
    // Two decimals: enough to read a layout, short enough to diff.
    return nlohmann::json::array({Rounded(x, 100.0), Rounded(y, 100.0)});
}

// One active node and, after it, its active children: the path a script taps, and what
// a player sees of it.
void DumpNode(const engine::Node* n, const std::string& path, float groupAlpha,
              nlohmann::json& out) {
    using nlohmann::json;
    if (auto* g = n->GetComponent<engine::CanvasGroup>()) {
        groupAlpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    }
    json node = {{"path", path}};
    float opacity = groupAlpha;
    if (auto* text = n->GetComponent<engine::Text>()) {
        node["text"] = text->text;
        opacity *= text->color.a;
    }
    if (auto* image = n->GetComponent<engine::Image>()) {
        node["sprite"] = image->SpriteName();
        if (image->type == engine::ImageType::Filled) {
            node["fill"] = Rounded(image->fillAmount, 1000.0);
        }
        opacity *= image->color.a;
    }
    node["opacity"] = Rounded(opacity, 1000.0);
    node["scale"] = Pair(n->LocalScale().x, n->LocalScale().y);
    const engine::Vec2 centre = GameHarness::CentreOf(n);
    node["position"] = Pair(centre.x, centre.y);
    out.push_back(std::move(node));
    for (size_t i = 0; i < n->ChildCount(); ++i) {
        const engine::Node* c = n->Child(i);
        if (c->ActiveInHierarchy()) {
            DumpNode(c, path + "/" + c->Name(), groupAlpha, out);
        }
    }
}

// Every shown layer in drawing order (the top one last), and the sounds started since
// the last dump (by the null device, which every headless run plays on).
nlohmann::json DumpUi(size_t* soundsDumped) {
    using nlohmann::json;
    json ui;
    struct Shown {
        int place;  // the root's place among its siblings: the drawing order
        UIType type;
        const engine::Node* root;
    };
    std::vector<Shown> shown;
    for (int t = 0; t <= 23; ++t) {
        IUiBase* layer = LayerOf(static_cast<UIType>(t));
        const engine::Node* root = layer != nullptr && layer->IsShow() ? layer->Root() : nullptr;
        if (root != nullptr) {
            shown.push_back({root->SiblingIndex(), static_cast<UIType>(t), root});
        }
    }
    std::sort(shown.begin(), shown.end(),
              [](const Shown& a, const Shown& b) { return a.place < b.place; });
    json layers = json::array();
    for (const auto& [place, type, root] : shown) {
        // The opacity that reaches the layer from above it.
        float above = 1.0f;
        for (const engine::Node* p = root->Parent(); p != nullptr; p = p->Parent()) {
            if (auto* g = p->GetComponent<engine::CanvasGroup>()) {
                above *= std::clamp(g->alpha, 0.0f, 1.0f);
            }
        }
        json nodes = json::array();
        DumpNode(root, UITypeName(type), above, nodes);
        layers.push_back({{"layer", UITypeName(type)}, {"nodes", std::move(nodes)}});
    }
    ui["layers"] = std::move(layers);
    json sounds = json::array();
    if (auto* dev = dynamic_cast<engine::NullAudioDevice*>(&engine::AudioDevice::Current())) {
        const auto& played = dev->Played();
        *soundsDumped = std::min(*soundsDumped, played.size());
        AudioManager* audio = AudioManager::Instance();
        for (size_t i = *soundsDumped; i < played.size(); ++i) {
            json sound = {{"clip", played[i]}};
            if (audio != nullptr) {
                for (const auto& [number, clip] : audio->audioPathDict) {
                    if (clip == played[i]) {
                        sound["number"] = number;
                    }
                }
            }
            sounds.push_back(std::move(sound));
        }
        *soundsDumped = played.size();
    }
    ui["sounds"] = std::move(sounds);
    return ui;
}

}  // namespace

std::string GameHarness::DumpJson() const {
    using nlohmann::json;
    json j;
    j["frame"] = engine::Time::FrameCount();
    j["scene"] = engine::SceneManager::ActiveScene();
    GameFacade* f = GameFacade::GetInstance();
    if (f != nullptr && f->sceneController() != nullptr &&
        f->sceneController()->GetState() != nullptr) {
        j["sceneState"] = f->sceneController()->GetState()->SceneName();
    }
    if (f != nullptr && f->gameStateManager() != nullptr && f->gameStateManager()->IsInit()) {
        j["flowState"] = GameStateTypeName(f->gameStateManager()->CurrentState());
    }
    j["language"] = static_cast<int>(LocalLanguage::NowLanguage);
    j["layersShown"] = json::array();
    if (f != nullptr && f->uiManager() != nullptr) {
        for (int t = 0; t <= 23; ++t) {
            if (f->uiManager()->IsLayerShow(static_cast<UIType>(t))) {
                j["layersShown"].push_back(UITypeName(static_cast<UIType>(t)));
            }
        }
    }
    RuntimeParam& rp = RuntimeParam::GetInstance();
    j["record"] = {{"NowScore", rp.NowScore},
                   {"NowNumber", rp.NowNumber()},
                   {"BestScore", rp.BestScore()},
                   {"BestNumber", rp.BestNumber()},
                   {"NowPropPercent", rp.NowPropPercent},
                   {"NowContinueCount", rp.NowContinueCount()},
                   {"Now20Count", rp.Now20Count()},
                   {"Best20Count", rp.Best20Count()},
                   {"TutorialOff", rp.TutorialOff()},
                   {"RewardState", rp.RewardState},
                   {"IsLoading", rp.IsLoading},
                   {"NowGameType", static_cast<int>(RuntimeParam::NowGameType)},
                   {"NowDifficult", rp.NowDifficult},
                   {"DayCount", rp.DayCount()},
                   {"OpenAppCount", rp.OpenAppCount()},
                   {"dailyTargetNumber", RuntimeParam::dailyTargetNumber},
                   {"dailyTargetCount", RuntimeParam::dailyTargetCount},
                   {"dailyNowCount", RuntimeParam::dailyNowCount}};
    j["store"] = json::parse(engine::KeyValueStore::Get().DumpJson(), nullptr, false);
    if (ItemController* b = Board()) {
        json board;
        json pieces = json::array();
        for (Item* it : ItemController::Items()) {
            auto link = [](Item* o) { return o != nullptr ? json(o->PosIndex()) : json(nullptr); };
            pieces.push_back({{"index", it->PosIndex()},
                              {"row", it->Row()},
                              {"col", it->Col()},
                              {"number", it->Number()},
                              {"bubble", it->IsBubble()},
                              {"state", ItemStateTypeName(it->NowState())},
                              {"up", link(it->ItemUp)},
                              {"down", link(it->ItemDown)},
                              {"left", link(it->ItemLeft)},
                              {"right", link(it->ItemRight)}});
        }
        board["pieces"] = pieces;
        board["selected"] =
            b->selectItem() != nullptr ? json(b->selectItem()->PosIndex()) : json(nullptr);
        board["afterFalldown"] = b->AfterFalldownFlag();
        board["canCreateRowItems"] = b->CanCreateRowItemsFlag();
        board["afterCheckMergeTo20"] = b->AfterCheckMergeTo20Flag();
        board["canShow20UI"] = b->CanShow20UI();
        board["canShow15UI"] = b->CanShow15UI();
        board["combo"] = b->ComboCount();
        board["allIdle"] = b->IsItemAllIdle();
        if (f != nullptr && f->propManager() != nullptr) {
            board["propType"] = static_cast<int>(f->NowPropType());
        }
        board["savedBoard"] = ItemModel::GetInstance().LastItemData();
        std::optional<bool> pending = ItemModel::GetInstance().PendingRequest();
        board["pendingRequest"] = pending ? json(*pending ? "save" : "clear") : json(nullptr);
        j["board"] = board;
    }
    j["ui"] = DumpUi(&mSoundsDumped);
    json log = json::array();
    for (const auto& l : engine::Log::Recent()) {
        log.push_back((l.error ? "E " : "I ") + l.text);
    }
    j["log"] = log;
    return j.dump(1, ' ', false, json::error_handler_t::replace);
}

/*
 * Boots the game on a clock of its own, feeds it input and runs it frame by frame for scripts and
 * tests. Boot resets the process-wide singletons, sets folders, clock, screen, store and services,
 * and then loads the start scene; Shutdown undoes this. The input methods push events, and Step
 * moves the clock, runs the frames and waits for background work. Layer paths such as
 * "PropUI/Name" are resolved by one lookup that taps, swipes and checks share. As the state is
 * global, two harnesses must not be alive at once.
 */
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
#include "engine/base/WorkLoop.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/bridge/RecordingBackend.h"
#include "engine/bundle/Background.h"
#include "engine/input/Input.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "flow/GameStateManager.h"
#include "harness/GameDump.h"
#include "record/RuntimeParam.h"
#include "services/AdManager.h"
#include "services/SDKManager.h"
#include "services/SdkCodes.h"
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

// One function shared by all harnesses of the process. Being a local static, it is made on first
// use, so it can be set even while other globals are still being initialised.
GameHarness::ScreenshotFn& Shooter() {
    static GameHarness::ScreenshotFn fn;
    return fn;
}

std::string MakeTempDir() {
    std::string tmpl = (fs::temp_directory_path() / "plonkit-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a writable copy. The
    // iterators copy no terminator, hence the zero added below.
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
    // A number type is taken only if the parse uses up the whole text: "12" becomes an integer;
    // "1.5" stops at the point here and becomes a float below; "12abc" fails both and stays text.
    // The test for empty text matters because parsing nothing also ends at the terminator and
    // would store 0.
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
    // Order matters: the quit handlers run while the singletons are still set up, and background
    // work is drained before those are reset and the store is closed.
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
    // Boot puts the clock at a fixed time; this gives real time back to whatever runs next.
    engine::Clock::UseSystem();
}

}  // namespace

void GameHarness::SetScreenshotter(ScreenshotFn fn) {
    Shooter() = std::move(fn);
}

// Boot throws if the temporary folder, the clock text or the start scene fails, so a constructed
// harness has its start scene loaded.
GameHarness::GameHarness(HarnessConfig config) : mConfig(std::move(config)) {
    Boot();
}

GameHarness::~GameHarness() {
    Shutdown();
}

void GameHarness::Boot() {
    // State left by an earlier run in the same process is cleared before anything is configured;
    // done later, it would wipe the settings made below.
    ResetWorld();
    engine::WorkLoop::SetModeForTests(mConfig.oneThread ? engine::WorkLoop::Mode::MainLoop
                                                        : engine::WorkLoop::DefaultMode());
    engine::Background::Shutdown();  // the loader starts again in that mode
    if (mConfig.dataDir.empty()) {
        mDataDir = MakeTempDir();
        // Only a folder made here is deleted at shutdown. A given one is kept, so a later run can
        // start from the same prefs.db.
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
    // From here on game time moves only when Step advances it, so a slow machine does not change
    // what the game sees.
    engine::Clock::SetFixed(start);
    engine::Input::SetScreenSize(mConfig.width, mConfig.height);

    engine::Platform::Hooks hooks;
    // The hooks hold this object's address, so they must be cleared before it goes; Shutdown does
    // that.
    hooks.openUrl = [this](const std::string& url) { mUrls.push_back(url); };
    hooks.setClipboard = [this](const std::string& text) { mClipboard = text; };
    hooks.systemLocale = [this] { return mConfig.lang; };
    engine::Platform::SetHooks(hooks);

    engine::KeyValueStore::Get().Open(mDataDir + "/prefs.db");
    // The entries are written before the start scene loads, so the game finds them when it first
    // reads its store. They replace values already in a kept folder's store.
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
        dc.consentAnswer = mConfig.consentAnswer;
        dc.tcfString = mConfig.tcfString;
        dc.consentRegion = mConfig.consentRegion;
        InstallDesktopServices(dc);
        mRecorder = nullptr;
    } else {
        // The other choice: calls to the native side go to a recorder with scripted answers, and
        // no desktop services are installed.
        auto rec = std::make_unique<engine::RecordingBackend>();
        // The pointer is taken before ownership moves to the bridge below. It does not own the
        // recorder and must not be used after the bridge lets it go.
        mRecorder = rec.get();
        std::string lang = mConfig.lang;
        rec->Script("gtLLua", engine::BridgeResult{std::string(lang)});
        // The on-or-off answers are given as int32_t, 1 for true and 0 for false.
        rec->Script("iNCn", engine::BridgeResult{int32_t(mConfig.online ? 1 : 0)});
        rec->Script("TzgVe", engine::BridgeResult{int32_t(100)});
        rec->Script("TzgVeN", engine::BridgeResult{std::string("1.0.0")});
        rec->Script(GdprTcfMethod::getTcfString, engine::BridgeResult{mConfig.tcfString});
        rec->Script(SdkMethod::isGDPRRegion,
                    engine::BridgeResult{int32_t(mConfig.consentRegion ? 1 : 0)});
        engine::NativeBridge::SetBackend(std::move(rec));
    }

    RegisterGameComponents();
    if (!engine::SceneManager::LoadScene("Start")) {
        throw std::runtime_error("the start scene cannot be loaded from " +
                                 engine::Paths::StreamingAssetsPath());
    }
    // Seeded after the scene load, so random numbers drawn while loading do not shift the sequence
    // the frames get. Without a seed the generator is left as it is.
    if (mConfig.seed) {
        engine::Random::InitState(*mConfig.seed);
    }
}

void GameHarness::Shutdown() {
    // The reset closes the store, so its file is no longer open when the folder is removed below.
    ResetWorld();
    engine::Background::Shutdown();
    engine::WorkLoop::SetModeForTests(engine::WorkLoop::DefaultMode());
    engine::Platform::SetHooks({});
    if (mOwnsDataDir) {
        // The error_code form of remove_all reports a failure without throwing; this runs from the
        // destructor, where an exception would end the process.
        std::error_code ec;
        fs::remove_all(mDataDir, ec);
    }
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames && !mQuit; ++i) {
        // The clock moves first, so the frame already sees its own time. Waiting for background
        // work after each frame lets loads and writes land before the next one, for at most
        // ioWaitMs, which keeps a replay from depending on disk speed.
        engine::Clock::Advance(engine::Application::kFrameSeconds);
        engine::Application::Frame(engine::Application::kFrameSeconds);
        engine::WorkLoop::RunDueSteps();  // the background loops, where they have no thread
        engine::Background::WaitIdle(std::chrono::milliseconds(mConfig.ioWaitMs));
        // Once the game has asked to quit, the loop ends and later calls to Step run no frames.
        if (engine::Application::QuitRequested()) {
            // As the window's loop ends: what the writers hold is written, and they stop.
            mQuit = true;
            ShutdownGameWriters();
            engine::Background::WaitIdle(std::chrono::milliseconds(mConfig.ioWaitMs));
        }
    }
}

// The condition is tested before each frame and once more after the last: with maxFrames at 3
// there are up to 3 frames and 4 tests, and with 0 it is still tested once.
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
            // Both tests are needed: the board can exist while IsLoading is still set.
            return f != nullptr && f->itemController() != nullptr &&
                   !RuntimeParam::GetInstance().IsLoading;
        },
        maxFrames);
}

int GameHarness::Frame() const {
    return engine::Time::FrameCount();
}

// Press, MoveTo and Release only push an event, in screen pixels; they run no frame, so the caller
// has to Step for the game to act on it.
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
    // Lifts the pointer where the input system last had it, so no drag distance is added.
    Release(engine::Input::PointerPosition());
}

engine::Vec2 GameHarness::CellToScreen(int posIndex) const {
    engine::Vec3 local = RuntimeParam::GetInstance().GetItemPos(posIndex);
    // GetItemPos answers in canvas units, so the position is scaled to world units before the step
    // to pixels.
    return engine::Input::WorldToScreen(local / engine::Input::kUnitsPerWorld);
}

void GameHarness::PressCell(int posIndex) {
    Press(CellToScreen(posIndex));
}

void GameHarness::DragCells(int from, int to, int steps) {
    engine::Vec2 a = CellToScreen(from);
    engine::Vec2 b = CellToScreen(to);
    Press(a);
    // The press gets a frame of its own, so the piece can be picked up before the pointer moves.
    Step();
    // At least one move, which also keeps the division below from dividing by zero.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // With 4 steps from x 100 to x 300 the pointer goes to 150, 200, 250 and 300. With the
        // press and the release, a drag takes steps + 2 frames.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        MoveTo(a + (b - a) * t);
        Step();
    }
    Release(b);
    Step();
}

engine::Vec2 GameHarness::CentreOf(const engine::Node* n) {
    return ScreenCentreOf(n);
}

// The path is looked up in the whole world, not under a layer. True means that the tap was pushed,
// not that the node got it: something drawn above may take it, and no frame has run yet.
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
    // The walk starts at the node itself, so a node counts as under itself; a null node is under
    // nothing.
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
    // Without a slash find gives npos, and substr then takes the whole text, so a bare layer name
    // means the layer's root.
    const size_t slash = layerPath.find('/');
    const std::string name = layerPath.substr(0, slash);
    const std::optional<UIType> type = UITypeFromName(name);
    GameFacade* f = GameFacade::GetInstance();
    // Only a known name can be "not loaded yet", so a script may wait and try again. A misspelt
    // name has no type and is reported as unknown even during loading.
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
    // A slash with nothing after it, as in "PropUI/", also means the root.
    if (slash != std::string::npos && slash + 1 < layerPath.size()) {
        n = n->Find(std::string_view(layerPath).substr(slash + 1));
    }
    if (n == nullptr) {
        return UiLookup::NoSuchNode;
    }
    // Tested in the hierarchy, so a node that is switched on under a hidden parent counts as
    // hidden too.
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
            // The lookup has one result for two cases: a name that UIType knows but that has no
            // registered layer, and a name it does not know. The text tells them apart.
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

// Press and release are pushed together with no frame between them. The reason is written only on
// failure, and `why` may be null.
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

engine::Vec2 GameHarness::CanvasToScreenDelta(engine::Vec2 canvas) {
    const float k = engine::Input::Viewport().pixelsPerUnit;
    // The y sign is turned because canvas y grows upwards and screen y downwards: at 2 pixels per
    // unit, a swipe of (0, 100) becomes (0, -200).
    return {canvas.x * k, -canvas.y * k};
}

bool GameHarness::SwipeLayer(const std::string& layerPath, engine::Vec2 canvas, int frames,
                             std::string* why) {
    engine::Node* n = nullptr;
    const UiLookup r = FindLayerNode(layerPath, &n);
    if (r != UiLookup::Found) {
        if (why != nullptr) {
            *why = DescribeLookup(r, layerPath);
        }
        return false;
    }
    // The start is measured once, before the press, so content that scrolls along with the finger
    // does not bend the path. As in DragCells, the swipe takes frames + 2 frames.
    const engine::Vec2 from = CentreOf(n);
    const engine::Vec2 by = CanvasToScreenDelta(canvas);
    Press(from);
    Step();
    frames = std::max(1, frames);
    for (int i = 1; i <= frames; ++i) {
        MoveTo(from + by * (static_cast<float>(i) / static_cast<float>(frames)));
        Step();
    }
    Release(from + by);
    Step();
    return true;
}

// For a node that may or may not be there: the result still tells, but no reason is made up.
bool GameHarness::TapLayerIf(const std::string& layerPath) {
    return TapLayer(layerPath, nullptr);
}

engine::Node* GameHarness::NodeUnderLayerNode(const std::string& layerPath) const {
    engine::Node* n = nullptr;
    if (FindLayerNode(layerPath, &n) != UiLookup::Found) {
        return nullptr;
    }
    // Asks what a tap on the node's centre would hit, which can be a child of it or something that
    // covers it.
    return engine::RaycastTop(CentreOf(n));
}

bool GameHarness::CanTap(const std::string& layerPath) const {
    engine::Node* n = nullptr;
    if (FindLayerNode(layerPath, &n) != UiLookup::Found) {
        return false;
    }
    // A hit on a descendant counts, such as a label on a button, while one on a covering node
    // elsewhere does not. Only the centre is tested.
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
        // Stops below the root, whose own name is left out in favour of the type's name. A node
        // "Icon" right under the root of PropUI gives "PropUI/Icon", which FindLayerNode accepts;
        // the root itself gives just "PropUI".
        for (const engine::Node* n = node; n != root; n = n->Parent()) {
            path = "/" + n->Name() + path;
        }
        return UITypeName(static_cast<UIType>(t)) + path;
    }
    // A node outside every layer gets its full path from the topmost parent.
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
    // Null until the facade has a board, so scripts run BootToGame first.
    return f != nullptr ? f->itemController() : nullptr;
}

bool GameHarness::Screenshot(const std::string& path) const {
    // False when no screenshot function was set; otherwise its own result. The size is the
    // configured one.
    return Shooter() ? Shooter()(mConfig.width, mConfig.height, path) : false;
}

std::string GameHarness::DumpJson() const {
    // Each dump moves the sound counter on although the method is const, so a second dump straight
    // after the first lists no old sounds again.
    return DumpGameJson(&mSoundsDumped);
}

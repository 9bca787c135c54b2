#pragma once
// Starts the real game without a window (logos, loading, managers, bundles from the
// built StreamingAssets) and drives it frame by frame: tests and plonkit-sim use it to
// tap nodes, drag pieces from cell to cell, and read the board, layers, store and files.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"

class GameFacade;
class ItemController;

namespace engine {
class Node;
class RecordingBackend;
}  // namespace engine

struct HarnessConfig {
    std::string dataDir;       // persistent-data folder; empty: a fresh temporary one
    std::string streamingDir;  // empty: the build's StreamingAssets
    int width = 1080;
    int height = 1920;
    std::string clock = "2026-12-23 12:00:00";  // local start time; advances 1/60 s a frame
    std::string lang = "en_US";
    std::optional<int> seed;  // re-seeds the generator once the facade has seeded it
    std::vector<std::pair<std::string, std::string>> storeSets;  // KEY=VALUE before start
    bool desktopServices = false;  // the desktop backend (real simulated ads) or recording
    float adSeconds = 0.5f;        // length of a simulated advert with the desktop backend
    bool online = true;            // network state reported by either backend
    // The consent question's answer ("N#a#b"), sent by the desktop services when the game
    // registers for it (the recording backend sends nothing: tests answer by hand), the
    // stored consent string and the consent region, with either backend.
    std::string consentAnswer = "0#desktop#desktop";
    std::string tcfString;
    bool consentRegion = false;
    // After each frame the harness waits up to this long for file reads to finish, so
    // that a run does not depend on the machine's speed (a disk that is never slow).
    // Tests that make a read block on purpose lower it.
    int ioWaitMs = 2000;
    // The background loops (the store's writer, the file writers, the loader, the services'
    // worker) run as steps of the main loop after each frame, as in the web build, instead
    // of on threads of their own.
    bool oneThread = false;
};

class GameHarness {
  public:
    explicit GameHarness(HarnessConfig config = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // One frame of exactly 1/60 s (the clock moves with it).
    void Step(int frames = 1);
    // Steps until `done` holds (checked before each frame); false after maxFrames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);
    // Steps through the logos and the loading screen until the game is created.
    bool BootToGame(int maxFrames = 60 * 30);
    int Frame() const;

    // ---- input (screen pixels, origin top-left)
    void Press(engine::Vec2 screen);
    void MoveTo(engine::Vec2 screen);
    void Release(engine::Vec2 screen);
    void Release();
    engine::Vec2 CellToScreen(int posIndex) const;
    void PressCell(int posIndex);
    // Presses at `from`, moves in `steps` frames to `to`, releases (one frame each).
    void DragCells(int from, int to, int steps = 8);
    // Taps the centre of the node at that path ("UICanvas/HomeUI/Play"); false if missing.
    bool TapNode(const std::string& path);
    void PressBack();
    void SetPaused(bool paused);

    // ---- layers by path: "LAYER/CHILD/PATH" is a UIType's name and a path under that
    // layer's root ("HomeUI/ReplayBtn"); the name alone is the root ("SoftPauseUI").
    // NotLoaded: the game has no layers yet (the logos, the loading screen).
    enum class UiLookup { Found, NotLoaded, UnknownLayer, LayerNotShown, NoSuchNode, NodeHidden };
    // The node at that path when its layer is shown and the node is active, or why not.
    UiLookup FindLayerNode(const std::string& layerPath, engine::Node** out) const;
    // A reason a lookup failed, for messages ("HomeUI is not shown").
    static std::string DescribeLookup(UiLookup result, const std::string& layerPath);
    // Taps the centre of that node, as a finger would (whatever lies over it takes the
    // touch); false, with the reason in `why`, when the node is not shown.
    bool TapLayer(const std::string& layerPath, std::string* why = nullptr);
    // Taps only when the node is shown; true when it tapped.
    bool TapLayerIf(const std::string& layerPath);
    // The node that a touch at the centre of the node at that path would reach now (it,
    // one of its children, or whatever covers it); none when the node is not shown or a
    // touch there hits nothing.
    engine::Node* NodeUnderLayerNode(const std::string& layerPath) const;
    // Whether a tap on that node would reach it: shown, grown in and not covered.
    bool CanTap(const std::string& layerPath) const;
    // The path of a node for messages: "LAYER/CHILD/PATH" under a layer's root, else its
    // path from the top of the scene.
    std::string PathOf(const engine::Node* node) const;
    // The screen point a tap on that node touches: the centre of its rectangle.
    static engine::Vec2 CentreOf(const engine::Node* node);
    // Screen pixels for a move of the finger by canvas units (y up, as in the templates).
    static engine::Vec2 CanvasToScreenDelta(engine::Vec2 canvas);
    // A finger down at the centre of that node, moving by `canvas` units over `frames`
    // frames and lifted in the next (the frames are stepped); false, with the reason, when
    // the node is not shown.
    bool SwipeLayer(const std::string& layerPath, engine::Vec2 canvas, int frames = 12,
                    std::string* why = nullptr);

    // The game asked to quit (its quit dialog, deleting the player's data). The harness
    // then does what the window does: the writers write what is pending and stop, and no
    // further frame runs (Step does nothing).
    bool HasQuit() const { return mQuit; }

    // ---- access
    GameFacade* Facade() const;
    ItemController* Board() const;
    engine::RecordingBackend* Recorder() const { return mRecorder; }
    const HarnessConfig& Config() const { return mConfig; }
    const std::string& DataDir() const { return mDataDir; }
    std::vector<std::string> OpenedUrls() const { return mUrls; }
    // The game's state as JSON (frame, scenes, flow, layers, record, store, board, log,
    // and "ui": every shown layer with its active nodes, and the sounds started since the
    // last dump).
    std::string DumpJson() const;

    // Writes a PNG of the screen (needs a drawing backend; false without one).
    using ScreenshotFn = std::function<bool(int width, int height, const std::string& path)>;
    static void SetScreenshotter(ScreenshotFn fn);
    bool Screenshot(const std::string& path) const;

  private:
    void Boot();
    void Shutdown();

    HarnessConfig mConfig;
    std::string mDataDir;
    bool mOwnsDataDir = false;
    engine::RecordingBackend* mRecorder = nullptr;
    std::vector<std::string> mUrls;
    std::string mClipboard;
    bool mQuit = false;
    mutable size_t mSoundsDumped = 0;  // sounds of the null device already in a dump
};

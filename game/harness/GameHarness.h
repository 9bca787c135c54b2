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
    bool online = true;            // network state reported by the recording backend
    // After each frame the harness waits up to this long for file reads to finish, so
    // that a run does not depend on the machine's speed (a disk that is never slow).
    // Tests that make a read block on purpose lower it.
    int ioWaitMs = 2000;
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

    // ---- access
    GameFacade* Facade() const;
    ItemController* Board() const;
    engine::RecordingBackend* Recorder() const { return mRecorder; }
    const HarnessConfig& Config() const { return mConfig; }
    const std::string& DataDir() const { return mDataDir; }
    std::vector<std::string> OpenedUrls() const { return mUrls; }
    // The game's state as JSON (frame, scenes, flow, layers, record, store, board, log).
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
};

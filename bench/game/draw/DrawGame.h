// What the draw benchmarks share: the real game booted headless over a saved board, in a
// data folder of its own that goes with it, drawn by the renderer of the benchmark's kind.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "engine/sdl/SdlOffscreen.h"
#include "harness/GameHarness.h"

namespace draw_bench {

class DrawGame {
  public:
    // Boots a returning player's game whose saved board is `board`, with `cfg`'s other
    // settings; the OpenGL kind draws on SDL's "offscreen" video driver. Skips the
    // benchmark (and Harness() is null) when the game does not load.
    DrawGame(benchmark::State& state, engine::SdlOffscreen::Kind kind, int width, int height,
             const std::string& folder, const std::string& board, HarnessConfig cfg = {},
             int bootFrames = 60 * 30)
        : mDir(std::filesystem::temp_directory_path() / folder) {
        engine::Log::SetEcho(false);
        if (kind == engine::SdlOffscreen::Kind::OpenGL) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        engine::SdlImageDecoder::Install();
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        std::ofstream(mDir / "qaszv.bytes") << board;
        cfg.dataDir = mDir.string();
        cfg.width = width;
        cfg.height = height;
        cfg.storeSets.push_back({"turorial", "1"});
        mHarness = std::make_unique<GameHarness>(cfg);
        if (!mHarness->BootToGame(bootFrames)) {
            state.SkipWithError("the game did not load (build plonkit_content first)");
            mHarness.reset();
        }
    }
    ~DrawGame() { End(); }
    DrawGame(const DrawGame&) = delete;
    DrawGame& operator=(const DrawGame&) = delete;

    GameHarness* Harness() const { return mHarness.get(); }
    // The game goes (before the renderer that drew it), and its folder with it.
    void End() {
        mHarness.reset();
        std::filesystem::remove_all(mDir);
    }

  private:
    std::filesystem::path mDir;
    std::unique_ptr<GameHarness> mHarness;
};

}  // namespace draw_bench

// Start-up of the real game, headless, with the software renderer of the window backend:
//   BM_FirstDrawnFrame       a fresh game (start scene read, managers made) to its first
//                            drawn frame at 1080 x 1920
//   BM_BothBundlePhases      reading and installing all bundles of both phases, the frame
//                            loop spinning without waiting for the display (arg 1: PNGs
//                            decoded as they load, as the window backend does)
//   BM_LoadingScreenFrame    one frame of the loading screen: the game's update and the
//                            software drawing at 1080 x 1920
//   BM_PeakMemoryLoadingScreen  the process's peak resident memory (VmHWM) with the loading
//                            screen up and drawn every frame; meaningful only in a process
//                            of its own:
//       bench_game_startup --benchmark_filter=PeakMemory
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "assets/AssetBundleManager.h"
#include "assets/GameFonts.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/bundle/Background.h"
#include "engine/bundle/ImageCodec.h"
#include "engine/jobs/Job.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "engine/sdl/SdlOffscreen.h"
#include "harness/GameHarness.h"
#include "tests/whole/StreamingCopy.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
const char* kLoadingText = "GameCanvas/LoadingAssets/Loading/Text";

bool gOtherRan = false;  // the peak of this process is no longer the loading screen's

void Quiet() {
    engine::Log::SetEcho(false);
    engine::SdlImageDecoder::Install();
}

// "VmHWM" or "VmRSS" of this process in MB.
double StatusMb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::stod(line.substr(key.size() + 1)) / 1024.0;  // kB
        }
    }
    return 0.0;
}

void BM_FirstDrawnFrame(benchmark::State& state) {
    gOtherRan = true;
    Quiet();
    for (auto _ : state) {
        auto h = std::make_unique<GameHarness>();
        h->Step();
        engine::SdlOffscreen shot(engine::SdlOffscreen::Kind::Software, GameFonts::Default());
        if (!shot.Render(kWidth, kHeight)) {
            state.SkipWithError("no software renderer");
            break;
        }
        benchmark::DoNotOptimize(shot.PixelAt(kWidth / 2, kHeight / 2));
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstDrawnFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BothBundlePhases(benchmark::State& state) {
    gOtherRan = true;
    engine::Log::SetEcho(false);
    if (state.range(0) != 0) {
        engine::SdlImageDecoder::Install();
    } else {
        engine::ImageCodec::SetDecoder(nullptr);
    }
    size_t assets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Application::ResetForTests();
        AssetBundleManager::ResetForTests();
        engine::Paths::SetStreamingAssetsPath(PLONKIT_STREAMING_DIR);
        engine::Node* owner = engine::World::Get().CreateRoot("Loader");
        state.ResumeTiming();
        AssetBundleManager& abm = AssetBundleManager::GetInstance();
        engine::Jobs::Start(owner, abm.BeforeLoading());
        while (!AssetBundleManager::IsBeforeLoadingEnd) {
            engine::Application::Frame();
        }
        engine::Jobs::Start(owner, abm.AfterLoading());
        while (!AssetBundleManager::IsAfterLoadingEnd) {
            engine::Application::Frame();
        }
        assets = abm.AssetCount();
    }
    state.counters["assets"] = static_cast<double>(assets);
    AssetBundleManager::ResetForTests();
    engine::Application::ResetForTests();
    engine::SdlImageDecoder::Install();

    // In the game each bundle takes at least one frame of 1/60 s: the frames each phase
    // spans there, every read done within its frame.
    GameHarness game;
    game.StepUntil([] { return AssetBundleManager::IsBeforeLoadingEnd; }, 60 * 10);
    state.counters["phase1_frames"] = game.Frame();
    game.StepUntil([] { return engine::World::Get().Find(kLoadingText) != nullptr; }, 60 * 10);
    int start = game.Frame();
    game.StepUntil([] { return AssetBundleManager::IsAfterLoadingEnd; }, 60 * 20);
    state.counters["phase2_frames"] = game.Frame() - start;
}
BENCHMARK(BM_BothBundlePhases)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The game on its loading screen for as long as the benchmark runs: the last bundle of the
// second phase is a pipe that is fed only at the end.
class LoadingScreen {
  public:
    LoadingScreen() : mCopy(PLONKIT_STREAMING_DIR, {"Data/dailychallengeinfo"}) {
        HarnessConfig cfg;
        cfg.streamingDir = mCopy.Path();
        cfg.ioWaitMs = 0;
        mGame = std::make_unique<GameHarness>(cfg);
        mOk = mGame->StepUntil([] { return engine::World::Get().Find(kLoadingText) != nullptr; },
                               60 * 10);
        // On until the worker sits in the read of the pipe (no shipped file takes 50 ms), so
        // that feeding it at the end has a reader.
        for (int i = 0; i < 60 * 10 && mOk && !mWaiting; ++i) {
            mGame->Step();
            mWaiting = !engine::Background::WaitIdle(std::chrono::milliseconds(50));
        }
        mOk = mOk && mWaiting;
    }
    ~LoadingScreen() {
        if (mWaiting) {
            mCopy.Feed("Data/dailychallengeinfo");
        }
        mGame.reset();
    }
    bool Ok() const { return mOk; }
    GameHarness& Game() { return *mGame; }

  private:
    StreamingCopy mCopy;
    std::unique_ptr<GameHarness> mGame;
    bool mOk = false;
    bool mWaiting = false;
};

void BM_LoadingScreenFrame(benchmark::State& state) {
    gOtherRan = true;
    Quiet();
    LoadingScreen screen;
    engine::SdlOffscreen shot(engine::SdlOffscreen::Kind::Software, GameFonts::Default());
    if (!screen.Ok() || !shot.Render(kWidth, kHeight)) {
        state.SkipWithError("no loading screen");
        return;
    }
    for (auto _ : state) {
        screen.Game().Step();
        shot.Render(kWidth, kHeight);
    }
}
BENCHMARK(BM_LoadingScreenFrame)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryLoadingScreen(benchmark::State& state) {
    if (gOtherRan) {
        state.SkipWithError("run alone: --benchmark_filter=PeakMemory");
        return;
    }
    Quiet();
    for (auto _ : state) {
        // The whole start as the player sees it: logos, then the loading screen, each frame
        // drawn.
        HarnessConfig cfg;
        cfg.ioWaitMs = 0;
        GameHarness game(cfg);
        engine::SdlOffscreen shot(engine::SdlOffscreen::Kind::Software, GameFonts::Default());
        bool seen = false;
        for (int frame = 0; frame < 60 * 8 && !seen; ++frame) {
            game.Step();
            shot.Render(kWidth, kHeight);
            seen = engine::World::Get().Find(kLoadingText) != nullptr;
        }
        for (int frame = 0; frame < 120; ++frame) {
            game.Step();
            shot.Render(kWidth, kHeight);
        }
        state.counters["VmHWM_MB"] = StatusMb("VmHWM");
        state.counters["VmRSS_MB"] = StatusMb("VmRSS");
        if (!seen) {
            state.SkipWithError("the loading screen did not come");
        }
    }
}
BENCHMARK(BM_PeakMemoryLoadingScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

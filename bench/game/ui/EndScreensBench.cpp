// The home screen, the end-of-game screen and the milestone screen on the real game,
// headless:
//   BM_ScreenCreateAndFirstShow/<layer>  a layer's first show: its template made under the
//                                        UI canvas, its children found, its texts set, its
//                                        show started (budget: 8 ms each)
//   BM_HomeHandLoopFrame                 one whole frame with the home screen waiting for
//                                        the first press of the daily button (its hand
//                                        loop running)
//   BM_RecordTimelineFrame               one whole frame of the end screen's record
//                                        timeline with its confetti over a board
// Both report extra_allocs_per_frame, the allocations beyond those of a frame with none
// of these screens shown (plain_allocs_per_frame): it must stay 0.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "AllocCounter.h"
#include "LayerBench.h"
#include "core/IUiBase.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"
#include "ui/HomeUI.h"
#include "ui/OverUI.h"
#include "ui/Show20UI.h"
#include "ui/UiManager.h"

namespace {

// A saved board of 40 pieces with no equal neighbours: the game goes on under the screens.
std::string SavedBoard() {
    std::ostringstream pieces;
    for (int i = 0; i < 40; ++i) {
        pieces << (i ? "|" : "") << i << "_" << 1 + ((i % 6) * 3 + (i / 6) * 5) % 17;
    }
    return pieces.str() + ",,1234,0,0,0,0,0,2026,12,23";
}

// One booted game for the whole program, continued from a saved board, no screen shown.
GameHarness& Game() {
    static std::unique_ptr<GameHarness> h;
    if (!h) {
        engine::Log::SetEcho(false);
        auto dir = std::filesystem::temp_directory_path() / "plonkit-bench-ends";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "qaszv.bytes") << SavedBoard();
        HarnessConfig cfg;
        cfg.dataDir = dir.string();
        h = layer_bench::BootReturningPlayer(cfg);
        h->Step(60);
        h->TapLayerIf("NewGameUI/ContinueBtn");
        h->Step(120);
    }
    return *h;
}

UiManager& Ui() {
    return *Game().Facade()->uiManager();
}

template <class T>
void BM_ScreenCreateAndFirstShow(benchmark::State& state) {
    GameHarness& h = Game();
    layer_bench::CreateAndFirstShow<T>(state, h, &Ui());
}
BENCHMARK_TEMPLATE(BM_ScreenCreateAndFirstShow, HomeUI)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK_TEMPLATE(BM_ScreenCreateAndFirstShow, OverUI)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK_TEMPLATE(BM_ScreenCreateAndFirstShow, Show20UI)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

void HideAll() {
    for (UIType t : {UIType::HomeUI, UIType::OverUI, UIType::RateUI, UIType::Show20UI}) {
        if (Ui().IsLayerShow(t)) {
            Ui().HideLayer(t);
        }
    }
}

// Allocations of a whole frame with none of these screens shown: what the rest of the
// frame makes (the harness and the game), subtracted from the screens' frames.
double PlainAllocsPerFrame(GameHarness& h) {
    HideAll();
    h.Step(60);
    const long before = alloc_counter::Count();
    constexpr int kFrames = 600;
    h.Step(kFrames);
    return static_cast<double>(alloc_counter::Count() - before) / kFrames;
}

void ReportAllocs(benchmark::State& state, long allocs, double plain) {
    const double perFrame = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["plain_allocs_per_frame"] = plain;
    state.counters["extra_allocs_per_frame"] = perFrame - plain;
}

void BM_HomeHandLoopFrame(benchmark::State& state) {
    GameHarness& h = Game();
    const double plain = PlainAllocsPerFrame(h);
    RuntimeParam& rp = RuntimeParam::GetInstance();
    rp.SetDailyIsUnLock(false);
    rp.SetDailyStartTutorial(true);
    Ui().ShowLayer(UIType::HomeUI);
    auto* home = Ui().GetLayerAs<HomeUI>(UIType::HomeUI);
    if (home == nullptr || !h.StepUntil([home] { return home->IsDailyHandLooping(); }, 600)) {
        state.SkipWithError("the hand loop did not start");
        return;
    }
    h.Step(120);  // warm: both hand sprites drawn, every buffer grown
    long allocs = 0;
    for (auto _ : state) {
        const long before = alloc_counter::Count();
        h.Step();
        allocs += alloc_counter::Count() - before;
    }
    ReportAllocs(state, allocs, plain);
    HideAll();
}
BENCHMARK(BM_HomeHandLoopFrame)->Unit(benchmark::kMicrosecond);

// The end screen shown again every 1.9 s as a new record: its trophy, light and confetti
// run all the time.
void BM_RecordTimelineFrame(benchmark::State& state) {
    GameHarness& h = Game();
    const double plain = PlainAllocsPerFrame(h);
    RuntimeParam& rp = RuntimeParam::GetInstance();
    rp.SetDailyStartTutorial(false);
    rp.SetRateOff(true);
    auto reshow = [&] {
        if (Ui().IsLayerShow(UIType::OverUI)) {
            Ui().HideLayer(UIType::OverUI);
        }
        rp.NowScore = rp.BestScore();
        Ui().ShowLayer(UIType::OverUI);
    };
    reshow();
    h.Step(114);  // the confetti is made at the first record
    long allocs = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 110 == 0) {
            state.PauseTiming();
            reshow();
            h.Step();
            state.ResumeTiming();
            continue;
        }
        const long before = alloc_counter::Count();
        h.Step();
        allocs += alloc_counter::Count() - before;
    }
    ReportAllocs(state, allocs, plain);
    HideAll();
}
BENCHMARK(BM_RecordTimelineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

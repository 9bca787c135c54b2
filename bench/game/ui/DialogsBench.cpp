// The menus, dialogs and the revive offer on the real game, headless:
//   BM_CreateAndFirstShow/<layer>  a layer's first show: its template made under the UI
//                                  canvas, its children found, its texts set, its pop-in
//                                  started (budget: 8 ms each)
//   BM_ReviveOfferFrameStep        one frame step of the shown revive offer in the steady
//                                  state; the counter allocs_per_step must stay 0
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "AllocCounter.h"
#include "LayerBench.h"
#include "core/IUiBase.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/Node.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"
#include "ui/ContinueUI.h"
#include "ui/InfoUI.h"
#include "ui/InternetOffUI.h"
#include "ui/NewGameUI.h"
#include "ui/PauseUI.h"
#include "ui/QuitUI.h"
#include "ui/RateUI.h"
#include "ui/SettingUI.h"
#include "ui/SoftPauseUI.h"
#include "ui/UiManager.h"

namespace {

// One booted game for the whole program (the tutorial done, play under way).
GameHarness& Game() {
    static std::unique_ptr<GameHarness> h;
    if (!h) {
        h = layer_bench::BootReturningPlayer();
        h->Step(10);
    }
    return *h;
}

template <class T>
void BM_CreateAndFirstShow(benchmark::State& state) {
    GameHarness& h = Game();
    UiManager* ui = h.Facade()->uiManager();
    layer_bench::CreateAndFirstShow<T>(state, h, ui);
}
BENCHMARK_TEMPLATE(BM_CreateAndFirstShow, PauseUI)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CreateAndFirstShow, SettingUI)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CreateAndFirstShow, RateUI)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CreateAndFirstShow, QuitUI)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CreateAndFirstShow, InfoUI)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CreateAndFirstShow, InternetOffUI)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CreateAndFirstShow, SoftPauseUI)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CreateAndFirstShow, ContinueUI)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CreateAndFirstShow, NewGameUI)->Unit(benchmark::kMillisecond);

void BM_ReviveOfferFrameStep(benchmark::State& state) {
    GameHarness& h = Game();
    UiManager* ui = h.Facade()->uiManager();
    ui->ShowLayer(UIType::ContinueUI);
    h.Step(200);  // the pop-in has ended
    auto* offer = ui->GetLayerAs<ContinueUI>(UIType::ContinueUI);
    // Time stands still: the countdown runs its whole path but never ends the game.
    engine::Time::SetTimeScale(0.0f);
    long allocs = 0;
    for (auto _ : state) {
        const long before = alloc_counter::Count();
        offer->Update();
        allocs += alloc_counter::Count() - before;
    }
    engine::Time::SetTimeScale(1.0f);
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    ui->HideLayer(UIType::ContinueUI);
}
BENCHMARK(BM_ReviveOfferFrameStep);

}  // namespace

BENCHMARK_MAIN();

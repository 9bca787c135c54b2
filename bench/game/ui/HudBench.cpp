// The game screen's HUD on the real game, headless:
//   BM_HudFrameStep            one frame step of the shown HUD during play: the row timer
//                              counting, the play time written, the score climbing (budget:
//                              5 microseconds); the counter allocs_per_step must stay 0
//   BM_HudCreateAndFirstShow   the HUD's first show: its template made under the UI canvas,
//                              its children found, its texts set (budget: 8 ms)
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocCounter.h"
#include "LayerBench.h"
#include "core/GameStateType.h"
#include "core/IUiBase.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"
#include "ui/GameUI.h"
#include "ui/UiManager.h"

namespace {

// One booted game for the whole program: the tutorial done, a game under way with the
// HUD slid in.
GameHarness& Game() {
    static std::unique_ptr<GameHarness> h;
    if (!h) {
        h = layer_bench::BootReturningPlayer();
        UiManager* ui = h->Facade()->uiManager();
        if (ui->IsLayerShow(UIType::HomeUI)) {
            ui->HideLayer(UIType::HomeUI);
        }
        h->Facade()->SetGameState(GameStateType::Replay);
        h->Step(180);
    }
    return *h;
}

void BM_HudFrameStep(benchmark::State& state) {
    GameHarness& h = Game();
    auto* hud = h.Facade()->uiManager()->GetLayerAs<GameUI>(UIType::GameUI);
    if (hud == nullptr || !hud->IsShow()) {
        state.SkipWithError("no HUD");
        return;
    }
    // A score far ahead: the displayed score climbs (and is written) at every step.
    RuntimeParam::GetInstance().NowScore = 1 << 30;
    for (int i = 0; i < 1000; ++i) {
        hud->Update();  // warm: the text's buffer and the store's entry exist
    }
    long allocs = 0;
    for (auto _ : state) {
        const long before = alloc_counter::Count();
        hud->Update();
        allocs += alloc_counter::Count() - before;
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    RuntimeParam::GetInstance().NowScore = 0;
}
BENCHMARK(BM_HudFrameStep);

void BM_HudCreateAndFirstShow(benchmark::State& state) {
    GameHarness& h = Game();
    UiManager* ui = h.Facade()->uiManager();
    layer_bench::CreateAndFirstShow<GameUI>(state, h, ui, "the HUD could not be created");
}
BENCHMARK(BM_HudCreateAndFirstShow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The screens over a game in play, on the real game, headless:
//   BM_CreateAndFirstShow/<layer>  a layer's first show: its template made under the UI
//                                  canvas, its children found, its texts set (budget: 8 ms)
//   BM_PropButtonFrameStep         one frame step of the power-up button at rest, its halo
//                                  shown (budget: 5 us); allocs_per_step must stay 0
//   BM_TutorialFrameStep           one frame step of the first game's tutorial in free play,
//                                  its idle countdown running (budget: 5 us, no allocation)
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocCounter.h"
#include "LayerBench.h"
#include "board/ItemController.h"
#include "core/GameStateType.h"
#include "core/IUiBase.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "flow/GameTutorial.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"
#include "ui/PropMaskUI.h"
#include "ui/PropUI.h"
#include "ui/UiManager.h"

namespace {

// One booted game for the whole program: a normal game in play.
GameHarness& Game() {
    static std::unique_ptr<GameHarness> h;
    if (!h) {
        h = layer_bench::BootReturningPlayer();
    }
    return *h;
}

// A new game in play, settled: whatever the frames of an earlier benchmark left (the home
// screen, a lost game's screens) is taken away first, as their buttons do.
GameHarness& NewGame() {
    GameHarness& h = Game();
    UiManager* ui = h.Facade()->uiManager();
    for (int t = 0; t <= 23; ++t) {
        const auto type = static_cast<UIType>(t);
        if (type != UIType::GameUI && type != UIType::PropUI && ui->IsLayerShow(type)) {
            ui->HideLayer(type);
        }
    }
    h.Facade()->SetGameState(GameStateType::Replay);
    h.Step(150);
    return h;
}

template <class T>
void BM_CreateAndFirstShow(benchmark::State& state) {
    GameHarness& h = NewGame();
    UiManager* ui = h.Facade()->uiManager();
    layer_bench::CreateAndFirstShow<T>(state, h, ui);
}
BENCHMARK_TEMPLATE(BM_CreateAndFirstShow, PropUI)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CreateAndFirstShow, PropMaskUI)->Unit(benchmark::kMillisecond);

// Counts the heap allocations of `step`, run once per iteration.
template <class F>
void MeasureSteps(benchmark::State& state, F step) {
    long allocs = 0;
    for (auto _ : state) {
        const long before = alloc_counter::Count();
        step();
        allocs += alloc_counter::Count() - before;
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}

void BM_PropButtonFrameStep(benchmark::State& state) {
    GameHarness& h = NewGame();
    UiManager* ui = h.Facade()->uiManager();
    RuntimeParam::GetInstance().SetFirstUsedProp1(true);
    RuntimeParam::GetInstance().NowPropPercent = 8;
    ui->RefreshPropPercent();
    h.Step(400);  // the ring has come to rest at two sixths, the halo pulses
    auto* prop = ui->GetLayerAs<PropUI>(UIType::PropUI);
    if (prop == nullptr || !prop->HintShown() || prop->RingRunning()) {
        state.SkipWithError("the power-up button is not at rest with its halo");
        return;
    }
    MeasureSteps(state, [prop] { prop->Update(); });
}
BENCHMARK(BM_PropButtonFrameStep);

void BM_TutorialFrameStep(benchmark::State& state) {
    GameHarness& h = NewGame();
    // The help button's replay, taken to free play: the first row's text tapped away.
    h.Facade()->SetGameState(GameStateType::TutorialStart);
    h.Step(150);
    auto* tutorial = dynamic_cast<GameTutorial*>(h.Board()->gameTutorial());
    if (tutorial == nullptr) {
        state.SkipWithError("the board has no tutorial");
        return;
    }
    tutorial->AddTutorialStep();
    tutorial->ShowTutorialTxt();
    h.Step(70);
    tutorial->ClickMask();
    if (tutorial->SendEventStep() != 8) {
        state.SkipWithError("the tutorial is not in free play");
        return;
    }
    MeasureSteps(state, [tutorial] {
        tutorial->HideTutorialCreateFirstImg();  // a touch keeps the countdown from running out
        tutorial->Update();
    });
}
BENCHMARK(BM_TutorialFrameStep);

}  // namespace

BENCHMARK_MAIN();

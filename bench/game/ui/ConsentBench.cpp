// The consent welcome screen on the real game, headless:
//   BM_WelcomeCreateAndFirstShow  its first show: the template "ATTUI" made under the UI
//                                 canvas, the texts set, the sentence's links paired with
//                                 its coloured spans and underlined (budget: 8 ms)
//   BM_WelcomeFrameStep           one frame step of the shown screen in the steady state;
//                                 the counter allocs_per_step must stay 0
//   BM_WelcomeLinkHitTest         finding the link under a tap on the sentence
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocCounter.h"
#include "LayerBench.h"
#include "core/IUiBase.h"
#include "engine/base/Log.h"
#include "engine/scene/LinkText.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "harness/GameHarness.h"
#include "services/WelcomeUI.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

// One booted game for the whole program (the tutorial done, the home screen up).
GameHarness& Game() {
    static std::unique_ptr<GameHarness> h;
    if (!h) {
        h = layer_bench::BootReturningPlayer();
        h->Step(10);
    }
    return *h;
}

void BM_WelcomeCreateAndFirstShow(benchmark::State& state) {
    GameHarness& h = Game();
    UiManager* ui = h.Facade()->uiManager();
    layer_bench::CreateAndFirstShow<WelcomeUI>(state, h, ui,
                                               "the welcome screen could not be created");
}
BENCHMARK(BM_WelcomeCreateAndFirstShow)->Unit(benchmark::kMillisecond);

void BM_WelcomeFrameStep(benchmark::State& state) {
    GameHarness& h = Game();
    UiManager* ui = h.Facade()->uiManager();
    ui->ShowLayer(UIType::GDPRUI);
    h.Step(120);  // shown and settled
    IUiBase* welcome = ui->GetLayer(UIType::GDPRUI);
    if (welcome == nullptr || !welcome->IsShow()) {
        state.SkipWithError("no welcome screen");
        return;
    }
    long allocs = 0;
    for (auto _ : state) {
        const long before = alloc_counter::Count();
        welcome->Update();
        allocs += alloc_counter::Count() - before;
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    ui->HideLayer(UIType::GDPRUI);
    h.Step(30);
}
BENCHMARK(BM_WelcomeFrameStep);

void BM_WelcomeLinkHitTest(benchmark::State& state) {
    GameHarness& h = Game();
    UiManager* ui = h.Facade()->uiManager();
    ui->ShowLayer(UIType::GDPRUI);
    h.Step(120);
    engine::Node* n = engine::World::Get().Find("UICanvas/ATTUI/bg/describeText");
    auto* links = n != nullptr ? n->GetComponent<engine::LinkText>() : nullptr;
    if (links == nullptr || links->Links().empty() || links->LinkBoxes(0).empty()) {
        state.SkipWithError("no links on the welcome screen");
        return;
    }
    const engine::TextBox box = links->LinkBoxes(0)[0];
    const engine::Vec2 at{(box.x0 + box.x1) * 0.5f, (box.y0 + box.y1) * 0.5f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(links->LinkAt(at));
    }
    ui->HideLayer(UIType::GDPRUI);
    h.Step(30);
}
BENCHMARK(BM_WelcomeLinkHitTest);

}  // namespace

BENCHMARK_MAIN();

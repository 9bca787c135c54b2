// What the screens' benchmarks share: a game booted for a returning player, and the timing
// of a layer's creation and first show.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "core/IUiBase.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "harness/GameHarness.h"

class UiManager;

namespace layer_bench {

// A game booted to its first state for a player who has done the tutorial; the log stays
// quiet.
inline std::unique_ptr<GameHarness> BootReturningPlayer(HarnessConfig cfg = {}) {
    engine::Log::SetEcho(false);
    cfg.storeSets.push_back({"turorial", "1"});
    auto h = std::make_unique<GameHarness>(cfg);
    h->BootToGame(60 * 3600);
    return h;
}

// Times making a layer of type T and its base show (template, texts, pop-in start); between
// iterations the layer is destroyed and one frame lets its root, tweens and jobs go.
template <class T>
void CreateAndFirstShow(benchmark::State& state, GameHarness& h, UiManager* ui,
                        const char* failure = "the layer could not be created") {
    for (auto _ : state) {
        auto layer = std::make_unique<T>(ui);
        static_cast<IUiBase&>(*layer).ShowLayer();  // the base show (some layers add their own)
        benchmark::DoNotOptimize(layer->Root());
        state.PauseTiming();
        if (!layer->IsShow()) {
            state.SkipWithError(failure);
            break;
        }
        engine::Node::Destroy(layer->Root());
        layer.reset();
        h.Step();
        state.ResumeTiming();
    }
}

}  // namespace layer_bench

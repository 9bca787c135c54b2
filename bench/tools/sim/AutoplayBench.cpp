// The bot's whole games, as plonkit-sim --autoplay plays them: frames per second with the
// board's invariants and the progress checks after every frame, for each policy (the
// greedy bot's planning on its model of the board is most of its cost).
#include <benchmark/benchmark.h>

#include <memory>

#include "Autoplay.h"
#include "engine/base/Log.h"
#include "harness/GameHarness.h"

namespace {

void BM_AutoplayWholeGames(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const auto policy = static_cast<BotPolicy>(state.range(0));
    int64_t frames = 0;
    int seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        HarnessConfig cfg;
        cfg.storeSets = {{"turorial", "1"}};
        auto h = std::make_unique<GameHarness>(cfg);
        h->BootToGame(60 * 3600);
        state.ResumeTiming();
        AutoplayConfig config;
        config.games = 3;
        config.seed = seed++;
        config.policy = policy;
        const AutoplayResult r = RunAutoplay(*h, config);
        if (r.stop != AutoplayStop::Done) {
            state.SkipWithError("the run did not end as it should");
            break;
        }
        frames += r.frames;
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayWholeGames)
    ->ArgName("policy")
    ->Arg(static_cast<int>(BotPolicy::Random))
    ->Arg(static_cast<int>(BotPolicy::Greedy))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

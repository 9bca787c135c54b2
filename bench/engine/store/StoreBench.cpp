// The store's cost on the caller's thread: one set, and a Flush after N sets.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh store in its own temporary folder, removed afterwards.
class TempStore {
  public:
    TempStore() {
        std::string tmpl = (fs::temp_directory_path() / "plonkit-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data()) != nullptr) {
            mDir = tmpl;
            mStore.Open((mDir / "store.db").string());
        }
    }
    ~TempStore() {
        mStore.Close();
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }
    engine::KeyValueStore& Store() { return mStore; }

  private:
    fs::path mDir;
    engine::KeyValueStore mStore;
};

// The HUD's per-frame write: one existing key, the writer committing behind it.
void BM_SetFloat(benchmark::State& state) {
    TempStore temp;
    auto& store = temp.Store();
    const std::string key = "qwewqeqweqweq";
    float v = 0.0f;
    for (auto _ : state) {
        store.SetFloat(key, v);
        v += 0.016f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetFloat);

// Reads are a table lookup.
void BM_GetInt(benchmark::State& state) {
    TempStore temp;
    auto& store = temp.Store();
    const std::string key = "best";
    store.SetInt(key, 12);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(key));
    }
}
BENCHMARK(BM_GetInt);

// N sets of distinct keys, then a Flush that waits for their commit.
void BM_FlushAfterSets(benchmark::State& state) {
    TempStore temp;
    auto& store = temp.Store();
    std::vector<std::string> keys;
    for (int64_t i = 0; i < state.range(0); ++i) {
        keys.push_back("key" + std::to_string(i));
    }
    int32_t round = 0;
    for (auto _ : state) {
        ++round;
        for (const auto& k : keys) {
            store.SetInt(k, round);
        }
        store.Flush();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FlushAfterSets)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

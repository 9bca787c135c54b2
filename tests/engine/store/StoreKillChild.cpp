// Helper for the kill test: opens the store at argv[1] and, until it is killed, sets an
// increasing counter (continuing from the stored one) with two companions that follow it,
// printing "ack <n> <CLOCK_MONOTONIC ns>" after each set of three returns.
//   argv[2] "wal" or "rollback": the journal (default wal)
//   argv[3] "threads" or "steps": the writer on its thread, or as a step of this loop
//           after each set, as in the web build (default threads)
#include <time.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/WorkLoop.h"
#include "engine/store/KeyValueStore.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s <store path> [wal|rollback] [threads|steps]\n", argv[0]);
        return 2;
    }
    const bool steps = argc > 3 && std::strcmp(argv[3], "steps") == 0;
    if (steps) {
        engine::WorkLoop::SetModeForTests(engine::WorkLoop::Mode::MainLoop);
    }
    engine::KeyValueStore store;
    if (argc > 2 && std::strcmp(argv[2], "rollback") == 0) {
        store.UseJournal(engine::KeyValueStore::Journal::Rollback);
    }
    if (!store.Open(argv[1])) {
        std::fprintf(stderr, "could not open %s\n", argv[1]);
        return 1;
    }
    int32_t n = store.GetInt("counter");
    std::printf("ready %d\n", n);
    std::fflush(stdout);
    while (true) {
        ++n;
        store.SetInt("counter", n);
        store.SetFloat("counter_f", static_cast<float>(n));
        store.SetString("counter_s", std::to_string(n));
        store.SetFloat("hud", static_cast<float>(n) * 0.25f);  // the per-frame kind of value
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        long long ns = static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
        std::printf("ack %d %lld\n", n, ns);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        if (steps) {
            engine::WorkLoop::RunDueSteps();  // the frame's end
        }
    }
}

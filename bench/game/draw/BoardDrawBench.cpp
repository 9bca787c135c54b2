// One drawn frame of a full board with effects running, through the real game headless:
// the software renderer at 540 x 960 and 1080 x 1920, and SDL's OpenGL renderer on the
// "offscreen" video driver at 1080 x 1920.
#include <benchmark/benchmark.h>

#include <sstream>

#include "DrawGame.h"
#include "assets/GameFonts.h"
#include "board/IItemEffect.h"
#include "board/ItemController.h"
#include "engine/input/Input.h"
#include "engine/sdl/SdlOffscreen.h"
#include "harness/GameHarness.h"
#include "shell/GameFacade.h"

namespace {

// A saved board of 48 pieces (no equal neighbours, a few links, two bubbles, a star).
std::string FullBoard() {
    std::ostringstream pieces;
    for (int i = 0; i < 48; ++i) {
        int row = i / 6;
        int col = i % 6;
        int number = 1 + (col * 3 + row * 5) % 17;
        if (i == 9 || i == 26) {
            number = 100;
        } else if (i == 44) {
            number = -10;
        }
        pieces << (i ? "|" : "") << i << "_" << number;
    }
    return pieces.str() + ",12_13|20_26,1234,0,0,0,0,0,2026,12,23";
}

void DrawFullBoard(benchmark::State& state, engine::SdlOffscreen::Kind kind, int width,
                   int height) {
    draw_bench::DrawGame game(state, kind, width, height, "plonkit-bench-draw", FullBoard());
    GameHarness* h = game.Harness();
    if (h == nullptr) {
        return;
    }
    h->Step(120);  // the entry effect is over
    engine::SdlOffscreen shot(kind, GameFonts::Default());
    IItemEffect* fx = h->Facade()->itemController()->itemEffect();
    int frame = 0;
    for (auto _ : state) {
        // Effects keep coming: bursts, the combo banner, a bubble, streaks.
        if (frame % 20 == 0) {
            fx->ShowMergeEffect(frame % 48, 1 + frame % 30);
            fx->ShowComboEffect(2 + frame % 5);
            fx->ShowBubbleRemoveEffect((frame * 7) % 48);
        }
        if (frame % 60 == 0) {
            fx->ShowProp1Effect(14);
        }
        ++frame;
        state.PauseTiming();
        h->Step();
        state.ResumeTiming();
        shot.Render(width, height);
        shot.Finish();
    }
    state.counters["pieces"] = static_cast<double>(ItemController::Items().size());
    game.End();
}

void BM_SoftwareFullBoard540(benchmark::State& s) {
    DrawFullBoard(s, engine::SdlOffscreen::Kind::Software, 540, 960);
}
void BM_SoftwareFullBoard1080(benchmark::State& s) {
    DrawFullBoard(s, engine::SdlOffscreen::Kind::Software, 1080, 1920);
}
void BM_OpenGLFullBoard1080(benchmark::State& s) {
    DrawFullBoard(s, engine::SdlOffscreen::Kind::OpenGL, 1080, 1920);
}

BENCHMARK(BM_SoftwareFullBoard540)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_SoftwareFullBoard1080)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_OpenGLFullBoard1080)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();

// One drawn frame of a full board with the HUD and the end screen's record timeline over
// it (the trophy growing, the light turning, the confetti falling), through the real game
// headless: SDL's OpenGL renderer on the "offscreen" video driver at 1080 x 1920 (budget:
// 8 ms) and the software renderer at 540 x 960 (budget: 6 ms).
#include <benchmark/benchmark.h>

#include <sstream>

#include "DrawGame.h"
#include "assets/GameFonts.h"
#include "board/ItemController.h"
#include "engine/sdl/SdlOffscreen.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"
#include "ui/OverUI.h"
#include "ui/UiManager.h"

namespace {

// A saved board of 42 pieces with no equal neighbours.
std::string FullBoard() {
    std::ostringstream pieces;
    for (int i = 0; i < 42; ++i) {
        pieces << (i ? "|" : "") << i << "_" << 1 + ((i % 6) * 3 + (i / 6) * 5) % 17;
    }
    return pieces.str() + ",12_13|20_26,1234,0,0,0,0,0,2026,12,23";
}

void DrawRecordTimeline(benchmark::State& state, engine::SdlOffscreen::Kind kind, int width,
                        int height) {
    HarnessConfig cfg;
    cfg.storeSets.push_back({"rate", "1"});
    draw_bench::DrawGame game(state, kind, width, height, "plonkit-bench-record-draw", FullBoard(),
                              cfg, 60 * 3600);
    GameHarness* h = game.Harness();
    if (h == nullptr) {
        return;
    }
    h->Step(60);
    h->TapLayerIf("NewGameUI/ContinueBtn");
    h->Step(120);  // the entry effect is over, the HUD in place
    UiManager* ui = h->Facade()->uiManager();
    RuntimeParam& rp = RuntimeParam::GetInstance();
    // The end screen shown again as a record every 1.8 s: the confetti never stops.
    auto reshow = [&] {
        if (ui->IsLayerShow(UIType::OverUI)) {
            ui->HideLayer(UIType::OverUI);
        }
        rp.NowScore = rp.BestScore();
        ui->ShowLayer(UIType::OverUI);
    };
    engine::SdlOffscreen shot(kind, GameFonts::Default());
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (frame++ % 108 == 0) {
            reshow();
        }
        h->Step();
        state.ResumeTiming();
        shot.Render(width, height);
        shot.Finish();
    }
    auto* over = ui->GetLayerAs<OverUI>(UIType::OverUI);
    if (over == nullptr || over->EffectCaidai() == nullptr) {
        state.SkipWithError("no confetti was drawn");
    }
    state.counters["pieces"] = static_cast<double>(ItemController::Items().size());
    game.End();
}

void BM_SoftwareRecordTimeline540(benchmark::State& s) {
    DrawRecordTimeline(s, engine::SdlOffscreen::Kind::Software, 540, 960);
}
void BM_OpenGLRecordTimeline1080(benchmark::State& s) {
    DrawRecordTimeline(s, engine::SdlOffscreen::Kind::OpenGL, 1080, 1920);
}

BENCHMARK(BM_SoftwareRecordTimeline540)->Unit(benchmark::kMillisecond)->Iterations(324);
BENCHMARK(BM_OpenGLRecordTimeline1080)->Unit(benchmark::kMillisecond)->Iterations(324);

}  // namespace

BENCHMARK_MAIN();

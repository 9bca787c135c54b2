// The daily screens on the real game, headless, with a calendar file of 1,100 days:
//   BM_CalendarFirstShow      the calendar made and first shown: its template and 31 day
//                             cells, the month's days asked for (budget: 8 ms)
//   BM_CalendarMonthChange    one step of the month arrows, back and forth (budget: 2 ms)
//   BM_CalendarFrameStep      the shown calendar's frame step; allocs_per_step must stay 0
//   BM_TrophyCount            the trophy count over all years (budget: 0.2 ms)
//   BM_RankListScroll         the rank list moved by half a row a step, through all its
//                             rows and back, each step reported as a frame reports it;
//                             allocs_per_step and rows_made must stay 0 (relaid_per_step:
//                             the share of steps that moved rows)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AllocCounter.h"
#include "core/IUiBase.h"
#include "daily/DailyChallengeUI.h"
#include "daily/DailyDate.h"
#include "daily/ScrollContent.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScrollRect.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

// 1,100 days before the harness's today (2026-12-23), one to six tasks done on each.
std::string CalendarFile() {
    std::string file;
    int y = 2023;
    int m = 12;
    int d = 19;
    for (int i = 0; i < 1100; ++i) {
        file += std::to_string(y * 10000 + m * 100 + d);
        for (int t = 1; t <= 6; ++t) {
            file += "|" + std::to_string(8 + t) + ",2," + (t <= i % 7 ? "1" : "0");
        }
        file += "\n";
        if (++d > 28) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
    return file;
}

// One booted game for the whole program: tutorial done, the mode unlocked and its first
// visit seen, the calendar file in place.
GameHarness& Game() {
    static std::unique_ptr<GameHarness> h;
    if (!h) {
        engine::Log::SetEcho(false);
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / "plonkit-bench-daily";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "daily.bytes", std::ios::binary) << CalendarFile();
        HarnessConfig cfg;
        cfg.dataDir = dir.string();
        // A first start in 2020: the trophy count walks every year since.
        cfg.storeSets = {{"turorial", "1"}, {"qfqiqrqwsetrdtayy", "20200101"}};
        h = std::make_unique<GameHarness>(cfg);
        h->BootToGame(60 * 3600);
        RuntimeParam::GetInstance().SetDailyIsUnLock(true);
        RuntimeParam::GetInstance().SetDailyIsSecondPushChangeUI(true);
        h->Step(10);
    }
    return *h;
}

void BM_CalendarFirstShow(benchmark::State& state) {
    GameHarness& h = Game();
    UiManager* ui = h.Facade()->uiManager();
    for (auto _ : state) {
        auto layer = std::make_unique<DailyChallengeUI>(ui);
        static_cast<IUiBase&>(*layer).ShowLayer();
        benchmark::DoNotOptimize(layer->Root());
        state.PauseTiming();
        if (!layer->IsShow()) {
            state.SkipWithError("the calendar could not be created");
            break;
        }
        engine::Node::Destroy(layer->Root());
        layer.reset();
        h.Step();
        RuntimeParam::selectYear = 2026;
        RuntimeParam::selectMonth = 12;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CalendarFirstShow)->Unit(benchmark::kMillisecond);

DailyChallengeUI* ShownCalendar(GameHarness& h) {
    UiManager* ui = h.Facade()->uiManager();
    ui->ShowLayer(UIType::DailyChallengeUI);
    h.Step(60);
    return ui->GetLayerAs<DailyChallengeUI>(UIType::DailyChallengeUI);
}

void BM_CalendarMonthChange(benchmark::State& state) {
    GameHarness& h = Game();
    DailyChallengeUI* calendar = ShownCalendar(h);
    int year = 2026;
    int month = 12;
    int dir = -1;
    int n = 0;
    for (auto _ : state) {
        // Back through two years of months and on again, as the arrows do.
        month += dir;
        if (month < 1) {
            month = 12;
            --year;
        } else if (month > 12) {
            month = 1;
            ++year;
        }
        if (++n == 24) {
            n = 0;
            dir = -dir;
        }
        calendar->RefreshMonthItem(year, month);
        calendar->RefreshDayItem(RuntimeParam::selectDay);
    }
    h.Facade()->uiManager()->HideLayer(UIType::DailyChallengeUI);
    h.Step(30);
}
BENCHMARK(BM_CalendarMonthChange)->Unit(benchmark::kMicrosecond);

void BM_CalendarFrameStep(benchmark::State& state) {
    GameHarness& h = Game();
    DailyChallengeUI* calendar = ShownCalendar(h);
    long allocs = 0;
    for (auto _ : state) {
        const long before = alloc_counter::Count();
        calendar->Update();
        allocs += alloc_counter::Count() - before;
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    h.Facade()->uiManager()->HideLayer(UIType::DailyChallengeUI);
    h.Step(30);
}
BENCHMARK(BM_CalendarFrameStep);

void BM_TrophyCount(benchmark::State& state) {
    GameHarness& h = Game();
    DailyDate* dd = h.Facade()->uiManager()->dailyDate();
    for (auto _ : state) {
        benchmark::DoNotOptimize(dd->GetTrophyCount());
    }
}
BENCHMARK(BM_TrophyCount)->Unit(benchmark::kMicrosecond);

void BM_RankListScroll(benchmark::State& state) {
    GameHarness& h = Game();
    UiManager* ui = h.Facade()->uiManager();
    ui->ShowLayer(UIType::DailyRankUI);
    h.Step(60);
    engine::Node* root = ui->GetLayer(UIType::DailyRankUI)->Root();
    engine::Node* list = root != nullptr ? root->Find("Bg/Scroll View") : nullptr;
    auto* scroll = list != nullptr ? list->GetComponent<engine::ScrollRect>() : nullptr;
    auto* content = list != nullptr ? list->GetComponent<ScrollContent>() : nullptr;
    if (scroll == nullptr || content == nullptr || content->DataCount() <= 1) {
        state.SkipWithError("no rank list");
        return;
    }
    const size_t rowsBefore = content->RowCount();
    const int steps = content->DataCount() * 2;
    int step = 0;
    long allocs = 0;
    long relaid = 0;
    for (auto _ : state) {
        // Down the list a row at a time and back up.
        const int i = step % steps;
        const int row = i < steps / 2 ? i : steps - i;
        const float y = 1.0f - static_cast<float>(row) / static_cast<float>(steps / 2);
        const int firstLine = content->FirstLine();
        const long before = alloc_counter::Count();
        scroll->SetVerticalNormalizedPosition(y);
        scroll->Update();  // reports the move: the list lays out the rows now in view
        allocs += alloc_counter::Count() - before;
        relaid += content->FirstLine() != firstLine ? 1 : 0;
        ++step;
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["relaid_per_step"] =
        benchmark::Counter(static_cast<double>(relaid), benchmark::Counter::kAvgIterations);
    state.counters["rows_made"] =
        static_cast<double>(content->RowCount()) - static_cast<double>(rowsBefore);
    ui->HideLayer(UIType::DailyRankUI);
    h.Step(30);
}
BENCHMARK(BM_RankListScroll);

}  // namespace

BENCHMARK_MAIN();

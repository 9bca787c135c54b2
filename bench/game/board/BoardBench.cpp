// The board's own work per frame, on the real game booted headless: a frame with a drag
// in progress on a full board, one new row, one merge cascade.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "board/BoardInvariants.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "board_model/ItemModel.h"
#include "core/GameStateType.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"

// Builds boards directly (the benchmark repeats set-ups far too often to go through a
// continued game each time).
class ItemControllerTestAccess {
  public:
    static void SetBoard(ItemController& c, const std::vector<std::pair<int, int>>& pieces,
                         const std::vector<std::pair<int, int>>& links) {
        c.DeleteAllItems();
        c.CreateItemByPosAndNum(pieces);
        for (auto [a, b] : links) {
            c.ConnectItem(a, b);
        }
        c.RefreshAllNeighbors();
    }
    static void RunRow(ItemController& c) { c.RunCreateRowItems(); }
};

namespace {

GameHarness& Game() {
    static std::unique_ptr<GameHarness> h = [] {
        engine::Log::SetEcho(false);
        HarnessConfig cfg;
        cfg.seed = 7;
        cfg.storeSets = {{"turorial", "1"}};
        auto g = std::make_unique<GameHarness>(cfg);
        g->BootToGame(60 * 3600);
        g->Facade()->SetGameState(GameStateType::Replay);
        g->Step(120);  // the entry effect
        return g;
    }();
    return *h;
}

ItemController& Board() {
    return *Game().Board();
}

engine::Vec3 World(int cell) {
    return RuntimeParam::GetInstance().GetItemPos(cell) / 192.0f;
}

// Rows 0 to 6 full (no equal numbers stacked), two pieces at the right of row 7.
std::vector<std::pair<int, int>> FullBoard() {
    std::vector<std::pair<int, int>> pieces;
    for (int i = 0; i < 42; ++i) {
        pieces.emplace_back(i, i % 12 + 1);
    }
    pieces.emplace_back(46, 20);
    pieces.emplace_back(47, 21);
    return pieces;
}

void BM_BoardFrameWhileDragging(benchmark::State& state) {
    ItemController& board = Board();
    RuntimeParam::GetInstance().SetNowNumber(15);
    auto pieces = FullBoard();
    pieces.emplace_back(42, 30);  // the dragged pair, linked, in the free part of row 7
    pieces.emplace_back(43, 31);
    ItemControllerTestAccess::SetBoard(board, pieces, {{42, 43}});
    Item* held = board.SelectItem(World(42));
    if (held == nullptr || held->NeighborCount() != 2) {
        state.SkipWithError("no dragged pair");
        return;
    }
    const engine::Vec3 a = World(42);
    const engine::Vec3 b = World(44);
    int i = 0;
    for (auto _ : state) {
        // The finger moves to and fro over two cells; then the board's frame runs.
        const float t = static_cast<float>(i % 16) / 15.0f;
        board.DragToPosition(a + (b - a) * (i / 16 % 2 == 0 ? t : 1.0f - t));
        board.Update();
        ++i;
    }
    board.MoveEnd();
    state.counters["pieces"] = static_cast<double>(ItemController::Items().size());
}
BENCHMARK(BM_BoardFrameWhileDragging)->Unit(benchmark::kMicrosecond);

void BM_NewRow(benchmark::State& state) {
    ItemController& board = Board();
    std::vector<std::pair<int, int>> pieces;
    for (int i = 0; i < 24; ++i) {
        pieces.emplace_back(i, i % 12 + 1);
    }
    for (auto _ : state) {
        state.PauseTiming();
        RuntimeParam::GetInstance().SetNowNumber(15);
        ItemControllerTestAccess::SetBoard(board, pieces, {});
        state.ResumeTiming();
        ItemControllerTestAccess::RunRow(board);
    }
}
BENCHMARK(BM_NewRow)->Unit(benchmark::kMicrosecond);

// 7 onto 7, the 8 lands on an 8, the 9 on a 9: every frame from the release until the
// board has settled (pops, falls, the fall pass, the save request).
void BM_MergeCascade(benchmark::State& state) {
    GameHarness& game = Game();
    ItemController& board = Board();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RuntimeParam::GetInstance().SetNowNumber(15);
        ItemControllerTestAccess::SetBoard(
            board, {{0, 9}, {6, 8}, {12, 7}, {1, 1}, {7, 2}, {13, 7}, {5, 3}, {4, 3}, {3, 3}}, {});
        board.SelectItem(World(13));
        state.ResumeTiming();
        board.DragToPosition(World(12));
        board.MoveEnd();
        int n = 0;
        while (n < 600 && !(board.IsItemAllIdle() && !board.AfterFalldownFlag() &&
                            !board.AfterCheckMergeTo20Flag() && !board.CanCreateRowItemsFlag())) {
            game.Step();
            ++n;
        }
        frames = n;
    }
    state.counters["frames"] = frames;
    state.counters["top"] =
        board.GetItemByPosIndex(0) != nullptr ? board.GetItemByPosIndex(0)->Number() : 0;
}
BENCHMARK(BM_MergeCascade)->Unit(benchmark::kMicrosecond);

// The check the simulator's bot runs after every frame, on a full board.
void BM_InvariantCheck(benchmark::State& state) {
    ItemController& board = Board();
    RuntimeParam::GetInstance().SetNowNumber(15);
    ItemControllerTestAccess::SetBoard(board, FullBoard(), {{0, 1}, {2, 8}, {20, 21}, {21, 27}});
    for (auto _ : state) {
        benchmark::DoNotOptimize(board::CheckBoardInvariants(ItemController::Items()));
    }
}
BENCHMARK(BM_InvariantCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Game();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

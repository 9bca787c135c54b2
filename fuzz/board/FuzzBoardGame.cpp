// A saved game on arbitrary bytes, continued as a player continues it: the bytes are the
// saved-board file, the real game (booted once, headless) reads it, builds the board from
// it and plays on for 150 frames after the board's entry push, dragging a piece onto an
// equal one whenever the board has settled, with the board's invariants checked after
// every frame: sound links and groups, one piece per cell, numbers the game can hold (1 to
// 61 for ordinary pieces: a saved 60 may merge once more; 100 a bubble; -10 a star), and a
// score and best number that never go negative.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "board/BoardInvariants.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "board_model/ItemModel.h"
#include "core/GameStateType.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"

namespace {

// Frames played once the board's entry push is over: drags, and the falls and merges
// they set off. The push itself (two seconds of growing pieces, in which the board
// waits) is played in quarter-second frames.
constexpr int kFrames = 150;
constexpr float kPushFrameSeconds = 0.25f;
constexpr int kMaxPushFrames = 40;
constexpr int kDragSteps = 3;

void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n%s", what.c_str(),
                 board::DescribeBoard(ItemController::Items()).c_str());
    std::abort();
}

void CheckBoard(int frame) {
    std::string bad = board::CheckBoardInvariants(ItemController::Items());
    for (const Item* it : ItemController::Items()) {
        const int n = it->Number();
        const bool ordinary = n >= 1 && n <= 61;
        if (!ordinary && n != Item::BubbileID && n != Item::PropStarNumber) {
            bad += "piece " + std::to_string(n) + "@" + std::to_string(it->PosIndex()) +
                   ": a number the game cannot hold\n";
        }
    }
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    if (rp.NowScore < 0 || rp.BestScore() < 0) {
        bad += "score " + std::to_string(rp.NowScore) + ", best " + std::to_string(rp.BestScore()) +
               ": negative\n";
    }
    if (rp.NowNumber() < 0 || rp.BestNumber() < 0 || rp.BestNumber() > 61) {
        bad += "highest number " + std::to_string(rp.NowNumber()) + ", best " +
               std::to_string(rp.BestNumber()) + ": not a number the game can reach\n";
    }
    if (!bad.empty()) {
        Fail("after frame " + std::to_string(frame) + " of the continued game:\n" + bad);
    }
}

// The view's entry push is running: the board waits though every piece rests.
bool PushRuns() {
    GameFacade* f = GameFacade::GetInstance();
    if (f->itemController()->IsItemAllIdle()) {
        return false;
    }
    for (const Item* it : ItemController::Items()) {
        if (it->NowState() != ItemStateType::Idle) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<GameHarness>& Holder() {
    static std::unique_ptr<GameHarness> h;
    return h;
}

GameHarness& Game() {
    std::unique_ptr<GameHarness>& h = Holder();
    if (h) {
        return *h;
    }
    engine::Log::SetEcho(std::getenv("PLONKIT_FUZZ_LOG") != nullptr);
    HarnessConfig cfg;
    cfg.storeSets.push_back({"turorial", "1"});
    // Every input writes the saved board (and syncs it); in memory that costs nothing.
    cfg.dataDir = fuzz::Folder("board").string();
    cfg.seed = 1;
    h = std::make_unique<GameHarness>(cfg);
    if (!h->BootToGame()) {
        std::fprintf(stderr, "the game did not finish loading\n");
        std::abort();
    }
    // The game goes before the engine's statics (an exit handler registered after them
    // runs before their destructors); the audio device is otherwise made by the first
    // sound, which may come later.
    (void)engine::AudioDevice::Current();
    std::atexit([] { Holder().reset(); });
    return *h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameHarness& h = Game();
    // Back home with a fresh record of the game in progress, so that inputs do not
    // depend on each other.
    h.Facade()->SetGameState(GameStateType::Gohome);
    h.Step();
    RuntimeParam& rp = RuntimeParam::GetInstance();
    RuntimeParam::NowGameType = GameType::Normal;
    RuntimeParam::dailyTargetNumber = RuntimeParam::dailyTargetCount = 0;
    RuntimeParam::dailyTargetIndex = RuntimeParam::dailyNowCount = 0;
    rp.NowScore = 0;
    rp.SetNowNumber(5);
    rp.SetBestNumber(5);
    rp.SetBestScore(0);
    engine::Random::InitState(1);

    // The file as the player's phone holds it, read as the game reads it at start.
    ItemModel::ResetForTests();
    {
        std::ofstream out(engine::Paths::PersistentDataPath() + ItemModel::kFileName,
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ItemModel& model = ItemModel::GetInstance();
    ItemModel::SetWriterPeriodMs(3'600'000);  // no write while the input plays
    model.SetItems(&ItemController::Items());

    h.Facade()->SetGameState(GameStateType::Lastgame);
    CheckBoard(0);
    for (int push = 0; push < kMaxPushFrames && PushRuns(); ++push) {
        engine::Clock::Advance(kPushFrameSeconds);
        engine::Application::Frame(kPushFrameSeconds);
        CheckBoard(0);
    }
    // The drag in progress: the finger's frames still to come, from `from` to `to`.
    int dragFrame = -1;
    engine::Vec2 from;
    engine::Vec2 to;
    for (int frame = 1; frame <= kFrames; ++frame) {
        if (dragFrame >= 0) {
            if (++dragFrame <= kDragSteps) {
                h.MoveTo(from + (to - from) * (static_cast<float>(dragFrame) / kDragSteps));
            } else {
                h.Release(to);
                dragFrame = -1;
            }
        } else if (h.Board()->IsItemAllIdle()) {
            // A player's move: the first piece with an equal one elsewhere, onto it.
            const std::vector<Item*>& items = ItemController::Items();
            for (size_t i = 0; i < items.size() && dragFrame < 0; ++i) {
                for (size_t j = i + 1; j < items.size() && dragFrame < 0; ++j) {
                    if (items[i]->Number() == items[j]->Number() && !items[i]->IsBubble()) {
                        from = h.CellToScreen(items[i]->PosIndex());
                        to = h.CellToScreen(items[j]->PosIndex());
                        h.Press(from);
                        dragFrame = 0;
                    }
                }
            }
        }
        h.Step();
        CheckBoard(frame);
    }
    if (dragFrame >= 0) {
        h.Release(to);
        h.Step();
    }
    return 0;
}

// Random play through the real touch path, checking the board's invariants after every
// frame: random drags, rows by the game screen's timer, new games after a loss.
#include <cstdlib>
#include <string>

#include "BoardGame.h"
#include "engine/base/Random.h"
#include "flow/GameStateManager.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"

namespace {

// Moves per run; PLONKIT_SOAK_MOVES raises it for long local runs.
int Moves() {
    const char* env = std::getenv("PLONKIT_SOAK_MOVES");
    return env != nullptr ? std::atoi(env) : 400;
}

}  // namespace

class Soak : public BoardGame, public ::testing::WithParamInterface<int> {};

TEST_P(Soak, RandomPlayKeepsTheInvariants) {
    // Three kinds of game: normal; daily (links and bubbles from the start); normal from
    // a high number (groups of up to 4, more bubbles).
    const int kind = GetParam() % 3;
    Boot({}, GetParam());
    auto newGame = [&] {
        RuntimeParam& rp = RuntimeParam::GetInstance();
        RuntimeParam::NowGameType = kind == 1 ? GameType::DailyChallenge : GameType::Normal;
        rp.NowDifficult = kind == 1 ? 1 : 0;
        RuntimeParam::dailyTargetNumber = 13;
        RuntimeParam::dailyTargetCount = 1000;
        StartNewGame();
        if (kind == 2) {
            rp.SetNowNumber(18);
        }
    };
    newGame();
    // Its own generator, so that the moves do not disturb the game's draws.
    uint32_t rng = static_cast<uint32_t>(GetParam()) * 2654435761u + 1u;
    auto next = [&rng](int n) {
        rng = rng * 1664525u + 1013904223u;
        return static_cast<int>((rng >> 8) % static_cast<uint32_t>(n));
    };
    int games = 1;
    for (int move = 0; move < Moves(); ++move) {
        GameStateType s = mHarness->Facade()->gameStateManager()->CurrentState();
        if (s == GameStateType::Over || s == GameStateType::Revive) {
            newGame();
            ASSERT_FALSE(HasFatalFailure());
            ++games;
            continue;
        }
        const auto& items = Items();
        if (items.empty()) {
            // Nothing to drag: the game screen's row timer brings the next row.
            const float timer = RuntimeParam::GetInstance().MaxProgressTime();
            for (int f = 0; f < static_cast<int>(timer * 60.0f) + 120 && Items().empty(); ++f) {
                Step();
            }
            ASSERT_FALSE(Items().empty()) << "no row rose on an empty board: " << Describe();
            ASSERT_TRUE(Settle());
            continue;
        }
        Item* piece = items[static_cast<size_t>(next(static_cast<int>(items.size())))];
        const int from = piece->PosIndex();
        int to = next(48);
        if (next(2) == 0) {
            // Toward an equal piece, as a player mostly does.
            for (Item* other : items) {
                if (other != piece && other->Number() == piece->Number()) {
                    to = other->PosIndex();
                    break;
                }
            }
        }
        const engine::Vec3 a = Cell(from);
        const engine::Vec3 b = Cell(to);
        PressAt(a);
        Step();
        const int steps = 1 + next(8);
        for (int i = 1; i <= steps; ++i) {
            MoveToPoint(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
            Step();
        }
        ReleaseAt(b);
        Step();
        ASSERT_FALSE(HasFatalFailure());
        // Moves may also start while pieces still move: settle only sometimes.
        if (next(3) != 0) {
            Settle(900);
        }
        // Now and then the player looks at the board for a second or two, and the game
        // screen's row timer runs on.
        if (next(4) == 0) {
            Step(60 + next(120));
        }
        ASSERT_FALSE(HasFatalFailure());
    }
    RecordProperty("games", games);
    RecordProperty("highest", RuntimeParam::GetInstance().BestNumber());
}

// The seed picks the kind of game too (see above): "DailySeed4".
namespace {
std::string SoakName(const ::testing::TestParamInfo<int>& p) {
    const char* const kinds[] = {"Normal", "Daily", "HighNumber"};
    return kinds[p.param % 3] + std::string("Seed") + std::to_string(p.param);
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Board, Soak, ::testing::Values(3, 4, 5, 6, 7, 8), SoakName);

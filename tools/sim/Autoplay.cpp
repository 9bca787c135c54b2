#include "Autoplay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <vector>

#include "board/BoardInvariants.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "core/AdTypes.h"
#include "core/DebugKeys.h"
#include "core/PropType.h"
#include "engine/input/Input.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"

namespace {

// The bot's own choices use their own generator: the game's draws stay the game's.
class Bot {
  public:
    Bot(GameHarness& h, int seed) : mH(h), mRng(static_cast<uint32_t>(seed) * 2654435761u + 1u) {}

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRng); }

    // One frame of the bot's thinking; the caller steps the frame.
    void Act() {
        GameFacade* f = mH.Facade();
        GameStateType state = f->gameStateManager()->CurrentState();
        if (mDrag > 0) {
            ContinueDrag();
            return;
        }
        if (state == GameStateType::Gohome || state == GameStateType::Over) {
            if (++mIdleFrames > 90) {  // as a player reading the end screen
                mIdleFrames = 0;
                engine::Input::PushKey(debug_keys::NewGame);
            }
            return;
        }
        if (state == GameStateType::Revive) {
            if (!mAnswered) {
                mAnswered = true;
                if (Pick(2) == 0) {
                    f->ShowReward(RewardType::Revive);  // watch the video; play goes on after it
                } else {
                    f->SetGameState(GameStateType::Over);  // decline the offer
                }
                return;
            }
        } else {
            mAnswered = false;
        }
        ItemController* board = f->itemController();
        if (!board->IsItemAllIdle()) {
            return;
        }
        // The row timer of the screen does this every 10 to 13 seconds.
        if (++mRowTimer > 60 * 11) {
            mRowTimer = 0;
            f->CreateRowItems();
            return;
        }
        if (++mThink < 6) {
            return;
        }
        mThink = 0;
        std::vector<Item*> pieces;
        for (Item* it : ItemController::Items()) {
            if (it->NowState() == ItemStateType::Idle && !it->IsBubble() && it->Row() >= 0) {
                pieces.push_back(it);
            }
        }
        if (pieces.empty()) {
            return;
        }
        Item* p = pieces[static_cast<size_t>(Pick(static_cast<int>(pieces.size())))];
        if (f->CanUseProp(PropType::Prop1, false) && Pick(4) == 0) {
            f->SetNowPropType(PropType::Prop1);
            mH.PressCell(p->PosIndex());
            mH.Release(mH.CellToScreen(p->PosIndex()));
            return;
        }
        int from = p->PosIndex();
        int to;
        // Mostly as a player would: toward an equal piece; sometimes anywhere.
        std::vector<Item*> equal;
        for (Item* q : pieces) {
            if (q != p && q->Number() == p->Number()) {
                equal.push_back(q);
            }
        }
        if (!equal.empty() && Pick(10) < 7) {
            to = equal[static_cast<size_t>(Pick(static_cast<int>(equal.size())))]->PosIndex();
        } else if (Pick(3) == 0) {
            to = Pick(8) * 6 + p->Col();  // along the column
        } else {
            to = p->Row() * 6 + Pick(6);  // along the row
        }
        StartDrag(from, to, 3 + Pick(10));
    }

  private:
    void StartDrag(int from, int to, int steps) {
        mFrom = mH.CellToScreen(from);
        mTo = mH.CellToScreen(to);
        mSteps = steps;
        mDrag = 1;
        mH.Press(mFrom);
    }

    void ContinueDrag() {
        if (mDrag <= mSteps) {
            float t = static_cast<float>(mDrag) / static_cast<float>(mSteps);
            mH.MoveTo(mFrom + (mTo - mFrom) * t);
            ++mDrag;
            return;
        }
        mH.Release(mTo);
        mDrag = 0;
    }

    GameHarness& mH;
    std::mt19937 mRng;
    int mDrag = 0;
    int mSteps = 0;
    engine::Vec2 mFrom;
    engine::Vec2 mTo;
    int mIdleFrames = 0;
    int mRowTimer = 0;
    int mThink = 0;
    bool mAnswered = false;
};

}  // namespace

AutoplayResult RunAutoplay(GameHarness& h, int games, int seed, int64_t maxFrames) {
    AutoplayResult r;
    auto start = std::chrono::steady_clock::now();
    Bot bot(h, seed);
    GameStateType last = h.Facade()->gameStateManager()->CurrentState();
    bool inGame = false;
    while (r.games < games && r.frames < maxFrames) {
        bot.Act();
        h.Step();
        ++r.frames;
        GameFacade* f = h.Facade();
        GameStateType now = f->gameStateManager()->CurrentState();
        if (now != last) {
            if (std::getenv("PLONKIT_BOT_TRACE") != nullptr) {
                std::fprintf(stderr, "frame %d: %s -> %s\n", h.Frame(), GameStateTypeName(last),
                             GameStateTypeName(now));
            }
            if (now == GameStateType::Replay) {
                inGame = true;
            }
            if (now == GameStateType::Over && inGame) {
                inGame = false;
                ++r.games;
            }
            last = now;
        }
        r.merges = f->itemController()->MergeCount();
        r.highestNumber = std::max(r.highestNumber, RuntimeParam::GetInstance().NowNumber());
        std::string bad = board::CheckBoardInvariants(ItemController::Items());
        if (!bad.empty()) {
            std::ostringstream os;
            os << "board invariant broken: seed " << seed << ", frame " << h.Frame() << "\n"
               << bad << board::DescribeBoard(ItemController::Items());
            r.ok = false;
            r.report = os.str();
            break;
        }
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

#include "Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <vector>

#include "BotBoard.h"
#include "ScreenDriver.h"
#include "board/BoardInvariants.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "core/PropType.h"
#include "engine/input/Input.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"
#include "ui/GameUI.h"
#include "ui/UiManager.h"

namespace {

bot::BotBoard ReadBoard() {
    bot::BotBoard b;
    b.Clear();
    for (const Item* it : ItemController::Items()) {
        b.Put(it->PosIndex(), it->IsBubble() ? bot::kBubble : it->Number());
    }
    for (const Item* it : ItemController::Items()) {
        for (const Item* n : {it->ItemRight, it->ItemUp}) {
            if (n != nullptr) {
                b.Link(it->PosIndex(), n->PosIndex());
            }
        }
    }
    return b;
}

// The bot's own choices use their own generator: the game's draws stay the game's.
class Bot {
  public:
    Bot(GameHarness& h, int seed, BotPolicy policy)
        : mH(h),
          mRng(static_cast<uint32_t>(seed) * 2654435761u + 1u),
          mPolicy(policy),
          mScreens(h, static_cast<uint32_t>(seed), policy) {}

    // One frame of the bot's thinking; the caller steps the frame.
    void Act() {
        GameFacade* f = mH.Facade();
        if (!mFinger.empty()) {
            ContinueDrag();
            return;
        }
        // The screens first: a layer over the board, an advert, the way between games.
        if (mScreens.Act()) {
            return;
        }
        ItemController* board = f->itemController();
        if (ActOnPowerUp(f, board)) {
            return;
        }
        if (!board->IsItemAllIdle()) {
            return;
        }
        if (++mThink < 6) {
            return;
        }
        mThink = 0;
        if (mScreens.Interrupt()) {
            return;
        }
        if (mPolicy == BotPolicy::Greedy) {
            ActGreedy(f);
        } else {
            ActRandom(f);
        }
    }

    // A new row is due and play is not paused (under a pausing layer a due row waits):
    // the board asks for one, or the HUD's row timer has run out and waits for the board
    // to settle.
    bool RowDue() const {
        GameFacade* f = mH.Facade();
        UiManager* ui = f->uiManager();
        if (ui->IsPause()) {
            return false;
        }
        auto* hud = ui->GetLayerAs<GameUI>(UIType::GameUI);
        const bool timerOut = hud != nullptr && hud->IsShow() && hud->Timer() <= 0.1f;
        return f->itemController()->CanCreateRowItemsFlag() || timerOut;
    }

    const ScreenDriver& Screens() const { return mScreens; }

  private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRng); }

    void ActRandom(GameFacade* f) {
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
            UseProp(f, p->PosIndex());
            return;
        }
        const int from = p->PosIndex();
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
        StartDrag({from, to}, 3 + Pick(10), false);
    }

    void ActGreedy(GameFacade* f) {
        if (mH.Frame() < mBlastEnds) {
            return;  // the model cannot tell which pieces the blast's wave still takes
        }
        bot::GreedyConfig cfg;
        cfg.propReady = f->CanUseProp(PropType::Prop1, false);
        const bot::BotBoard now = ReadBoard();
        if (mWaiting && now == mWaitedOn && cfg.propReady == mWaitedPropReady) {
            return;  // nothing has changed since the bot decided to wait
        }
        bot::PlannedMove move;
        mWaiting = !bot::PlanGreedy(now, cfg, &move);
        if (mWaiting) {
            mWaitedOn = now;
            mWaitedPropReady = cfg.propReady;
            return;
        }
        if (mTrace) {
            std::fprintf(
                stderr,
                "frame %d: merges since the last plan %lld; plan value %lld, %d merges expected\n",
                mH.Frame() + 1,
                static_cast<long long>(f->itemController()->MergeCount() - mMergesAtPlan),
                static_cast<long long>(move.value), move.predicted.merges);
            mMergesAtPlan = f->itemController()->MergeCount();
        }
        if (move.prop) {
            UseProp(f, move.propCell);
        } else {
            StartDrag(move.path, kFramesPerCell, true);
        }
    }

    // Arms the power-up with its button, as a player does; the cell is pressed once it is
    // armed (ActOnPowerUp).
    void UseProp(GameFacade* f, int cell) {
        mPropCell = cell;
        if (!mH.TapNode(kPropButton)) {
            f->SetNowPropType(PropType::Prop1);  // no button on screen: armed from code
        }
    }

    // The power-up's own moments: its tutorial waits for a press on its button, and an
    // armed power-up waits for the piece to blast. True when the bot spent its frame here.
    bool ActOnPowerUp(GameFacade* f, ItemController* board) {
        UiManager* ui = f->uiManager();
        if (ui != nullptr && ui->IsPropTutorial()) {
            if (++mPropWait > kPropPause) {  // as a player taking in the hand
                mPropWait = 0;
                mH.TapNode(kPropButton);
            }
            return true;
        }
        if (f->NowPropType() != PropType::Prop1) {
            return false;
        }
        if (!board->IsItemAllIdle() || ++mPropWait <= kPropPause) {
            return true;
        }
        mPropWait = 0;
        const int cell = mPropCell != kNoCell ? mPropCell : TutorialCell();
        mPropCell = kNoCell;
        if (cell == kNoCell) {
            mH.TapNode(kPropButton);  // nothing to point at: the second press cancels
            return true;
        }
        if (mTrace) {
            std::fprintf(stderr, "frame %d: power-up on %d\n", mH.Frame() + 1, cell);
        }
        mH.PressCell(cell);
        mH.Release(mH.CellToScreen(cell));
        mBlastEnds = mH.Frame() + kBlastFrames;
        return true;
    }

    // The cell of the piece the power-up's tutorial points at; kNoCell when none is there.
    static int TutorialCell() {
        const engine::Vec3 target = GameFacade::GetInstance()->GetItemPosByPropTutorial();
        for (const Item* it : ItemController::Items()) {
            if (it->Position() == target && it->NowState() == ItemStateType::Idle) {
                return it->PosIndex();
            }
        }
        return kNoCell;
    }

    // Presses the first cell and plans one finger position per frame along the path:
    // `frames` frames in all (perCell false), or `frames` frames per cell crossed.
    void StartDrag(const std::vector<int>& path, int frames, bool perCell) {
        mFinger.clear();
        for (size_t leg = 0; leg + 1 < path.size(); ++leg) {
            const engine::Vec2 a = mH.CellToScreen(path[leg]);
            const engine::Vec2 b = mH.CellToScreen(path[leg + 1]);
            int cells = std::abs(bot::RowOf(path[leg + 1]) - bot::RowOf(path[leg])) +
                        std::abs(bot::ColOf(path[leg + 1]) - bot::ColOf(path[leg]));
            const int n = perCell ? std::max(1, cells * frames) : frames;
            for (int i = 1; i <= n; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(n);
                mFinger.push_back(a + (b - a) * t);
            }
        }
        if (mFinger.empty()) {
            mFinger.push_back(mH.CellToScreen(path.front()));
        }
        mNextFinger = 0;
        mH.Press(mH.CellToScreen(path.front()));
        if (mTrace) {
            std::fprintf(stderr, "frame %d: drag", mH.Frame() + 1);
            for (int cell : path) {
                std::fprintf(stderr, " %d", cell);
            }
            std::fprintf(stderr, " in %zu frames\n%s", mFinger.size(),
                         board::DescribeBoard(ItemController::Items()).c_str());
        }
    }

    void ContinueDrag() {
        if (mNextFinger < mFinger.size()) {
            mH.MoveTo(mFinger[mNextFinger++]);
            return;
        }
        mH.Release(mFinger.back());
        mFinger.clear();
    }

    // Finger speed of the greedy bot: a cell every three frames, as a quick player.
    static constexpr int kFramesPerCell = 3;
    // The power-up's wave takes at most 1.3 s; the greedy bot waits until it is over.
    static constexpr int kBlastFrames = 90;
    // Frames between the power-up button's press and the piece's.
    static constexpr int kPropPause = 20;
    static constexpr int kNoCell = -100;
    static constexpr const char* kPropButton = "UICanvas/PropUI/PropBtn1";

    GameHarness& mH;
    std::mt19937 mRng;
    BotPolicy mPolicy;
    ScreenDriver mScreens;
    std::vector<engine::Vec2> mFinger;  // the positions still to come, one per frame
    size_t mNextFinger = 0;
    int mThink = 0;
    int64_t mMergesAtPlan = 0;
    int mBlastEnds = 0;
    int mPropCell = kNoCell;  // where the armed power-up goes (none: where its tutorial points)
    int mPropWait = 0;
    bool mWaiting = false;  // the greedy bot found nothing better than waiting on mWaitedOn
    bot::BotBoard mWaitedOn;
    bool mWaitedPropReady = false;
    bool mTrace = std::getenv("PLONKIT_BOT_TRACE") != nullptr;
};

}  // namespace

int AutoplayResult::GamesReaching(int number) const {
    return static_cast<int>(
        std::count_if(gameHighest.begin(), gameHighest.end(), [&](int n) { return n >= number; }));
}

AutoplayResult RunAutoplay(GameHarness& h, const AutoplayConfig& config) {
    AutoplayResult r;
    const auto start = std::chrono::steady_clock::now();
    Bot bot(h, config.seed, config.policy);
    ProgressWatch watch(config.bounds);
    GameStateType last = h.Facade()->gameStateManager()->CurrentState();
    bool inGame = false;
    int gameHighest = 0;
    int twentiesBefore = 0;
    const bool trace = std::getenv("PLONKIT_BOT_TRACE") != nullptr;
    while (r.games < config.games) {
        if (r.frames >= config.maxFrames) {
            r.stop = AutoplayStop::FrameCap;
            break;
        }
        bot.Act();
        h.Step();
        ++r.frames;
        if (h.HasQuit()) {
            r.stop = AutoplayStop::GameQuit;
            r.report = "the game quit at frame " + std::to_string(h.Frame());
            break;
        }
        GameFacade* f = h.Facade();
        ItemController* board = f->itemController();
        RuntimeParam& rp = RuntimeParam::GetInstance();
        const GameStateType now = f->gameStateManager()->CurrentState();
        if (now != last) {
            if (trace) {
                std::fprintf(stderr, "frame %d: %s -> %s, highest %d\n%s", h.Frame(),
                             GameStateTypeName(last), GameStateTypeName(now),
                             RuntimeParam::GetInstance().NowNumber(),
                             board::DescribeBoard(ItemController::Items()).c_str());
            }
            if (now == GameStateType::Replay || now == GameStateType::Lastgame ||
                now == GameStateType::Gohome) {
                if (inGame) {
                    ++r.abandoned;  // the pause dialog's replay or home, a new game instead
                }
                inGame = now != GameStateType::Gohome;
                gameHighest = 0;
                twentiesBefore = 0;
            }
            if (now == GameStateType::Over && inGame) {
                inGame = false;
                ++r.games;
                r.gameHighest.push_back(gameHighest);
            }
            last = now;
        }
        if (inGame) {
            gameHighest = std::max(gameHighest, rp.NowNumber());
            if (rp.Now20Count() > twentiesBefore) {
                r.twenties += rp.Now20Count() - twentiesBefore;
                twentiesBefore = rp.Now20Count();
            }
        }
        r.merges = board->MergeCount();
        r.highestNumber = std::max(r.highestNumber, rp.NowNumber());
        std::string bad = board::CheckBoardInvariants(ItemController::Items());
        if (bad.empty()) {
            bad = watch.Observe(board->IsItemAllIdle(), bot.RowDue());
        }
        if (bad.empty()) {
            bad = bot.Screens().Stuck();
        }
        if (!bad.empty()) {
            std::ostringstream os;
            os << "check failed: seed " << config.seed << ", policy "
               << BotPolicyName(config.policy) << ", frame " << h.Frame() << "\n"
               << bad << board::DescribeBoard(ItemController::Items());
            r.stop = AutoplayStop::BrokenInvariant;
            r.report = os.str();
            break;
        }
    }
    r.longestBusy = watch.LongestBusy();
    r.longestRowDue = watch.LongestRowDue();
    r.longestStuck = bot.Screens().LongestStuck();
    r.taps = bot.Screens().Taps();
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

std::string AutoplaySummary(const AutoplayConfig& config, const AutoplayResult& r) {
    std::ostringstream os;
    os << "policy " << BotPolicyName(config.policy) << ", games " << r.games << " of "
       << config.games;
    if (r.abandoned > 0) {
        os << " (and " << r.abandoned << " left unfinished)";
    }
    os << ", frames " << r.frames << ", merges " << r.merges << ", highest number "
       << r.highestNumber << ", 20s made " << r.twenties << "\n";
    auto share = [&](int n) {
        const int k = r.GamesReaching(n);
        const int pct = r.games > 0 ? (100 * k + r.games / 2) / r.games : 0;
        os << n << ": " << k << " (" << pct << "%)";
    };
    os << "games reaching ";
    share(12);
    os << ", ";
    share(15);
    os << ", ";
    share(20);
    os << "\n";
    os << "longest unsettled stretch " << r.longestBusy << " frames (bound "
       << config.bounds.busyFrames << "), longest wait of a due row " << r.longestRowDue
       << " frames (bound " << config.bounds.rowDueFrames << "), longest wait with nothing to do "
       << r.longestStuck << " frames (bound " << ScreenDriver::kStuckFrames << ")\n";
    if (!r.taps.empty()) {
        os << "screens:";
        const char* sep = " ";
        for (const auto& [what, n] : r.taps) {
            os << sep << what << " " << n;
            sep = ", ";
        }
        os << "\n";
    }
    const double fps = r.seconds > 0 ? static_cast<double>(r.frames) / r.seconds : 0.0;
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.0f frames per second", fps);
    os << rate << "\n";
    switch (r.stop) {
        case AutoplayStop::Done:
            break;
        case AutoplayStop::FrameCap:
            os << "STOPPED at the frame cap (--max-frames " << config.maxFrames << ") after "
               << r.games << " of " << config.games << " games\n";
            break;
        case AutoplayStop::BrokenInvariant:
            os << "STOPPED at a failed check after " << r.games << " of " << config.games
               << " games\n";
            break;
        case AutoplayStop::GameQuit:
            os << "STOPPED: the game quit after " << r.games << " of " << config.games
               << " games\n";
            break;
    }
    return os.str();
}

#include "Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <vector>

#include "BotBoard.h"
#include "board/BoardInvariants.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "core/AdTypes.h"
#include "core/DebugKeys.h"
#include "core/PropType.h"
#include "core/UIType.h"
#include "engine/input/Input.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"
#include "ui/GameUI.h"
#include "ui/UiManager.h"

namespace {

bool IsPlayState(GameStateType s) {
    return s == GameStateType::Replay || s == GameStateType::Lastgame ||
           s == GameStateType::TutorialEnd || s == GameStateType::Revive;
}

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
        : mH(h), mRng(static_cast<uint32_t>(seed) * 2654435761u + 1u), mPolicy(policy) {}

    // One frame of the bot's thinking; the caller steps the frame.
    void Act() {
        GameFacade* f = mH.Facade();
        const GameStateType state = f->gameStateManager()->CurrentState();
        if (!mFinger.empty()) {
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
            // Each offer lowers the revives left, so a second offer in the same state is
            // told from the first by that count.
            const int offer = RuntimeParam::GetInstance().NowContinueCount();
            if (offer != mAnsweredOffer) {
                AnswerOffer(f, offer);
                return;
            }
        } else {
            mAnsweredOffer = -1;
            mOfferFrames = 0;
            mRevived = false;
        }
        ItemController* board = f->itemController();
        if (!board->IsItemAllIdle()) {
            return;
        }
        if (Hud() == nullptr && RowTimerDue()) {
            mRowTimer = 0;
            f->CreateRowItems();
            return;
        }
        if (++mThink < 6) {
            return;
        }
        mThink = 0;
        if (mPolicy == BotPolicy::Greedy) {
            ActGreedy(f);
        } else {
            ActRandom(f);
        }
    }

    // After the frame: the row timer. The game screen's own raises the rows where it is
    // shown; elsewhere (a game without its screen) the bot stands in for it: like the
    // screen's, it counts the seconds of play, restarts whenever a row rises, and when it
    // has run out a row rises as soon as the board is settled.
    void AfterFrame() {
        GameFacade* f = mH.Facade();
        const GameStateType state = f->gameStateManager()->CurrentState();
        ItemController* board = f->itemController();
        mRevived = mRevived || board->IsReviving();
        const bool waitingForVideo = state == GameStateType::Revive && !mRevived;
        const bool paused = f->uiManager() != nullptr && f->uiManager()->IsPause();
        bool rising = false;
        for (const Item* it : ItemController::Items()) {
            rising = rising || it->NowState() == ItemStateType::Rise;
        }
        if (Hud() != nullptr || !IsPlayState(state) || waitingForVideo || (rising && !mRising)) {
            mRowTimer = 0;
        } else if (!paused) {
            ++mRowTimer;
        }
        mRising = rising;
    }

    // The row timer has run out and waits for the board to settle.
    bool RowTimerDue() const {
        if (const GameUI* hud = Hud()) {
            return hud->Timer() <= 0.1f;
        }
        const float seconds = RuntimeParam::GetInstance().MaxProgressTime();
        return mRowTimer >= static_cast<int>(seconds * 60.0f);
    }

  private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRng); }

    // The game screen while it is shown (its row timer then raises the rows).
    const GameUI* Hud() const {
        GameFacade* f = mH.Facade();
        const UiManager* ui = f != nullptr ? f->uiManager() : nullptr;
        const GameUI* hud = ui != nullptr ? ui->GetLayerAs<GameUI>(UIType::GameUI) : nullptr;
        return hud != nullptr && hud->IsShow() ? hud : nullptr;
    }

    // The revive offer, answered as a player answers it: on its screen, once its buttons
    // are there (the close button comes after 2.4 s), or straight through the game's
    // operations where the screen does not exist.
    void AnswerOffer(GameFacade* f, int offer) {
        if (mOfferFrames++ == 0) {
            // The random bot plays both answers; the greedy one plays on as far as it can.
            mWatch = mPolicy == BotPolicy::Greedy || Pick(2) == 0;
            mRevived = false;
        }
        const bool screen =
            f->uiManager() != nullptr && f->uiManager()->IsLayerShow(UIType::ContinueUI);
        bool answered = false;
        if (!screen) {
            if (mWatch) {
                f->ShowReward(RewardType::Revive);  // play goes on after the video
            } else {
                f->SetGameState(GameStateType::Over);
            }
            answered = true;
        } else if (mOfferFrames >= (mWatch ? kWatchAfterFrames : kCloseAfterFrames)) {
            answered = mH.TapNode(mWatch ? "UICanvas/ContinueUI/ContinueVideo"
                                         : "UICanvas/ContinueUI/Close");
        }
        if (answered) {
            mAnsweredOffer = offer;
            mOfferFrames = 0;
        }
    }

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
            mBlastEnds = mH.Frame() + kBlastFrames;
        } else {
            StartDrag(move.path, kFramesPerCell, true);
        }
    }

    void UseProp(GameFacade* f, int cell) {
        if (mTrace) {
            std::fprintf(stderr, "frame %d: power-up on %d\n", mH.Frame() + 1, cell);
        }
        f->SetNowPropType(PropType::Prop1);
        mH.PressCell(cell);
        mH.Release(mH.CellToScreen(cell));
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
    // A player reads the revive offer before answering it.
    static constexpr int kWatchAfterFrames = 90;
    static constexpr int kCloseAfterFrames = 160;

    GameHarness& mH;
    std::mt19937 mRng;
    BotPolicy mPolicy;
    std::vector<engine::Vec2> mFinger;  // the positions still to come, one per frame
    size_t mNextFinger = 0;
    int mIdleFrames = 0;
    int mRowTimer = 0;  // frames of play since the last row
    bool mRising = false;
    int mThink = 0;
    int mAnsweredOffer = -1;  // revives left when the current offer was answered
    int mOfferFrames = 0;     // frames the current offer has been waiting for an answer
    bool mWatch = false;      // the answer chosen for it
    bool mRevived = false;    // the revive video of the current offer has been watched
    int64_t mMergesAtPlan = 0;
    int mBlastEnds = 0;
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
        bot.AfterFrame();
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
            if (now == GameStateType::Replay) {
                inGame = true;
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
            bad = watch.Observe(board->IsItemAllIdle(),
                                board->CanCreateRowItemsFlag() || bot.RowTimerDue());
        }
        if (!bad.empty()) {
            std::ostringstream os;
            os << "board invariant broken: seed " << config.seed << ", policy "
               << BotPolicyName(config.policy) << ", frame " << h.Frame() << "\n"
               << bad << board::DescribeBoard(ItemController::Items());
            r.stop = AutoplayStop::BrokenInvariant;
            r.report = os.str();
            break;
        }
    }
    r.longestBusy = watch.LongestBusy();
    r.longestRowDue = watch.LongestRowDue();
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

std::string AutoplaySummary(const AutoplayConfig& config, const AutoplayResult& r) {
    std::ostringstream os;
    os << "policy " << BotPolicyName(config.policy) << ", games " << r.games << " of "
       << config.games << ", frames " << r.frames << ", merges " << r.merges << ", highest number "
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
       << " frames (bound " << config.bounds.rowDueFrames << ")\n";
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
            os << "STOPPED at a broken invariant after " << r.games << " of " << config.games
               << " games\n";
            break;
        case AutoplayStop::GameQuit:
            os << "STOPPED: the game quit after " << r.games << " of " << config.games
               << " games\n";
            break;
    }
    return os.str();
}

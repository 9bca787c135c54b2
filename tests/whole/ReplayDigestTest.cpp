// The same seed and the same input give the same game, frame for frame, in every build
// type: a scripted game with the desktop services (their answers come from a worker
// thread) is played twice, and a digest of the board every 60 frames must match between
// the runs and match the table below, which the Debug, Release and sanitizer builds all
// check. The digest is built from integers only (cells, numbers, states, positions in
// hundredths), never from addresses or printed floating-point numbers.
//
// A change of the game's rules or timing changes the table: run this test with
// PLONKIT_PRINT_DIGESTS=1 to print the new one, and check that both runs agree first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/Item.h"
#include "board/ItemController.h"
#include "core/AdTypes.h"
#include "core/GameStateType.h"
#include "core/UIType.h"
#include "engine/base/Log.h"
#include "engine/base/WorkLoop.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

// 190 seconds at 60 frames a second, 11400 frames. Divided by kEvery that makes 190 digests, and
// kExpected must have as many entries, so a change of either constant needs a new table.
constexpr int kFrames = 60 * 190;
constexpr int kEvery = 60;

// FNV-1a over 32-bit values.
class Digest {
  public:
    // Feeds the eight bytes lowest first by shifting, so the machine's byte order has no say in
    // the result. The cast to unsigned keeps negative numbers well defined: -1 goes in as eight
    // bytes of 0xFF.
    void Add(int64_t v) {
        auto u = static_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i) {
            // The xor comes before the multiplication, as FNV-1a has it, and the unsigned product
            // wraps at 64 bits by the rules of the language.
            mHash ^= (u >> (8 * i)) & 0xFFu;
            mHash *= 0x100000001B3ull;
        }
    }
    uint64_t Value() const { return mHash; }

  private:
    // The 64-bit FNV starting value. With a start of zero, leading zero bytes would leave the hash
    // at zero and go unnoticed.
    uint64_t mHash = 0xCBF29CE484222325ull;
};

// Rounds to the nearest whole hundredth, halves away from zero: 1.237 gives 124, -0.5 gives -50.
// Differences far below a hundredth vanish unless they lie right at a rounding edge.
int64_t Hundredths(float v) {
    return static_cast<int64_t>(std::lround(static_cast<double>(v) * 100.0));
}

// The hash depends on the order of the values, so adding, dropping or moving one Add changes the
// whole table. The frame number goes in too, which gives an unchanged board another digest 60
// frames later.
uint64_t BoardDigest(GameHarness& h) {
    Digest d;
    d.Add(h.Frame());
    GameFacade* f = h.Facade();
    d.Add(static_cast<int64_t>(f->gameStateManager()->CurrentState()));
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    d.Add(rp.NowScore);
    d.Add(rp.RewardState);
    ItemController* board = f->itemController();
    d.Add(board->MergeCount());
    d.Add(board->ComboCount());
    // Pool order is the order pieces were made in, the same in every run.
    for (const Item* it : ItemController::Items()) {
        // Inactive pieces can stay in the list. What they still hold is left out, so it cannot
        // change the digest.
        if (!it->transform()->ActiveInHierarchy()) {
            continue;
        }
        d.Add(it->PosIndex());
        d.Add(it->Number());
        d.Add(static_cast<int64_t>(it->NowState()));
        d.Add(it->NeighborCount());
        // The position counts besides the cell: a piece that moves a frame later in one run shows
        // up here even while both runs have it in the same cell.
        engine::Vec3 p = it->transform()->LocalPosition();
        d.Add(Hundredths(p.x));
        d.Add(Hundredths(p.y));
    }
    return d.Value();
}

// A player by fixed rule, so that the script is the game's own input: when the board
// rests, drag the lowest piece that has an equal partner toward it (else one column
// over); rows rise by the game screen's own timer; a revive offer is
// taken (the desktop's rewarded video plays and answers from its thread); a lost game
// is followed by a new one.
class ScriptedPlayer {
  public:
    explicit ScriptedPlayer(GameHarness& h) : mH(h) {}

    // Call it once before each frame step, since mWait, mThink and mDragStep count calls as
    // frames. The order of the checks matters: a drag under way comes first, then open screens,
    // then the game state, and a new drag starts only when none of these has returned.
    void Act() {
        GameFacade* f = mH.Facade();
        GameStateType state = f->gameStateManager()->CurrentState();
        // Counts the change from Over to Replay and not the state itself, which may last many
        // frames. For this the last state is stored on every call, before any of the returns
        // below.
        if (state == GameStateType::Replay && mLastState == GameStateType::Over) {
            ++newGames;  // a lost game was followed by a new one
        }
        mLastState = state;
        // A started drag is carried to its release even if a screen opens or the state changes
        // meanwhile, so the pointer is not left pressed.
        if (mDragStep > 0) {
            ContinueDrag();
            return;
        }
        // Must come before the check for Gohome and Over: those states return without doing
        // anything, and the taps made here are what leads out of them.
        if (AnswerScreens()) {
            return;
        }
        if (state == GameStateType::Gohome || state == GameStateType::Over) {
            return;
        }
        if (state == GameStateType::Revive) {
            // In the Revive state this is reached frame after frame while the answer is on its
            // way. mAsked keeps it to one request per offer.
            if (RuntimeParam::GetInstance().RewardState == -1 && !mAsked) {
                mAsked = true;
                f->ShowReward(RewardType::Revive);
                // Counts the requests made, not the answers that came back.
                ++revives;
            }
            return;
        }
        // Reached only outside Revive, Gohome and Over, with no listed screen open, so the next
        // offer can be asked for again.
        mAsked = false;
        if (!f->itemController()->IsItemAllIdle()) {
            return;
        }
        // The 20th call with a resting board goes on, the 19 before it return. Frames with moving
        // pieces return earlier and leave the count as it is, so the 20 need not follow one
        // another.
        if (++mThink < 20) {
            return;
        }
        mThink = 0;
        const Item* from = nullptr;
        const Item* to = nullptr;
        // Finds the movable piece with the lowest cell that has a partner of the same number. With
        // 3 on cell 8, 5 on cell 2 and 3 on cell 4, in this order, the first pass sets 8 to 4,
        // cell 2 finds no partner, and cell 4 then replaces it with 4 to 8. Among several partners
        // the first in the list is taken, not the nearest, which keeps the choice the same from
        // run to run.
        for (const Item* a : ItemController::Items()) {
            if (!Movable(a) || (from != nullptr && a->PosIndex() >= from->PosIndex())) {
                continue;
            }
            for (const Item* b : ItemController::Items()) {
                if (b != a && Movable(b) && b->Number() == a->Number()) {
                    from = a;
                    to = b;
                    break;
                }
            }
        }
        // No pair on the board: take the lowest movable piece, so that the script still makes a
        // move. If there is none, nothing is pressed and the count of resting frames begins again.
        if (from == nullptr) {
            for (const Item* a : ItemController::Items()) {
                if (Movable(a) && (from == nullptr || a->PosIndex() < from->PosIndex())) {
                    from = a;
                }
            }
            if (from == nullptr) {
                return;
            }
        }
        // Cells are numbered row by row, six to a row. Without a partner the target is the next
        // column: row 2, column 3 goes to 2 * 6 + 4 = 16. From the last column, 5, it goes back to
        // 4, as adding one would land in the next row.
        int target = to != nullptr ? to->PosIndex()
                                   : from->Row() * 6 + (from->Col() < 5 ? from->Col() + 1 : 4);
        StartDrag(from->PosIndex(), target);
    }

    int revives = 0;
    int newGames = 0;

  private:
    // The screens between games and over them: after 90 frames, a tap on the button that
    // goes on.
    bool AnswerScreens() {
        struct Answer {
            UIType type;
            const char* button;
        };
        // The order is a priority: if several of these layers are shown at once, the first one
        // listed gets the tap.
        static const Answer kAnswers[] = {
            {UIType::RateUI, "UICanvas/RateUI/Next"},
            {UIType::SoftPauseUI, "UICanvas/SoftPauseUI"},
            {UIType::Show20UI, "UICanvas/Show20UI/Button"},
            {UIType::OverUI, "UICanvas/OverUI/ReplayBtn"},
            {UIType::HomeUI, "UICanvas/HomeUI/ReplayBtn"},
        };
        UiManager* ui = mH.Facade()->uiManager();
        for (const Answer& a : kAnswers) {
            if (ui->IsLayerShow(a.type)) {
                // The tap comes on the 91st call and the count starts over, so a screen that stays
                // open is tapped again 91 calls later. The count is shared: a screen that follows
                // another without a gap goes on with its count.
                if (++mWait > 90) {
                    mWait = 0;
                    mH.TapNode(a.button);
                }
                // True while a listed screen is shown, tapped or not, which keeps Act from playing
                // on the board beneath it.
                return true;
            }
        }
        mWait = 0;
        return false;
    }

    // Both ends of a pair must pass this test. The row check keeps out pieces below row 0, whose
    // cell numbers would not fit the row and column sum in Act.
    static bool Movable(const Item* it) {
        return it->transform()->ActiveInHierarchy() && it->NowState() == ItemStateType::Idle &&
               !it->IsBubble() && it->Row() >= 0;
    }

    // Both ends are turned into screen points once, at the press. The drag keeps to them even if
    // the pieces move on before the release.
    void StartDrag(int from, int to) {
        mFrom = mH.CellToScreen(from);
        mTo = mH.CellToScreen(to);
        mDragStep = 1;
        mH.Press(mFrom);
    }

    // Moves on six calls, at 1/6 to 6/6 of the way, and releases on the seventh. With the press in
    // StartDrag a drag takes eight calls of Act, one per frame, and setting mDragStep to 0 ends
    // it.
    void ContinueDrag() {
        constexpr int kSteps = 6;
        if (mDragStep <= kSteps) {
            float t = static_cast<float>(mDragStep) / static_cast<float>(kSteps);
            mH.MoveTo(mFrom + (mTo - mFrom) * t);
            ++mDragStep;
            return;
        }
        mH.Release(mTo);
        mDragStep = 0;
    }

    // Held by reference: the harness must outlive the player.
    GameHarness& mH;
    int mDragStep = 0;
    engine::Vec2 mFrom;
    engine::Vec2 mTo;
    int mWait = 0;
    // Any start value but Over will do here; with Over, a first state of Replay would count as a
    // new game.
    GameStateType mLastState = GameStateType::Gohome;
    int mThink = 0;
    bool mAsked = false;
};

struct ScriptedRun {
    std::vector<uint64_t> digests;
    int revives = 0;
    int newGames = 0;
};

// Builds a fresh harness for each run. The table holds for exactly these settings, so a change to
// one of them, the seed for example, can change the digests.
ScriptedRun PlayScriptedGame(bool oneThread = false) {
    HarnessConfig cfg;
    cfg.oneThread = oneThread;
    cfg.seed = 7;
    cfg.desktopServices = true;
    cfg.adSeconds = 0.5f;
    // Marks the tutorial as done, so that the run begins with ordinary play. The key is spelled
    // the way the game's store has it.
    cfg.storeSets.push_back({"turorial", "1"});
    GameHarness h(cfg);
    ScriptedRun run;
    // The ASSERT macros need a function that returns void, so the failure is added by hand. The
    // run comes back without digests.
    if (!h.BootToGame()) {
        ADD_FAILURE() << "the game did not load";
        return run;
    }
    // Makes sure the setting took effect: with the loops still on threads of their own, the
    // one-thread test would compare the wrong thing.
    if (oneThread) {
        // The store's writer, both file writers and the services' worker at least.
        EXPECT_GE(engine::WorkLoop::MainLoopCount(), 4) << "the loops are not frame steps";
    }
    ScriptedPlayer player(h);
    // Counts from 1, so the digests belong to frames 60, 120 and so on up to 11400 of the script.
    // Input goes in before the step and the digest is taken after it.
    for (int i = 1; i <= kFrames; ++i) {
        player.Act();
        h.Step();
        if (i % kEvery == 0) {
            run.digests.push_back(BoardDigest(h));
        }
    }
    run.revives = player.revives;
    run.newGames = player.newGames;
    return run;
}

// clang-format off
const uint64_t kExpected[] = {
    0x200c3d99bf56a1bcull, 0xa60fae91ade49342ull, 0x722385ce0aeb24deull,
    0x9cb000c715d5095aull, 0x50e1c1e838617b2dull, 0xb54dcb1d3d829b89ull,
    0x090a269a17c12f05ull, 0x7d3a0b97fd495b41ull, 0xe60930baa6f3ae9dull,
    0xda186708f64fedf0ull, 0xb242bcc06b706e04ull, 0x32fea39945a606e8ull,
    0xd083ce8ef47decbcull, 0x640714537ab83f0dull, 0xf9caf3c2316ae276ull,
    0x4a5e37b3a8449122ull, 0xe2a34b51c5e35c00ull, 0xf91d8905c5719495ull,
    0x483df931137c6591ull, 0x3b20c4bd8647710dull, 0xa0d046517d707949ull,
    0x31a41f7c451fac6eull, 0x6594806821a2e47aull, 0x84d27086decbcfe6ull,
    0xe3b150efe545f2b8ull, 0xdc35aaf2e69fe2e7ull, 0x48b22678c7c3a16eull,
    0x761eee8d3b1ff7aaull, 0xf7601b8fd8bd0293ull, 0x26021f802de3be8cull,
    0x1d4f4115605d9c57ull, 0xd451d80d68797433ull, 0xc6d1187d2801742full,
    0xe93f4727b3d5d1cbull, 0xc09e23f20b8a74d6ull, 0x6995f566d515e0e8ull,
    0x34af0e27fc2c2093ull, 0x302238a8675bb987ull, 0xe81fa0cd79f372d0ull,
    0x0ddde53c70ade801ull, 0x1faa619d068115bdull, 0x8b96d98f015583a6ull,
    0x4acd260906a21aaaull, 0x1186b94a245d3bd7ull, 0xca908189f9ae5353ull,
    0xbfea576bb6ca870full, 0x182ac38fa8c19831ull, 0xe76b01b7cef8f055ull,
    0xcff5bfc9ae2f7b89ull, 0x532dfff4e87c86cdull, 0x07110fb30fbe330cull,
    0xb140393525dd9d31ull, 0xc43912f264f3f10dull, 0x5341e687ea8b8569ull,
    0xd6c10246e04989dcull, 0x99032d690df7405full, 0xfb427a76ccb29693ull,
    0xe096e6614c0ff75dull, 0x020f2841a84a105aull, 0xcd54c74b23c015a6ull,
    0x0b42351486ba365full, 0x3776d279f1ec993eull, 0x10617d6a1f69090aull,
    0x334e7c7ad58250b6ull, 0x79e7cfad330f792dull, 0x12aef50d61b27359ull,
    0x6d33e6b5e1e59785ull, 0x8534abd30996454bull, 0x435615d1c3a8da00ull,
    0xc6414884c237c9ffull, 0xd8b707b623af103bull, 0x331aaca6c9a10367ull,
    0x4c62dcabb8bda022ull, 0x36b1c8e0dfe32aedull, 0x3067b8413b99d111ull,
    0x334d71fa778c5275ull, 0x2b101b268c97a459ull, 0x44bef67e9fddcda4ull,
    0x5001b0c54295e7d0ull, 0x92c374a8dbd5272cull, 0x70786f77b89264d0ull,
    0x134bcb2a006f0a7aull, 0x81d477941ef1ff86ull, 0xea3ceac63105835full,
    0x4ac163b7edfefbdbull, 0x43c47786eb510adeull, 0x69df7b8f89f19872ull,
    0x2246035bddc69286ull, 0x386d74d7dce04f1aull, 0xf2dfb73fb1b0eb2eull,
    0x9fd4222fba138ae9ull, 0x7f979d5aa0f04f6dull, 0x8a2fc024cfbcf211ull,
    0xf50283ad00682ed8ull, 0x595e5b4f74b5b9f5ull, 0xf936e125606f7f79ull,
    0xf4f7656dd1a9d2adull, 0x07561494a88328b1ull, 0x9730ebea018f242aull,
    0x1404700c82d96c2eull, 0x25f2d427327316a2ull, 0x3e500160cbaa29a6ull,
    0x8fcdb109b6c2783bull, 0x8babdccdca5741cfull, 0x70ffb46b7a3b0633ull,
    0x31034ce36b68b187ull, 0xb1341f997aea2f8bull, 0xbc59aed7802e7cc2ull,
    0x1c5c510cba231b2eull, 0x7cf25d8485cd9eeaull, 0xea81d94b5d91d636ull,
    0x127a342709e45db3ull, 0x9916a5762c232cf7ull, 0x6156635d121464fbull,
    0x1331b721653d60dfull, 0xbf31705f76442874ull, 0xf75e376c5b568cf8ull,
    0x5c6a9e38c4ba627cull, 0x67870a8d663e0380ull, 0x249c0c6bc2007d0dull,
    0xddab46f50e7fe3e8ull, 0xef7af5f754d79cf4ull, 0x6e5bec3b29a1c430ull,
    0x177d29151455d7dcull, 0x1f6e3716e96a0853ull, 0x10ebf58b5f49143full,
    0x0f32e93670f3963bull, 0xd2b900bdb80f3da7ull, 0x8730adb571ef57d2ull,
    0xb78a7d44a83cb496ull, 0x362b18d058550d8aull, 0x4290257d8186126eull,
    0xab5152dd61b46effull, 0x9f87d29fc9de9b9bull, 0xbc8fe0dcf8f02617ull,
    0x93573d72f4b5cb63ull, 0x970a1735bbd97b7full, 0x90f24dae7ed3c1d2ull,
    0xebf531ad45c5955eull, 0x4444a78d71d7b3faull, 0xcd3a085407d8c806ull,
    0x795378404b0980f1ull, 0xfe0f2725f4a186bdull, 0x6d2455382f89ee79ull,
    0x0bea7fc75c4f5305ull, 0xbe345b0260681d42ull, 0x92c62bc05f47473aull,
    0xdaef3facc2463fe6ull, 0x56a8984ea1780822ull, 0xa70984f034a0e159ull,
    0xcacc556f7ea85dd5ull, 0x8826c2a350188701ull, 0x5dabde6f0690203dull,
    0x8ed0d34cdcc2c389ull, 0x1687c03819baef8cull, 0xfb8931e4c83aa0c8ull,
    0xaad4c84ff81a6934ull, 0xefc0efbe83341430ull, 0x3c43de1d9f528d1bull,
    0x3d1e3181d106a6cdull, 0x694a6ffb8db55f29ull, 0x661deec0b12b5c45ull,
    0x457d841975bf9060ull, 0xab8fe8ad68c10a64ull, 0xfb5b28c9cbae4be8ull,
    0xa6ef5dcd2fb35051ull, 0xd3e053a465c00732ull, 0x1d30e5a6cfa9e8aeull,
    0x29449b6ff3417e1aull, 0x102ce08a650c2256ull, 0xbd35db868514a9a2ull,
    0x584ae4684ca420cfull, 0x29bb0107420de5e2ull, 0xe08bb298469f1656ull,
    0xb8dbe84621e840caull, 0x5e356b0811ea45a0ull, 0xcd60f990df7fe4b0ull,
    0x24729cfc96d8c51cull, 0x8a17e7ff7f21d7d8ull, 0x24b7827bf293aa4dull,
    0x6a55dd97966183deull, 0xc9a4fc727ee320eaull, 0x5600f03bc1aa00d6ull,
    0xd35a2ac024731c24ull, 0x1549e7ffbfb5c8c8ull, 0xc5563abf32e2e1bcull,
    0x29a8374963133abdull, 0x0a10c373ea35932dull, 0x3ceec475ac9585b8ull,
    0x2a85788c421404e4ull,
};
// clang-format on

std::string Table(const std::vector<uint64_t>& digests) {
    // Lays the digests out as the source of kExpected, three to a line, ready to paste.
    std::string out;
    char buf[32];
    for (size_t i = 0; i < digests.size(); ++i) {
        // The cast matches the llx format where uint64_t is another type. An entry takes 22
        // characters and the closing zero, which fits the buffer.
        std::snprintf(buf, sizeof buf, "0x%016llxull,",
                      static_cast<unsigned long long>(digests[i]));
        out += (i % 3 == 0 ? "\n    " : " ") + std::string(buf);
    }
    return out;
}

// Compares the two runs first and the table second. A failure in the first loop means the game
// does not repeat itself, one in the second that it repeats but differs from the table.
TEST(ReplayDigest, TheSameSeedAndInputGiveTheSameBoardEverySixtyFramesInEveryBuild) {
    engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
    ScriptedRun first = PlayScriptedGame();
    ScriptedRun second = PlayScriptedGame();
    // Switched back on before the first ASSERT, which would otherwise leave the test with the log
    // quiet.
    engine::Log::SetEcho(true);
    ASSERT_EQ(first.digests.size(), static_cast<size_t>(kFrames / kEvery));
    EXPECT_GE(first.revives, 1) << "the script must take a revive (an answer of the services)";
    EXPECT_GE(first.newGames, 1) << "the script must lose a game and start another";
    for (size_t i = 0; i < first.digests.size(); ++i) {
        ASSERT_EQ(first.digests[i], second.digests[i])
            << "the two runs of one build part at frame " << (i + 1) * kEvery;
    }
    // Stands after the comparison of the runs, so a table that does not repeat is not printed, and
    // before the check of the old table, whose failure would end the test first.
    if (std::getenv("PLONKIT_PRINT_DIGESTS") != nullptr) {
        std::printf("const uint64_t kExpected[] = {%s\n};\n", Table(first.digests).c_str());
    }
    const size_t n = sizeof(kExpected) / sizeof(kExpected[0]);
    // The lengths must agree before the loop below uses one index for both.
    ASSERT_EQ(n, first.digests.size())
        << "the table has another length; the new one:" << Table(first.digests);
    for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(first.digests[i], kExpected[i])
            << "this build parts from the table at frame " << (i + 1) * kEvery
            << " (another build type, or a change of the game; see the top of this file)";
    }
}

// The web build has one thread: its background loops run as steps after each frame. The
// same seed and input must give the same game there too.
TEST(ReplayDigest, OneThreadWithTheBackgroundLoopsAsFrameStepsGivesTheSameGame) {
    // Compared with the stored table and not with a threaded run made here, so a change of the
    // rules fails this test too until the table is renewed.
    engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
    ScriptedRun run = PlayScriptedGame(true);
    engine::Log::SetEcho(true);
    const size_t n = sizeof(kExpected) / sizeof(kExpected[0]);
    ASSERT_EQ(run.digests.size(), n);
    EXPECT_GE(run.revives, 1);
    for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(run.digests[i], kExpected[i])
            << "one thread parts from the threaded game at frame " << (i + 1) * kEvery
            << ": a background loop's result reaches the game at another frame";
    }
}

}  // namespace

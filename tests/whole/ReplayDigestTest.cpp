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
#include "core/DebugKeys.h"
#include "core/GameStateType.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"

namespace {

constexpr int kFrames = 60 * 150;
constexpr int kEvery = 60;

// FNV-1a over 32-bit values.
class Digest {
  public:
    void Add(int64_t v) {
        auto u = static_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i) {
            mHash ^= (u >> (8 * i)) & 0xFFu;
            mHash *= 0x100000001B3ull;
        }
    }
    uint64_t Value() const { return mHash; }

  private:
    uint64_t mHash = 0xCBF29CE484222325ull;
};

int64_t Hundredths(float v) {
    return static_cast<int64_t>(std::lround(static_cast<double>(v) * 100.0));
}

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
        if (!it->transform()->ActiveInHierarchy()) {
            continue;
        }
        d.Add(it->PosIndex());
        d.Add(it->Number());
        d.Add(static_cast<int64_t>(it->NowState()));
        d.Add(it->NeighborCount());
        engine::Vec3 p = it->transform()->LocalPosition();
        d.Add(Hundredths(p.x));
        d.Add(Hundredths(p.y));
    }
    return d.Value();
}

// A player by fixed rule, so that the script is the game's own input: when the board
// rests, drag the lowest piece that has an equal partner toward it (else one column
// over); a row rises every 6 s as the screen's timer would make it; a revive offer is
// taken (the desktop's rewarded video plays and answers from its thread); a lost game
// is followed by a new one.
class ScriptedPlayer {
  public:
    explicit ScriptedPlayer(GameHarness& h) : mH(h) {}

    void Act() {
        GameFacade* f = mH.Facade();
        GameStateType state = f->gameStateManager()->CurrentState();
        if (mDragStep > 0) {
            ContinueDrag();
            return;
        }
        if (state == GameStateType::Gohome || state == GameStateType::Over) {
            if (++mWait > 90) {
                mWait = 0;
                engine::Input::PushKey(debug_keys::NewGame);
                ++newGames;
            }
            return;
        }
        if (state == GameStateType::Revive) {
            if (RuntimeParam::GetInstance().RewardState == -1 && !mAsked) {
                mAsked = true;
                f->ShowReward(RewardType::Revive);
                ++revives;
            }
            return;
        }
        mAsked = false;
        if (!f->itemController()->IsItemAllIdle()) {
            return;
        }
        if (++mRowTimer >= 360) {
            mRowTimer = 0;
            f->CreateRowItems();
            return;
        }
        if (++mThink < 20) {
            return;
        }
        mThink = 0;
        const Item* from = nullptr;
        const Item* to = nullptr;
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
        int target = to != nullptr ? to->PosIndex()
                                   : from->Row() * 6 + (from->Col() < 5 ? from->Col() + 1 : 4);
        StartDrag(from->PosIndex(), target);
    }

    int revives = 0;
    int newGames = 0;

  private:
    static bool Movable(const Item* it) {
        return it->transform()->ActiveInHierarchy() && it->NowState() == ItemStateType::Idle &&
               !it->IsBubble() && it->Row() >= 0;
    }

    void StartDrag(int from, int to) {
        mFrom = mH.CellToScreen(from);
        mTo = mH.CellToScreen(to);
        mDragStep = 1;
        mH.Press(mFrom);
    }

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

    GameHarness& mH;
    int mDragStep = 0;
    engine::Vec2 mFrom;
    engine::Vec2 mTo;
    int mWait = 0;
    int mRowTimer = 0;
    int mThink = 0;
    bool mAsked = false;
};

struct ScriptedRun {
    std::vector<uint64_t> digests;
    int revives = 0;
    int newGames = 0;
};

ScriptedRun PlayScriptedGame() {
    HarnessConfig cfg;
    cfg.seed = 7;
    cfg.desktopServices = true;
    cfg.adSeconds = 0.5f;
    cfg.storeSets.push_back({"turorial", "1"});
    GameHarness h(cfg);
    ScriptedRun run;
    if (!h.BootToGame()) {
        ADD_FAILURE() << "the game did not load";
        return run;
    }
    ScriptedPlayer player(h);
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
    0x200c3d99bf56a1bcull, 0xa60fae91ade49342ull, 0x139e42ae656c796aull,
    0x9cb000c715d5095aull, 0x50e1c1e838617b2dull, 0xb54dcb1d3d829b89ull,
    0x090a269a17c12f05ull, 0x7d3a0b97fd495b41ull, 0xe60930baa6f3ae9dull,
    0xda186708f64fedf0ull, 0x35a6493113125dd5ull, 0x57e27fdc50bdcee6ull,
    0x4c37a48b43efeb1aull, 0x083c28b67baa9549ull, 0xb39657bebbe0d810ull,
    0x5da7a07e0177e7c4ull, 0xe2a34b51c5e35c00ull, 0xf91d8905c5719495ull,
    0x483df931137c6591ull, 0xb70e871ee62929feull, 0xe84187cf816b1af2ull,
    0x017de4e2b76d16a5ull, 0x1318e5366ec20efcull, 0x3e93c2f2a91b2198ull,
    0xf0346debe624f5a4ull, 0xcfc4d4e1fb82f0e9ull, 0xc52bb2577794cb48ull,
    0x4fd089f0affb65f4ull, 0x4f3780cbea38ff3bull, 0x7dee128882e85983ull,
    0x745b7cf2c7214d00ull, 0x820532498b830394ull, 0x1f2602d8c18f37f8ull,
    0xf5526fc6c2cec396ull, 0x97df765ec5bf7898ull, 0x1bff4252c37f8f04ull,
    0x956ecc26d79c8d30ull, 0x941bbf444c5769ccull, 0x6563874e763d932full,
    0xb82c99246bb8cbdbull, 0x283874fb91aeef37ull, 0x09ed5dc9f9244803ull,
    0xbc9582d57251771full, 0x467ba12517540272ull, 0x6486f1c382338ca6ull,
    0x331758d2f82137e7ull, 0x7fd28c9442090608ull, 0x32d4a5aeaae3e43bull,
    0xe427906ac71ee457ull, 0x92506d35acf79b33ull, 0x3ebca8b2417abf6full,
    0x29133170b0892ddaull, 0x486ef5b36d7c33e6ull, 0x63c14616d6ab90f2ull,
    0xd7084b44de3f53deull, 0xb8307c8222e7e7f1ull, 0x3ddef93680281558ull,
    0x0c94f01a91e53695ull, 0x95fd00c527fec061ull, 0x5576de30f6dc3365ull,
    0x88ba21cbdf0888a8ull, 0x9595add032d6e034ull, 0x983b748deb02bdd0ull,
    0x06c577f74f0ff35cull, 0xf2cabb29cb6145bfull, 0x3438ad7f6cc464aeull,
    0x036055958608ab02ull, 0x24b776accaad6006ull, 0xeb6c899e0d53190bull,
    0x2f1e22ad6c674d9full, 0x433fa99fa53d33d3ull, 0x163ed5d261fb8ca7ull,
    0x943f7f20cce88c9bull, 0x31db9f1110f663acull, 0x775a4781ec7826f0ull,
    0xefdde0b677cac334ull, 0xd0936622612d34d8ull, 0x5a7930667c82ab95ull,
    0xc85ea43e21bab801ull, 0x664a9fb2e90309ddull, 0xedbb37643b190c89ull,
    0xd02caa6d363a9dcaull, 0xbe6513c49cefa0b6ull, 0x8982be2aabf391d2ull,
    0x28420f0c4b973dfeull, 0xbd2fc960777777dbull, 0xe8d81b1a42fe4997ull,
    0xf1a12b4f3422a6e3ull, 0xf4d98e703426b0dfull, 0x9db241314cdb212bull,
    0xca716b7a4dde00e4ull, 0x1219a230a9073540ull, 0xd8c965d1731ab62cull,
    0xf51584699e13c2e8ull, 0x595e5b4f74b5b9f5ull, 0xf936e125606f7f79ull,
    0xf4f7656dd1a9d2adull, 0x07561494a88328b1ull, 0x9730ebea018f242aull,
    0x1404700c82d96c2eull, 0x25f2d427327316a2ull, 0x3e500160cbaa29a6ull,
    0x8fcdb109b6c2783bull, 0x8babdccdca5741cfull, 0x70ffb46b7a3b0633ull,
    0x31034ce36b68b187ull, 0xb1341f997aea2f8bull, 0x95034e9508d2b39cull,
    0xf3558a193077b410ull, 0x8cc22437b1df9754ull, 0x9aa0fe2034d708c8ull,
    0x25a80fb74a79b185ull, 0xf8a7f89e3967e561ull, 0xa7d61f529aa96d3dull,
    0x1fc8b0eabd6cf039ull, 0x0196bc4c21b1eabaull, 0x1267697625a61dd6ull,
    0x2b4ded262a627b72ull, 0x1dd949c68b4fe2aeull, 0xfcedd8b4da0378cbull,
    0x6dfb9d5d3fbc3ff7ull, 0x8149d87678c947c3ull, 0x7e89ea6e361e720full,
    0xfb9a63dbd2c5125bull, 0xfe2747b07d817a04ull, 0x2fca64db16aeea60ull,
    0xbd5cfea6d48b741cull, 0x776e53f2b2eb0998ull, 0xe8ebaf85ebcd1505ull,
    0xf5df523086a1f1a9ull, 0xfdfd255b65b9a86dull, 0xbdc4e38dd70d5191ull,
    0x0045e903519a3e1aull, 0xc3cce6ab50ad71beull, 0x0edc430ce20ff202ull,
    0x4d7dd99b4e127f26ull, 0x0be7e0c6c1f330caull, 0x23013740bd816ebfull,
    0xf24f2427c5096fb3ull, 0xc8fac15b022034a7ull, 0x8dac54589b40fbfbull,
    0x3d578c886cfdaaacull, 0x70311714c1c38730ull, 0x4a9d4b2a03f07714ull,
    0x3b0b3389f2b1b718ull, 0x53516aa8fc9a3bf5ull, 0x1c0ae59004d10321ull,
    0x3fb33de66ddbe71dull, 0xa053dd26d35fec29ull, 0x5ba34d43698e260aull,
};
// clang-format on

std::string Table(const std::vector<uint64_t>& digests) {
    std::string out;
    char buf[32];
    for (size_t i = 0; i < digests.size(); ++i) {
        std::snprintf(buf, sizeof buf, "0x%016llxull,",
                      static_cast<unsigned long long>(digests[i]));
        out += (i % 3 == 0 ? "\n    " : " ") + std::string(buf);
    }
    return out;
}

TEST(ReplayDigest, TheSameSeedAndInputGiveTheSameBoardEverySixtyFramesInEveryBuild) {
    engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
    ScriptedRun first = PlayScriptedGame();
    ScriptedRun second = PlayScriptedGame();
    engine::Log::SetEcho(true);
    ASSERT_EQ(first.digests.size(), static_cast<size_t>(kFrames / kEvery));
    EXPECT_GE(first.revives, 1) << "the script must take a revive (an answer of the services)";
    EXPECT_GE(first.newGames, 1) << "the script must lose a game and start another";
    for (size_t i = 0; i < first.digests.size(); ++i) {
        ASSERT_EQ(first.digests[i], second.digests[i])
            << "the two runs of one build part at frame " << (i + 1) * kEvery;
    }
    if (std::getenv("PLONKIT_PRINT_DIGESTS") != nullptr) {
        std::printf("const uint64_t kExpected[] = {%s\n};\n", Table(first.digests).c_str());
    }
    const size_t n = sizeof(kExpected) / sizeof(kExpected[0]);
    ASSERT_EQ(n, first.digests.size())
        << "the table has another length; the new one:" << Table(first.digests);
    for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(first.digests[i], kExpected[i])
            << "this build parts from the table at frame " << (i + 1) * kEvery
            << " (another build type, or a change of the game; see the top of this file)";
    }
}

}  // namespace

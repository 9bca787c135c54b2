// Opening boards, the linking rules, bubbles, new rows with their numbers and stars,
// and the saved-board reader.
#include <algorithm>
#include <limits>
#include <map>
#include <ostream>
#include <set>

#include "BoardGame.h"
#include "ItemControllerTestAccess.h"
#include "board/SavedBoardReader.h"
#include "core/AdTypes.h"
#include "engine/base/Random.h"
#include "flow/GameStateManager.h"
#include "flow/GameTutorial.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"

namespace {

RuntimeParam& Rp() {
    return RuntimeParam::GetInstance();
}

int Links(const std::vector<Item*>& items) {
    int n = 0;
    for (Item* it : items) {
        n += (it->ItemUp ? 1 : 0) + (it->ItemRight ? 1 : 0);
    }
    return n;
}

}  // namespace

// ---- opening boards over many seeds

TEST_F(BoardGame, NormalOpeningBoards) {
    Boot();
    for (int seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::Random::InitState(seed);
        StartNewGame();
        const auto& items = Items();
        ASSERT_EQ(items.size(), 12u);
        std::map<int, int> count;
        for (Item* it : items) {
            EXPECT_LT(it->Row(), 2);
            EXPECT_FALSE(it->IsBubble());
            ++count[it->Number()];
        }
        EXPECT_EQ(count[5], 1);
        EXPECT_GE(count[3], 3);
        EXPECT_LE(count[3], 5);
        EXPECT_GE(count[2], 3);
        EXPECT_LE(count[2], 5);
        EXPECT_GE(count[1], 1);
        EXPECT_EQ(count[1] + count[2] + count[3] + count[5], 12);
        for (int col = 0; col < 6; ++col) {
            EXPECT_NE(NumberAt(col), NumberAt(col + 6)) << "equal numbers stacked\n" << Describe();
        }
        EXPECT_EQ(Links(items), 0) << "no links at the number 5";
        EXPECT_EQ(Rp().NowNumber(), 5);
    }
}

TEST_F(BoardGame, DailyOpeningBoards) {
    Boot();
    RuntimeParam::NowGameType = GameType::DailyChallenge;
    Rp().NowDifficult = 1;
    for (int seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::Random::InitState(seed);
        StartNewGame();
        const auto& items = Items();
        ASSERT_EQ(items.size(), 18u);
        int tens = 0;
        int bubbles = 0;
        for (Item* it : items) {
            EXPECT_LT(it->Row(), 3);
            tens += it->Number() == 10 ? 1 : 0;
            bubbles += it->IsBubble() ? 1 : 0;
            EXPECT_LE(it->NeighborCount(), 2) << "groups of 2 at the number 10";
            if (it->ItemRight != nullptr && !it->IsBubble() && !it->ItemRight->IsBubble()) {
                EXPECT_NE(it->Number(), it->ItemRight->Number());
            }
            if (it->IsBubble()) {
                EXPECT_EQ(it->NeighborCount(), 2) << "a bubble is always tied to a piece";
            }
        }
        // The 10 is there, unless it was made the bubble.
        EXPECT_EQ(Rp().NowNumber(), 10);
        EXPECT_TRUE(tens == 1 || (tens == 0 && bubbles > 0)) << Describe();
        EXPECT_LE(bubbles, 4);
        EXPECT_LE(Links(items), 7 + 4) << "5-7 opening links and one per tied bubble";
        for (int col = 0; col < 6; ++col) {
            for (int row = 1; row < 3; ++row) {
                Item* lo = At((row - 1) * 6 + col);
                Item* hi = At(row * 6 + col);
                if (!lo->IsBubble() && !hi->IsBubble()) {
                    EXPECT_NE(lo->Number(), hi->Number()) << Describe();
                }
            }
        }
    }
}

// ---- the linking rules

struct LinkCase {
    const char* name;
    const char* pieces;
    const char* links;
    int nowNumber;
    bool daily;
    int a, b;
    bool linked;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << "pieces " << c.pieces << (*c.links ? std::string(", links ") + c.links : std::string())
        << ", number " << c.nowNumber << (c.daily ? " (daily)" : "") << ": cells " << c.a << " and "
        << c.b << (c.linked ? " linked" : " not linked");
}

class LinkRules : public BoardGame, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkRules, ConnectItem) {
    const LinkCase& c = GetParam();
    Boot();
    ContinueBoard(c.pieces, c.links);
    RuntimeParam::NowGameType = c.daily ? GameType::DailyChallenge : GameType::Normal;
    Rp().SetNowNumber(c.nowNumber);
    const int before = Links(Items());
    EXPECT_EQ(ItemControllerTestAccess::ConnectItem(*Board(), c.a, c.b), c.linked);
    EXPECT_EQ(Links(Items()), before + (c.linked ? 1 : 0));
    EXPECT_EQ(board::CheckBoardInvariants(Items()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Board, LinkRules,
    ::testing::Values(
        LinkCase{"NoLinksBelowTen", "0_1|1_2|5_3|4_3", "", 9, false, 0, 1, false},
        LinkCase{"TwoSinglesFromTen", "0_1|1_2|5_3|4_3", "", 10, false, 0, 1, true},
        LinkCase{"EqualNumbersNever", "0_2|1_2|5_3|4_3", "", 15, false, 0, 1, false},
        LinkCase{"BubbleMayTakeAnyNumber", "0_100|1_2|6_7|5_3|4_3", "0_6", 15, false, 0, 1, true},
        LinkCase{"NotAdjacent", "0_1|2_2|5_3|4_3", "", 15, false, 0, 2, false},
        LinkCase{"DiagonalIsNotAdjacent", "0_1|7_2|1_4|5_3|4_3", "", 15, false, 0, 7, false},
        // A pair plus a single is 3: too many from 10 to 14, allowed from 15.
        LinkCase{"GroupOfThreeRefusedBelowFifteen", "0_1|1_2|2_4|5_3|4_3", "0_1", 12, false, 1, 2,
                 false},
        LinkCase{"GroupOfThreeFromFifteen", "0_1|1_2|2_4|5_3|4_3", "0_1", 15, false, 1, 2, true},
        // Daily: groups of 3 until 19, of 4 from 20.
        LinkCase{"DailyGroupOfFourRefusedAtNineteen", "0_1|1_2|2_4|3_6|5_3|4_3", "0_1|1_2", 19,
                 true, 2, 3, false},
        LinkCase{"DailyGroupOfFourFromTwenty", "0_1|1_2|2_4|3_6|5_3|4_3", "0_1|1_2", 20, true, 2, 3,
                 true},
        LinkCase{"NormalGroupOfFiveNever", "0_1|1_2|2_4|3_6|4_7|5_3|11_3", "0_1|1_2|2_3", 25, false,
                 3, 4, false},
        // Two groups that share a number never join.
        LinkCase{"GroupsSharingANumber", "0_1|1_2|2_1|3_4|5_3|11_3", "0_1|2_3", 15, false, 1, 2,
                 false},
        // The same offset with the same number at either end is a repeated pattern.
        LinkCase{"RepeatedPatternRefused", "6_1|7_2|0_1|1_5|5_3|4_3", "6_7", 15, false, 0, 1,
                 false},
        LinkCase{"SameOffsetOtherNumbers", "6_1|7_2|0_4|1_5|5_3|4_3", "6_7", 15, false, 0, 1,
                 true}),
    [](const auto& tc) { return std::string(tc.param.name); });

// ---- bubbles

TEST_F(BoardGame, BubbleRules) {
    Boot();
    ContinueBoard("0_1|1_2|6_3|2_-10|8_4|3_5|9_6|5_7|11_7");
    Rp().SetNowNumber(15);
    // A lone piece is tied to a neighbour (up, left or right) and becomes the bubble.
    EXPECT_TRUE(ItemControllerTestAccess::CreateBubble(*Board(), {0}));
    EXPECT_TRUE(At(0)->IsBubble());
    EXPECT_EQ(At(0)->NeighborCount(), 2);
    // A star, and any piece tied to one, is left alone.
    ASSERT_TRUE(ItemControllerTestAccess::ConnectItem(*Board(), 2, 8));
    EXPECT_TRUE(ItemControllerTestAccess::CreateBubble(*Board(), {2}));
    EXPECT_TRUE(ItemControllerTestAccess::CreateBubble(*Board(), {8}));
    EXPECT_FALSE(At(2)->IsBubble());
    EXPECT_FALSE(At(8)->IsBubble());
    // In a group with two ordinary pieces, the piece becomes a bubble and keeps its link.
    ASSERT_TRUE(ItemControllerTestAccess::ConnectItem(*Board(), 3, 9));
    EXPECT_TRUE(ItemControllerTestAccess::CreateBubble(*Board(), {3}));
    EXPECT_TRUE(At(3)->IsBubble());
    EXPECT_EQ(At(3)->ItemUp, At(9));
    EXPECT_EQ(board::CheckBoardInvariants(Items()), "");
}

TEST_F(BoardGame, OneRefusedBubbleReportsFailure) {
    Boot();
    // The 3 at 0 can only be tied to the 3 above it: equal numbers refuse.
    ContinueBoard("0_3|6_3|5_1|4_2");
    Rp().SetNowNumber(15);
    EXPECT_FALSE(ItemControllerTestAccess::CreateBubble(*Board(), {0}));
    EXPECT_FALSE(At(0)->IsBubble());
    EXPECT_TRUE(ItemControllerTestAccess::CreateBubble(*Board(), {0, 5}))
        << "more than one cell never fails";
}

// Regression: a request of two cells used to see the first cell's new link only in the
// two pieces it joined, so the second cell could tie a piece to the rest of that group.
TEST_F(BoardGame, TwoCellBubbleRequestNeverMakesAGroupOfFive) {
    Boot();
    // A 1-2-3 group in row 1 rests on the 4 at 0; the lone 5 at 9 can only be tied to
    // the 3, the lone 4 at 0 only to the 1 above it.
    ContinueBoard("0_4|6_1|7_2|8_3|3_6|9_5|4_9|5_9", "6_7|7_8");
    Rp().SetNowNumber(15);
    ASSERT_EQ(At(6)->NeighborCount(), 3) << Describe();
    EXPECT_TRUE(ItemControllerTestAccess::CreateBubble(*Board(), {9, 0}));
    EXPECT_EQ(board::CheckBoardInvariants(Items()), "");
    EXPECT_TRUE(At(9)->IsBubble()) << "the 5 was tied to the 3";
    EXPECT_EQ(At(8)->NeighborCount(), 4);
    EXPECT_FALSE(At(0)->IsBubble()) << "its partner's group was already full\n" << Describe();
    EXPECT_EQ(At(0)->NeighborCount(), 1);
}

// ---- a saved board's links, in any order

struct SavedLinkCase {
    const char* name;
    const char* file;  // the saved board's file
    int links;         // links made
    int largestGroup;
};

void PrintTo(const SavedLinkCase& c, std::ostream* os) {
    *os << c.file << ": " << c.links << " links, largest group " << c.largestGroup;
}

class SavedLinkOrder : public BoardGame, public ::testing::WithParamInterface<SavedLinkCase> {};

TEST_P(SavedLinkOrder, GroupsStayWithinTheLimitAndHoldNoEqualNumbers) {
    const SavedLinkCase& c = GetParam();
    BootWithSavedFile(c.file);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(board::CheckBoardInvariants(Items()), "");
    int largest = 0;
    for (Item* it : Items()) {
        largest = std::max(largest, it->NeighborCount());
    }
    EXPECT_EQ(largest, c.largestGroup) << Describe();
    EXPECT_EQ(Links(Items()), c.links) << Describe();
}

INSTANTIATE_TEST_SUITE_P(
    Board, SavedLinkOrder,
    ::testing::Values(
        // Found by the bot: the fourth link reached a member whose list was still 3 long.
        SavedLinkCase{"TeeOfFive", "0_19|6_9|7_2|8_1|12_5,0_6|6_7|6_12|8_7,0,0,0,0,0,2026,12,23", 3,
                      4},
        SavedLinkCase{"ChainInOrder",
                      "0_1|6_2|12_3|18_4|24_5,0_6|6_12|12_18|18_24,0,0,0,0,0,2026,12,23", 3, 4},
        SavedLinkCase{"ChainOutOfOrder",
                      "0_1|6_2|12_3|18_4|24_5,0_6|12_18|6_12|18_24,0,0,0,0,0,2026,12,23", 3, 4},
        // 1-2-3 then the 1 at 3: the group already holds a 1.
        SavedLinkCase{"EqualNumbersOutOfOrder",
                      "0_1|1_2|2_3|3_1|5_7,1_2|0_1|2_3,0,0,0,0,0,2026,12,23", 2, 3},
        // A daily game restores groups of at most 3.
        SavedLinkCase{"DailyChainOutOfOrder",
                      "0_1|6_2|12_3|18_4,6_12|0_6|12_18,0,1,0,0,0,0,2026,12,23", 2, 3}),
    [](const auto& tc) { return std::string(tc.param.name); });

// ---- saved numbers and scores the game cannot hold

// Regression: saved numbers were taken as they stood; two pieces of 2147483647 overflowed
// at their merge and made that the best number for good.
TEST_F(BoardGame, SavedNumbersTheGameCannotHoldMakeNoPiece) {
    Boot();
    ContinueBoard("0_2147483647|1_2147483647|2_61|3_60|4_100|5_-10|6_-2147483648|8_59|9_1|10_1");
    for (int cell : {0, 1, 2, 6}) {
        EXPECT_EQ(At(cell), nullptr) << "cell " << cell << "\n" << Describe();
    }
    EXPECT_EQ(NumberAt(3), 60) << "the highest number a piece can hold";
    EXPECT_TRUE(At(4)->IsBubble());
    EXPECT_TRUE(At(5)->IsPropStar());
    EXPECT_EQ(NumberAt(8), 59);
    EXPECT_EQ(Rp().NowNumber(), 60);
    EXPECT_EQ(Rp().BestNumber(), 60);
}

struct SavedScoreCase {
    const char* name;
    int saved;
    int restored;
};

void PrintTo(const SavedScoreCase& c, std::ostream* os) {
    *os << "saved " << c.saved << ": comes back as " << c.restored;
}

class SavedScore : public BoardGame, public ::testing::WithParamInterface<SavedScoreCase> {};

// Regression: a saved score of 2147483647 overflowed at the next merge.
TEST_P(SavedScore, ComesBackWithinWhatTheGameHoldsAndGrows) {
    const SavedScoreCase& c = GetParam();
    Boot();
    ContinueBoard("0_7|2_7|5_1|4_1", "", c.saved);
    EXPECT_EQ(Rp().NowScore, c.restored);
    DragCell(0, 2);
    EXPECT_EQ(NumberAt(2), 8) << Describe();
    EXPECT_EQ(Rp().NowScore, c.restored + 7) << "a merge adds to it";
}

INSTANTIATE_TEST_SUITE_P(Board, SavedScore,
                         ::testing::Values(SavedScoreCase{"Ordinary", 100, 100},
                                           SavedScoreCase{"AtTheLimit", 1 << 30, 1 << 30},
                                           SavedScoreCase{"AboveTheLimit", 2147483647, 1 << 30},
                                           SavedScoreCase{"Negative", -5, 0},
                                           SavedScoreCase{"Lowest", -2147483647 - 1, 0}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// Regression: counters already at the limit in the store used to overflow.
TEST_F(BoardGame, ContinueAndTwentyCountersAtTheLimitStayThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    Boot({{"weqwasdzxvasfwe", std::to_string(kMax)},
          {"qweqwenwqeqweoqweqwew20", std::to_string(kMax)}});
    ContinueBoard("0_19|2_19|3_1|5_1");
    EXPECT_EQ(Rp().LastGameContinueCount(), kMax);
    DragCell(0, 2);
    ASSERT_TRUE(Settle());
    Step(40);  // the copy's flight
    EXPECT_EQ(Rp().Now20Count(), kMax) << Describe();
}

// ---- new rows

TEST_F(BoardGame, RowNumbersByTheHighestNumber) {
    Boot();
    ContinueBoard("0_2|1_3|2_1|3_6|4_7|5_8");
    struct Want {
        int nowNumber;
        bool daily;
        int lo, hi;
    };
    for (Want w : {Want{5, false, 1, 3}, Want{10, false, 1, 8}, Want{19, true, 1, 17},
                   Want{20, true, 6, 18}}) {
        SCOPED_TRACE(w.nowNumber);
        RuntimeParam::NowGameType = w.daily ? GameType::DailyChallenge : GameType::Normal;
        Rp().SetNowNumber(w.nowNumber);
        std::set<int> seen;
        for (int k = 0; k < 400; ++k) {
            auto nums = ItemControllerTestAccess::RowNumbers(*Board());
            ASSERT_EQ(nums.size(), 6u);
            for (int col = 0; col < 6; ++col) {
                if (!(w.daily && w.nowNumber >= 20)) {
                    EXPECT_NE(nums[col], NumberAt(col)) << "never under an equal piece";
                }
                seen.insert(nums[col]);
            }
        }
        if (w.daily && w.nowNumber >= 20) {
            // The board holds one each of 1, 2, 3 (odd counts): the smallest, 1, is placed.
            EXPECT_TRUE(seen.count(1)) << "a lonely small number gets a partner";
            seen.erase(1);
        }
        EXPECT_EQ(*seen.begin(), w.lo);
        EXPECT_EQ(*seen.rbegin(), w.hi);
        EXPECT_EQ(static_cast<int>(seen.size()), w.hi - w.lo + 1);
    }
}

TEST_F(BoardGame, NoRowWhileAPairIsLeft) {
    Boot();
    ContinueBoard("0_3|1_4|3_7|5_7|24_5");
    const size_t before = Items().size();
    TapCell(24);  // the 5 falls and lands; a pair of 7s is left
    EXPECT_EQ(Items().size(), before);
    EXPECT_EQ(NumberAt(12), 0);
    DragCell(3, 5);  // the 7s merge: no pair is left
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Items().size(), before - 1 + 6) << "a row rose\n" << Describe();
    EXPECT_EQ(NumberAt(11), 8) << "everything moved up one row";
}

TEST_F(BoardGame, TimerForcesARowEvenWithPairs) {
    Boot();
    ContinueBoard("0_3|1_3|2_1");
    mHarness->Facade()->CreateRowItems();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Items().size(), 9u);
    EXPECT_EQ(NumberAt(6), 3);
    for (int col = 0; col < 6; ++col) {
        Item* it = At(col);
        ASSERT_NE(it, nullptr);
        EXPECT_TRUE(it->IsBubble() || it->IsPropStar() ||
                    (it->Number() >= 1 && it->Number() <= 13));
    }
}

TEST_F(BoardGame, NoStarDirectlyBelowAStar) {
    Boot();
    int stars = 0;
    for (int seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Stars on columns 0 to 4 of row 0: a new star can only go to column 5.
        ContinueBoard("0_-10|1_-10|2_-10|3_-10|4_-10|5_1|11_1");
        engine::Random::InitState(seed);
        mHarness->Facade()->CreateRowItems();
        ASSERT_TRUE(Settle());
        for (int col = 0; col < 5; ++col) {
            EXPECT_FALSE(At(col)->IsPropStar()) << Describe();
        }
        stars += At(5)->IsPropStar() ? 1 : 0;
    }
    EXPECT_GT(stars, 10) << "about every second row brings a star";
}

TEST_F(BoardGame, ARowDueWithAPieceInRowSevenEndsTheGame) {
    Boot();
    ContinueBoard("0_1|6_2|12_3|18_4|24_5|30_6|36_7|42_8|5_9|4_9");
    EXPECT_NE(mHarness->Facade()->gameStateManager()->CurrentState(), GameStateType::Over)
        << "a full column alone ends nothing";
    TapCell(5);  // lands, a pair is left: no row is due
    EXPECT_NE(mHarness->Facade()->gameStateManager()->CurrentState(), GameStateType::Over);
    const int before = LogCount("gga_video_should");
    mHarness->Facade()->CreateRowItems();
    Step(2);
    // No video is ready with the recording services: the game is over, no row rose.
    EXPECT_EQ(mHarness->Facade()->gameStateManager()->CurrentState(), GameStateType::Over);
    EXPECT_EQ(LogCount("gga_video_should"), before + 1) << "revives were left";
    EXPECT_EQ(Rp().NowContinueCount(), 1);
}

TEST_F(BoardGame, ReviveClearsTheBottomFourRows) {
    HarnessConfig cfg;
    cfg.storeSets = {{"turorial", "1"}};
    cfg.desktopServices = true;
    cfg.adSeconds = 0.05f;
    Boot(cfg);
    Rp().SetNowContinueCount(1);
    // Column 0 full; a 9 pair in row 0; a 2 on a 5 in column 3 up to row 5.
    // What is left above row 3 keeps a pair of 5s, so no row rises afterwards.
    ContinueBoard("0_1|6_2|12_3|18_4|24_5|30_6|36_7|42_8|5_9|4_9|3_5|9_2|15_4|21_6|27_3|33_5");
    std::map<int, int> upper;  // cell after the move down -> number
    for (Item* it : Items()) {
        if (it->Row() >= 4) {
            upper[it->PosIndex() - 24] = it->Number();
        }
    }
    mHarness->Facade()->CreateRowItems();
    Step(2);
    ASSERT_EQ(mHarness->Facade()->gameStateManager()->CurrentState(), GameStateType::Revive);
    EXPECT_EQ(Rp().NowContinueCount(), 0);
    mHarness->Facade()->ShowReward(RewardType::Revive);
    ASSERT_TRUE(mHarness->StepUntil([this] { return Board()->IsReviving(); }, 60 * 30))
        << "the video ended and the revive began\n"
        << Describe();
    EXPECT_EQ(Rp().RewardState, -1);
    EXPECT_EQ(Items().size(), upper.size()) << "the bottom four rows are cleared at once";
    EXPECT_FALSE(Board()->IsItemAllIdle()) << "busy until the board moves down";
    Step(31);
    ASSERT_TRUE(Settle()) << Describe();
    ASSERT_EQ(Items().size(), upper.size());
    for (auto [cell, number] : upper) {
        EXPECT_EQ(NumberAt(cell), number) << "cell " << cell << "\n" << Describe();
    }
    for (Item* it : Items()) {
        EXPECT_LT(it->Row(), 4);
    }
}

// Regression: a bubble freed by the revive's clean-up used to let a fall pass run in the
// half second before the board moved down, so the shift pushed pieces off the board.
TEST_F(BoardGame, ReviveWithAFreedBubbleKeepsEveryPieceOnTheBoard) {
    HarnessConfig cfg;
    cfg.storeSets = {{"turorial", "1"}};
    cfg.desktopServices = true;
    cfg.adSeconds = 0.05f;
    Boot(cfg);
    Rp().SetNowContinueCount(1);
    // The bubble at 27 hangs on the 6 at 21 (row 3), which the revive removes.
    ContinueBoard("0_1|6_2|12_3|18_4|24_5|30_6|36_7|42_8|5_9|4_9|3_5|9_2|15_4|21_6|27_100|33_5",
                  "21_27");
    ASSERT_TRUE(At(27)->IsBubble());
    mHarness->Facade()->CreateRowItems();
    Step(2);
    ASSERT_EQ(mHarness->Facade()->gameStateManager()->CurrentState(), GameStateType::Revive);
    mHarness->Facade()->ShowReward(RewardType::Revive);
    ASSERT_TRUE(mHarness->StepUntil([this] { return Board()->IsReviving(); }, 60 * 30));
    EXPECT_EQ(At(27), nullptr) << "the freed bubble popped";
    Step(31);  // every frame is checked: nothing may leave the board
    ASSERT_TRUE(Settle()) << Describe();
    EXPECT_EQ(NumberAt(0), 5);
    EXPECT_EQ(NumberAt(18), 8);
    EXPECT_EQ(NumberAt(3), 5) << "the 5 above the bubble fell to the floor\n" << Describe();
    EXPECT_EQ(Items().size(), 5u);
}

// ---- the first start: the scripted board and first row

TEST_F(BoardGame, FirstStartBuildsTheScriptedBoardAndRow) {
    HarnessConfig cfg;  // the tutorial has never been finished
    Boot(cfg);
    ASSERT_EQ(mHarness->Facade()->gameStateManager()->CurrentState(), GameStateType::TutorialStart);
    ASSERT_TRUE(Settle());
    auto* tutorial = dynamic_cast<GameTutorial*>(Board()->gameTutorial());
    ASSERT_NE(tutorial, nullptr) << "the board made no tutorial";
    EXPECT_TRUE(tutorial->IsOpenTutorial());
    for (auto [cell, number] : tutorial->GetTutorialPos()) {
        EXPECT_EQ(NumberAt(cell), number) << cell;
    }
    EXPECT_EQ(Items().size(), tutorial->GetTutorialPos().size());
    mHarness->Facade()->CreateRowItems();
    ASSERT_TRUE(Settle());
    const int row[6] = {1, 2, 3, 4, 3, 5};
    for (int col = 0; col < 6; ++col) {
        EXPECT_EQ(NumberAt(col), row[col]) << Describe();
    }
    EXPECT_EQ(NumberAt(11 + 6), 4) << "the scripted board moved up a row";
    EXPECT_EQ(tutorial->TutorialStep(), 1);
}

// ---- the saved board's texts

struct ReaderCase {
    const char* name;
    const char* pieces;
    std::vector<std::pair<int, int>> expected;
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << '"' << c.pieces << "\" reads";
    for (const auto& [first, second] : c.expected) {
        *os << " (" << first << ", " << second << ")";
    }
    if (c.expected.empty()) {
        *os << " nothing";
    }
}

class SavedPieces : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(SavedPieces, Read) {
    EXPECT_EQ(board::ParseSavedPieces(GetParam().pieces), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Board, SavedPieces,
    ::testing::Values(ReaderCase{"IndexSeven", "7_3", {{7, 3}}},
                      ReaderCase{"IndexNotANumber", "x_5|7_3", {{7, 3}}},
                      ReaderCase{"NoUnderscore", "12|7_3", {{7, 3}}},
                      ReaderCase{"FirstEntryForAnIndexWins", "7_3|7_9", {{7, 3}}},
                      ReaderCase{"ThirdPartIgnored", "7_3_1", {{7, 3}}},
                      ReaderCase{"ZeroAndNegativesKeptForTheBoardToDrop",
                                 "1_0|2_-4|3_-10",
                                 {{1, 0}, {2, -4}, {3, -10}}},
                      ReaderCase{"OffTheBoardSkipped", "48_3|-1_2|47_5", {{47, 5}}},
                      ReaderCase{"Empty", "", {}},
                      ReaderCase{"Garbage", "||_|__|a_b|2147483648_1|1_99999999999", {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

class SavedLinks : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(SavedLinks, Read) {
    EXPECT_EQ(board::ParseSavedLinks(GetParam().pieces), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Board, SavedLinks,
                         ::testing::Values(ReaderCase{"Two", "12_13|20_26", {{12, 13}, {20, 26}}},
                                           ReaderCase{"ToItself", "3_3|1_2", {{1, 2}}},
                                           ReaderCase{"ToFortyEight", "47_48|1_2", {{1, 2}}},
                                           ReaderCase{"ThreeParts", "1_2_3|4_5", {{4, 5}}},
                                           ReaderCase{"Negative", "-1_5", {}}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(BoardGame, ContinuedBoardDropsWhatCannotBeAPiece) {
    Boot();
    ContinueBoard("7_3|1_0|2_-4|3_-10|4_100|5_2|10_1");
    EXPECT_EQ(NumberAt(7), 3);
    EXPECT_EQ(At(1), nullptr);
    EXPECT_EQ(At(2), nullptr);
    EXPECT_TRUE(At(3)->IsPropStar());
    EXPECT_TRUE(At(4)->IsBubble()) << "100 comes back as a bubble";
    EXPECT_FALSE(Board()->CanShow15UI() && Rp().NowNumber() > 14);
    EXPECT_EQ(Rp().NowNumber(), 5) << "the highest number, at least 5";
}

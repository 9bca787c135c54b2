// ItemController: the opening boards, the saved and tutorial boards, the linking
// rules, bubbles, and the new row with its numbers, links, star and bubbles.
#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "board/BoardServices.h"
#include "board/IGameTutorial.h"
#include "board/IItemModel.h"
#include "board/IItemView.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "board/SavedBoardReader.h"
#include "core/Seams.h"
#include "engine/base/Random.h"
#include "record/RuntimeParam.h"
#include "record/Saturating.h"
#include "record/UserData.h"
#include "services/AdManager.h"
#include "services/SDKManager.h"

namespace {

// Guards against draws that could never succeed on a broken board; far above what
// any real draw needs.
constexpr int kMaxDraws = 10000;

// Tells the daily game by NowGameType. The opening board and its bubbles test NowDifficult == 1
// instead, so a change to one test does not reach the other.
bool IsDaily() {
    return RuntimeParam::NowGameType == GameType::DailyChallenge;
}

// The largest group allowed when linking, by the highest number so far.
int LargestGroup() {
    const int n = RuntimeParam::GetInstance().NowNumber();
    if (n < 10) {
        return 1;
    }
    if (n < 15) {
        return 2;
    }
    if (n < 20 && IsDaily()) {
        return 3;
    }
    return 4;
}

// `count` distinct values from [lo, hi), drawn one at a time.
std::vector<int> DistinctDraws(int count, int lo, int hi) {
    std::vector<int> out;
    for (int tries = 0; static_cast<int>(out.size()) < count && tries < kMaxDraws; ++tries) {
        int v = engine::Random::Range(lo, hi);
        if (std::find(out.begin(), out.end(), v) == out.end()) {
            out.push_back(v);
        }
    }
    return out;
}

}  // namespace

// ---- new games

void ItemController::CreateItemsByReplay() {
    // The order matters: the old pieces go first, the bubbles need the new pieces in place, and
    // the save comes last so that it takes in the links and bubbles.
    SDKManager::AddDayStartLevel();
    seams::Ads().InitReward();
    RuntimeParam::GetInstance().SetNowContinueCount(AdManager::CanContinueCount);
    mCanShow20UI = true;
    mCanShow15UI = true;
    DeleteAllItems();
    CreateChessBoard();
    CreateBubbleByNewGame();
    board::Model().SaveItemData();
}

// Rebuilds the board from the saved strings: pieces first, because ConnectItem looks them up by
// cell, then links, then the neighbour lists and the best number.
void ItemController::CreateItemsByLastGame() {
    RuntimeParam& rp = RuntimeParam::GetInstance();
    SDKManager::AddDayStartLevel();
    seams::Ads().InitReward();
    rp.SetLastGameContinueCount(record::Incremented(rp.LastGameContinueCount()));
    SDKManager::SendTGAUserProperties("continue", std::to_string(rp.LastGameContinueCount()));
    // 15 while the saved links are restored: groups of 4 (3 in a daily game).
    rp.SetNowNumber(15);
    seams::Layers().ResetProgress();
    DeleteAllItems();
    IItemModel& model = board::Model();
    // A saved number the game cannot hold makes no piece (like 0 and negatives): its
    // merges could overflow and it would become the best number for good.
    std::vector<std::pair<int, int>> pieces = board::ParseSavedPieces(model.LastItemData());
    std::erase_if(pieces, [](const auto& p) { return !Item::CanHoldNumber(p.second); });
    CreateItemByPosAndNum(pieces);
    // Each saved link goes through the same rules as a new one, so a pair that breaks them is
    // dropped without notice.
    for (const auto& [a, b] : board::ParseSavedLinks(model.LastItemConnect())) {
        ConnectItem(a, b);
    }
    RefreshAllNeighbors();
    // Replaces the temporary 15 with the highest number really on the board. This must come after
    // the links, which would otherwise be held to a smaller group limit.
    RefreshBestNumber();
    seams::Layers().ResetProgress();
    // A board that already holds 15 or more has passed that mark, so its flag is cleared here. The
    // flag for 20 is left as it was.
    if (rp.NowNumber() > 14) {
        mCanShow15UI = false;
    }
}

// StartTutorial runs before the positions are asked for. Without a tutorial object the board stays
// empty, and RefreshBestNumber then sets the current number to its floor of 5.
void ItemController::CreateItemsByTutorial() {
    SDKManager::AddDayStartLevel();
    seams::Ads().InitReward();
    RuntimeParam::GetInstance().SetNowContinueCount(AdManager::CanContinueCount);
    mCanShow20UI = true;
    mCanShow15UI = true;
    if (mGameTutorial) {
        mGameTutorial->StartTutorial();
    }
    DeleteAllItems();
    if (mGameTutorial) {
        CreateItemByPosAndNum(mGameTutorial->GetTutorialPos());
    }
    RefreshBestNumber();
    if (mGameTutorial) {
        mGameTutorial->DeleteTutorialTxt();
        mGameTutorial->ShowTutorialTxt();
    }
}

void ItemController::HideTutorial() {
    if (mGameTutorial) {
        mGameTutorial->HideTutorialImg();
        mGameTutorial->ResetTutorial();
    }
}

// The callback still runs when there is no view, at once instead of through the effects, so a
// caller waiting for it is not left hanging.
void ItemController::EnterEffects(std::function<void()> callback) {
    if (mItemView) {
        mItemView->EnterEffects(std::move(callback));
    } else if (callback) {
        callback();
    }
}

void ItemController::CreateItemByPosAndNum(const std::vector<std::pair<int, int>>& posAndNum) {
    for (const auto& [index, number] : posAndNum) {
        // Zero and negative numbers mean an empty cell and are skipped. The star's number has its
        // own test, so it gets through whatever its value.
        if (number > 0 || number == Item::PropStarNumber) {
            CreateItem(index, number);
        }
    }
}

// The current number is worked out afresh and may fall, while the stored best only rises. Bubbles
// do not count: plain pieces 3 and 7 with a bubble 9 give 7. The floor of 5 also keeps the range
// for new row numbers from being empty.
void ItemController::RefreshBestNumber() {
    RuntimeParam& rp = RuntimeParam::GetInstance();
    int best = 5;
    for (Item* item : mItems) {
        if (!item->IsBubble()) {
            best = std::max(best, item->Number());
        }
    }
    rp.SetNowNumber(best);
    if (rp.BestNumber() < best) {
        rp.SetBestNumber(best);
    }
}

// ---- the opening board

void ItemController::CreateChessBoard() {
    RuntimeParam& rp = RuntimeParam::GetInstance();
    const bool daily = rp.NowDifficult == 1;
    const int rows = daily ? 3 : 2;
    const int cellCount = rows * UserData::MaxCol;
    rp.SetNowNumber(daily ? 10 : 5);

    std::vector<std::pair<int, int>> wanted;  // (number, count) in the order they are placed
    if (daily) {
        wanted.emplace_back(10, 1);
        std::vector<int> drawn;
        // Four different numbers from 1 to 7, each placed three times. Seven values are on offer
        // for four places, so the loop can always finish.
        while (drawn.size() < 4) {
            int n = engine::Random::Range(1, 8);
            if (std::find(drawn.begin(), drawn.end(), n) == drawn.end()) {
                drawn.push_back(n);
            }
        }
        for (int n : drawn) {
            wanted.emplace_back(n, 3);
        }
        // The numbers not drawn are listed twice each, in rising order, but the cells run out
        // first. The 10 and the triples take 13 of 18 cells; with 1 to 4 drawn, the last five
        // cells go to 5, 5, 6, 6 and 7.
        for (int n = 1; n <= 8; ++n) {
            if (std::find(drawn.begin(), drawn.end(), n) == drawn.end()) {
                wanted.emplace_back(n, 2);
            }
        }
    } else {
        wanted.emplace_back(5, 1);
        // 3 and 2 each get three to five cells and the ones fill what is left. With four 3s and
        // three 2s, 1 + 4 + 3 = 8 of the 12 cells are taken and four ones follow.
        wanted.emplace_back(3, engine::Random::Range(3, 6));
        wanted.emplace_back(2, engine::Random::Range(3, 6));
        wanted.emplace_back(1, cellCount);  // the remaining cells
    }

    std::vector<int> freeCells;
    for (int i = 0; i < cellCount; ++i) {
        freeCells.push_back(i);
    }
    std::vector<int> order;                  // cells in the order they were assigned
    std::vector<int> numbers(cellCount, 0);  // number by cell
    for (const auto& [number, count] : wanted) {
        // Stops at the requested count or when no cell is free, which is why the ones can simply
        // ask for every cell. Each cell is removed once drawn, so it gets one number.
        for (int k = 0; k < count && !freeCells.empty(); ++k) {
            int at = engine::Random::Range(0, static_cast<int>(freeCells.size()));
            int cell = freeCells[at];
            freeCells.erase(freeCells.begin() + at);
            numbers[cell] = number;
            order.push_back(cell);
        }
    }

    // No equal numbers stacked directly on each other: swap the lower one away.
    for (int pass = 0; pass < kMaxDraws; ++pass) {
        bool exchanged = false;
        for (int col = 0; col < UserData::MaxCol; ++col) {
            for (int k = 1; k < rows; ++k) {
                const int lower = UserData::IndexOf(k - 1, col);
                const int upper = UserData::IndexOf(k, col);
                if (numbers[lower] != numbers[upper]) {
                    continue;
                }
                int partner = engine::Random::Range(0, cellCount);
                int drawnCol = engine::Random::Range(0, UserData::MaxCol);
                int tries = 0;
                // Draws again until the partner holds a different number, since swapping equal
                // numbers would change nothing. The increment is part of the condition, so `tries`
                // reaches kMaxDraws only when every draw failed.
                while (
                    (drawnCol == col || partner == lower || numbers[partner] == numbers[lower]) &&
                    ++tries < kMaxDraws) {
                    drawnCol = engine::Random::Range(0, UserData::MaxCol);
                    int drawnRow = engine::Random::Range(0, rows);
                    partner = UserData::IndexOf(drawnRow, drawnCol);
                }
                // With no partner found the pair stays stacked. It does not count as an exchange,
                // so it cannot keep the passes going by itself.
                if (tries >= kMaxDraws) {
                    continue;
                }
                std::swap(numbers[lower], numbers[partner]);
                exchanged = true;
            }
        }
        if (!exchanged) {
            break;
        }
    }

    for (int cell : order) {
        CreateItem(cell, numbers[cell]);
    }
    // Links need the pieces to exist, so they come after the creation loop. Only the daily board
    // opens with them.
    if (daily) {
        AddConnectLineByNewGame();
    }
    RefreshAllNeighbors();
}

// Picks five to seven pairs of neighbouring cells that share no cell, then tries to link them.
// Sharing none keeps the groups at two pieces, the limit while the current number is 10.
// ConnectItem may refuse some, so fewer links can result.
void ItemController::AddConnectLineByNewGame() {
    const int pairs = engine::Random::Range(5, 8);
    std::vector<std::pair<int, int>> chosen;
    auto used = [&chosen](int cell) {
        return std::any_of(chosen.begin(), chosen.end(),
                           [cell](const auto& p) { return p.first == cell || p.second == cell; });
    };
    for (int i = 0; i < pairs; ++i) {
        for (int tries = 0; tries < kMaxDraws; ++tries) {
            int a = 0;
            int b = 0;
            if (engine::Random::Range(0.0f, 1.0f) >= 0.5f) {
                // A horizontal pair: its left cell is in columns 0-4 of rows 0-2.
                int col = engine::Random::Range(0, UserData::MaxCol - 1);
                int row = engine::Random::Range(0, 3);
                a = UserData::IndexOf(row, col);
                b = a + 1;
            } else {
                // A vertical pair: its lower cell is in rows 0-1.
                int col = engine::Random::Range(0, UserData::MaxCol);
                int row = engine::Random::Range(0, 2);
                a = UserData::IndexOf(row, col);
                b = a + UserData::MaxCol;
            }
            if (!used(a) && !used(b)) {
                chosen.emplace_back(a, b);
                break;
            }
        }
    }
    for (const auto& [a, b] : chosen) {
        ConnectItem(a, b);
        // Refreshed after each link, because the repeated-pattern test in ConnectItem reads the
        // pieces' stored neighbour lists and would otherwise miss the links just made.
        RefreshAllNeighbors();
    }
}

// CreateBubble reports false only when a single requested cell could not be linked, and then new
// cells are drawn. They must be drawn inside the loop, as CreateBubble empties the list it is
// given.
void ItemController::CreateBubbleByNewGame() {
    const bool daily = RuntimeParam::GetInstance().NowDifficult == 1;
    for (int attempt = 0; attempt < kMaxDraws; ++attempt) {
        const int count = daily ? engine::Random::Range(2, 5) : engine::Random::Range(1, 4);
        // Cells of the filled rows: 3 in a daily game, 2 in a normal one.
        std::vector<int> cells = DistinctDraws(count, 0, (daily ? 3 : 2) * UserData::MaxCol);
        if (CreateBubble(cells)) {
            return;
        }
    }
}

// ---- linking and bubbles

bool ItemController::ConnectItem(int posIndex1, int posIndex2) {
    const int largest = LargestGroup();
    // The two groups as the links stand now: a piece's own list can lag behind links
    // made since its last refresh (a saved board's links, a bubble request of two cells).
    board::PooledList<Item*> pGroup;
    board::PooledList<Item*> qGroup;
    auto find = [this, largest](int index, std::vector<Item*>& group) -> Item* {
        for (Item* item : mItems) {
            ItemStateType s = item->NowState();
            // Only pieces in Idle or Delete can be linked. A new row must therefore get its links
            // before its pieces are sent to Rise.
            if (item->PosIndex() != index ||
                (s != ItemStateType::Idle && s != ItemStateType::Delete)) {
                continue;
            }
            GetItemNeighbors(item, group);
            if (static_cast<int>(group.size()) < largest) {
                return item;
            }
        }
        return nullptr;
    };
    Item* p = find(posIndex1, *pGroup);
    Item* q = find(posIndex2, *qGroup);
    if (p == nullptr || q == nullptr) {
        return false;
    }
    if (p->Number() == q->Number() && !p->IsBubble()) {
        return false;
    }
    // A group holds each number at most once: joining a group of 2 and 5 to one of 3 and 5 is
    // refused because of the two 5s.
    for (Item* a : *pGroup) {
        for (Item* b : *qGroup) {
            if (a->Number() == b->Number()) {
                return false;
            }
        }
    }
    // The search above tested each group alone. With a limit of 4, groups of 2 and 3 both pass
    // there, but together they make 5 and are refused here.
    if (pGroup->size() + qGroup->size() > static_cast<size_t>(largest)) {
        return false;
    }
    // No repeated pattern: the same offset with the same number at either end.
    const int offset = posIndex1 - posIndex2;
    for (Item* x : mItems) {
        if (x->IsBubble() || x->PosIndex() == posIndex1 || x->PosIndex() == posIndex2) {
            continue;
        }
        const auto& group = x->Neighbors();
        for (size_t i = 0; i + 1 < group.size(); ++i) {
            Item* a = group[i];
            Item* b = group[i + 1];
            if (a->IsBubble()) {
                continue;
            }
            if (a->PosIndex() - b->PosIndex() == offset &&
                (a->Number() == p->Number() || b->Number() == q->Number())) {
                return false;
            }
        }
    }
    // Compares rows and columns, not indices: cells 5 and 6 follow each other, but one ends row 0
    // and the other starts row 1, so they are not adjacent.
    const int r1 = UserData::RowOf(posIndex1);
    const int c1 = UserData::ColOf(posIndex1);
    const int r2 = UserData::RowOf(posIndex2);
    const int c2 = UserData::ColOf(posIndex2);
    const bool adjacent =
        (r1 == r2 && std::abs(c1 - c2) == 1) || (c1 == c2 && std::abs(r1 - r2) == 1);
    if (!adjacent) {
        return false;
    }
    // The link is stored at both ends, so the group can be followed from either piece.
    p->SetConnect(q);
    q->SetConnect(p);
    return true;
}

// Turns the pieces on the given cells into bubbles, where a group keeps at least one plain piece.
// A lone piece must first be linked to a neighbour. The list is used up: it is empty on return.
bool ItemController::CreateBubble(std::vector<int>& indices) {
    bool failed = false;
    const size_t given = indices.size();
    enum Dir { Up, Left, Right };
    for (int index : indices) {
        Item* item = GetItemByPosIndex(index);
        if (item == nullptr) {
            continue;
        }
        // Groups as the links stand now (an earlier cell of this request may have tied
        // a piece to this one's group, and only the two linked pieces were refreshed).
        board::PooledList<Item*> groupList;
        GetItemNeighbors(item, *groupList);
        const std::vector<Item*>& group = *groupList;
        // A group with a star in it never gets a bubble from here, so the star must be placed
        // before the bubbles.
        if (std::any_of(group.begin(), group.end(), [](Item* m) { return m->IsPropStar(); })) {
            continue;
        }
        if (group.size() > 1) {
            const auto plain =
                std::count_if(group.begin(), group.end(), [](Item* m) { return !m->IsBubble(); });
            // Needs two plain pieces so that one is left after the change. A group of one plain
            // piece and one bubble stays as it is.
            if (plain > 1) {
                item->SetToBubble(true);  // keeps its links
            }
            continue;
        }
        // A lone piece is tied to a neighbour.
        std::vector<Dir> dirs = {Up, Left, Right};
        // Tries the directions in random order, dropping each once drawn, so the loop ends after
        // three at most. A direction without a usable partner leads to the next one.
        while (!dirs.empty()) {
            const int at = engine::Random::Range(0, static_cast<int>(dirs.size()));
            const Dir dir = dirs[at];
            dirs.erase(dirs.begin() + at);
            int partnerIndex = 0;
            if (dir == Up) {
                if (UserData::RowOf(index) >= UserData::TopRow) {
                    continue;
                }
                partnerIndex = index + UserData::MaxCol;
            } else if (dir == Left) {
                if (item->Col() == 0) {
                    continue;
                }
                partnerIndex = index - 1;
            } else {
                if (item->Col() == UserData::MaxCol - 1) {
                    continue;
                }
                partnerIndex = index + 1;
            }
            Item* partner = GetItemByPosIndex(partnerIndex);
            if (partner == nullptr) {
                continue;
            }
            board::PooledList<Item*> partnerGroup;
            GetItemNeighbors(partner, *partnerGroup);
            const std::vector<Item*>& pg = *partnerGroup;
            // 4 is the widest limit there is; ConnectItem applies the one for the current number,
            // which may be lower.
            if (group.size() + pg.size() > 4) {
                continue;
            }
            const bool itemPlain =
                std::any_of(group.begin(), group.end(), [](Item* m) { return !m->IsBubble(); });
            const bool partnerPlain =
                std::any_of(pg.begin(), pg.end(), [](Item* m) { return !m->IsBubble(); });
            // The lone piece is about to become a bubble, so the partner's group has to supply the
            // plain piece that remains.
            if (!itemPlain || !partnerPlain) {
                continue;
            }
            if (ConnectItem(index, partnerIndex)) {
                item->SetToBubble(true);
            } else {
                // A refused link ends the search for this cell; the remaining directions are not
                // tried.
                failed = true;
            }
            break;
        }
    }
    indices.clear();
    RefreshAllNeighbors();
    // False means only that a one-cell request had its link refused. An empty cell, a skipped
    // group or no usable direction still gives true, as does any request of several cells.
    return !(given == 1 && failed);
}

// ---- the new row

bool ItemController::CheckGameOver() const {
    return std::any_of(mItems.begin(), mItems.end(),
                       [](Item* item) { return item->Row() == UserData::TopRow; });
}

// Raises the flag when no two plain pieces share a number, which includes an empty board. Bubbles
// are ignored, so a plain 3 and a bubble 3 are no pair. The flag is never lowered here.
void ItemController::CheckCanCreateRowItems() {
    for (size_t i = 0; i < mItems.size(); ++i) {
        if (mItems[i]->IsBubble()) {
            continue;
        }
        for (size_t j = i + 1; j < mItems.size(); ++j) {
            if (!mItems[j]->IsBubble() && mItems[i]->Number() == mItems[j]->Number()) {
                return;  // an equal pair is left
            }
        }
    }
    mCanCreateRowItems = true;
}

// Only raises the flag; the row itself is built by RunCreateRowItems.
void ItemController::CreateRowItems() {
    mCanCreateRowItems = true;
}

// Builds the row below the board at row -1, then sends old and new pieces up together. The order
// is numbers, links, star, bubbles, since each step works on what the earlier ones left.
void ItemController::RunCreateRowItems() {
    if (CheckGameOver()) {
        mSelectItem = nullptr;
        GameOver();
        return;
    }
    // The tutorial's first row is scripted: it skips the random numbers, links, star and bubbles.
    if (mGameTutorial && mGameTutorial->CanCreateFirstRow()) {
        CreateItemByPosAndNum(mGameTutorial->GetTutorialPosByFirstCreateRow());
        RefreshAllNeighbors();
    } else {
        board::PooledList<int> nums;
        GetCreateRowItemNums(*nums);
        std::vector<Item*> row;
        for (int col = 0; col < UserData::MaxCol; ++col) {
            row.push_back(CreateItem(UserData::IndexOf(-1, col), (*nums)[col]));
        }
        AddConnectLineByCreate(row);
        RandomItemSetToPropStar(row);
        CreateBubbleByNewRow();
    }
    // Walks a copy, so the loop stays valid even if a state change alters mItems. This comes last
    // because ConnectItem does not accept pieces in Rise.
    for (Item* item : std::vector<Item*>(mItems)) {
        item->SetItemState(ItemStateType::Rise);
    }
    if (mGameTutorial) {
        mGameTutorial->AddTutorialStep();
        mGameTutorial->ShowTutorialTxt();
    }
}

// Draws from `low` up to two below the current number: 1 to 8 at 10, and 6 to 18 in a daily game
// at 20.
void ItemController::GetCreateRowItemNums(std::vector<int>& nums) {
    const int nowNumber = RuntimeParam::GetInstance().NowNumber();
    const bool daily = IsDaily();
    const int low = daily && nowNumber >= 20 ? 6 : 1;
    nums.clear();
    for (int col = 0; col < UserData::MaxCol; ++col) {
        Item* below = GetItemByPosIndex(col);  // row 0
        int n = engine::Random::Range(low, nowNumber - 1);
        // The row enters under row 0, so an equal number there would sit directly on the new
        // piece. If the tries run out, the last draw is kept.
        for (int tries = 0; below != nullptr && below->Number() == n && tries < kMaxDraws;
             ++tries) {
            n = engine::Random::Range(low, nowNumber - 1);
        }
        nums.push_back(n);
    }
    if (daily && nowNumber >= 20) {
        // A small number left alone on the board gets a partner in the row.
        std::map<int, int> counts;
        for (Item* item : mItems) {
            if (item->Number() < 6) {
                ++counts[item->Number()];
            }
        }
        for (const auto& [number, count] : counts) {  // ascending: the smallest first
            // An odd count means one piece is left over after pairing. Such numbers are no longer
            // drawn here, so the row has to supply the partner. With two 2s, one 3 and three 4s,
            // the 3 is chosen; only one number is served per row.
            if (count % 2 == 1) {
                nums[engine::Random::Range(0, UserData::MaxCol)] = number;
                break;
            }
        }
    }
}

// Each of two rounds tries one link up to row 0 and one along the row. ConnectItem may refuse
// either.
void ItemController::AddConnectLineByCreate(const std::vector<Item*>& row) {
    for (int k = 0; k < 2; ++k) {
        int b = 0;
        int a = 0;
        do {
            b = engine::Random::Range(0, UserData::MaxCol - 1);
            a = engine::Random::Range(0, UserData::MaxCol);
        } while (a == b || a == b + 1);
        ConnectItem(row[a]->PosIndex(), row[a]->PosIndex() + UserData::MaxCol);
        RefreshAllNeighbors();
        ConnectItem(row[b]->PosIndex(), row[b + 1]->PosIndex());
        RefreshAllNeighbors();
    }
}

void ItemController::RandomItemSetToPropStar(const std::vector<Item*>& row) {
    // Draws 0 to 9 and goes on with 0 to 4, so half of the rows try for a star.
    if (engine::Random::Range(0, 10) > 4) {
        return;
    }
    std::vector<Item*> candidates = row;
    while (!candidates.empty()) {
        const int at = engine::Random::Range(0, static_cast<int>(candidates.size()));
        Item* item = candidates[at];
        candidates.erase(candidates.begin() + at);
        Item* above = GetItemByPosIndex(item->PosIndex() + UserData::MaxCol);
        // A star is not put directly under another star. If every column has one above, the row
        // gets none.
        if (above == nullptr || !above->IsPropStar()) {
            item->SetToPropStar();
            return;
        }
    }
}

// The chance is 30, 40 or 45 percent, rising with the current number. One or two cells are drawn
// from -6 to -1, and a refused link is not tried again.
void ItemController::CreateBubbleByNewRow() {
    const int n = RuntimeParam::GetInstance().NowNumber();
    const int percent = n < 10 ? 30 : (n < 15 ? 40 : 45);
    if (engine::Random::Range(0, 100) >= percent) {
        return;
    }
    // Cells of the entering row.
    std::vector<int> cells = DistinctDraws(engine::Random::Range(1, 3), -UserData::MaxCol, 0);
    CreateBubble(cells);
}

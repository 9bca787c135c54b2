// ItemController: life cycle, the frame update, the board store and the touch
// selection. Set-up and rows are in ItemControllerSetup.cpp; merges, falls, scoring,
// milestones, game over and the revive in ItemControllerPlay.cpp.
#include "board/ItemController.h"

#include <algorithm>

#include "board/BoardServices.h"
#include "board/IGameTutorial.h"
#include "board/IItemEffect.h"
#include "board/IItemModel.h"
#include "board/IItemView.h"
#include "board/Item.h"
#include "core/GameStateType.h"
#include "core/Seams.h"
#include "core/UIType.h"
#include "engine/base/Time.h"
#include "engine/scene/Node.h"
#include "record/RuntimeParam.h"
#include "record/UserData.h"
#include "services/AdManager.h"

// Keeps the live pieces in one shared list and steps them each frame, holding back board-wide
// changes until everything has settled. A piece moves between the live list mItems and the pool
// mDeleteItems while mAllItems owns it, so raw pointers stay valid until the controller is
// destroyed. Merges and effects only raise flags; Update consumes them on a settled frame, at most
// one of fall pass, new row and milestone check per frame. Links between pieces form groups, which
// are walked with visit marks that must be cleared first. A touch goes through SelectItem,
// DragToPosition and MoveEnd, sharing mSelectItem.
ItemController::ItemController() = default;

ItemController::~ItemController() {
    // The list is shared (static); the pieces it points to die with this controller.
    mItems.clear();
    mDeleteItems.clear();
    mSelectItem = nullptr;
}

// ---- life cycle

void ItemController::Init() {
    IManager::Init();
    mUiManager = seams::Current<ILayers>();
    mDeleteItems.clear();
    mItems.clear();
    board::IBoardParts& parts = board::Parts();
    // The model keeps working on this same list, so pieces are added and removed in place.
    parts.Model().SetItems(&mItems);
    // The view comes first because its node is handed to the effects and the tutorial; without a
    // view, the parent, template and area stay null.
    mItemView = parts.MakeView(this, &mItems);
    engine::Node* area = mItemView ? mItemView->transform() : nullptr;
    mItemParent = mItemView ? mItemView->ItemParent() : nullptr;
    mItemTemplate = mItemView ? mItemView->ItemTemplate() : nullptr;
    mItemEffect = parts.MakeEffect(this, area);
    mGameTutorial = parts.MakeTutorial(&mItems, area);
    mIsInit = true;
}

// Steps the effects and the tutorial, then the pieces, and only then judges whether the board has
// settled, so the decision rests on this frame's states.
void ItemController::Update() {
    if (mItemEffect) {
        mItemEffect->Update();
    }
    if (mGameTutorial) {
        mGameTutorial->Update();
    }
    {
        // Every piece present at the frame's start runs once, even if an earlier one's
        // step removes pieces from the list.
        board::PooledList<Item*> snapshot;
        // A piece removed during the loop is pooled, not freed, so its pointer in the snapshot can
        // still be used.
        snapshot->assign(mItems.begin(), mItems.end());
        for (Item* item : *snapshot) {
            item->Update();
        }
    }
    if (IsItemAllIdle()) {
        // Under a covering layer a due row is kept, not raised: it could end the game
        // under the pause dialog. It rises on the first settled frame after. A daily game
        // that has met its target takes no more rows (it cannot be lost): its result ends
        // it.
        const bool rowDue =
            mCanCreateRowItems && !seams::Layers().IsPause() && !RuntimeParam::IsDailyTargetMet();
        if (mAfterFalldown) {
            // Cleared before the pass, so a fall requested while pieces are falling is kept for a
            // later settled frame.
            mAfterFalldown = false;
            AllFalldown();
            board::Model().SaveItemData();
        } else if (rowDue && !HasMilestonePieces()) {
            mCanCreateRowItems = false;
            seams::Layers().ResetProgress();
            RunCreateRowItems();
            board::Model().SaveItemData();
        } else if (mAfterCheckMergeTo20 || rowDue) {
            // A due row waits for the milestone check while 20s (daily: targets) lie on
            // the board: one made in the top row must leave before the row can end the
            // game. The row comes on a later settled frame.
            mAfterCheckMergeTo20 = false;
            CheckMergeTo20();
        }
    } else if (mSelectItem == nullptr && engine::Time::FrameCount() % 5 == 0) {
        // Releases group members left behind in Drag by a drag merge.
        board::PooledList<Item*> dragged;
        // Collected first and released afterwards, so a state change that edits mItems cannot
        // disturb this loop.
        for (Item* item : mItems) {
            if (item->NowState() == ItemStateType::Drag) {
                dragged->push_back(item);
            }
        }
        for (Item* item : *dragged) {
            item->SetItemState(ItemStateType::DragEnd);
        }
    }
    // The revive video's outcome.
    if (AdManager::NowRewardType == RewardType::Revive) {
        RuntimeParam& rp = RuntimeParam::GetInstance();
        if (rp.RewardState == 1 || rp.RewardState == 0) {
            const bool watched = rp.RewardState == 1;
            // Resetting to -1 makes the outcome count once; otherwise the next frame would run the
            // revive or the game over again.
            rp.RewardState = -1;
            for (UIType layer : {UIType::ContinueUI, UIType::SoftPauseUI}) {
                if (mUiManager != nullptr && mUiManager->IsLayerShow(layer)) {
                    mUiManager->HideLayer(layer);
                }
            }
            if (watched) {
                AfterContinue();
            } else {
                seams::Flow().SetState(GameStateType::Over);
            }
        }
    }
}

// Pieces in Delete count as settled, and so does an empty board. The revive wait makes the board
// busy whatever the pieces' states, and without a view there is no push action to wait for.
bool ItemController::IsItemAllIdle() const {
    if (mIsReviving) {
        return false;
    }
    for (Item* item : mItems) {
        ItemStateType s = item->NowState();
        if (s != ItemStateType::Idle && s != ItemStateType::Delete) {
            return false;
        }
    }
    return mItemView == nullptr || mItemView->IsPushActionEnd();
}

// ---- the board store

Item* ItemController::GetItemByPosIndex(int index) const {
    // Returns the first match in list order, or null when no live piece holds that cell.
    for (Item* item : mItems) {
        if (item->PosIndex() == index) {
            return item;
        }
    }
    return nullptr;
}

// Reuses the piece that has been in the pool longest and builds a new one only when the pool is
// empty. Either way the piece ends up at the back of mItems.
Item* ItemController::CreateItem(int posIndex, int num) {
    Item* item = nullptr;
    if (!mDeleteItems.empty()) {
        item = mDeleteItems.front();
        mDeleteItems.erase(mDeleteItems.begin());
        item->Init(posIndex, num, false);
    } else {
        mAllItems.push_back(
            std::make_unique<Item>(this, mItemParent, mItemTemplate, posIndex, num, &mItems));
        item = mAllItems.back().get();
    }
    mItems.push_back(item);
    return item;
}

namespace {

// Clears only the links that point at the target; the target's own links stay as they are. A null
// target changes nothing.
void ClearLinksTo(std::vector<Item*>& items, const Item* target) {
    for (Item* x : items) {
        if (x->ItemUp == target) {
            x->ItemUp = nullptr;
        }
        if (x->ItemDown == target) {
            x->ItemDown = nullptr;
        }
        if (x->ItemLeft == target) {
            x->ItemLeft = nullptr;
        }
        if (x->ItemRight == target) {
            x->ItemRight = nullptr;
        }
    }
}

}  // namespace

// Takes the piece off the board without destroying it: neighbours stop pointing at it, and it
// waits in the pool for CreateItem. Groups are not refreshed here, so callers that go on using
// them call RefreshAllNeighbors.
void ItemController::DeleteItem(Item* item) {
    if (item == nullptr) {
        return;
    }
    ClearLinksTo(mItems, item);
    item->SetItemState(ItemStateType::Delete);
    std::erase(mItems, item);
    // A piece listed twice in the pool would be handed out by CreateItem for two different cells.
    if (std::find(mDeleteItems.begin(), mDeleteItems.end(), item) == mDeleteItems.end()) {
        mDeleteItems.push_back(item);
    }
}

void ItemController::DeleteAllItems() {
    while (!mItems.empty()) {
        Item* item = mItems.front();
        item->SetItemState(ItemStateType::Delete);
        if (std::find(mDeleteItems.begin(), mDeleteItems.end(), item) == mDeleteItems.end()) {
            mDeleteItems.push_back(item);
        }
        mItems.erase(mItems.begin());
    }
}

// Walks leave their marks set, so this has to run before each new one, or pieces from the last
// walk would be skipped.
void ItemController::ClearVisit() {
    for (Item* item : mItems) {
        item->SetIsVisit(false);
    }
}

namespace {

// Depth-first walk over the four links. Marking a piece on entry stops the recursion from
// circling, for example in a two-by-two block.
void SearchGroup(Item* item, std::vector<Item*>& list) {
    item->SetIsVisit(true);
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
    for (Item* next : {item->ItemUp, item->ItemDown, item->ItemLeft, item->ItemRight}) {
        if (next != nullptr && !next->IsVisit()) {
            SearchGroup(next, list);
        }
    }
}

}  // namespace

// Fills the list with the whole linked group, the piece itself included. If A links right to B and
// B links down to C, asking for A gives A, B, C. A null piece gives an empty list, and a piece
// without links gives just itself.
void ItemController::GetItemNeighbors(Item* item, std::vector<Item*>& list) {
    list.clear();
    if (item == nullptr) {
        return;
    }
    if (item->ItemUp == nullptr && item->ItemDown == nullptr && item->ItemLeft == nullptr &&
        item->ItemRight == nullptr) {
        list.push_back(item);
        return;
    }
    ClearVisit();
    SearchGroup(item, list);
}

void ItemController::RefreshAllNeighbors() {
    for (Item* item : mItems) {
        item->RefreshNeighbors();
    }
}

// Cuts every link of both pieces, not just the one between them. In a row A-B-C, unlocking A and B
// leaves C on its own too.
void ItemController::UnlockTwoItem(Item* a, Item* b) {
    for (Item* p : {a, b}) {
        if (p != nullptr) {
            p->ItemUp = p->ItemDown = p->ItemLeft = p->ItemRight = nullptr;
            p->RefreshNeighbors();
        }
    }
    ClearLinksTo(mItems, a);
    ClearLinksTo(mItems, b);
    // Needed after the clearing above, since other pieces may have lost a link and their groups
    // have changed.
    RefreshAllNeighbors();
}

namespace {

// Lays the group out from one piece, following the links by one step each. With a step of 110 and
// the start at (0, 0), the right-hand neighbour lands at (110, 0) and the one above that at (110,
// 110).
void PlaceGroup(Item* item, engine::Vec3 pos, float step) {
    item->SetPosition(pos);
    item->transform()->SetLocalPosition(pos);
    item->SetIsVisit(true);
    const std::pair<Item*, engine::Vec3> next[4] = {{item->ItemUp, {0, step, 0}},
                                                    {item->ItemDown, {0, -step, 0}},
                                                    {item->ItemLeft, {-step, 0, 0}},
                                                    {item->ItemRight, {step, 0, 0}}};
    for (const auto& [n, offset] : next) {
        if (n != nullptr && !n->IsVisit()) {
            PlaceGroup(n, pos + offset, step);
        }
    }
}

}  // namespace

void ItemController::ItemNeighborMove(Item* item, engine::Vec3 pos) {
    if (item == nullptr) {
        return;
    }
    ClearVisit();
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    PlaceGroup(item, pos, rp.ItemSize + rp.ItemSpace);
}

// ---- touch

Item* ItemController::SelectItem(engine::Vec3 worldPoint) {
    if (mGameTutorial) {
        mGameTutorial->HideTutorialCreateFirstImg();
    }
    // Dropped before the search, so a touch that hits nothing leaves no old selection behind.
    mSelectItem = nullptr;
    for (Item* item : mItems) {
        if (item->NowState() != ItemStateType::Idle) {
            continue;
        }
        if (mGameTutorial && !mGameTutorial->ItemCanSelectByTutorial(item)) {
            continue;
        }
        if (item->SelectItem(worldPoint)) {
            mSelectItem = item;
            // The combo counts merges since the last successful selection, so it starts again
            // here.
            mComboCount = 0;
            return item;
        }
    }
    return nullptr;
}

void ItemController::DragToPosition(engine::Vec3 worldPoint) {
    // A piece can be deleted while it is held, for example by a merge; the state check then
    // ignores further drag moves.
    if (mSelectItem != nullptr && mSelectItem->NowState() != ItemStateType::Delete) {
        mSelectItem->DragToPosition(worldPoint);
    }
}

void ItemController::MoveEnd() {
    if (mSelectItem == nullptr || mSelectItem->NowState() == ItemStateType::Delete) {
        return;
    }
    if (mGameTutorial) {
        // The tutorial is told before the piece leaves Drag and before the selection is cleared.
        mGameTutorial->TutorialItemMoveEnd(mSelectItem);
    }
    if (mSelectItem->NowState() == ItemStateType::Drag) {
        mSelectItem->SetItemState(ItemStateType::DragEnd);
    }
    mSelectItem = nullptr;
}

// ---- power-up

engine::Vec3 ItemController::GetItemPosByPropTutorial() const {
    // The search starts with the zero point as its candidate, so a piece wins only if it is
    // strictly nearer to the cell at row 0, column 3. If zero is 100 away and pieces are 120 and
    // 60 away, the second piece's position is returned; with only the first, or an empty board,
    // the result is zero.
    const engine::Vec3 target = RuntimeParam::GetInstance().GetItemPos(UserData::IndexOf(0, 3));
    engine::Vec3 best = engine::Vec3::Zero();
    float bestDistance = engine::Vec3::Distance(best, target);
    for (Item* item : mItems) {
        const float d = engine::Vec3::Distance(item->Position(), target);
        if (d < bestDistance) {
            bestDistance = d;
            best = item->Position();
        }
    }
    return best;
}

/*
 * Moves pieces between cells and passes them from state to state. A change of cell sets row,
 * column and index at once while the picture catches up over later frames, so board logic sees the
 * new cell before the piece arrives. A released piece goes from DragEnd to Falldown while its
 * group mates travel in Follow. A merge ties a piece in FalldownMerge to one in Merging by a
 * pointer on each side, and whichever side leaves early frees the other.
 */
#include "board/ItemStates.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "board/BoardServices.h"
#include "board/IItemModel.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "board/ItemStateControl.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "record/RuntimeParam.h"
#include "record/UserData.h"

namespace {

engine::Vec3 CellCentre(int posIndex) {
    return RuntimeParam::GetInstance().GetItemPos(posIndex);
}

// Places a piece on a cell: index, row, column and the Position it moves to.
void MoveToCell(Item* m, int row, int col) {
    m->SetRow(row);
    m->SetCol(col);
    m->SetPosIndex(UserData::IndexOf(row, col));
    m->SetPosition(CellCentre(m->PosIndex()));
}

// Having this state object does not mean the piece is in Merging now, so the StateEnd below tests
// NowState() before acting on it.
ItemStateMerging* MergingOf(Item* p) {
    return static_cast<ItemStateMerging*>(p->StateControl()->GetState(ItemStateType::Merging));
}

ItemStateFalldownMerge* FalldownMergeOf(Item* p) {
    return static_cast<ItemStateFalldownMerge*>(
        p->StateControl()->GetState(ItemStateType::FalldownMerge));
}

}  // namespace

// ---- Idle

void ItemStateIdle::StateStart() {
    // Row and column are the source: index and target are rebuilt from them, whatever target the
    // piece had before.
    mItem->SetPosIndex(UserData::IndexOf(mItem->Row(), mItem->Col()));
    mItem->SetPosition(CellCentre(mItem->PosIndex()));
}

void ItemStateIdle::StateUpdate() {
    MoveTowardPosition(7.0f);
}

// ---- Delete

ItemStateDelete::ItemStateDelete(Item* item)
    : IItemState(item, ItemStateType::Delete), mImg(item->Img()) {}

void ItemStateDelete::StateStart() {
    if (mImg != nullptr) {
        mImg->ClearMaterial();
    }
    // The side links go before RefreshNeighbors, so that the refresh starts from a piece that has
    // none.
    mItem->ItemUp = mItem->ItemDown = mItem->ItemLeft = mItem->ItemRight = nullptr;
    mItem->SetIsVisit(false);
    mItem->SetToBubble(false);
    mItem->RefreshNeighbors();
    mItem->transform()->SetActive(false);
}

// ---- DragEnd

void ItemStateDragEnd::StateStart() {
    mIsPending = true;
    // Snap must run first, because it measures from the released Position, which the next loop
    // replaces with the cell centre.
    Snap();
    const std::vector<Item*> group = mItem->Neighbors();
    for (Item* m : group) {
        m->SetPosition(CellCentre(m->PosIndex()));
    }
    for (Item* m : group) {
        if (m != mItem) {
            m->SetItemState(ItemStateType::Follow);
        }
    }
}

// Tries the whole board for the nearest cell that CanPlace accepts. With no such cell, or when the
// nearest is the present one, the indices stay as they are.
void ItemStateDragEnd::Snap() {
    // During the tutorial the tutorial has already put the piece into its cell.
    if (!RuntimeParam::GetInstance().TutorialOff()) {
        return;
    }
    const engine::Vec3 released = mItem->Position();
    int choice = -1;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < UserData::CellCount; ++i) {
        if (!CanPlace(i)) {
            continue;
        }
        const float d = engine::Vec3::Distance(CellCentre(i), released);
        if (choice < 0 || d < best) {  // strictly nearer: ties keep the lower index
            choice = i;
            best = d;
        }
    }
    if (choice >= 0 && choice != mItem->PosIndex()) {
        RefreshPosIndex(choice);
    }
}

void ItemStateDragEnd::StateUpdate() {
    if (MoveTowardPosition(140.0f) && mIsPending) {
        mItem->SetItemState(ItemStateType::Falldown);
        mItemController->AfterAllFalldown();
    }
}

// ---- Falldown

void ItemStateFalldown::StateStart() {
    mFalldownSpeed = 30.0f;
    mIsPending = true;
    FindDrop();
}

// Lowers the group by the free run under its leader. From row 4 with placeable rows 0, 1 and 3,
// the walk takes 3, misses 2 and stops, so every member moves down one row and the group keeps its
// shape.
void ItemStateFalldown::FindDrop() {
    canPlaceRow.clear();
    const int col = mItem->Col();
    for (int r = UserData::TopRow; r >= 0; --r) {
        if (CanPlace(UserData::IndexOf(r, col))) {
            canPlaceRow.push_back(r);
        }
    }
    // The rows were gathered from the top down, but binary_search needs them ascending. Row -1 is
    // never in the list, which ends the walk at the floor.
    std::sort(canPlaceRow.begin(), canPlaceRow.end());
    int row = mItem->Row();
    while (std::binary_search(canPlaceRow.begin(), canPlaceRow.end(), row - 1)) {
        --row;
    }
    const int rows = mItem->Row() - row;
    if (rows <= 0) {
        IsFallDownTrue = false;
        return;
    }
    const std::vector<Item*> group = mItem->Neighbors();
    // All cells are set before a mate enters Follow, because Follow's start chooses no target of
    // its own.
    for (Item* m : group) {
        MoveToCell(m, m->Row() - rows, m->Col());
    }
    for (Item* m : group) {
        if (m != mItem) {
            m->SetItemState(ItemStateType::Follow);
        }
    }
    IsFallDownTrue = true;
}

void ItemStateFalldown::StateUpdate() {
    FallStep(mFalldownSpeed, mIsPending);
}

// ---- Follow

void ItemStateFollow::StateStart() {
    mFalldownSpeed = 30.0f;
    mIsPending = true;
}

void ItemStateFollow::StateUpdate() {
    FallStep(mFalldownSpeed, mIsPending);
}

// ---- FalldownMerge

void ItemStateFalldownMerge::StateStart() {
    // Entering clears the partner, so SetPartner has to come after the state change. The index is
    // kept before MoveToCell overwrites it; Release needs it for the way back.
    mPartner = nullptr;
    mFromIndex = mItem->PosIndex();
    MoveToCell(mItem, mItem->Row() - 1, mItem->Col());
    mIsPending = true;
}

void ItemStateFalldownMerge::StateEnd() {
    mIsPending = false;
    // Emptying the pointer before the call keeps the two pieces from releasing each other in a
    // circle. The Mover test leaves alone a partner that now waits for another piece.
    Item* partner = std::exchange(mPartner, nullptr);
    if (partner != nullptr && partner->NowState() == ItemStateType::Merging &&
        MergingOf(partner)->Mover() == mItem) {
        MergingOf(partner)->Release();
    }
}

void ItemStateFalldownMerge::Release() {
    mPartner = nullptr;
    // Back to the cell it came from (still free unless something fell into it: the snap
    // then finds the nearest free one).
    MoveToCell(mItem, UserData::RowOf(mFromIndex), UserData::ColOf(mFromIndex));
    mItem->SetItemState(ItemStateType::DragEnd);
}

void ItemStateFalldownMerge::StateUpdate() {
    if (!MoveTowardPosition(30.0f) || !mIsPending) {
        return;
    }
    mIsPending = false;
    // Walks a copy, as a merge may change the item list. This piece already carries its target row
    // and column, so a match is a piece in the cell it has just entered.
    for (Item* other : std::vector<Item*>(*mItems)) {
        if (other == mItem || other->Row() != mItem->Row() || other->Col() != mItem->Col()) {
            continue;
        }
        if (other->Number() == mItem->Number() && !other->IsBubble() && !mItem->IsBubble()) {
            if (other == mPartner) {
                // The awaited merge: neither side lets the other go any more.
                MergingOf(other)->SetMover(nullptr);
                mPartner = nullptr;
            }
            // After a merge the method returns without giving this piece a new state; a refused
            // merge goes on to Idle below.
            if (mItemController->MergeItem(mItem, other)) {
                mItemController->RefreshAllNeighbors();
                mItemController->AfterAllFalldown();
                return;
            }
            break;
        }
    }
    mItem->SetItemState(ItemStateType::Idle);
    mItemController->RefreshAllNeighbors();
    mItemController->AfterAllFalldown();
}

// ---- Merging

void ItemStateMerging::StateStart() {
    // Both are cleared on entry, so HoldForPop and SetMover take effect only when called after the
    // change to Merging.
    mHeldByPop = false;
    mMover = nullptr;
}

void ItemStateMerging::StateEnd() {
    mHeldByPop = false;
    Item* mover = std::exchange(mMover, nullptr);
    if (mover != nullptr && mover->NowState() == ItemStateType::FalldownMerge &&
        FalldownMergeOf(mover)->Partner() == mItem) {
        FalldownMergeOf(mover)->Release();
    }
}

void ItemStateMerging::Release() {
    // Cleared first, so that leaving Merging finds no mover to send back.
    mMover = nullptr;
    mItem->SetIsShow(true);
    mItem->SetItemState(ItemStateType::DragEnd);
}

// ---- Rise

void ItemStateRise::StateStart() {
    // The upper cell is taken at the start, before the picture has moved.
    MoveToCell(mItem, mItem->Row() + 1, mItem->Col());
    mIsPending = true;
}

void ItemStateRise::StateUpdate() {
    if (MoveTowardPosition(7.0f) && mIsPending) {
        mItem->SetItemState(ItemStateType::Idle);
    }
}

void ItemStateRise::StateEnd() {
    mIsPending = false;
    // Saving here covers every way out of Rise, at the price of one save for each rising piece.
    board::Model().SaveItemData();
}

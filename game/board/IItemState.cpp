/*
 * Gives the piece states their shared placement tests, cell updates and landing logic. A group
 * moves as one, so a target index for the owning piece becomes an offset for each member, which
 * CanPlace or CanPlaceBySameNumber tests and RefreshPosIndex writes to the cells. FallStep carries
 * a descent frame by frame; on landing, CheckFalldownMerge either starts a merge or lets the piece
 * rest, save and ask for a new row. The controller pointer has to be set before any landing, as
 * those steps use it unchecked.
 */
#include "board/IItemState.h"

#include <algorithm>

#include "board/BoardServices.h"
#include "board/IItemModel.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "engine/scene/Node.h"
#include "record/UserData.h"

IItemState::IItemState(Item* item, ItemStateType type)
    : mItem(item), mItemStateType(type), mItems(&item->Items()) {}

bool IItemState::InGroup(const Item* other) const {
    const auto& group = mItem->Neighbors();
    return std::find(group.begin(), group.end(), other) != group.end();
}

bool IItemState::IsHaveItem(int posIndex) const {
    for (Item* x : *mItems) {
        if (x->PosIndex() == posIndex && !InGroup(x)) {
            return true;
        }
    }
    return false;
}

bool IItemState::IsHaveItemBySameNumber(int posIndex, int number) const {
    for (Item* x : *mItems) {
        // True means blocked: a bubble blocks whatever number is asked for, while an empty cell or
        // an equal ordinary number gives false.
        if (x->PosIndex() == posIndex && !InGroup(x) && (x->IsBubble() || x->Number() != number)) {
            return true;
        }
    }
    return false;
}

namespace {

// Shifts the group so that the piece lands on posIndex; false when a member leaves the
// board or `blocked` says its landing cell is taken.
template <class Blocked>
bool CanShiftGroup(Item* piece, int posIndex, Blocked&& blocked) {
    const int colOffset = UserData::ColOf(posIndex) - piece->Col();
    const int rowOffset = UserData::RowOf(posIndex) - piece->Row();
    for (Item* m : piece->Neighbors()) {
        const int c = m->Col() + colOffset;
        const int r = m->Row() + rowOffset;
        // Tested before the index is formed: with six columns, column 6 of row 0 would otherwise
        // pass as index 6, the first cell of row 1.
        if (!UserData::IsOnBoard(r, c)) {
            return false;
        }
        if (blocked(UserData::IndexOf(r, c), m)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IItemState::CanPlace(int posIndex) const {
    return CanShiftGroup(mItem, posIndex, [this](int cell, Item*) { return IsHaveItem(cell); });
}

bool IItemState::CanPlaceBySameNumber(int posIndex) const {
    return CanShiftGroup(mItem, posIndex, [this](int cell, Item* m) {
        return IsHaveItemBySameNumber(cell, m->Number());
    });
}

void IItemState::RefreshPosIndex(int posIndex) {
    // Taken before the loop, because the owning piece is in its own group and its index changes
    // there. With six columns, going from 2 to 8 gives 6, one row up for each member. A sideways
    // shift past an edge would wrap into another row, so the target must be known to fit.
    const int delta = posIndex - mItem->PosIndex();
    for (Item* m : mItem->Neighbors()) {
        const int idx = m->PosIndex() + delta;
        m->SetPosIndex(idx);
        m->SetRow(UserData::RowOf(idx));
        m->SetCol(UserData::ColOf(idx));
    }
}

bool IItemState::CheckFalldownMerge(Item* piece) {
    if (piece == nullptr) {
        return false;
    }
    const auto& group = piece->Neighbors();
    auto inGroup = [&group](const Item* x) {
        return std::find(group.begin(), group.end(), x) != group.end();
    };
    // Members resting on an outside piece.
    neighbors = group;
    // Members over an empty cell, on the floor or on their own group have no say in the merge and
    // are dropped.
    std::erase_if(neighbors, [&](Item* m) {
        bool occupied = false;
        for (Item* x : *mItems) {
            if (x->PosIndex() == m->PosIndex() - UserData::MaxCol) {
                if (inGroup(x)) {
                    return true;
                }
                occupied = true;
            }
        }
        return !occupied;
    });
    needFalldownMerge.clear();
    auto isKey = [this](Item* m) {
        return std::any_of(needFalldownMerge.begin(), needFalldownMerge.end(),
                           [m](const auto& p) { return p.first == m; });
    };
    auto isValue = [this](Item* x) {
        return std::any_of(needFalldownMerge.begin(), needFalldownMerge.end(),
                           [x](const auto& p) { return p.second == x; });
    };
    for (Item* m : neighbors) {
        for (Item* x : *mItems) {
            if (x->NowState() == ItemStateType::Merging || x->IsBubble() || m->IsBubble() ||
                x == m) {
                continue;
            }
            // Pairs are one to one: a member takes one target, and a target receives one member.
            if (x->Number() == m->Number() && x->Col() == m->Col() && x->Row() == m->Row() - 1 &&
                !isKey(m) && !isValue(x)) {
                needFalldownMerge.emplace_back(m, x);
            }
        }
    }
    // All or nothing: if two members rest on outside pieces and only one finds an equal number, 1
    // < 2 and the group just lands. A member hanging over a gap was dropped above and does not
    // prevent the merge.
    if (needFalldownMerge.empty() || needFalldownMerge.size() < neighbors.size()) {
        return false;
    }
    for (auto& [m, x] : needFalldownMerge) {
        mItemController->UnlockTwoItem(m, x);
    }
    mItemController->RefreshAllNeighbors();
    for (auto& [m, x] : needFalldownMerge) {
        m->SetFalldownMerge(x);
    }
    // A landing merge releases any other group still being dragged.
    if (Item* selected = mItemController->selectItem()) {
        // Both lists are copied, so a state change that alters a group or the board list cannot
        // upset the loop.
        const std::vector<Item*> selectedGroup = selected->Neighbors();
        for (Item* x : std::vector<Item*>(*mItems)) {
            if (x->NowState() == ItemStateType::Drag &&
                std::find(selectedGroup.begin(), selectedGroup.end(), x) == selectedGroup.end()) {
                x->SetItemState(ItemStateType::DragEnd);
            }
        }
    }
    return true;
}

bool IItemState::AtPosition() const {
    return mItem->transform()->LocalPosition() == mItem->Position();
}

bool IItemState::MoveTowardPosition(float speed) {
    engine::Node* t = mItem->transform();
    const engine::Vec3 at = t->LocalPosition();
    if (at == mItem->Position()) {
        return true;  // resting: nothing to move
    }
    t->SetLocalPosition(engine::Vec3::MoveTowards(at, mItem->Position(), speed));
    return AtPosition();
}

void IItemState::FallStep(float& speed, bool& pending) {
    if (!AtPosition()) {
        MoveTowardPosition(speed);
        speed += 1.0f;
        return;
    }
    if (!pending) {
        return;
    }
    // Resets the speed for the next fall, which then moves by 30, 31, 32 and so on. Landing is
    // handled on the call after the one that reaches the position, since a moving step returns
    // early.
    speed = 30.0f;
    if (!CheckFalldownMerge(mItem)) {
        mItem->SetItemState(ItemStateType::Idle);
        board::Model().SaveItemData();
        mItemController->CheckCanCreateRowItems();
    }
}

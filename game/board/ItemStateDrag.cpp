/*
 * Moves a dragged piece together with the group linked to it. Each move first works out how far
 * the group may go, clamps the target to that, and shifts the whole group. When the piece enters
 * another cell, the group's cells are updated, equal numbers merge, the group may jump one step
 * further towards the finger, and pieces that lost their support fall. The limits are stored on
 * each piece, so members can read one another's.
 */
#include "board/ItemStateDrag.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "board/BoardServices.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "engine/scene/Node.h"
#include "record/RuntimeParam.h"
#include "record/UserData.h"

namespace {

engine::Vec3 CellCentre(int posIndex) {
    return RuntimeParam::GetInstance().GetItemPos(posIndex);
}

enum class Dir { None, Up, Down, Left, Right };

}  // namespace

ItemStateDrag::ItemStateDrag(Item* item) : IItemState(item, ItemStateType::Drag) {
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    mHalfItemSize = {rp.HalfItemSize, rp.HalfItemSize};
    mItemSize = {rp.ItemSize, rp.ItemSize};
}

void ItemStateDrag::StateStart() {
    // -1 is no cell, so a new drag may snap to any cell, even the last one of the drag before.
    mLastOptimizeHnadFeelPosIndex = -1;
    if (!mItem->IsBubble()) {
        mItem->transform()->SetAsLastSibling();  // above every other piece
    }
    CheckBorder();
}

void ItemStateDrag::StateUpdate() {
    CheckBorder();
}

// Finds the free distance in each direction. With a half size of 50, this piece at x 0 and a
// blocker at x 200, the right border is 150 and the piece may move 100, until the edges touch. An
// equal number sets the border at 250, so the piece may move 200, right onto it.
void ItemStateDrag::CheckBorder() {
    const float half = mHalfItemSize.x;
    const float gap = RuntimeParam::GetInstance().ItemSpace;
    // The border only gets tighter in the loop below, so it must be reset first or old obstacles
    // would still hold the piece.
    mItem->ResetMoveBorder();
    DragBorder& border = mItem->MoveBorder();
    const engine::Vec3 p = mItem->Position();
    for (Item* o : *mItems) {
        if (InGroup(o)) {
            continue;
        }
        const engine::Vec3 op = o->Position();
        // Bubbles always block; an equal number (stars included) lets the piece through.
        const bool blocking = mItem->IsBubble() || o->Number() != mItem->Number();
        const bool sameRowBand = op.y - half - gap <= p.y && p.y <= op.y + half + gap;
        if (p.x > op.x && sameRowBand) {
            border.left = std::max(border.left, blocking ? op.x + half : op.x - half);
        } else if (p.x < op.x && sameRowBand) {
            border.right = std::min(border.right, blocking ? op.x - half : op.x + half);
        }
        const bool sameColBand = op.x - half - gap <= p.x && p.x <= op.x + half + gap;
        if (p.y < op.y && sameColBand) {
            border.top = std::min(border.top, blocking ? op.y - half : op.y + half);
        } else if (p.y > op.y && sameColBand) {
            border.bottom = std::max(border.bottom, blocking ? op.y + half : op.y - half);
        }
    }
    moveUpY = std::fabs(border.top - half - p.y);
    moveDownY = std::fabs(border.bottom + half - p.y);
    moveLeftX = std::fabs(border.left + half - p.x);
    moveRightX = std::fabs(border.right - half - p.x);
    // The other members' own limits (each member computes them in its own drag state).
    const auto& group = mItem->Neighbors();
    for (size_t i = 1; i < group.size(); ++i) {
        Item* m = group[i];
        const DragBorder& mb = m->MoveBorder();
        const engine::Vec3 mp = m->Position();
        moveUpY = std::min(moveUpY, std::fabs(mb.top - half - mp.y));
        moveDownY = std::min(moveDownY, std::fabs(mb.bottom + half - mp.y));
        moveLeftX = std::min(moveLeftX, std::fabs(mb.left + half - mp.x));
        moveRightX = std::min(moveRightX, std::fabs(mb.right - half - mp.x));
    }
}

void ItemStateDrag::DragToPosition(engine::Vec3 point) {
    const float px = RuntimeParam::GetInstance().NormalizePX;
    mTargetPos = {point.x * px, point.y * px, 0.0f};
    // The room must be measured from the current position before the target is clamped to it.
    CheckBorder();
    // Keeps the target before clamping, so the later steps know where the finger really is even
    // when the piece was held back.
    mLastPos = mTargetPos;
    const engine::Vec3 p = mItem->Position();
    mTargetPos.x = std::min(std::max(mTargetPos.x, p.x - moveLeftX), p.x + moveRightX);
    mTargetPos.y = std::max(std::min(mTargetPos.y, p.y + moveUpY), p.y - moveDownY);
    mItemController->ItemNeighborMove(mItem, mTargetPos);
    MovingUpItemFalldown(mLastPos);
}

// Does nothing more until the piece has entered a cell where it can be placed. Merging runs twice:
// for the cell just entered, and again because the jump towards the finger can bring members onto
// equal numbers.
void ItemStateDrag::MovingUpItemFalldown(engine::Vec3 finger) {
    // Read before the cells are updated, as pieces above the cell being left may now have to fall.
    const int notedCol = mItem->Col();
    if (!RefreshRowAndColByMove()) {
        return;
    }
    MovingMerge();
    OptimizeHnadFeel(finger);
    MovingMerge();
    // Pieces that lost their support drop at once; the dragged group then sits on its cell.
    // The noted column, the group's column now, then every column in order.
    std::array<int, 2 + UserData::MaxCol> cols{notedCol, mItem->Col()};
    for (int c = 0; c < UserData::MaxCol; ++c) {
        cols[static_cast<size_t>(2 + c)] = c;
    }
    for (int c : cols) {
        board::PooledList<Item*> column;
        for (Item* x : *mItems) {
            if (x->Col() == c && !InGroup(x)) {
                column->push_back(x);
            }
        }
        if (!column->empty() && mItemController->ItemsFalldown(*column)) {
            mItemController->ItemNeighborMove(mItem, CellCentre(mItem->PosIndex()));
        }
    }
}

// Looks for another cell whose square holds the piece's centre. Edges belong to both squares, and
// the lower index wins. If the group cannot be placed there, it goes back to the centre of its
// current cell and the answer is false.
bool ItemStateDrag::RefreshRowAndColByMove() {
    const float half = mHalfItemSize.x;
    const engine::Vec3 at = mItem->transform()->LocalPosition();
    int found = -1;
    for (int i = 0; i < UserData::CellCount; ++i) {
        if (i == mItem->PosIndex()) {
            continue;
        }
        const engine::Vec3 c = CellCentre(i);
        if (at.x >= c.x - half && at.x <= c.x + half && at.y >= c.y - half && at.y <= c.y + half) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        return false;
    }
    if (CanPlaceBySameNumber(found)) {
        RefreshPosIndex(found);
        return true;
    }
    mItemController->ItemNeighborMove(mItem, CellCentre(mItem->PosIndex()));
    return false;
}

void ItemStateDrag::MovingMerge() {
    merges.clear();
    beforeNeighbors.clear();
    // A copy, because merging and refreshing can change the piece's own neighbour list while it is
    // still needed here.
    const std::vector<Item*> group = mItem->Neighbors();
    auto inGroup = [&group](const Item* x) {
        return std::find(group.begin(), group.end(), x) != group.end();
    };
    for (Item* m : group) {
        if (m != mItem &&
            std::find(beforeNeighbors.begin(), beforeNeighbors.end(), m) == beforeNeighbors.end()) {
            beforeNeighbors.push_back(m);
        }
        for (Item* x : *mItems) {
            if (inGroup(x) || x->PosIndex() != m->PosIndex() || x->Number() != m->Number()) {
                continue;
            }
            // Each member and each outside piece takes part in one merge at most. The pairs are
            // collected first and merged afterwards, so mItems is not changed while it is being
            // walked.
            const bool known = std::any_of(merges.begin(), merges.end(), [m, x](const auto& e) {
                return e.first == m || e.second == x;
            });
            if (!known) {
                merges.emplace_back(m, x);
            }
        }
    }
    for (auto& [m, x] : merges) {
        mItemController->MergeItem(m, x);
    }
    if (merges.empty()) {
        return;
    }
    mItemController->RefreshAllNeighbors();
    // A merge can break the group apart. Members no longer tied to the dragged piece must leave
    // the Drag state, or they would stay in it without being moved.
    for (Item* f : beforeNeighbors) {
        if (!InGroup(f) && f->NowState() == ItemStateType::Drag) {
            f->SetItemState(ItemStateType::Idle);
        }
    }
    mItemController->AfterAllFalldown();
}

// Jumps a group of one or two to the nearest free cell in the finger's direction; larger groups
// are left alone.
void ItemStateDrag::OptimizeHnadFeel(engine::Vec3 finger) {
    const std::vector<Item*> group = mItem->Neighbors();
    if (group.size() > 2) {
        return;
    }
    const engine::Vec3 p = mItem->Position();
    Dir dir = Dir::None;
    // Up and down are tested first, so left or right is chosen only when the finger's height
    // equals the piece's exactly.
    if (finger.y > p.y) {
        dir = Dir::Up;
    } else if (finger.y < p.y) {
        dir = Dir::Down;
    } else if (finger.x < p.x) {
        dir = Dir::Left;
    } else if (finger.x > p.x) {
        dir = Dir::Right;
    }
    if (dir == Dir::None) {
        return;
    }
    const int row = mItem->Row();
    const int col = mItem->Col();
    board::PooledList<int> candidates;
    for (int i = 0; i < UserData::CellCount; ++i) {
        const int r = UserData::RowOf(i);
        const int c = UserData::ColOf(i);
        const bool ahead =
            (dir == Dir::Up && c == col && r > row) || (dir == Dir::Down && c == col && r < row) ||
            (dir == Dir::Left && r == row && c < col) || (dir == Dir::Right && r == row && c > col);
        if (ahead && CanPlaceBySameNumber(i)) {
            candidates->push_back(i);
        }
    }
    // A piece of another number between a member and its target cell blocks the way.
    std::erase_if(*candidates, [&](int cand) {
        for (Item* m : group) {
            // Members keep their offset to the dragged piece: with the piece at 8, a member at 9
            // and a candidate of 20, the member's target is 21.
            const int target = cand + m->PosIndex() - mItem->PosIndex();
            for (Item* x : *mItems) {
                if (InGroup(x) || x->Number() == m->Number()) {
                    continue;
                }
                bool onTheWay = false;
                switch (dir) {
                    case Dir::Up:
                        // Within one column a higher index means a higher row, so comparing
                        // indices is enough to tell whether the piece lies before the target.
                        onTheWay =
                            x->Col() == m->Col() && x->Row() >= m->Row() && x->PosIndex() <= target;
                        break;
                    case Dir::Down:
                        onTheWay =
                            x->Col() == m->Col() && x->Row() <= m->Row() && x->PosIndex() >= target;
                        break;
                    case Dir::Left:
                        onTheWay =
                            x->Row() == m->Row() && x->Col() <= m->Col() && x->PosIndex() >= target;
                        break;
                    case Dir::Right:
                        onTheWay =
                            x->Row() == m->Row() && x->Col() >= m->Col() && x->PosIndex() <= target;
                        break;
                    case Dir::None:
                        break;
                }
                if (onTheWay) {
                    return true;
                }
            }
        }
        return false;
    });
    if (candidates->empty()) {
        return;
    }
    // Puts the nearest cell first. Going up from 8 with 14 and 20 open, 14 is taken; going down or
    // left the nearest has the highest index.
    if (dir == Dir::Up || dir == Dir::Right) {
        std::sort(candidates->begin(), candidates->end());
    } else {
        std::sort(candidates->begin(), candidates->end(), std::greater<int>());
    }
    const int chosen = candidates->front();
    // The same cell is not chosen twice in a row, so the group does not keep jumping back to it.
    if (chosen == mLastOptimizeHnadFeelPosIndex || chosen == mItem->PosIndex()) {
        return;
    }
    mLastOptimizeHnadFeelPosIndex = chosen;
    const int dRow = UserData::RowOf(chosen) - row;
    const int dCol = UserData::ColOf(chosen) - col;
    // The step was worked out beforehand, since this loop also changes the dragged piece itself.
    // Row, column, index and position have to change together, and one step for all keeps the
    // group's shape.
    for (Item* m : group) {
        m->SetRow(m->Row() + dRow);
        m->SetCol(m->Col() + dCol);
        m->SetPosIndex(UserData::IndexOf(m->Row(), m->Col()));
        m->SetPosition(CellCentre(m->PosIndex()));
    }
}

#pragma once
// Held under the player's finger. The selected piece's drag state moves the whole
// group within its limits, merges members that slide onto equal pieces, drops pieces
// that lose their support, and corrects the group's cells when the finger runs ahead.
#include <utility>
#include <vector>

#include "board/IItemState.h"
#include "engine/base/Math.h"

class ItemStateDrag : public IItemState {
  public:
    explicit ItemStateDrag(Item* item);
    void StateStart() override;
    void StateUpdate() override;
    void StateEnd() override {}

    // A move of the finger to `point` (world units).
    void DragToPosition(engine::Vec3 point);

    float MoveUpY() const { return moveUpY; }
    float MoveDownY() const { return moveDownY; }
    float MoveLeftX() const { return moveLeftX; }
    float MoveRightX() const { return moveRightX; }

  private:
    void CheckBorder();
    void MovingUpItemFalldown(engine::Vec3 finger);
    bool RefreshRowAndColByMove();
    void MovingMerge();
    void OptimizeHnadFeel(engine::Vec3 finger);

    engine::Vec2 mHalfItemSize;
    engine::Vec2 mItemSize;
    float moveUpY = 0.0f;
    float moveDownY = 0.0f;
    float moveLeftX = 0.0f;
    float moveRightX = 0.0f;
    int mLastOptimizeHnadFeelPosIndex = -1;
    engine::Vec3 mTargetPos;
    engine::Vec3 mLastPos;  // the unclamped target of the last move: where the finger is
    std::vector<std::pair<Item*, Item*>> merges;  // dragged member -> piece it merges into
    std::vector<Item*> beforeNeighbors;
};

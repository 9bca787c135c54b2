#pragma once
// The piece states other than Drag. Movement speeds are maximum distances per frame in
// the board's local units (the game runs at 60 frames per second), not scaled by time.
#include <vector>

#include "board/IItemState.h"

namespace engine {
class Image;
}

// Resting in its cell.
class ItemStateIdle : public IItemState {
  public:
    explicit ItemStateIdle(Item* item) : IItemState(item, ItemStateType::Idle) {}
    void StateStart() override;
    void StateUpdate() override;
    void StateEnd() override {}
};

// Removed from the board, waiting in the pool.
class ItemStateDelete : public IItemState {
  public:
    explicit ItemStateDelete(Item* item);
    void StateStart() override;
    void StateUpdate() override {}
    void StateEnd() override {}

  private:
    engine::Image* mImg = nullptr;  // the piece's "Bg" image
};

// Released: snapping to a cell before falling.
class ItemStateDragEnd : public IItemState {
  public:
    explicit ItemStateDragEnd(Item* item) : IItemState(item, ItemStateType::DragEnd) {}
    void StateStart() override;
    void StateUpdate() override;
    void StateEnd() override { mIsPending = false; }

  private:
    void Snap();
    bool mIsPending = false;
};

// Dropping as far as the column allows, leading its group.
class ItemStateFalldown : public IItemState {
  public:
    explicit ItemStateFalldown(Item* item) : IItemState(item, ItemStateType::Falldown) {}
    void StateStart() override;
    void StateUpdate() override;
    void StateEnd() override { mIsPending = false; }

    bool IsFallDownTrue = false;  // the last start really moved the group down

  private:
    void FindDrop();
    float mFalldownSpeed = 30.0f;
    bool mIsPending = false;
    std::vector<int> canPlaceRow;
};

// Moving to a cell chosen by its group's leader.
class ItemStateFollow : public IItemState {
  public:
    explicit ItemStateFollow(Item* item) : IItemState(item, ItemStateType::Follow) {}
    void StateStart() override;
    void StateUpdate() override;
    void StateEnd() override { mIsPending = false; }

  private:
    float mFalldownSpeed = 30.0f;
    bool mIsPending = false;
};

// Moving one row down into an equal piece to merge.
class ItemStateFalldownMerge : public IItemState {
  public:
    explicit ItemStateFalldownMerge(Item* item) : IItemState(item, ItemStateType::FalldownMerge) {}
    void StateStart() override;
    void StateUpdate() override;
    void StateEnd() override { mIsPending = false; }

  private:
    bool mIsPending = false;
};

// Waiting to be merged into, or held by the new-number effect.
class ItemStateMerging : public IItemState {
  public:
    explicit ItemStateMerging(Item* item) : IItemState(item, ItemStateType::Merging) {}
    void StateStart() override {}
    void StateUpdate() override {}
    void StateEnd() override {}
};

// Moving one row up while a new row enters.
class ItemStateRise : public IItemState {
  public:
    explicit ItemStateRise(Item* item) : IItemState(item, ItemStateType::Rise) {}
    void StateStart() override;
    void StateUpdate() override;
    void StateEnd() override;

  private:
    bool mIsPending = false;
};

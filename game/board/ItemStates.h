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

// Moving one row down into an equal piece to merge. The piece it moves into waits in
// Merging; whichever of the two leaves its state first without the merge lets the other
// go (Release), so that neither is left waiting for a piece that is gone.
class ItemStateFalldownMerge : public IItemState {
  public:
    explicit ItemStateFalldownMerge(Item* item) : IItemState(item, ItemStateType::FalldownMerge) {}
    void StateStart() override;
    void StateUpdate() override;
    // Releases the partner when it still waits for this piece.
    void StateEnd() override;

    // The piece this one merges into (set right after entering), or none.
    Item* Partner() const { return mPartner; }
    void SetPartner(Item* partner) { mPartner = partner; }
    // The partner has let go of this piece: it goes back to the cell it came from and
    // falls again (DragEnd).
    void Release();

  private:
    bool mIsPending = false;
    Item* mPartner = nullptr;
    int mFromIndex = 0;  // the cell it left, one row up
};

// Waiting to be merged into, or held by the new-number effect.
class ItemStateMerging : public IItemState {
  public:
    explicit ItemStateMerging(Item* item) : IItemState(item, ItemStateType::Merging) {}
    void StateStart() override;
    void StateUpdate() override {}
    // Releases a mover still on its way to this piece.
    void StateEnd() override;

    // Held by the new-number pop until the pop hands it back.
    bool IsHeldByPop() const { return mHeldByPop; }
    void HoldForPop() { mHeldByPop = true; }
    // The piece moving down to merge into this one (FalldownMerge), or none.
    Item* Mover() const { return mMover; }
    void SetMover(Item* mover) { mMover = mover; }
    // The mover has let go of this piece: it snaps and falls like a released piece.
    void Release();

  private:
    bool mHeldByPop = false;
    Item* mMover = nullptr;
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

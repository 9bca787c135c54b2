#pragma once
// Base of the piece states: the owning piece, and the placement tests that every state
// shares. Below, the group is the owning piece's Neighbors and an outside piece is a
// board piece not in that group.
#include <utility>
#include <vector>

#include "board/ItemStateType.h"

class Item;
class ItemController;

class IItemState {
  public:
    IItemState(Item* item, ItemStateType type);
    virtual ~IItemState() = default;
    IItemState(const IItemState&) = delete;
    IItemState& operator=(const IItemState&) = delete;

    virtual void StateStart() = 0;
    virtual void StateUpdate() = 0;
    virtual void StateEnd() = 0;
    ItemStateType GetItemStateType() const { return mItemStateType; }
    // Set by the machine each time the state is entered.
    void SetItemController(ItemController* controller) { mItemController = controller; }

  protected:
    // An outside piece has that index.
    bool IsHaveItem(int posIndex) const;
    // The whole group fits with the owning piece on posIndex: every shifted member stays
    // on the board and lands on no outside piece.
    bool CanPlace(int posIndex) const;
    // An outside piece at posIndex is a bubble or has another number.
    bool IsHaveItemBySameNumber(int posIndex, int number) const;
    // Like CanPlace, but a member may land on an outside piece of its own number (a
    // drag landing there merges).
    bool CanPlaceBySameNumber(int posIndex) const;
    // Moves the group's logical cells by posIndex - the piece's index (positions stay).
    void RefreshPosIndex(int posIndex);
    // A resting group merges downward when every member resting on an outside piece
    // rests on an equal number.
    bool CheckFalldownMerge(Item* piece);

    bool InGroup(const Item* other) const;
    // Moves the piece's scene object toward its Position by at most `speed`; true once there.
    bool MoveTowardPosition(float speed);
    bool AtPosition() const;
    // Falldown and Follow share their per-frame step: move with a speed that grows by 1
    // each frame, then land (merge downward, or rest, save and test for a new row).
    void FallStep(float& speed, bool& pending);

    Item* mItem;
    ItemStateType mItemStateType;
    std::vector<Item*>* mItems;
    ItemController* mItemController = nullptr;
    std::vector<Item*> neighbors;                            // scratch of the fall-merge test
    std::vector<std::pair<Item*, Item*>> needFalldownMerge;  // scratch pairs, in order found
};

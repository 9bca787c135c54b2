#pragma once
// One piece's state machine: one instance of each of the nine states.
#include <array>
#include <memory>

#include "board/ItemStateType.h"

class Item;
class ItemController;
class IItemState;

class ItemStateControl {
  public:
    ItemStateControl(Item* item, ItemController* controller);
    ~ItemStateControl();
    ItemStateControl(const ItemStateControl&) = delete;
    ItemStateControl& operator=(const ItemStateControl&) = delete;

    // Nothing when `type` is already current (a new piece's first Idle runs no start).
    void SetItemState(ItemStateType type);
    void StateUpdate();
    ItemStateType GetItemStateType() const { return mItemStateType; }
    IItemState* GetItemState() const;
    // The state object of a type (each exists once per piece).
    IItemState* GetState(ItemStateType type) const;

  private:
    ItemStateType mItemStateType = ItemStateType::Idle;
    ItemController* mItemController;
    std::array<std::unique_ptr<IItemState>, 9> mItemStates;  // indexed by the state's value
};

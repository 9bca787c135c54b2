/*
 * Holds the states of one piece and switches between them. The constructor builds every state
 * object once, so a switch only changes which one is current and allocates nothing. SetItemState
 * ends the old state and starts the new one, and StateUpdate passes each update to the current
 * one.
 */
#include "board/ItemStateControl.h"

#include "board/IItemState.h"
#include "board/ItemStateDrag.h"
#include "board/ItemStates.h"

ItemStateControl::ItemStateControl(Item* item, ItemController* controller)
    : mItemController(controller) {
    mItemStates[static_cast<int>(ItemStateType::Idle)] = std::make_unique<ItemStateIdle>(item);
    mItemStates[static_cast<int>(ItemStateType::Delete)] = std::make_unique<ItemStateDelete>(item);
    mItemStates[static_cast<int>(ItemStateType::Drag)] = std::make_unique<ItemStateDrag>(item);
    mItemStates[static_cast<int>(ItemStateType::DragEnd)] =
        std::make_unique<ItemStateDragEnd>(item);
    mItemStates[static_cast<int>(ItemStateType::Falldown)] =
        std::make_unique<ItemStateFalldown>(item);
    mItemStates[static_cast<int>(ItemStateType::Follow)] = std::make_unique<ItemStateFollow>(item);
    mItemStates[static_cast<int>(ItemStateType::FalldownMerge)] =
        std::make_unique<ItemStateFalldownMerge>(item);
    mItemStates[static_cast<int>(ItemStateType::Merging)] =
        std::make_unique<ItemStateMerging>(item);
    mItemStates[static_cast<int>(ItemStateType::Rise)] = std::make_unique<ItemStateRise>(item);
    // Every slot must be filled by now, as this loop uses each without a null test.
    for (auto& s : mItemStates) {
        s->SetItemController(controller);
    }
}

// Defined here because the header only declares IItemState, and unique_ptr needs the full type to
// delete it.
ItemStateControl::~ItemStateControl() = default;

void ItemStateControl::SetItemState(ItemStateType type) {
    if (type == mItemStateType) {
        return;
    }
    GetItemState()->StateEnd();
    // Changed between end and start, so code run by StateStart already sees the new type.
    mItemStateType = type;
    IItemState* next = GetItemState();
    next->SetItemController(mItemController);
    next->StateStart();
}

void ItemStateControl::StateUpdate() {
    GetItemState()->StateUpdate();
}

IItemState* ItemStateControl::GetItemState() const {
    return GetState(mItemStateType);
}

IItemState* ItemStateControl::GetState(ItemStateType type) const {
    return mItemStates[static_cast<int>(type)].get();
}

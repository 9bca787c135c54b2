#pragma once
// The board's effects as the board uses them (ItemEffect, in board_model/).
class Item;

class IItemEffect {
  public:
    virtual ~IItemEffect() = default;
    // Every frame, with the board's update.
    virtual void Update() = 0;
    virtual void ShowMergeEffect(int posIndex, int num) = 0;
    // Holds `item` in Merging for its pop, then releases it into DragEnd.
    virtual void ShowNewNumberEffect(Item* item, int posIndex, int num) = 0;
    virtual void ShowComboEffect(int comboCount) = 0;
    virtual void ShowBubbleRemoveEffect(int posIndex) = 0;
    virtual void ShowPropMoveEffect(int posIndex) = 0;
    virtual void ShowProp1Effect(int startIndex) = 0;
    virtual void ShowPropBlockEffect(Item* item) = 0;
    virtual void HidePropBlockEffect(Item* item) = 0;
};

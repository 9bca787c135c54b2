#pragma once
// The saved board as the board uses it (ItemModel, in board_model/).
#include <string>
#include <vector>

class Item;

class IItemModel {
  public:
    virtual ~IItemModel() = default;
    // The board's live list of pieces, attached once by the board.
    virtual void SetItems(std::vector<Item*>* items) = 0;
    // Queues a save of the board (only once the first-game tutorial is finished).
    virtual void SaveItemData() = 0;
    // Queues forgetting the saved board.
    virtual void ClearItemData() = 0;
    // The saved texts: "index_number|..." and "index_index|...".
    virtual std::string LastItemData() const = 0;
    virtual std::string LastItemConnect() const = 0;
};

#pragma once
// The board's scene objects: the game area under the game canvas, its background and
// the 48 cell backgrounds; the entry effect and the game-over greying.
#include <functional>
#include <memory>
#include <vector>

#include "board/IItemView.h"

namespace engine {
class Node;
class Template;
}  // namespace engine
class ItemController;
class Item;

class ItemView : public IItemView {
  public:
    ItemView(ItemController* controller, std::vector<Item*>* items);
    ~ItemView() override;

    engine::Node* transform() const override { return mTransform; }
    engine::Node* ItemParent() const override { return mItemParent; }
    std::shared_ptr<engine::Template> ItemTemplate() const override { return mItemTemplate; }
    bool IsPushActionEnd() const override { return mIsPushActionEnd; }

    void EnterEffects(std::function<void()> callback) override;
    void GameOverEffect(std::function<void()> callback) override;

  private:
    void BuildBackground();
    // Gives the clip above the pieces the board frame's rectangle.
    void FitItemsToBoard();
    // The first piece of the board's list standing at that cell, or none.
    Item* ItemAt(int posIndex) const;
    // Splits `indices` into groups of a random size from minSize to maxSize, members
    // drawn uniformly from those left, in the order drawn.
    static std::vector<std::vector<int>> RandomGroups(std::vector<int> indices, int minSize,
                                                      int maxSize);

    std::shared_ptr<engine::Template> mGameAreaTemplate;
    std::shared_ptr<engine::Template> mItemTemplate;
    engine::Node* mItemParent = nullptr;
    engine::Node* mItemClip = nullptr;  // "ItemClip", the parent of "Items": cuts to the board
    engine::Node* mTransform = nullptr;
    engine::Node* mBgTransform = nullptr;
    ItemController* mItemController = nullptr;
    bool mIsPushActionEnd = false;
    std::vector<engine::Node*> mItemBgTransforms;
    std::vector<Item*>* mItems = nullptr;
    // Expires with the view: pending callbacks check it before touching the view.
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

#pragma once
// The board's scene objects: the game area under the game canvas, its background and
// the 48 cell backgrounds; the entry effect and the game-over greying.
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Node;
class Template;
}  // namespace engine
class ItemController;
class Item;

class ItemView {
  public:
    ItemView(ItemController* controller, std::vector<Item*>* items);
    ~ItemView();

    engine::Node* transform() const { return mTransform; }
    engine::Node* ItemParent() const { return mItemParent; }
    std::shared_ptr<engine::Template> ItemTemplate() const { return mItemTemplate; }
    // False from the start of an entry effect until its last group begins to grow.
    bool IsPushActionEnd() const { return mIsPushActionEnd; }

    void EnterEffects(std::function<void()> callback);
    void GameOverEffect(std::function<void()> callback);

  private:
    void BuildBackground();
    // The first piece of the board's list standing at that cell, or none.
    Item* ItemAt(int posIndex) const;
    // Splits `indices` into groups of a random size from minSize to maxSize, members
    // drawn uniformly from those left, in the order drawn.
    static std::vector<std::vector<int>> RandomGroups(std::vector<int> indices, int minSize,
                                                      int maxSize);

    std::shared_ptr<engine::Template> mGameAreaTemplate;
    std::shared_ptr<engine::Template> mItemTemplate;
    engine::Node* mItemParent = nullptr;
    engine::Node* mTransform = nullptr;
    engine::Node* mBgTransform = nullptr;
    ItemController* mItemController = nullptr;
    bool mIsPushActionEnd = false;
    std::vector<engine::Node*> mItemBgTransforms;
    std::vector<Item*>* mItems = nullptr;
    // Expires with the view: pending callbacks check it before touching the view.
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

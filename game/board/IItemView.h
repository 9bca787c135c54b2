#pragma once
// The board's view as the board uses it (ItemView, in board_model/): the game area it
// built under the game canvas, the parent and template of the pieces, and the entry and
// game-over animations.
#include <functional>
#include <memory>

namespace engine {
class Node;
class Template;
}  // namespace engine

class IItemView {
  public:
    virtual ~IItemView() = default;
    // The game area's root; none when it could not be built.
    virtual engine::Node* transform() const = 0;
    // Its child "Items", the pieces' parent.
    virtual engine::Node* ItemParent() const = 0;
    virtual std::shared_ptr<engine::Template> ItemTemplate() const = 0;
    // False from the start of an entry effect until its last group begins to grow.
    virtual bool IsPushActionEnd() const = 0;
    virtual void EnterEffects(std::function<void()> callback) = 0;
    virtual void GameOverEffect(std::function<void()> callback) = 0;
};

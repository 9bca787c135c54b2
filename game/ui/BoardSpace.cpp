/*
 * Converts board points to the local units of UI layers by way of world space. BoardFrame picks
 * the node whose units the point is in, ToWorld applies its matrix and ToLocal applies the inverse
 * of the target's. Just x and y are converted; z becomes 0 once a node is found.
 */
#include "ui/BoardSpace.h"

#include "board/IItemView.h"
#include "board/ItemController.h"
#include "core/Seams.h"
#include "engine/scene/Node.h"

namespace board_space {

namespace {
// The pieces' parent ("Items" of the game area), or the UI canvas without a board.
const engine::Node* BoardFrame() {
    // The cast gives null both for no board and for a board of another type; either way the canvas
    // serves.
    if (auto* board = dynamic_cast<ItemController*>(seams::Current<IBoard>())) {
        if (IItemView* view = board->itemView(); view != nullptr && view->ItemParent() != nullptr) {
            return view->ItemParent();
        }
    }
    return seams::Shell().UICanvas();
}
}  // namespace

engine::Vec3 ToWorld(engine::Vec3 boardLocal) {
    const engine::Node* frame = BoardFrame();
    if (frame == nullptr) {
        return boardLocal;
    }
    const engine::Vec2 w = frame->WorldMatrix().Apply({boardLocal.x, boardLocal.y});
    return {w.x, w.y, 0.0f};
}

engine::Vec3 ToLocal(const engine::Node* parent, engine::Vec3 world) {
    if (parent == nullptr) {
        return world;
    }
    // With an unrotated parent at world (2, 1) scaled by 0.01, world (3, 1) becomes local (100,
    // 0).
    const engine::Vec2 l = parent->WorldMatrix().Inverse().Apply({world.x, world.y});
    return {l.x, l.y, 0.0f};
}

engine::Vec3 BoardToLocal(const engine::Node* parent, engine::Vec3 boardLocal) {
    return ToLocal(parent, ToWorld(boardLocal));
}

}  // namespace board_space

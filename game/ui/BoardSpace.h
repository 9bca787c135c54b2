#pragma once
// Points of the board (in its pieces' local units, under the game canvas) as the layers of
// the UI canvas need them. The two canvases meet in world space, so a layer stays right
// even if the game area is moved or scaled.
#include "engine/base/Math.h"

namespace engine {
class Node;
}

namespace board_space {

// World position of a point given in the board's local units. Without a board view the
// point is taken in the UI canvas's units.
engine::Vec3 ToWorld(engine::Vec3 boardLocal);
// A world point in the local units of `parent` (the point itself for none).
engine::Vec3 ToLocal(const engine::Node* parent, engine::Vec3 world);
// A point of the board in the local units of `parent`.
engine::Vec3 BoardToLocal(const engine::Node* parent, engine::Vec3 boardLocal);

}  // namespace board_space

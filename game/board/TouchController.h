#pragma once
// The board's touch surface: a component on the root of the game area (a raycast image
// covering the board). A press selects a piece (or aims the armed power-up), a drag
// moves the selected group in steps of at most half a world unit, a release or the
// application going to the background lets it go.
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Pointer.h"

namespace engine {
class Node;
}
class ItemController;

class TouchController : public engine::BehaviourOf<TouchController>,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
  public:
    TouchController() = default;
    // A copy for a new template instance: the controller is wired per instance.
    TouchController(const TouchController& o) : engine::BehaviourOf<TouchController>(o) {}

    // Set by the board view once the game area exists.
    void SetItemController(ItemController* controller) { mItemController = controller; }
    ItemController* itemController() const { return mItemController; }

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnApplicationPause(bool pause) override;

    // The steps of the last drag event, in order (world units).
    const std::vector<engine::Vec3>& PosList() const { return mPosList; }

  private:
    ItemController* mItemController = nullptr;
    engine::Vec3 mLastPos;               // last touch point, world units
    std::vector<engine::Vec3> mPosList;  // scratch: interpolated touch points
    bool mCanMoveByProp = false;
};

/*
 * Turns touch events into calls on the item controller. A press selects a piece and either fires
 * the armed power-up or starts a drag; drag events feed the controller interpolated points, and a
 * release ends the move. The last point is carried from event to event as the start of the next
 * stretch.
 */
#include "board/TouchController.h"

#include <algorithm>
#include <cmath>

#include "board/ItemController.h"
#include "core/PropType.h"
#include "core/Seams.h"
#include "engine/scene/Node.h"
#include "record/RuntimeParam.h"

void TouchController::OnPointerDown(const engine::PointerEvent& e) {
    if (mItemController == nullptr || !mItemController->IsItemAllIdle()) {
        return;
    }
    const bool propActive = seams::Props().NowPropType() == PropType::Prop1;
    // An armed power-up gets past the pause test.
    if (!propActive && seams::Layers().IsPause()) {
        return;
    }
    const engine::Vec3 point = e.worldPosition;
    mLastPos = point;
    Item* selected = mItemController->SelectItem(point);
    if (propActive) {
        // Turns off the drag and release handlers for this touch, as the power-up has used it up.
        mCanMoveByProp = false;
        seams::Shell().UserProp1(selected);
    } else {
        mCanMoveByProp = true;
        mItemController->DragToPosition(point);
    }
}

void TouchController::OnDrag(const engine::PointerEvent& e) {
    if (!mCanMoveByProp || mItemController == nullptr) {
        return;
    }
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    engine::Vec3 point = e.worldPosition;
    point.x = std::clamp(point.x, rp.WorldLefrDown.x, rp.WorldRightUp.x);
    point.y = std::clamp(point.y, rp.WorldLefrDown.y, rp.WorldRightUp.y);
    point.z = 0.0f;
    // A fast move is split into steps of at most half a world unit, so that the group
    // cannot jump over a piece between two touch samples.
    const float d = engine::Vec3::Distance(mLastPos, point);
    // A distance of 1.5 gives k = 3: points at one and two thirds, then the end point. Below 1 the
    // end point goes alone.
    const int k = static_cast<int>(2.0f * d);
    mPosList.clear();
    if (k >= 2) {
        for (int i = 1; i < k; ++i) {
            mPosList.push_back(mLastPos + (point - mLastPos) *
                                              (static_cast<float>(i) / static_cast<float>(k)));
        }
    }
    mPosList.push_back(point);
    for (const engine::Vec3& p : mPosList) {
        mItemController->DragToPosition(p);
    }
    mLastPos = point;
}

void TouchController::OnPointerUp(const engine::PointerEvent& /*e*/) {
    if (mCanMoveByProp && mItemController != nullptr) {
        mItemController->MoveEnd();
    }
}

void TouchController::OnApplicationPause(bool /*pause*/) {
    // The argument is ignored, so MoveEnd may also be called when no drag is under way.
    if (mCanMoveByProp && mItemController != nullptr) {
        mItemController->MoveEnd();
    }
}

/*
 * Scrolls a content node inside a viewport node by finger, glide and spring. Drag events place the
 * content directly, while Step, once per frame, measures its speed during a drag and afterwards
 * lets it glide or springs it back. Both rely on CalculateOffset, which tells how far the content
 * must move to cover the view again. Listeners are told of movement at the end of Step, whatever
 * caused it, so a position set from code is reported then too.
 */
#include "ScrollRect.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/JsonRead.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Gaps at an end and hidden lengths up to this size count as none, so rounding errors start no
// correction and no division by almost zero.
constexpr float kEpsilon = 0.001f;
// Below this speed (units per second) a glide or a spring has ended.
constexpr float kRestSpeed = 1.0f;
// A spring this close to its end (canvas units) and this slow is at the end.
constexpr float kSnapDistance = 0.5f;

float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float AxisOf(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far the content is drawn for a finger that pulls it `over` past an end: less and less
// the further it goes, never more than the viewport's size.
float RubberDelta(float over, float viewSize) {
    // Without a view size there is nothing to scale by, so the pull is passed through unchanged.
    // Otherwise a pull of 100 in a view of 500 gives (1 - 1 / 1.11) * 500, about 49.5.
    if (viewSize <= 0.0f) {
        return over;
    }
    const float stretched = (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize;
    return std::copysign(stretched, over);
}

// A critically damped spring from `current` to `target` that takes about `smoothTime`
// seconds; `speed` carries over between calls.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps omega finite when elasticity is 0; the spring then arrives almost at once.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        speed = 0.0f;
    }
    return out;
}

}  // namespace

// Copies the settings and the paths but not the nodes found, the listeners or the drag state, so a
// copy resolves the paths through its own node.
ScrollRect::ScrollRect(const ScrollRect& o)
    : BehaviourOf<ScrollRect>(o),
      horizontal(o.horizontal),
      vertical(o.vertical),
      movementType(o.movementType),
      elasticity(o.elasticity),
      inertia(o.inertia),
      decelerationRate(o.decelerationRate),
      dragThreshold(o.dragThreshold),
      mContentPath(o.mContentPath),
      mViewportPath(o.mViewportPath) {}

void ScrollRect::Load(const nlohmann::json& data) {
    Component::Load(data);
    json_read::String(data, "content", mContentPath);
    json_read::String(data, "viewport", mViewportPath);
    json_read::Bool(data, "horizontal", horizontal);
    json_read::Bool(data, "vertical", vertical);
    json_read::Bool(data, "inertia", inertia);
    json_read::Float(data, "elasticity", elasticity);
    json_read::Float(data, "decelerationRate", decelerationRate);
    json_read::Float(data, "dragThreshold", dragThreshold);
    std::string type;
    json_read::String(data, "movementType", type);
    // An unknown or absent name leaves movementType as it was.
    if (type == "Unrestricted") {
        movementType = MovementType::Unrestricted;
    } else if (type == "Clamped") {
        movementType = MovementType::Clamped;
    } else if (type == "Elastic") {
        movementType = MovementType::Elastic;
    }
    // The rate is the share of speed left after one second: 1 glides without slowing, 0 stops at
    // once. Above 1 a glide would speed up.
    decelerationRate = std::clamp(decelerationRate, 0.0f, 1.0f);
    elasticity = std::max(0.0f, elasticity);
    dragThreshold = std::max(0.0f, dragThreshold);
}

// ---- the nodes

Node* ScrollRect::Content() {
    // The lookup is repeated on each call until it finds a node, and the result is then kept.
    // After SetContent(nullptr) a path that is set is therefore searched again.
    if (mContent == nullptr && !mContentPath.empty() && GetNode() != nullptr) {
        mContent = GetNode()->Find(mContentPath);
    }
    return mContent;
}

Node* ScrollRect::Viewport() {
    if (mViewport == nullptr && GetNode() != nullptr) {
        mViewport = mViewportPath.empty() ? GetNode() : GetNode()->Find(mViewportPath);
    }
    return mViewport;
}

void ScrollRect::SetContent(Node* content) {
    mContent = content;
    // The next report only records where the new content stands, so swapping content does not
    // itself call the listeners.
    mHasReported = false;
}

void ScrollRect::SetViewport(Node* viewport) {
    mViewport = viewport;
}

// ---- geometry (viewport units)

ScrollRect::Bounds ScrollRect::ViewBounds() {
    Node* v = Viewport();
    if (v == nullptr) {
        return {};
    }
    const Vec2 size = v->Size();
    const Vec2 pivot = v->Pivot();
    // Local coordinates have their origin at the pivot: a 200 by 400 view with pivot (0.5, 1)
    // spans -100 to 100 in x and -400 to 0 in y.
    const Vec2 min{-pivot.x * size.x, -pivot.y * size.y};
    return {min, min + size};
}

ScrollRect::Bounds ScrollRect::ContentBounds() {
    Node* c = Content();
    if (c == nullptr) {
        return {};
    }
    // The content is a child of the viewport: its local position is in viewport units.
    const Vec3 at = c->LocalPosition();
    const Vec3 scale = c->LocalScale();
    const Vec2 size{c->Size().x * scale.x, c->Size().y * scale.y};
    const Vec2 pivot = c->Pivot();
    Bounds b;
    b.min = {at.x - pivot.x * size.x, at.y - pivot.y * size.y};
    b.max = b.min + size;
    // Content smaller than the view counts as the view's size, grown about its pivot, so
    // that it rests at its start (a list that fits sits at the top).
    const Bounds view = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = AxisOf(view.Size(), axis) - AxisOf(size, axis);
        if (excess > 0.0f) {
            // Content 300 high in a view of 400 has an excess of 100; with pivot y 1 all of it
            // goes below and the top edge stays.
            Axis(b.min, axis) -= excess * AxisOf(pivot, axis);
            Axis(b.max, axis) += excess * (1.0f - AxisOf(pivot, axis));
        }
    }
    return b;
}

// Returns the correction that brings the content back over the view once it has moved by delta, or
// zero on an axis that is locked or within its ends. With the view at -400 to 0 and the content at
// -1000 to 0, a delta of -50 leaves a gap of 50 at the top and gives +50; a delta of +700 gives
// -100.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    const Bounds view = ViewBounds();
    Bounds c = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
            continue;
        }
        const float min = AxisOf(c.min, axis) + AxisOf(delta, axis);
        const float max = AxisOf(c.max, axis) + AxisOf(delta, axis);
        const float minOffset = AxisOf(view.min, axis) - min;
        const float maxOffset = AxisOf(view.max, axis) - max;
        // ContentBounds is at least as large as the view, so beyond rounding at most one end can
        // show a gap and the order of these tests does not matter.
        if (minOffset < -kEpsilon) {
            Axis(offset, axis) = minOffset;
        } else if (maxOffset > kEpsilon) {
            Axis(offset, axis) = maxOffset;
        }
    }
    return offset;
}

// Gives 0 at the minimum edge and 1 at the maximum edge, so y is 1 at the top of a list. Content
// pulled past an end gives values outside 0 to 1.
Vec2 ScrollRect::NormalizedPosition() {
    const Bounds view = ViewBounds();
    const Bounds c = ContentBounds();
    Vec2 out{0.0f, 1.0f};  // content that fits rests at its start
    const float hiddenX = c.Size().x - view.Size().x;
    if (hiddenX > kEpsilon) {
        out.x = (view.min.x - c.min.x) / hiddenX;
    }
    const float hiddenY = c.Size().y - view.Size().y;
    if (hiddenY > kEpsilon) {
        out.y = (view.min.y - c.min.y) / hiddenY;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    Node* content = Content();
    if (content == nullptr) {
        return;
    }
    const Bounds view = ViewBounds();
    const Bounds c = ContentBounds();
    Vec2 pos = content->AnchoredPosition();
    const float hiddenX = c.Size().x - view.Size().x;
    if (hiddenX > kEpsilon) {
        // Solves NormalizedPosition for the content's minimum edge and shifts the anchored
        // position by the difference. With the view at -400 to 0 and the content at -1000 to 0,
        // p.y = 0 wants the edge at -400 and moves the content by +600. The horizontal and
        // vertical switches are not consulted here.
        pos.x += (view.min.x - p.x * hiddenX) - c.min.x;
    }
    const float hiddenY = c.Size().y - view.Size().y;
    if (hiddenY > kEpsilon) {
        pos.y += (view.min.y - p.y * hiddenY) - c.min.y;
    }
    content->SetAnchoredPosition(pos);
    // A glide left running would carry the content away from the position just set.
    mVelocity = {};
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({NormalizedPosition().x, y});
}

Vec2 ScrollRect::LocalPointer(const PointerEvent& e) {
    Node* v = Viewport();
    if (v == nullptr) {
        return {};
    }
    const Affine m = v->WorldMatrix();
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) {
        return mDragPointer;  // a viewport scaled to nothing: the finger stays where it was
    }
    // Working in viewport units keeps the content under the finger at any scale: in a viewport
    // drawn at twice its size, 100 world units of finger travel move it by 50.
    return m.Inverse().Apply({e.worldPosition.x, e.worldPosition.y});
}

void ScrollRect::SetContentPosition(Vec2 p) {
    Node* content = Content();
    if (content == nullptr) {
        return;
    }
    Vec2 now = content->AnchoredPosition();
    if (horizontal) {
        now.x = p.x;
    }
    if (vertical) {
        now.y = p.y;
    }
    content->SetAnchoredPosition(now);
}

// ---- the finger

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    if (Content() == nullptr) {
        return;
    }
    mPressed = true;
    mDragging = false;
    mPressPointer = LocalPointer(e);
    mDragPointer = mPressPointer;
    // A finger on a gliding list stops it where it is.
    mVelocity = {};
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    Node* content = Content();
    if (!mPressed || content == nullptr) {
        return;
    }
    const Vec2 p = LocalPointer(e);
    if (!mDragging) {
        const Vec2 moved = p - mPressPointer;
        // Only travel along enabled axes counts: in a vertical list a move of (30, 4) has a length
        // of 4, so a sideways swipe does not start scrolling.
        const float along = std::sqrt((horizontal ? moved.x * moved.x : 0.0f) +
                                      (vertical ? moved.y * moved.y : 0.0f));
        if (along < dragThreshold) {
            return;
        }
        // From here on the finger scrolls: the press it began on clicks nothing.
        mDragging = true;
        Input::CancelClick();
        // Measured from here rather than from the press, so the content does not jump by the
        // threshold distance when scrolling starts.
        mDragPointer = p;
        mContentStart = content->AnchoredPosition();
        mPrevPosition = mContentStart;
        mVelocity = {};
    }
    // Built from the start of the drag and not from the last position, so the rubber resistance is
    // applied once to the whole pull and does not build up from event to event.
    Vec2 position = mContentStart + (p - mDragPointer);
    const Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    if (movementType == MovementType::Clamped) {
        position = position + offset;
    } else if (movementType == MovementType::Elastic) {
        const Bounds view = ViewBounds();
        position = position + offset;
        // The offset first puts the content on its end, then the softened pull is taken back off.
        // An offset of -100 in a view of 500 leaves it about 49.5 past the end.
        if (offset.x != 0.0f) {
            position.x -= RubberDelta(offset.x, view.Size().x);
        }
        if (offset.y != 0.0f) {
            position.y -= RubberDelta(offset.y, view.Size().y);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent& /*e*/) {
    // mVelocity is kept on purpose: it is the speed the glide in Step starts from.
    mPressed = false;
    mDragging = false;
}

void ScrollRect::OnDisable() {
    mPressed = false;
    mDragging = false;
    // Unlike the end of a drag, disabling drops the speed, so no old glide resumes later.
    mVelocity = {};
}

// ---- every frame

void ScrollRect::Update() {
    // Unscaled time keeps scrolling at its normal pace when game time is slowed or stopped.
    Step(Time::UnscaledDeltaTime());
}

void ScrollRect::Step(float dt) {
    Node* content = Content();
    if (content == nullptr) {
        return;
    }
    // The speed measurement below divides by dt, so a frame without time skips all motion and only
    // reports.
    if (dt > 0.0f) {
        Vec2 position = content->AnchoredPosition();
        // With no delta this is how far the content already stands past an end, for instance after
        // a pull or after it has shrunk.
        const Vec2 offset = CalculateOffset({});
        if (!mDragging &&
            (offset.x != 0.0f || offset.y != 0.0f || mVelocity.x != 0.0f || mVelocity.y != 0.0f)) {
            for (int axis = 0; axis < 2; ++axis) {
                if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
                    Axis(mVelocity, axis) = 0.0f;
                    continue;
                }
                float& speed = Axis(mVelocity, axis);
                float& at = Axis(position, axis);
                if (movementType == MovementType::Elastic && AxisOf(offset, axis) != 0.0f) {
                    // The spring starts with the speed of the drag or glide, so content thrown
                    // past an end runs on a little before it turns back.
                    const float end = at + AxisOf(offset, axis);
                    at = SmoothDamp(at, end, speed, elasticity, dt);
                    if (std::fabs(speed) < kRestSpeed) {
                        speed = 0.0f;
                        // The last fraction of a unit is not crept over for seconds.
                        if (std::fabs(end - at) < kSnapDistance) {
                            at = end;
                        }
                    }
                } else if (inertia) {
                    // Raising the rate to dt makes the slowdown independent of the frame rate: at
                    // rate 0.1 a speed of 1000 is 100 after one second, in however many steps.
                    speed *= std::pow(decelerationRate, dt);
                    if (std::fabs(speed) < kRestSpeed) {
                        speed = 0.0f;
                    }
                    at += speed * dt;
                } else {
                    speed = 0.0f;
                }
            }
            if (movementType == MovementType::Clamped) {
                // Cuts the new position back to the end, and also pulls in content that was
                // already outside when the frame began.
                position = position + CalculateOffset(position - content->AnchoredPosition());
            }
            SetContentPosition(position);
        }
        if (mDragging && inertia) {
            const Vec2 now = content->AnchoredPosition();
            const Vec2 measured = (now - mPrevPosition) / dt;
            // Blends about a tenth of a second of movement: a frame of 0.02 s moves the speed 20
            // percent towards the measured one. One uneven frame hardly shows, and a finger held
            // still before release brings the speed down towards zero.
            const float k = std::min(1.0f, dt * 10.0f);
            mVelocity = mVelocity + (measured - mVelocity) * k;
        }
        // Stored while not dragging as well, after any glide or spring has moved the content.
        mPrevPosition = content->AnchoredPosition();
    }
    ReportIfMoved();
}

void ScrollRect::ReportIfMoved() {
    Node* content = Content();
    if (content == nullptr) {
        return;
    }
    const Vec2 now = content->AnchoredPosition();
    if (!mHasReported) {
        mHasReported = true;
        mReported = now;
        return;
    }
    if (now == mReported) {
        return;
    }
    // Recorded before the listeners run, so if one of them moves the content, the next Step sees a
    // new difference and reports it.
    mReported = now;
    const Vec2 value = NormalizedPosition();
    // By index: a listener may replace the listeners (the list is then shorter or empty).
    for (size_t i = 0; i < mListeners.size(); ++i) {
        // Held as a copy, so the callable outlives a change to the list made while it runs.
        ValueChanged f = mListeners[i];
        f(value);
    }
}

}  // namespace engine

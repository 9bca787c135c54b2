#pragma once
// A scroll view: a viewport (a child with a ClipRect, so that only what lies inside it is
// drawn and touched) and a content node under it that the finger drags. As on a phone: the
// content follows the finger once it has moved past a small threshold (from then on the
// press gives no click), keeps gliding after the release and slows down (inertia), and
// stretches past its ends against a growing resistance, springing back when let go
// (elastic). Vertical and horizontal scrolling are switched separately.
//
// Contract of the positions:
//   - the content's anchored position is the scrolled distance: with the content's top
//     anchored at the viewport's top, y grows (positive) as the list scrolls down, x falls
//     (negative) as a horizontal list scrolls on;
//   - the normalised position is 1 at the top (vertical) and 0 at the bottom; 0 at the
//     left (horizontal) and 1 at the right; it runs outside 0..1 while the content is
//     stretched past an end, and is 1 (vertical) / 0 (horizontal) for content that fits;
//   - listeners of the value change get the normalised position once per frame in which
//     the content moved.
//
//   {"type": "ScrollRect", "viewport": "Viewport", "content": "Viewport/Content",
//    "horizontal": false, "vertical": true, "movementType": "Elastic", "elasticity": 0.1,
//    "inertia": true, "decelerationRate": 0.135, "dragThreshold": 20}
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Pointer.h"

namespace engine {

class ScrollRect : public BehaviourOf<ScrollRect>,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;          // seconds the spring takes back to an end
    bool inertia = true;              // glides on after a release
    float decelerationRate = 0.135f;  // speed kept after one second of gliding
    float dragThreshold = 20.0f;      // canvas units the finger moves before the drag starts

    using ValueChanged = std::function<void(Vec2)>;
    void AddListener(ValueChanged f) { mListeners.push_back(std::move(f)); }
    void RemoveAllListeners() { mListeners.clear(); }
    size_t ListenerCount() const { return mListeners.size(); }

    // Found by the paths of the template under this node (the viewport defaults to this node).
    Node* Content();
    Node* Viewport();
    void SetContent(Node* content);
    void SetViewport(Node* viewport);

    Vec2 NormalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    // Canvas units per second.
    Vec2 Velocity() const { return mVelocity; }
    void StopMovement() { mVelocity = {}; }
    bool IsDragging() const { return mDragging; }

    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnDisable() override;
    void Update() override;
    // Advances the glide and the spring by `dt` seconds and reports a move (the frame update
    // passes the frame's unscaled time: a list scrolls while the game stands still).
    void Step(float dt);
    void Load(const nlohmann::json& data) override;

    ScrollRect() = default;
    // A copy for a new instance: the settings and paths, not the nodes or listeners.
    ScrollRect(const ScrollRect& o);

  private:
    struct Bounds {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
    };
    // In the viewport's own units.
    Bounds ViewBounds();
    Bounds ContentBounds();
    // How far the content must move to sit inside its ends after moving by `delta`.
    Vec2 CalculateOffset(Vec2 delta);
    Vec2 LocalPointer(const PointerEvent& e);
    void SetContentPosition(Vec2 p);
    void ReportIfMoved();

    std::string mContentPath;
    std::string mViewportPath;
    Node* mContent = nullptr;
    Node* mViewport = nullptr;
    bool mResolved = false;

    std::vector<ValueChanged> mListeners;
    bool mPressed = false;   // a press that may become a drag
    bool mDragging = false;  // past the threshold
    Vec2 mPressPointer;      // viewport units
    Vec2 mDragPointer;
    Vec2 mContentStart;
    Vec2 mVelocity;
    Vec2 mPrevPosition;
    Vec2 mReported;
    bool mHasReported = false;
};

}  // namespace engine

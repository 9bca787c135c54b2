#pragma once
// Tweens: timed changes of a node or value, and sequences of them.
//
// A handle is a small value; it goes stale when its tween ends (completes or is
// killed) and every call on a stale handle does nothing. Tweens capture their start
// value when they first run (inside a sequence: when the sequence reaches them).
// Loops restart from the captured start values. All time is in scaled seconds.
// Inside a sequence, callbacks and the ends of nested tweens happen in time order whatever
// the frame rate (at one instant: in the order they were added). A tween made during the
// tween step (in a callback) first runs in the next frame.
#include <cstdint>
#include <functional>
#include <limits>

#include "engine/base/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Node;
class CanvasGroup;
class Graphic;

class Tween {
  public:
    Tween() = default;

    bool IsActive() const;
    // Ends the tween. With complete: end values are set and OnComplete fires (once); a
    // sequence's own callbacks that were not reached yet do not run.
    void Kill(bool complete = false);

    Tween& SetEase(Ease e);
    // Number of plays; -1 repeats forever.
    Tween& SetLoops(int loops);
    Tween& SetDelay(float seconds);
    Tween& OnComplete(std::function<void()> f);
    // The tween dies silently with this node.
    Tween& SetLink(Node* node);

    // Length of one play, seconds (infinite for sequences holding a forever loop).
    float Duration() const;

    // ---- sequences
    Tween& Append(Tween t);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(std::function<void()> f);
    // At the start time of the last appended item.
    Tween& Join(Tween t);
    Tween& Insert(float at, Tween t);
    Tween& InsertCallback(float at, std::function<void()> f);

    bool operator==(const Tween&) const = default;
    uint32_t Index() const { return mIndex; }

  private:
    friend class TweenPool;  // makes handles and looks them up
    Tween(uint32_t index, uint32_t generation) : mIndex(index), mGeneration(generation) {}
    uint32_t mIndex = 0;
    uint32_t mGeneration = 0;  // 0: never valid
};

namespace tween {

Tween Move(Node* node, Vec3 worldEnd, float duration);
Tween LocalMove(Node* node, Vec3 end, float duration);
Tween LocalMoveX(Node* node, float end, float duration);
Tween LocalMoveY(Node* node, float end, float duration);
Tween Scale(Node* node, Vec3 end, float duration);
Tween Scale(Node* node, float uniformEnd, float duration);
// Rotation about the viewing axis to `endDegrees` (not wrapped: 420 turns more than once).
Tween Rotate(Node* node, float endDegrees, float duration);
Tween Fade(CanvasGroup* group, float endAlpha, float duration);
Tween Fade(Graphic* graphic, float endAlpha, float duration);
Tween Value(float from, float to, float duration, std::function<void(float)> setter);
Tween Sequence();

// Runs every live tween by `dt` scaled seconds (the frame loop calls it once per frame).
void Step(float dt);
void KillAll();
size_t ActiveCount();

}  // namespace tween
}  // namespace engine

#pragma once
// Inside the tween system (only engine/tween's sources include this): the record of one
// tween or sequence, and what a kind of tween is.
//
// The pieces: TweenPool.h keeps the records in slots that handles name; TweenKinds.cpp
// says, per kind, what a tween reads and writes on its target and how it is made;
// SequenceRunner.h plays sequences; TweenSystem.h ties them together and steps them.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Component;
class Node;
struct TweenData;

// Times within this many seconds count as reached: sums of frame times drift by far less,
// and without it an event could be missed or stepped over by a rounding error.
inline constexpr double kTweenEps = 1e-6;
inline constexpr double kTweenInfinite = std::numeric_limits<double>::infinity();

// What one kind of tween does to its target. Both run only while the target is alive.
struct TweenKind {
    // Reads the start value from the target, when the tween first runs.
    void (*capture)(TweenData& d);
    // Sets the value for eased progress p. Eases that overshoot (out-back) give p above 1 or
    // below 0 in the middle; only the exact ends are pinned.
    void (*apply)(TweenData& d, float p);
};

// One entry of a sequence: a callback or a nested tween, at its start time.
struct SequenceItem {
    double at = 0.0;
    uint32_t child = 0;  // slot of a nested tween (when no callback)
    uint32_t childGen = 0;
    // Shared so that running it needs no copy of the callable (no allocation in the frame)
    // and survives the callback changing or killing its sequence.
    std::shared_ptr<std::function<void()>> callback;
    bool finished = false;  // callback fired / nested tween ended, in this loop
};

struct TweenData {
    // ---- slot (kept by TweenPool)
    uint32_t index = 0;
    uint32_t generation = 1;
    bool alive = false;
    bool listed = false;        // in the active list; its slot is reused only once it has left it
    int applying = 0;           // its kind is setting a value (a value setter may kill its tween)
    bool recycleLater = false;  // freed while applying

    // ---- what it animates and how
    const TweenKind* kind = nullptr;  // none for a sequence
    bool ran = false;                 // reached its start at least once since the last rewind
    bool nested = false;              // played by its sequence, not by the step
    bool started = false;             // start value captured
    bool killing = false;             // Kill(true) is setting the end values
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;
    Ease ease = Ease::Default;
    double time = 0.0;  // local time including the delay

    Node* node = nullptr;
    Component* comp = nullptr;
    std::weak_ptr<void> target;
    bool hasTarget = false;
    std::weak_ptr<void> link;
    bool hasLink = false;

    Vec3 start;
    Vec3 end;
    std::function<void(float)> setter;
    std::function<void()> onComplete;

    // ---- sequences
    std::vector<SequenceItem> items;  // by start time; equal times in the order of adding
    double seqLength = 0.0;           // one loop
    double lastAt = 0.0;              // start time of the last appended item (for Join)
    int loopIndex = 0;
    double loopPos = 0.0;

    bool IsSequence() const { return kind == nullptr; }
    // Still the tween a handle of that generation names.
    bool Same(uint32_t gen) const { return alive && generation == gen; }
    bool TargetGone() const {
        return (hasTarget && target.expired()) || (hasLink && link.expired());
    }
    // Local time (delay included) at which the tween ends; infinite when it loops forever.
    double Total() const {
        double one = IsSequence() ? seqLength : duration;
        if (loops < 0) {
            return one > kTweenEps ? kTweenInfinite : delay;
        }
        return delay + one * std::max(1, loops);
    }
};

}  // namespace engine

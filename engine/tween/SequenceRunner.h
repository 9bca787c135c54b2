#pragma once
// Builds and plays sequences: a flat list of callbacks and nested tweens, each at its start
// time, played in time order whatever the frame rate.
//
// A sequence's nested tweens are ordinary tweens that the step leaves alone (`nested`); the
// runner moves them to the sequence's time, fires their OnComplete once per loop, and sets
// the start values back when the sequence loops.
#include <cstdint>
#include <functional>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenData.h"

namespace engine {

class TweenSystem;

class SequenceRunner {
  public:
    explicit SequenceRunner(TweenSystem& system) : mSystem(system) {}

    // ---- building
    // Nests `child` at start time `at` (nothing when the child is stale, already nested or
    // the sequence itself); it becomes the last appended item.
    void Nest(TweenData* seq, const Tween& child, double at);
    // Adds a callback at `at`; the sequence's length and last item are the caller's to set.
    void AddCallback(TweenData* seq, double at, std::function<void()> f);

    // ---- running
    // Advances a sequence by dt; true when it has finished (and is still alive).
    bool Advance(TweenData* d, double dt);
    // Sets the end values of a sequence's tweens, nested sequences included (no callbacks).
    void CompleteValues(TweenData* d);

  private:
    void AddItem(TweenData* seq, SequenceItem item);
    bool Process(TweenData* d, double to);
    bool Pass(TweenData* d, double t);
    void Rewind(TweenData* d);
    void FireNestedComplete(TweenData* c);

    TweenSystem& mSystem;
};

}  // namespace engine

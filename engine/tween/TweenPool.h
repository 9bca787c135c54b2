#pragma once
// The slots of the tween system: every tween's record, the handles that name them, and the
// list of tweens that the step runs, in creation order.
//
// A handle names a slot by index and generation; ending a tween bumps the generation, so
// every handle to it goes stale at once. A slot is reused only when nothing can still reach
// it: not while the active list holds it (a new tween sharing a list entry with a dead one
// would run twice), and not while its kind is setting a value (a value setter may end its
// own tween).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenData.h"

namespace engine {

class TweenPool {
  public:
    // A fresh record of `kind` (none: a sequence) at the end of the active list.
    Tween Create(const TweenKind* kind, float duration);
    // The record of a tween that Create has just returned.
    TweenData& Fresh(const Tween& t) { return *mSlots[t.mIndex]; }

    // The live record a handle names, or none when the handle is stale.
    TweenData* Lookup(const Tween& h) {
        return h.mGeneration == 0 ? nullptr : Lookup(h.mIndex, h.mGeneration);
    }
    TweenData* Lookup(uint32_t index, uint32_t gen) {
        if (index >= mSlots.size()) {
            return nullptr;
        }
        TweenData* d = mSlots[index].get();
        return d->Same(gen) ? d : nullptr;
    }

    // Ending a tween, in two halves so that its sequence's children end in between:
    // Retire makes every handle to it stale; Release lets go of what it holds and
    // recycles the slot as soon as nothing reaches it.
    void Retire(TweenData& d) {
        d.alive = false;
        if (++d.generation == 0) {
            d.generation = 1;  // 0 is the never-valid handle
        }
    }
    void Release(TweenData& d);
    // Its kind has finished setting a value: a tween ended meanwhile is let go now.
    void EndApply(TweenData& d) {
        if (--d.applying == 0 && !d.alive) {
            ReleaseAfterApply(d);
        }
    }

    size_t ActiveSize() const { return mActive.size(); }
    TweenData& Active(size_t i) { return *mSlots[mActive[i]]; }
    // After a step: drops the ended and the nested from the active list, keeping the
    // survivors' order.
    void Compact();
    // After every tween has ended outside a step: empties the active list and frees every
    // slot (those still applying once they are done).
    void Reset();

    // Every slot, live or not, by index.
    size_t SlotCount() const { return mSlots.size(); }
    TweenData& Slot(size_t i) { return *mSlots[i]; }
    size_t AliveCount() const;

  private:
    void ReleaseAfterApply(TweenData& d);

    std::vector<std::unique_ptr<TweenData>> mSlots;
    std::vector<uint32_t> mFree;
    std::vector<uint32_t> mActive;
};

}  // namespace engine

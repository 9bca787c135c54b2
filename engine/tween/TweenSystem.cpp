/*
 * Moves tweens through their time and ends them. Step walks the active list, passing sequences to
 * the runner and single tweens to GoTo, which captures the start value once and applies the eased
 * progress. Setters and callbacks may end tweens while this runs, so the generation is compared
 * after a tween has been advanced, and the active list is compacted only after the walk.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace engine {

void TweenSystem::End(TweenData* d) {
    if (!d->alive) {
        return;
    }
    mPool.Retire(*d);
    for (auto& it : d->items) {
        if (!it.callback) {
            if (TweenData* c = mPool.Lookup(it.child, it.childGen)) {
                End(c);
            }
        }
    }
    mPool.Release(*d);
}

void TweenSystem::Capture(TweenData* d) {
    d->started = true;
    d->kind->capture(*d);
}

void TweenSystem::Apply(TweenData* d, float p) {
    // A value setter may kill its own tween; the pool then keeps the running setter (and
    // the slot) until it returns.
    ++d->applying;
    d->kind->apply(*d, p);
    mPool.EndApply(*d);
}

bool TweenSystem::GoTo(TweenData* d, double t) {
    d->time = t;
    if (t + kTweenEps < d->delay) {
        return false;
    }
    if (!d->started) {
        Capture(d);
    }
    d->ran = true;
    double local = std::max(0.0, t - d->delay);
    double dur = d->duration;
    if (dur <= 0.0 || (d->loops >= 0 && local + kTweenEps >= dur * std::max(1, d->loops))) {
        Apply(d, 1.0f);
        return true;
    }
    // With delay 0.5, duration 2 and 3 loops, t = 5 gives local 4.5 and within 0.5: progress 0.25
    // of the third play. The tween ends when local reaches 6.
    double within = std::fmod(local, dur);
    Apply(d, ease::Evaluate(d->ease, static_cast<float>(within / dur)));
    return false;
}

void TweenSystem::Kill(TweenData* d, bool complete) {
    if (d->killing) {
        return;  // a setter asked again while its end value is being set
    }
    if (complete && !d->TargetGone()) {
        d->killing = true;
        uint32_t gen = d->generation;
        if (d->IsSequence()) {
            mSequences.CompleteValues(d);
        } else {
            if (!d->started) {
                Capture(d);
            }
            Apply(d, 1.0f);
        }
        // Kill returns early while killing is set, so this catches an end that does not pass
        // through it, such as KillAll called by the setter.
        if (!d->Same(gen)) {
            return;  // a setter killed it meanwhile
        }
        // Moved out first because End clears onComplete. It runs after End, so the callback finds
        // this tween's handles already stale.
        std::function<void()> f = std::move(d->onComplete);
        d->onComplete = nullptr;
        End(d);
        if (f) {
            f();
        }
        return;
    }
    End(d);
}

void TweenSystem::Step(float dt) {
    mStepping = true;
    size_t count = mPool.ActiveSize();  // tweens made by callbacks start next frame
    for (size_t i = 0; i < count; ++i) {
        // Looked up by index each time, since callbacks can append to the active list.
        TweenData* d = &mPool.Active(i);
        if (!d->alive || d->nested) {
            continue;
        }
        if (d->TargetGone()) {
            End(d);
            continue;
        }
        uint32_t gen = d->generation;
        bool done;
        if (d->IsSequence()) {
            done = mSequences.Advance(d, dt);
        } else {
            done = GoTo(d, d->time + dt);
        }
        if (done && d->Same(gen)) {
            std::function<void()> f = std::move(d->onComplete);
            d->onComplete = nullptr;
            End(d);
            if (f) {
                f();
            }
        }
    }
    mStepping = false;
    mPool.Compact();
}

void TweenSystem::KillAll() {
    for (size_t i = 0; i < mPool.SlotCount(); ++i) {
        TweenData& d = mPool.Slot(i);
        if (d.alive) {
            End(&d);
        }
    }
    if (mStepping) {
        return;  // Step drops them from its list when it is done
    }
    mPool.Reset();
}

}  // namespace engine

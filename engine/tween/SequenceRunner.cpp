// Sequences. Sections:
//   Building        - nesting tweens and adding callbacks, items kept in time order
//   Running         - advancing through loops, stopping at every event on the way
//   Loops and ends  - rewinding for the next loop, end values for Kill(true)
#include "engine/tween/SequenceRunner.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/tween/TweenSystem.h"

namespace engine {

// --- Building ------------------------------------------------------------------------------

void SequenceRunner::AddItem(TweenData* seq, SequenceItem item) {
    // Keep items ordered by start time; equal times keep insertion order.
    auto pos = std::upper_bound(seq->items.begin(), seq->items.end(), item.at,
                                [](double at, const SequenceItem& x) { return at < x.at; });
    seq->items.insert(pos, std::move(item));
}

void SequenceRunner::Nest(TweenData* seq, const Tween& child, double at) {
    TweenData* c = mSystem.Pool().Lookup(child);
    if (c == nullptr || c == seq || c->nested) {
        return;
    }
    c->nested = true;
    SequenceItem item;
    item.at = at;
    item.child = c->index;
    item.childGen = c->generation;
    AddItem(seq, std::move(item));
    seq->lastAt = at;
    seq->seqLength = std::max(seq->seqLength, at + c->Total());
}

void SequenceRunner::AddCallback(TweenData* seq, double at, std::function<void()> f) {
    SequenceItem item;
    item.at = at;
    item.callback = std::make_shared<std::function<void()>>(std::move(f));
    AddItem(seq, std::move(item));
}

// --- Running -------------------------------------------------------------------------------

bool SequenceRunner::Advance(TweenData* d, double dt) {
    uint32_t gen = d->generation;
    double before = d->time;
    d->time += dt;
    double rem = dt;
    if (before < d->delay) {
        double left = d->delay - before;
        if (rem + kTweenEps < left) {
            return false;
        }
        rem = std::max(0.0, rem - left);
    }
    d->started = true;
    double len = d->seqLength;
    if (len <= kTweenEps) {
        // Nothing but instants: one pass, even when asked to loop forever.
        return Process(d, len) && d->Same(gen);
    }
    while (true) {
        double target = d->loopPos + rem;
        if (target < len - kTweenEps) {
            if (!Process(d, target)) {
                return false;
            }
            d->loopPos = target;
            return false;
        }
        if (!Process(d, len)) {
            return false;
        }
        rem = std::max(0.0, target - len);
        ++d->loopIndex;
        if (d->loops >= 0 && d->loopIndex >= std::max(1, d->loops)) {
            d->loopPos = len;
            return true;
        }
        Rewind(d);
        if (!d->Same(gen)) {
            return false;
        }
        d->loopPos = 0.0;
    }
}

// Runs one loop of a sequence up to its local time `to`, stopping at every event in
// between (a callback or the end of a nested tween), so that events happen in time order
// whatever the frame rate. False when the sequence was killed meanwhile.
bool SequenceRunner::Process(TweenData* d, double to) {
    while (true) {
        double next = kTweenInfinite;
        for (auto& it : d->items) {
            if (it.finished) {
                continue;
            }
            double at = it.at;
            if (!it.callback) {
                TweenData* c = mSystem.Pool().Lookup(it.child, it.childGen);
                if (c == nullptr) {
                    it.finished = true;
                    continue;
                }
                at += c->Total();
            }
            if (at <= to + kTweenEps && at < next) {
                next = at;
            }
        }
        if (next == kTweenInfinite) {
            break;
        }
        // Every item due by `next` is finished by this pass, so the loop ends.
        if (!Pass(d, next)) {
            return false;
        }
    }
    return Pass(d, to);
}

// Brings the sequence to its local time t: in item order (start time, then the order of
// adding), each callback due by t runs and each nested tween that has begun moves to t;
// those that end by then are finished and their OnComplete fires. Items are sorted by
// start, so a tween ending at t is done before a callback at t runs. False when the
// sequence was killed.
bool SequenceRunner::Pass(TweenData* d, double t) {
    TweenPool& pool = mSystem.Pool();
    uint32_t gen = d->generation;
    for (size_t i = 0; i < d->items.size(); ++i) {
        SequenceItem& it = d->items[i];
        if (it.finished || it.at > t + kTweenEps) {
            continue;
        }
        if (it.callback) {
            it.finished = true;
            std::shared_ptr<std::function<void()>> f = it.callback;
            if (*f) {
                (*f)();
            }
            if (!d->Same(gen)) {
                return false;
            }
            continue;
        }
        uint32_t ci = it.child;
        uint32_t cg = it.childGen;
        double at = it.at;
        TweenData* c = pool.Lookup(ci, cg);
        if (c == nullptr) {
            it.finished = true;
            continue;
        }
        if (c->TargetGone()) {
            it.finished = true;
            mSystem.End(c);
            continue;
        }
        double ct = std::max(0.0, t - at);
        bool ends = t + kTweenEps >= at + c->Total();
        bool done;
        if (c->IsSequence()) {
            done = Advance(c, ct - c->time);
        } else {
            done = mSystem.GoTo(c, ct);
        }
        if (!d->Same(gen)) {
            return false;
        }
        if (pool.Lookup(ci, cg) == nullptr) {  // killed by its own callback or setter
            if (i < d->items.size()) {
                d->items[i].finished = true;
            }
            continue;
        }
        if (!done && ends) {
            // The parent's clock says it is over; rounding must not keep it running.
            if (!c->IsSequence()) {
                mSystem.Apply(c, 1.0f);
            }
            done = true;
        }
        if (done) {
            if (i < d->items.size()) {
                d->items[i].finished = true;
            }
            FireNestedComplete(c);
            if (!d->Same(gen)) {
                return false;
            }
        }
    }
    return true;
}

// Runs the OnComplete of a tween that stays alive (a nested one, once per loop).
void SequenceRunner::FireNestedComplete(TweenData* c) {
    if (!c->onComplete) {
        return;
    }
    uint32_t gen = c->generation;
    std::function<void()> f = std::move(c->onComplete);
    c->onComplete = nullptr;
    f();
    if (c->Same(gen) && !c->onComplete) {
        c->onComplete = std::move(f);
    }
}

// --- Loops and ends ------------------------------------------------------------------------

// Back to the start of a loop: the values of everything that ran go back to their start
// (last item first, so that chained tweens restore the first one's start).
void SequenceRunner::Rewind(TweenData* d) {
    for (size_t k = d->items.size(); k-- > 0;) {
        if (k >= d->items.size()) {
            continue;  // a setter below changed the sequence
        }
        SequenceItem& it = d->items[k];
        it.finished = false;
        if (it.callback) {
            continue;
        }
        TweenData* c = mSystem.Pool().Lookup(it.child, it.childGen);
        if (c == nullptr) {
            continue;
        }
        if (c->IsSequence()) {
            Rewind(c);
            c->time = 0.0;
            c->loopIndex = 0;
            c->loopPos = 0.0;
        } else {
            bool ran = c->ran;
            c->ran = false;
            c->time = 0.0;
            if (ran && !c->TargetGone()) {
                mSystem.Apply(c, 0.0f);
            }
        }
    }
}

void SequenceRunner::CompleteValues(TweenData* d) {
    for (size_t i = 0; i < d->items.size(); ++i) {
        const SequenceItem& it = d->items[i];
        if (it.callback) {
            continue;
        }
        TweenData* c = mSystem.Pool().Lookup(it.child, it.childGen);
        if (c == nullptr || c->TargetGone()) {
            continue;
        }
        if (c->IsSequence()) {
            CompleteValues(c);
        } else {
            if (!c->started) {
                mSystem.Capture(c);
            }
            mSystem.Apply(c, 1.0f);
        }
    }
}

}  // namespace engine

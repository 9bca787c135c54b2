// The handle's operations, sequences' factory and the frame's entry points. Every call on
// a stale handle does nothing (the pool's lookup finds no live tween for it).
#include "engine/tween/Tween.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Node.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// Looks the handle up afresh on each call; callers use the pointer at once and don't store it,
// since the tween may end later.
TweenData* Live(const Tween& t) {
    return TweenSystem::Get().Pool().Lookup(t);
}

// The live sequence a handle names, or none (also when it names a tween).
TweenData* LiveSequence(const Tween& t) {
    TweenData* d = Live(t);
    return d != nullptr && d->IsSequence() ? d : nullptr;
}

}  // namespace

bool Tween::IsActive() const {
    return Live(*this) != nullptr;
}

void Tween::Kill(bool complete) {
    if (TweenData* d = Live(*this)) {
        TweenSystem::Get().Kill(d, complete);
    }
}

Tween& Tween::SetEase(Ease e) {
    if (TweenData* d = Live(*this)) {
        d->ease = e;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops) {
    if (TweenData* d = Live(*this)) {
        // Zero becomes one pass. A negative count is kept, and SequenceRunner::Advance then loops
        // without end.
        d->loops = loops == 0 ? 1 : loops;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenData* d = Live(*this)) {
        // A sequence spends its delay once, before the first loop, because rewinding resets
        // loopPos but not its own time.
        d->delay = std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> f) {
    if (TweenData* d = Live(*this)) {
        // Replaces any earlier callback; an empty function removes it.
        d->onComplete = std::move(f);
    }
    return *this;
}

Tween& Tween::SetLink(Node* node) {
    if (TweenData* d = Live(*this); d != nullptr && node != nullptr) {
        // Holds the node's alive token, not the node pointer. A null node leaves an earlier link
        // in place.
        d->link = node->AliveToken();
        d->hasLink = true;
    }
    return *this;
}

float Tween::Duration() const {
    if (TweenData* d = Live(*this)) {
        // For a sequence this is the length of one loop, without its own delay or repeats.
        return static_cast<float>(d->IsSequence() ? d->seqLength : d->duration);
    }
    return 0.0f;
}

// ---- sequences

Tween& Tween::Append(Tween t) {
    if (TweenData* d = LiveSequence(*this)) {
        TweenSystem::Get().Sequences().Nest(d, t, d->seqLength);
    }
    return *this;
}

Tween& Tween::AppendInterval(float seconds) {
    if (TweenData* d = LiveSequence(*this)) {
        // Must precede the growth below: with length 1 and an interval of 0.5, a following Join
        // starts at 1 and a following Append at 1.5.
        d->lastAt = d->seqLength;
        d->seqLength += std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::AppendCallback(std::function<void()> f) {
    if (TweenData* d = LiveSequence(*this)) {
        d->lastAt = d->seqLength;
        // Takes no time, so the length stays; items at equal times run in the order added.
        TweenSystem::Get().Sequences().AddCallback(d, d->seqLength, std::move(f));
    }
    return *this;
}

Tween& Tween::Join(Tween t) {
    if (TweenData* d = LiveSequence(*this)) {
        // Shares the last appended item's start and lengthens the sequence only if the child ends
        // later.
        TweenSystem::Get().Sequences().Nest(d, t, d->lastAt);
    }
    return *this;
}

Tween& Tween::Insert(float at, Tween t) {
    if (TweenData* d = LiveSequence(*this)) {
        double last = d->lastAt;  // an insert is not the last appended item
        TweenSystem::Get().Sequences().Nest(d, t, std::max(0.0f, at));
        d->lastAt = last;
    }
    return *this;
}

Tween& Tween::InsertCallback(float at, std::function<void()> f) {
    if (TweenData* d = LiveSequence(*this)) {
        double when = std::max(0.0f, at);
        // Advance plays no further than seqLength, so a callback at 2 in a sequence of length 1
        // stretches it to 2. lastAt stays, so Join still follows the last appended item.
        d->seqLength = std::max(d->seqLength, when);
        TweenSystem::Get().Sequences().AddCallback(d, when, std::move(f));
    }
    return *this;
}

namespace tween {

Tween Sequence() {
    return TweenSystem::Get().Pool().Create(nullptr, 0.0f);
}

void Step(float dt) {
    TweenSystem::Get().Step(dt);
}
void KillAll() {
    TweenSystem::Get().KillAll();
}
size_t ActiveCount() {
    return TweenSystem::Get().ActiveCount();
}

}  // namespace tween
}  // namespace engine

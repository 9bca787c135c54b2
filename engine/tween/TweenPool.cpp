/*
 * Hands out tween records from slots that are kept for good and reused through a free list. A slot
 * joins the active list in Create, and once its tween has ended it returns to the free list from
 * whichever lets go of it last: Release, ReleaseAfterApply or Compact. The flags listed, applying
 * and recycleLater decide which of them that is, so that a slot is freed once.
 */
#include "engine/tween/TweenPool.h"

#include <algorithm>

namespace engine {

Tween TweenPool::Create(const TweenKind* kind, float duration) {
    uint32_t index;
    if (!mFree.empty()) {
        index = mFree.back();
        mFree.pop_back();
    } else {
        index = static_cast<uint32_t>(mSlots.size());
        mSlots.push_back(std::make_unique<TweenData>());
        mSlots.back()->index = index;
    }
    // The generation stays as Retire left it, so old handles to a reused slot remain stale.
    // Release has already emptied items, setter and onComplete.
    TweenData* d = mSlots[index].get();
    d->ran = false;
    d->alive = true;
    d->nested = false;
    d->started = false;
    d->kind = kind;
    d->duration = std::max(0.0f, duration);
    d->delay = 0.0f;
    d->loops = 1;
    d->ease = Ease::Default;
    d->time = 0.0;
    d->node = nullptr;
    d->comp = nullptr;
    d->hasTarget = false;
    d->hasLink = false;
    d->start = {};
    d->end = {};
    d->seqLength = 0.0;
    d->lastAt = 0.0;
    d->loopIndex = 0;
    d->loopPos = 0.0;
    d->listed = true;
    d->killing = false;
    mActive.push_back(index);
    return Tween(index, d->generation);
}

void TweenPool::Release(TweenData& d) {
    d.items.clear();
    d.onComplete = nullptr;
    d.target.reset();
    d.link.reset();
    if (d.applying > 0) {
        // Ended from inside its own setter: the setter is still running.
        d.recycleLater = !d.listed;
        return;
    }
    d.setter = nullptr;
    // A slot still in the active list is recycled when Compact drops it from the list.
    if (!d.listed) {
        mFree.push_back(d.index);
    }
}

void TweenPool::ReleaseAfterApply(TweenData& d) {
    d.setter = nullptr;
    if (d.recycleLater) {
        d.recycleLater = false;
        mFree.push_back(d.index);
    }
}

void TweenPool::Compact() {
    size_t keep = 0;
    for (size_t r = 0; r < mActive.size(); ++r) {
        uint32_t idx = mActive[r];
        TweenData* d = mSlots[idx].get();
        if (d->alive && !d->nested) {
            mActive[keep++] = idx;
            continue;
        }
        d->listed = false;
        // A live nested tween leaves the list but keeps its slot; Release frees it when the tween
        // ends.
        if (!d->alive) {
            mFree.push_back(idx);
        }
    }
    mActive.resize(keep);
}

void TweenPool::Reset() {
    mActive.clear();
    // Emptied first because the loop pushes idle slots again; a slot held twice would go to two
    // tweens.
    mFree.clear();
    for (auto& d : mSlots) {
        d->listed = false;
        if (d->applying > 0) {
            d->recycleLater = true;
        } else {
            mFree.push_back(d->index);
        }
    }
}

size_t TweenPool::AliveCount() const {
    size_t n = 0;
    for (const auto& d : mSlots) {
        n += d->alive ? 1 : 0;
    }
    return n;
}

}  // namespace engine

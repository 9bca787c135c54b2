#include "Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();
// Times within this many seconds count as reached: sums of frame times drift by far less,
// and without it an event could be missed or stepped over by a rounding error.
constexpr double kEps = 1e-6;

enum class Kind : uint8_t {
    Move,
    LocalMove,
    LocalMoveX,
    LocalMoveY,
    Scale,
    Rotate,
    FadeGroup,
    FadeGraphic,
    Value,
    Sequence
};

struct SeqItem {
    double at = 0.0;
    uint32_t child = 0;  // index of a nested tween (when no callback)
    uint32_t childGen = 0;
    // Shared so that running it needs no copy of the callable (no allocation in the frame)
    // and survives the callback changing or killing its sequence.
    std::shared_ptr<std::function<void()>> callback;
    bool finished = false;  // callback fired / nested tween ended, in this loop
};

struct TweenData {
    uint32_t index = 0;
    uint32_t generation = 1;
    bool ran = false;  // reached its start at least once since the last rewind
    bool alive = false;
    bool nested = false;
    bool started = false;
    bool listed = false;        // in the active list; its slot is reused only once it has left it
    bool killing = false;       // Kill(true) is setting the end values
    int inSetter = 0;           // the value setter is running (it may kill its own tween)
    bool recycleLater = false;  // freed while its setter ran
    Kind kind = Kind::Value;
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

    // Sequences
    std::vector<SeqItem> items;
    double seqLength = 0.0;  // one loop
    double lastAt = 0.0;     // start time of the last appended item (for Join)
    int loopIndex = 0;
    double loopPos = 0.0;
};

}  // namespace

class TweenSystem {
  public:
    static TweenSystem& Get() {
        static TweenSystem s;
        return s;
    }

    TweenData* Lookup(const Tween& h) {
        if (h.mGeneration == 0) {
            return nullptr;
        }
        return Lookup(h.mIndex, h.mGeneration);
    }
    TweenData* Lookup(uint32_t index, uint32_t gen) {
        if (index >= mData.size()) {
            return nullptr;
        }
        TweenData* d = mData[index].get();
        return (d->alive && d->generation == gen) ? d : nullptr;
    }
    static bool Same(const TweenData* d, uint32_t gen) { return d->alive && d->generation == gen; }
    // The data of a tween that Create has just returned.
    TweenData& Fresh(const Tween& t) { return *mData[t.mIndex]; }

    Tween Create(Kind kind, float duration) {
        uint32_t index;
        if (!mFree.empty()) {
            index = mFree.back();
            mFree.pop_back();
        } else {
            index = static_cast<uint32_t>(mData.size());
            mData.push_back(std::make_unique<TweenData>());
            mData.back()->index = index;
        }
        TweenData* d = mData[index].get();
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

    void Free(TweenData* d) {
        if (!d->alive) {
            return;
        }
        d->alive = false;
        ++d->generation;
        if (d->generation == 0) {
            d->generation = 1;
        }
        for (auto& it : d->items) {
            if (!it.callback) {
                if (TweenData* c = Lookup(it.child, it.childGen)) {
                    Free(c);
                }
            }
        }
        d->items.clear();
        d->onComplete = nullptr;
        d->target.reset();
        d->link.reset();
        if (d->inSetter > 0) {
            // Killed from inside its own setter: the setter is still running.
            d->recycleLater = !d->listed;
            return;
        }
        d->setter = nullptr;
        // A slot still in the active list is recycled when Step drops it from the list, so
        // that a new tween never shares a list entry with a dead one (and runs twice).
        if (!d->listed) {
            mFree.push_back(d->index);
        }
    }

    bool TargetGone(const TweenData* d) const {
        return (d->hasTarget && d->target.expired()) || (d->hasLink && d->link.expired());
    }

    void Capture(TweenData* d) {
        d->started = true;
        switch (d->kind) {
            case Kind::Move:
                d->start = d->node->Position();
                break;
            case Kind::LocalMove:
            case Kind::LocalMoveX:
            case Kind::LocalMoveY:
                d->start = d->node->LocalPosition();
                break;
            case Kind::Scale:
                d->start = d->node->LocalScale();
                break;
            case Kind::Rotate:
                d->start = {d->node->LocalRotation(), 0, 0};
                break;
            case Kind::FadeGroup:
                d->start = {static_cast<CanvasGroup*>(d->comp)->alpha, 0, 0};
                break;
            case Kind::FadeGraphic:
                d->start = {static_cast<Graphic*>(d->comp)->color.a, 0, 0};
                break;
            case Kind::Value:
            case Kind::Sequence:
                break;
        }
    }

    // Sets the value for eased progress p. Eases that overshoot (out-back) give p above 1
    // or below 0 in the middle; only the exact ends are pinned.
    void Apply(TweenData* d, float p) {
        auto lerp = [p](float a, float b) {
            return p == 1.0f ? b : (p == 0.0f ? a : a + (b - a) * p);
        };
        switch (d->kind) {
            case Kind::Move:
                d->node->SetPosition({lerp(d->start.x, d->end.x), lerp(d->start.y, d->end.y),
                                      lerp(d->start.z, d->end.z)});
                break;
            case Kind::LocalMove:
                d->node->SetLocalPosition({lerp(d->start.x, d->end.x), lerp(d->start.y, d->end.y),
                                           lerp(d->start.z, d->end.z)});
                break;
            case Kind::LocalMoveX: {
                Vec3 lp = d->node->LocalPosition();
                lp.x = lerp(d->start.x, d->end.x);
                d->node->SetLocalPosition(lp);
                break;
            }
            case Kind::LocalMoveY: {
                Vec3 lp = d->node->LocalPosition();
                lp.y = lerp(d->start.y, d->end.y);
                d->node->SetLocalPosition(lp);
                break;
            }
            case Kind::Scale:
                d->node->SetLocalScale({lerp(d->start.x, d->end.x), lerp(d->start.y, d->end.y),
                                        lerp(d->start.z, d->end.z)});
                break;
            case Kind::Rotate:
                d->node->SetLocalRotation(lerp(d->start.x, d->end.x));
                break;
            case Kind::FadeGroup:
                static_cast<CanvasGroup*>(d->comp)->alpha = lerp(d->start.x, d->end.x);
                break;
            case Kind::FadeGraphic:
                static_cast<Graphic*>(d->comp)->color.a = lerp(d->start.x, d->end.x);
                break;
            case Kind::Value:
                if (d->setter) {
                    // The setter may kill its own tween; Free then leaves the running setter
                    // (and the slot) alone, and it is let go here.
                    ++d->inSetter;
                    d->setter(lerp(d->start.x, d->end.x));
                    if (--d->inSetter == 0 && !d->alive) {
                        d->setter = nullptr;
                        if (d->recycleLater) {
                            d->recycleLater = false;
                            mFree.push_back(d->index);
                        }
                    }
                }
                break;
            case Kind::Sequence:
                break;
        }
    }

    // Runs the OnComplete of a tween that stays alive (a nested one, once per loop).
    void FireNestedComplete(TweenData* c) {
        if (!c->onComplete) {
            return;
        }
        uint32_t gen = c->generation;
        std::function<void()> f = std::move(c->onComplete);
        c->onComplete = nullptr;
        f();
        if (Same(c, gen) && !c->onComplete) {
            c->onComplete = std::move(f);
        }
    }

    // Local time (delay included) at which the tween ends; infinite when it loops forever.
    static double TotalOf(const TweenData* d) {
        double one = d->kind == Kind::Sequence ? d->seqLength : d->duration;
        if (d->loops < 0) {
            return one > kEps ? kInfinite : d->delay;
        }
        return d->delay + one * std::max(1, d->loops);
    }

    // Tweener to local time t; true when it has reached its end.
    bool GoToTweener(TweenData* d, double t) {
        d->time = t;
        if (t + kEps < d->delay) {
            return false;
        }
        if (!d->started) {
            Capture(d);
        }
        d->ran = true;
        double local = std::max(0.0, t - d->delay);
        double dur = d->duration;
        if (dur <= 0.0 || (d->loops >= 0 && local + kEps >= dur * std::max(1, d->loops))) {
            Apply(d, 1.0f);
            return true;
        }
        double within = std::fmod(local, dur);
        Apply(d, ease::Evaluate(d->ease, static_cast<float>(within / dur)));
        return false;
    }

    // Back to the start of a loop: the values of everything that ran go back to their start
    // (last item first, so that chained tweens restore the first one's start).
    void Rewind(TweenData* d) {
        for (size_t k = d->items.size(); k-- > 0;) {
            if (k >= d->items.size()) {
                continue;  // a setter below changed the sequence
            }
            SeqItem& it = d->items[k];
            it.finished = false;
            if (it.callback) {
                continue;
            }
            TweenData* c = Lookup(it.child, it.childGen);
            if (c == nullptr) {
                continue;
            }
            if (c->kind == Kind::Sequence) {
                Rewind(c);
                c->time = 0.0;
                c->loopIndex = 0;
                c->loopPos = 0.0;
            } else {
                bool ran = c->ran;
                c->ran = false;
                c->time = 0.0;
                if (ran && !TargetGone(c)) {
                    Apply(c, 0.0f);
                }
            }
        }
    }

    // Brings the sequence to its local time t: in item order (start time, then the order of
    // adding), each callback due by t runs and each nested tween that has begun moves to t;
    // those that end by then are finished and their OnComplete fires. Items are sorted by
    // start, so a tween ending at t is done before a callback at t runs. False when the
    // sequence was killed.
    bool Pass(TweenData* d, double t) {
        uint32_t gen = d->generation;
        for (size_t i = 0; i < d->items.size(); ++i) {
            SeqItem& it = d->items[i];
            if (it.finished || it.at > t + kEps) {
                continue;
            }
            if (it.callback) {
                it.finished = true;
                std::shared_ptr<std::function<void()>> f = it.callback;
                if (*f) {
                    (*f)();
                }
                if (!Same(d, gen)) {
                    return false;
                }
                continue;
            }
            uint32_t ci = it.child;
            uint32_t cg = it.childGen;
            double at = it.at;
            TweenData* c = Lookup(ci, cg);
            if (c == nullptr) {
                it.finished = true;
                continue;
            }
            if (TargetGone(c)) {
                it.finished = true;
                Free(c);
                continue;
            }
            double ct = std::max(0.0, t - at);
            bool ends = t + kEps >= at + TotalOf(c);
            bool done;
            if (c->kind == Kind::Sequence) {
                done = AdvanceSequence(c, ct - c->time);
            } else {
                done = GoToTweener(c, ct);
            }
            if (!Same(d, gen)) {
                return false;
            }
            if (Lookup(ci, cg) == nullptr) {  // killed by its own callback or setter
                if (i < d->items.size()) {
                    d->items[i].finished = true;
                }
                continue;
            }
            if (!done && ends) {
                // The parent's clock says it is over; rounding must not keep it running.
                if (c->kind != Kind::Sequence) {
                    Apply(c, 1.0f);
                }
                done = true;
            }
            if (done) {
                if (i < d->items.size()) {
                    d->items[i].finished = true;
                }
                FireNestedComplete(c);
                if (!Same(d, gen)) {
                    return false;
                }
            }
        }
        return true;
    }

    // Runs one loop of a sequence up to its local time `to`, stopping at every event in
    // between (a callback or the end of a nested tween), so that events happen in time order
    // whatever the frame rate. False when the sequence was killed meanwhile.
    bool Process(TweenData* d, double to) {
        while (true) {
            double next = kInfinite;
            for (auto& it : d->items) {
                if (it.finished) {
                    continue;
                }
                double at = it.at;
                if (!it.callback) {
                    TweenData* c = Lookup(it.child, it.childGen);
                    if (c == nullptr) {
                        it.finished = true;
                        continue;
                    }
                    at += TotalOf(c);
                }
                if (at <= to + kEps && at < next) {
                    next = at;
                }
            }
            if (next == kInfinite) {
                break;
            }
            // Every item due by `next` is finished by this pass, so the loop ends.
            if (!Pass(d, next)) {
                return false;
            }
        }
        return Pass(d, to);
    }

    // Advances a sequence by dt; true when it has finished (and is still alive).
    bool AdvanceSequence(TweenData* d, double dt) {
        uint32_t gen = d->generation;
        double before = d->time;
        d->time += dt;
        double rem = dt;
        if (before < d->delay) {
            double left = d->delay - before;
            if (rem + kEps < left) {
                return false;
            }
            rem = std::max(0.0, rem - left);
        }
        d->started = true;
        double len = d->seqLength;
        if (len <= kEps) {
            // Nothing but instants: one pass, even when asked to loop forever.
            return Process(d, len) && Same(d, gen);
        }
        while (true) {
            double target = d->loopPos + rem;
            if (target < len - kEps) {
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
            if (!Same(d, gen)) {
                return false;
            }
            d->loopPos = 0.0;
        }
    }

    // Sets the end values of a sequence's tweens (no callbacks).
    void CompleteValues(TweenData* d) {
        for (size_t i = 0; i < d->items.size(); ++i) {
            const SeqItem& it = d->items[i];
            if (it.callback) {
                continue;
            }
            TweenData* c = Lookup(it.child, it.childGen);
            if (c == nullptr || TargetGone(c)) {
                continue;
            }
            if (c->kind == Kind::Sequence) {
                CompleteValues(c);
            } else {
                if (!c->started) {
                    Capture(c);
                }
                Apply(c, 1.0f);
            }
        }
    }

    void Kill(TweenData* d, bool complete) {
        if (d->killing) {
            return;  // a setter asked again while its end value is being set
        }
        if (complete && !TargetGone(d)) {
            d->killing = true;
            uint32_t gen = d->generation;
            if (d->kind == Kind::Sequence) {
                CompleteValues(d);
            } else {
                if (!d->started) {
                    Capture(d);
                }
                Apply(d, 1.0f);
            }
            if (!Same(d, gen)) {
                return;  // a setter killed it meanwhile
            }
            std::function<void()> f = std::move(d->onComplete);
            d->onComplete = nullptr;
            Free(d);
            if (f) {
                f();
            }
            return;
        }
        Free(d);
    }

    void Step(float dt) {
        mStepping = true;
        size_t count = mActive.size();  // tweens made by callbacks start next frame
        for (size_t i = 0; i < count; ++i) {
            TweenData* d = mData[mActive[i]].get();
            if (!d->alive || d->nested) {
                continue;
            }
            if (TargetGone(d)) {
                Free(d);
                continue;
            }
            uint32_t gen = d->generation;
            bool done;
            if (d->kind == Kind::Sequence) {
                done = AdvanceSequence(d, dt);
            } else {
                done = GoToTweener(d, d->time + dt);
            }
            if (done && Same(d, gen)) {
                std::function<void()> f = std::move(d->onComplete);
                d->onComplete = nullptr;
                Free(d);
                if (f) {
                    f();
                }
            }
        }
        mStepping = false;
        // Drop the dead and the nested, keeping the survivors' order (creation order).
        size_t keep = 0;
        for (size_t r = 0; r < mActive.size(); ++r) {
            uint32_t idx = mActive[r];
            TweenData* d = mData[idx].get();
            if (d->alive && !d->nested) {
                mActive[keep++] = idx;
                continue;
            }
            d->listed = false;
            if (!d->alive) {
                mFree.push_back(idx);
            }
        }
        mActive.resize(keep);
    }

    void AddItem(TweenData* seq, SeqItem item) {
        // Keep items ordered by start time; equal times keep insertion order.
        auto pos = std::upper_bound(seq->items.begin(), seq->items.end(), item.at,
                                    [](double at, const SeqItem& x) { return at < x.at; });
        seq->items.insert(pos, std::move(item));
    }

    void Nest(TweenData* seq, const Tween& child, double at) {
        TweenData* c = Lookup(child);
        if (c == nullptr || c == seq || c->nested) {
            return;
        }
        c->nested = true;
        SeqItem item;
        item.at = at;
        item.child = child.mIndex;
        item.childGen = child.mGeneration;
        AddItem(seq, std::move(item));
        seq->lastAt = at;
        seq->seqLength = std::max(seq->seqLength, at + TotalOf(c));
    }

    void KillAll() {
        for (auto& d : mData) {
            if (d->alive) {
                Free(d.get());
            }
        }
        if (mStepping) {
            return;  // Step drops them from its list when it is done
        }
        mActive.clear();
        mFree.clear();
        for (auto& d : mData) {
            d->listed = false;
            if (d->inSetter > 0) {
                d->recycleLater = true;
            } else {
                mFree.push_back(d->index);
            }
        }
    }

    size_t ActiveCount() const {
        size_t n = 0;
        for (auto& d : mData) {
            n += d->alive ? 1 : 0;
        }
        return n;
    }

    std::vector<std::unique_ptr<TweenData>> mData;
    std::vector<uint32_t> mFree;
    std::vector<uint32_t> mActive;
    bool mStepping = false;
};

// ---- handle

bool Tween::IsActive() const {
    return TweenSystem::Get().Lookup(*this) != nullptr;
}

void Tween::Kill(bool complete) {
    if (TweenData* d = TweenSystem::Get().Lookup(*this)) {
        TweenSystem::Get().Kill(d, complete);
    }
}

Tween& Tween::SetEase(Ease e) {
    if (TweenData* d = TweenSystem::Get().Lookup(*this)) {
        d->ease = e;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops) {
    if (TweenData* d = TweenSystem::Get().Lookup(*this)) {
        d->loops = loops == 0 ? 1 : loops;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenData* d = TweenSystem::Get().Lookup(*this)) {
        d->delay = std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> f) {
    if (TweenData* d = TweenSystem::Get().Lookup(*this)) {
        d->onComplete = std::move(f);
    }
    return *this;
}

Tween& Tween::SetLink(Node* node) {
    if (TweenData* d = TweenSystem::Get().Lookup(*this); d != nullptr && node != nullptr) {
        d->link = node->AliveToken();
        d->hasLink = true;
    }
    return *this;
}

float Tween::Duration() const {
    if (TweenData* d = TweenSystem::Get().Lookup(*this)) {
        return static_cast<float>(d->kind == Kind::Sequence ? d->seqLength : d->duration);
    }
    return 0.0f;
}

Tween& Tween::Append(Tween t) {
    auto& sys = TweenSystem::Get();
    if (TweenData* d = sys.Lookup(*this); d != nullptr && d->kind == Kind::Sequence) {
        sys.Nest(d, t, d->seqLength);
    }
    return *this;
}

Tween& Tween::AppendInterval(float seconds) {
    if (TweenData* d = TweenSystem::Get().Lookup(*this);
        d != nullptr && d->kind == Kind::Sequence) {
        d->lastAt = d->seqLength;
        d->seqLength += std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::AppendCallback(std::function<void()> f) {
    auto& sys = TweenSystem::Get();
    if (TweenData* d = sys.Lookup(*this); d != nullptr && d->kind == Kind::Sequence) {
        SeqItem item;
        item.at = d->seqLength;
        item.callback = std::make_shared<std::function<void()>>(std::move(f));
        d->lastAt = item.at;
        sys.AddItem(d, std::move(item));
    }
    return *this;
}

Tween& Tween::Join(Tween t) {
    auto& sys = TweenSystem::Get();
    if (TweenData* d = sys.Lookup(*this); d != nullptr && d->kind == Kind::Sequence) {
        sys.Nest(d, t, d->lastAt);
    }
    return *this;
}

Tween& Tween::Insert(float at, Tween t) {
    auto& sys = TweenSystem::Get();
    if (TweenData* d = sys.Lookup(*this); d != nullptr && d->kind == Kind::Sequence) {
        double last = d->lastAt;
        sys.Nest(d, t, std::max(0.0f, at));
        d->lastAt = last;
    }
    return *this;
}

Tween& Tween::InsertCallback(float at, std::function<void()> f) {
    auto& sys = TweenSystem::Get();
    if (TweenData* d = sys.Lookup(*this); d != nullptr && d->kind == Kind::Sequence) {
        SeqItem item;
        item.at = std::max(0.0f, at);
        item.callback = std::make_shared<std::function<void()>>(std::move(f));
        d->seqLength = std::max(d->seqLength, item.at);
        sys.AddItem(d, std::move(item));
    }
    return *this;
}

// ---- factories

namespace tween {
namespace {

Tween MakeNodeTween(Kind kind, Node* node, Vec3 end, float duration) {
    auto& sys = TweenSystem::Get();
    Tween t = sys.Create(kind, duration);
    TweenData* d = &sys.Fresh(t);
    d->node = node;
    d->end = end;
    if (node != nullptr) {
        d->target = node->AliveToken();
        d->hasTarget = true;
    } else {
        sys.Free(d);  // nothing to animate
    }
    return t;
}

Tween MakeComponentTween(Kind kind, Component* comp, float end, float duration) {
    auto& sys = TweenSystem::Get();
    Tween t = sys.Create(kind, duration);
    TweenData* d = &sys.Fresh(t);
    d->comp = comp;
    d->end = {end, 0, 0};
    if (comp != nullptr && comp->GetNode() != nullptr) {
        d->target = comp->GetNode()->AliveToken();
        d->hasTarget = true;
    } else {
        sys.Free(d);
    }
    return t;
}

}  // namespace

Tween Move(Node* node, Vec3 worldEnd, float duration) {
    return MakeNodeTween(Kind::Move, node, worldEnd, duration);
}
Tween LocalMove(Node* node, Vec3 end, float duration) {
    return MakeNodeTween(Kind::LocalMove, node, end, duration);
}
Tween LocalMoveX(Node* node, float end, float duration) {
    return MakeNodeTween(Kind::LocalMoveX, node, {end, 0, 0}, duration);
}
Tween LocalMoveY(Node* node, float end, float duration) {
    return MakeNodeTween(Kind::LocalMoveY, node, {0, end, 0}, duration);
}
Tween Scale(Node* node, Vec3 end, float duration) {
    return MakeNodeTween(Kind::Scale, node, end, duration);
}
Tween Scale(Node* node, float uniformEnd, float duration) {
    return MakeNodeTween(Kind::Scale, node, {uniformEnd, uniformEnd, uniformEnd}, duration);
}
Tween Rotate(Node* node, float endDegrees, float duration) {
    return MakeNodeTween(Kind::Rotate, node, {endDegrees, 0, 0}, duration);
}
Tween Fade(CanvasGroup* group, float endAlpha, float duration) {
    return MakeComponentTween(Kind::FadeGroup, group, endAlpha, duration);
}
Tween Fade(Graphic* graphic, float endAlpha, float duration) {
    return MakeComponentTween(Kind::FadeGraphic, graphic, endAlpha, duration);
}
Tween Value(float from, float to, float duration, std::function<void(float)> setter) {
    auto& sys = TweenSystem::Get();
    Tween t = sys.Create(Kind::Value, duration);
    TweenData* d = &sys.Fresh(t);
    d->start = {from, 0, 0};
    d->end = {to, 0, 0};
    d->started = true;  // the start is given, not captured
    d->setter = std::move(setter);
    return t;
}
Tween Sequence() {
    return TweenSystem::Get().Create(Kind::Sequence, 0.0f);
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

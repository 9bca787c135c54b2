// The kinds of tween: what each reads from its target when it first runs, what it sets as it
// goes, and the factory that makes it. A new kind is one TweenKind and its factory here,
// and the factory's declaration in Tween.h; the pool, the step and the sequence runner need
// nothing new.
#include <utility>

#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween {
namespace {

// The exact ends are pinned, so a finished tween lands exactly on its end value.
float Lerp(float a, float b, float p) {
    return p == 1.0f ? b : (p == 0.0f ? a : a + (b - a) * p);
}
Vec3 Lerp(Vec3 a, Vec3 b, float p) {
    return {Lerp(a.x, b.x, p), Lerp(a.y, b.y, p), Lerp(a.z, b.z, p)};
}

// A tween of a node; the node's death ends it silently.
Tween MakeNodeTween(const TweenKind& kind, Node* node, Vec3 end, float duration) {
    auto& sys = TweenSystem::Get();
    Tween t = sys.Pool().Create(&kind, duration);
    TweenData* d = &sys.Pool().Fresh(t);
    d->node = node;
    d->end = end;
    if (node != nullptr) {
        d->target = node->AliveToken();
        d->hasTarget = true;
    } else {
        sys.End(d);  // nothing to animate
    }
    return t;
}

// A tween of a component's single value; the death of the component's node ends it.
Tween MakeComponentTween(const TweenKind& kind, Component* comp, float end, float duration) {
    auto& sys = TweenSystem::Get();
    Tween t = sys.Pool().Create(&kind, duration);
    TweenData* d = &sys.Pool().Fresh(t);
    d->comp = comp;
    d->end = {end, 0, 0};
    if (comp != nullptr && comp->GetNode() != nullptr) {
        d->target = comp->GetNode()->AliveToken();
        d->hasTarget = true;
    } else {
        sys.End(d);
    }
    return t;
}

// ---- the kinds (single values travel in x)

constexpr TweenKind kMove{
    [](TweenData& d) { d.start = d.node->Position(); },
    [](TweenData& d, float p) { d.node->SetPosition(Lerp(d.start, d.end, p)); },
};

constexpr TweenKind kLocalMove{
    [](TweenData& d) { d.start = d.node->LocalPosition(); },
    [](TweenData& d, float p) { d.node->SetLocalPosition(Lerp(d.start, d.end, p)); },
};

constexpr TweenKind kLocalMoveX{
    [](TweenData& d) { d.start = d.node->LocalPosition(); },
    [](TweenData& d, float p) {
        Vec3 lp = d.node->LocalPosition();
        lp.x = Lerp(d.start.x, d.end.x, p);
        d.node->SetLocalPosition(lp);
    },
};

constexpr TweenKind kLocalMoveY{
    [](TweenData& d) { d.start = d.node->LocalPosition(); },
    [](TweenData& d, float p) {
        Vec3 lp = d.node->LocalPosition();
        lp.y = Lerp(d.start.y, d.end.y, p);
        d.node->SetLocalPosition(lp);
    },
};

constexpr TweenKind kScale{
    [](TweenData& d) { d.start = d.node->LocalScale(); },
    [](TweenData& d, float p) { d.node->SetLocalScale(Lerp(d.start, d.end, p)); },
};

constexpr TweenKind kRotate{
    [](TweenData& d) {
        d.start = {d.node->LocalRotation(), 0, 0};
    },
    [](TweenData& d, float p) { d.node->SetLocalRotation(Lerp(d.start.x, d.end.x, p)); },
};

constexpr TweenKind kFadeGroup{
    [](TweenData& d) {
        d.start = {static_cast<CanvasGroup*>(d.comp)->alpha, 0, 0};
    },
    [](TweenData& d, float p) {
        static_cast<CanvasGroup*>(d.comp)->alpha = Lerp(d.start.x, d.end.x, p);
    },
};

constexpr TweenKind kFadeGraphic{
    [](TweenData& d) {
        d.start = {static_cast<Graphic*>(d.comp)->color.a, 0, 0};
    },
    [](TweenData& d, float p) {
        static_cast<Graphic*>(d.comp)->color.a = Lerp(d.start.x, d.end.x, p);
    },
};

// The start is given, not read; the setter may kill its own tween (TweenSystem::Apply).
constexpr TweenKind kValue{
    [](TweenData&) {},
    [](TweenData& d, float p) {
        if (d.setter) {
            d.setter(Lerp(d.start.x, d.end.x, p));
        }
    },
};

}  // namespace

Tween Move(Node* node, Vec3 worldEnd, float duration) {
    return MakeNodeTween(kMove, node, worldEnd, duration);
}
Tween LocalMove(Node* node, Vec3 end, float duration) {
    return MakeNodeTween(kLocalMove, node, end, duration);
}
Tween LocalMoveX(Node* node, float end, float duration) {
    return MakeNodeTween(kLocalMoveX, node, {end, 0, 0}, duration);
}
Tween LocalMoveY(Node* node, float end, float duration) {
    return MakeNodeTween(kLocalMoveY, node, {0, end, 0}, duration);
}
Tween Scale(Node* node, Vec3 end, float duration) {
    return MakeNodeTween(kScale, node, end, duration);
}
Tween Scale(Node* node, float uniformEnd, float duration) {
    return MakeNodeTween(kScale, node, {uniformEnd, uniformEnd, uniformEnd}, duration);
}
Tween Rotate(Node* node, float endDegrees, float duration) {
    return MakeNodeTween(kRotate, node, {endDegrees, 0, 0}, duration);
}
Tween Fade(CanvasGroup* group, float endAlpha, float duration) {
    return MakeComponentTween(kFadeGroup, group, endAlpha, duration);
}
Tween Fade(Graphic* graphic, float endAlpha, float duration) {
    return MakeComponentTween(kFadeGraphic, graphic, endAlpha, duration);
}
Tween Value(float from, float to, float duration, std::function<void(float)> setter) {
    auto& sys = TweenSystem::Get();
    Tween t = sys.Pool().Create(&kValue, duration);
    TweenData* d = &sys.Pool().Fresh(t);
    d->start = {from, 0, 0};
    d->end = {to, 0, 0};
    d->started = true;  // the start is given, not captured
    d->setter = std::move(setter);
    return t;
}

}  // namespace engine::tween

// The tween system alone (no frame around it): stepping many live tweens of every kind,
// sequences with callbacks and nested loops, and the churn of short tweens that end and are
// replaced every frame, as the board's effects make them.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/Application.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

struct Targets {
    std::vector<Node*> nodes;
    std::vector<CanvasGroup*> groups;
    std::vector<Image*> images;
};

Targets MakeTargets(int count) {
    Application::ResetForTests();
    Node* root = World::Get().CreateRoot("root");
    Targets t;
    for (int i = 0; i < count; ++i) {
        Node* n = root->CreateChild("n");
        t.nodes.push_back(n);
        t.groups.push_back(n->AddComponent<CanvasGroup>());
        t.images.push_back(n->AddComponent<Image>());
    }
    return t;
}

// One looping tween of each kind in turn on each target.
void BM_StepSingleTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Targets t = MakeTargets(count);
    float sink = 0.0f;
    for (int i = 0; i < count; ++i) {
        Node* n = t.nodes[static_cast<size_t>(i)];
        float d = 0.3f + static_cast<float>(i % 7) * 0.1f;
        switch (i % 8) {
            case 0:
                tween::Move(n, {10, 20, 0}, d).SetLoops(-1);
                break;
            case 1:
                tween::LocalMove(n, {5, 5, 0}, d).SetEase(Ease::OutBack).SetLoops(-1);
                break;
            case 2:
                tween::LocalMoveX(n, 40, d).SetLoops(-1);
                break;
            case 3:
                tween::LocalMoveY(n, 40, d).SetEase(Ease::InBack).SetLoops(-1);
                break;
            case 4:
                tween::Scale(n, 1.5f, d).SetEase(Ease::OutQuart).SetLoops(-1);
                break;
            case 5:
                tween::Rotate(n, 360, d).SetEase(Ease::Linear).SetLoops(-1);
                break;
            case 6:
                tween::Fade(t.groups[static_cast<size_t>(i)], 0.0f, d).SetLoops(-1);
                break;
            default:
                tween::Value(0, 1, d, [&sink](float v) { sink += v; }).SetLoops(-1);
                break;
        }
    }
    for (auto _ : state) {
        tween::Step(kFrame);
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * count);
    tween::KillAll();
}
BENCHMARK(BM_StepSingleTweens)->Arg(100)->Arg(1000);

// Sequences as the effects build them: a move joined by a scale, a callback, an interval, a
// fade, and a nested sequence that loops twice; every sequence loops forever.
void BM_StepSequences(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Targets t = MakeTargets(count);
    long long callbacks = 0;
    for (int i = 0; i < count; ++i) {
        Node* n = t.nodes[static_cast<size_t>(i)];
        float d = 0.2f + static_cast<float>(i % 5) * 0.05f;
        Tween inner = tween::Sequence();
        inner.Append(tween::LocalMoveY(n, 30, d));
        inner.AppendCallback([&callbacks] { ++callbacks; });
        inner.SetLoops(2);
        Tween s = tween::Sequence();
        s.Append(tween::LocalMoveX(n, 50, d).SetEase(Ease::OutBack));
        s.Join(tween::Scale(n, 1.3f, d * 0.5f));
        s.AppendCallback([&callbacks] { ++callbacks; });
        s.AppendInterval(0.05f);
        s.Append(tween::Fade(t.images[static_cast<size_t>(i)], 0.2f, d));
        s.Append(inner);
        s.SetLoops(-1);
    }
    for (auto _ : state) {
        tween::Step(kFrame);
    }
    benchmark::DoNotOptimize(callbacks);
    state.SetItemsProcessed(state.iterations() * count);
    tween::KillAll();
}
BENCHMARK(BM_StepSequences)->Arg(50)->Arg(500);

// Every frame, `count` short tweens start and as many end: creation, handles, slot reuse.
void BM_ShortTweenChurn(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Targets t = MakeTargets(count);
    int next = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            Node* n = t.nodes[static_cast<size_t>((next + i) % count)];
            tween::Scale(n, 1.2f, kFrame * 3).SetEase(Ease::OutBack);
        }
        next = (next + 1) % count;
        tween::Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * count);
    tween::KillAll();
}
BENCHMARK(BM_ShortTweenChurn)->Arg(20)->Arg(200);

}  // namespace

// One engine frame with 500 live tweens on 500 nodes, and the heap allocations it makes.
// Every allocation of the program is counted (AllocCounter); once the tweens run, a frame
// should make none.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "AllocCounter.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/jobs/Job.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace {

using namespace engine;

constexpr int kNodes = 500;

// A few behaviours and jobs, so that the whole frame has work, not the tweens alone.
class Spinner : public BehaviourOf<Spinner> {
  public:
    void Update() override { GetNode()->SetLocalRotation(GetNode()->LocalRotation() + 0.5f); }
};

Job Ticker(long long* ticks) {
    while (true) {
        co_await NextFrame{};
        ++*ticks;
    }
}

struct Scene {
    long long callbacks = 0;
    long long ticks = 0;
};

// 500 nodes under a canvas, each with one tween or sequence that loops forever: moves,
// scales and fades (of groups and of images), every fifth in a sequence with a callback.
void Build(Scene& scene) {
    Application::ResetForTests();
    Input::SetScreenSize(540, 960);
    Node* canvas = World::Get().CreateRoot("GameCanvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < kNodes; ++i) {
        Node* n = canvas->CreateChild("item");
        n->SetSizeDelta({100, 100});
        n->SetLocalPosition(
            {static_cast<float>(i % 10) * 100 - 450, static_cast<float>(i / 10) * 30 - 750, 0});
        auto* image = n->AddComponent<Image>();
        auto* group = n->AddComponent<CanvasGroup>();
        if (i % 25 == 0) {
            n->AddComponent<Spinner>();
        }
        float d = 0.4f + static_cast<float>(i % 7) * 0.1f;
        if (i % 5 == 4) {
            Tween s = tween::Sequence();
            s.Append(
                tween::LocalMove(n, n->LocalPosition() + Vec3{0, 80, 0}, d).SetEase(Ease::OutBack));
            s.Join(tween::Scale(n, 1.3f, d * 0.5f).SetEase(Ease::OutQuart));
            s.AppendCallback([&scene] { ++scene.callbacks; });
            s.AppendInterval(0.1f);
            s.Append(tween::Fade(group, 0.2f, d).SetEase(Ease::Linear));
            s.SetLoops(-1);
        } else if (i % 5 == 0) {
            tween::LocalMove(n, n->LocalPosition() + Vec3{40, 0, 0}, d).SetLoops(-1);
        } else if (i % 5 == 1) {
            tween::Scale(n, 0.5f, d).SetEase(Ease::InBack).SetLoops(-1);
        } else if (i % 5 == 2) {
            tween::Fade(group, 0.0f, d).SetLoops(-1);
        } else {
            tween::Fade(image, 0.3f, d).SetEase(Ease::Linear).SetLoops(-1);
        }
    }
    for (int j = 0; j < 8; ++j) {
        Jobs::Start(canvas, Ticker(&scene.ticks));
    }
    // Warm up: every sequence loops a few times and every list reaches its working size.
    for (int f = 0; f < 600; ++f) {
        Application::Frame();
    }
}

void Report(benchmark::State& state, long long allocations, long long frames) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["live_tweens"] = static_cast<double>(tween::ActiveCount());
}

void BM_FrameWith500Tweens(benchmark::State& state) {
    Scene scene;
    Build(scene);
    long long frames = 0;
    long long before = alloc_counter::Count();
    for (auto _ : state) {
        Application::Frame();
        ++frames;
    }
    long long allocations = alloc_counter::Count() - before;
    Report(state, allocations, frames);
    benchmark::DoNotOptimize(scene.callbacks);
    Application::ResetForTests();
}
BENCHMARK(BM_FrameWith500Tweens)->Unit(benchmark::kMicrosecond);

// The same, with a finger dragging across the nodes: one raycast through the tree a frame.
void BM_FrameWith500TweensAndDrag(benchmark::State& state) {
    Scene scene;
    Build(scene);
    Input::PushPointer(PointerPhase::Down, {270, 480});
    Application::Frame();
    long long frames = 0;
    for (int f = 0; f < 60; ++f) {  // warm up the pointer's lists too
        Input::PushPointer(PointerPhase::Move, {static_cast<float>(f % 400) + 70, 480});
        Application::Frame();
    }
    long long before = alloc_counter::Count();
    for (auto _ : state) {
        float x = static_cast<float>(frames % 400) + 70;
        Input::PushPointer(PointerPhase::Move, {x, 480});
        Application::Frame();
        ++frames;
    }
    long long allocations = alloc_counter::Count() - before;
    Report(state, allocations, frames);
    Input::PushPointer(PointerPhase::Up, {270, 480});
    Application::Frame();
    Application::ResetForTests();
}
BENCHMARK(BM_FrameWith500TweensAndDrag)->Unit(benchmark::kMicrosecond);

}  // namespace

// Tween manager cost: one frame's Update over 1000 running tweens of the kinds the game
// uses (value fades and moves, paths, shakes, sequences), and the cost of starting and
// finishing short tweens once the pool has grown. A counting allocator (the global
// operator new below) shows that a steady-state Update allocates nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/Tweens.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace vex;

constexpr float kFrame = 1.0f / 60.0f;

// Targets the tweens write to; sized once so nothing moves while they run.
struct Scene {
    std::vector<float> floats = std::vector<float>(1000, 0.0f);
    std::vector<Vector3> points = std::vector<Vector3>(1000);
};

// 1000 endless tweens: 400 float fades, 300 vector moves, 100 paths, 100 shakes and 100
// two-step sequences (each sequence counts once, its children run inside it).
void StartThousand(Scene& s) {
    for (int i = 0; i < 400; ++i) {
        float* f = &s.floats[static_cast<size_t>(i)];
        Tweens::To([f] { return *f; }, [f](float v) { *f = v; }, 1.0f, 0.5f + 0.001f * i)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUnscaled(i % 2 == 0);
    }
    for (int i = 0; i < 300; ++i) {
        Vector3* p = &s.points[static_cast<size_t>(i)];
        Tweens::To([p] { return *p; }, [p](Vector3 v) { *p = v; }, Vector3{1, 2, 0}, 0.75f)
            .SetEase(Ease::OutBack)
            .SetLoops(-1, LoopType::Yoyo);
    }
    const std::vector<Vector3> orbit = {{-2, 1, 0}, {0, 2.5f, 0}, {2, 1, 0}, {0, -0.5f, 0}, {-2, 1, 0}};
    PathOptions options;
    options.mode = PathMode::TopDown2D;
    for (int i = 300; i < 400; ++i) {
        Vector3* p = &s.points[static_cast<size_t>(i)];
        Tweens::Path([p] { return *p; }, [p](Vector3 v) { *p = v; }, orbit, 3.0f, options)
            .SetEase(Ease::Linear)
            .SetLoops(-1)
            .OnWaypoint([](int) {});
    }
    for (int i = 400; i < 500; ++i) {
        Vector3* p = &s.points[static_cast<size_t>(i)];
        Tweens::Shake([p] { return *p; }, [p](Vector3 v) { *p = v; }, 0.7f, {0, 0, 10}).SetLoops(-1);
    }
    for (int i = 500; i < 600; ++i) {
        float* f = &s.floats[static_cast<size_t>(i)];
        auto get = [f] { return *f; };
        auto set = [f](float v) { *f = v; };
        Tweens::NewSequence()
            .Append(Tweens::To(get, set, 15.0f, 0.5f))
            .Append(Tweens::To(get, set, -15.0f, 1.0f))
            .SetLoops(-1);
    }
}

void BM_UpdateThousandTweens(benchmark::State& state) {
    Tweens::KillAll();
    Scene scene;
    StartThousand(scene);
    for (int i = 0; i < 10; ++i) Tweens::Update(kFrame, kFrame);  // past every first step
    const long long before = g_allocations.load();
    for (auto _ : state) {
        Tweens::Update(kFrame, kFrame);
        benchmark::DoNotOptimize(scene.floats.data());
    }
    const long long allocations = g_allocations.load() - before;
    state.counters["tweens"] = Tweens::PlayingCount();
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0) state.SkipWithError("a steady-state Update allocated");
    Tweens::KillAll();
}
BENCHMARK(BM_UpdateThousandTweens);

// Badge pulses and floating texts: short tweens started and finished every frame. Once the
// pool has grown, a start reuses a finished record; with captures that fit a callable's
// inline storage (a pointer or two) it allocates nothing either.
void BM_StartAndFinishShortTweens(benchmark::State& state) {
    Tweens::KillAll();
    Scene scene;
    auto frame = [&scene] {
        for (int i = 0; i < 20; ++i) {
            float* f = &scene.floats[static_cast<size_t>(i)];
            Tweens::To([f] { return *f; }, [f](float v) { *f = v; }, 1.4f, 2.0f * kFrame).SetLoops(2, LoopType::Yoyo);
        }
        Tweens::Update(kFrame, kFrame);
    };
    for (int i = 0; i < 20; ++i) frame();  // grow the pool to its working size
    const int pool = Tweens::PoolSize();
    const long long before = g_allocations.load();
    for (auto _ : state) frame();
    const long long allocations = g_allocations.load() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["poolGrowth"] = Tweens::PoolSize() - pool;
    if (Tweens::PoolSize() != pool) state.SkipWithError("the pool kept growing");
    Tweens::KillAll();
}
BENCHMARK(BM_StartAndFinishShortTweens);

}  // namespace

BENCHMARK_MAIN();

// What the enemies cost: one 0.02 s frame (one fixed step, the agents' walk, the animators)
// with 15, 200 and 2000 walking enemies that show their health bars and refresh their draw
// order every 30th frame; and, with the heap counter, that a spawn from grown pools, a blow
// (health bar, floating number) and a fixed step allocate nothing.
//
// Beside each frame runs its floor: the same enemies as flat arrays, each frame doing the
// per-enemy arithmetic the game cannot do without (the walk toward the next corner at the
// enemy's speed, the distance to the castle, the health bar's place above the head), and
// the counter "x_floor" gives how many times the real frame costs that.
//
// The field is the game's: its enemy templates and spawner, the floating-number indicator,
// a walkable strip long enough that nobody arrives while measured. The engine runs headless
// (nothing is drawn).
#include <benchmark/benchmark.h>

#include "support/HeadlessEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMap.h"
#include "game/defences/Barrier.h"
#include "game/defences/BarrierController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/ui/TextIndicator.h"
#include "support/CountingAllocator.h"

namespace {

using vexgame::Enemy;
using vexgame::EnemySpawner;

constexpr float kStep = 0.02f;
constexpr float kFieldBottom = -2000.0f;

using vexbench::StartEngine;

void Frames(int count) {
    for (int i = 0; i < count; ++i) vex::App::Get().Frame(kStep, false);
}

// A battlefield: a long walkable strip, "FinishPos" at its far end, the living-enemy folder,
// the pool, the spawner with the game's packs and the floating-number indicator.
EnemySpawner* BuildField() {
    vex::SceneManager::Reset();
    vex::SceneManager::RegisterScene("EnemiesBench", [] {
        auto* nav = vex::GameObject::Create("NavMap")->AddComponent<vex::NavMap>();
        nav->outline = {{-3.2f, kFieldBottom}, {3.2f, kFieldBottom}, {3.2f, 8.8f}, {-3.2f, 8.8f}};
        vex::GameObject::Create("FinishPos")->transform()->SetPosition({0, kFieldBottom + 1.0f, 0});
        vex::Transform* enemies = vex::GameObject::Create("Enemies")->transform();
        vex::Transform* pool = vex::GameObject::Create("EnemyPool")->transform();
        for (int folder = 0; folder <= EnemySpawner::kBossFolder; ++folder)
            vex::GameObject::Create(std::to_string(folder), pool);
        // One standing barrier, for the aggressive minions.
        auto* barriers = vex::GameObject::Create("Barriers")->AddComponent<vexgame::BarrierController>();
        vex::GameObject* rock = vex::GameObject::Create("Barrier", barriers->transform());
        rock->transform()->SetPosition({1.5f, 0, 0});
        barriers->allBarriers.emplace_back(rock->AddComponent<vexgame::Barrier>());
        auto* spawner = vex::GameObject::Create("EnemySpawner")->AddComponent<EnemySpawner>();
        spawner->barrierController = barriers;
        spawner->activeEnemiesTransform = enemies;
        spawner->enemyPool = pool;
        spawner->enemyPacks = vexgame::EnemyTemplates::Packs();
        vexgame::TextIndicator::Create(nullptr, 40);
    });
    vex::SceneManager::LoadSceneNow(0);
    Frames(1);  // the Starts
    return vex::GameObject::Find("EnemySpawner")->GetComponent<EnemySpawner>();
}

// Spawns `count` enemies (ordinary ones, or aggressive minions at the barrier) and spreads
// them over the top of the strip.
void SpawnSpread(EnemySpawner* spawner, int count, bool aggressive = false) {
    spawner->randomAggressivenessRatios.assign(static_cast<size_t>(count), aggressive ? 0.0 : 0.99);
    for (int i = 0; i < count; ++i) spawner->SpawnAnEnemy(aggressive ? 8 : 3, 1, i);
    int i = 0;
    for (const vex::Ref<Enemy>& e : spawner->allActiveEnemies) {
        Enemy* enemy = e.Get();
        const float x = -3.0f + 6.0f * static_cast<float>(i % 61) / 60.0f;
        const float y = 8.0f - 0.05f * static_cast<float>(i);
        enemy->transform()->SetPosition({x, y, 0});
        enemy->agent()->SetDestination(vex::Vector2(enemy->FinishPos()->position()));
        ++i;
    }
}

// One blow on every enemy, with its health bar kept up for the whole measurement.
void ShowHealthBars(EnemySpawner* spawner) {
    for (const vex::Ref<Enemy>& e : spawner->allActiveEnemies) {
        Enemy* enemy = e.Get();
        enemy->TakeDamage(1, vexgame::DamageType::Arrow);
        enemy->damageTimer = 1e9f;
    }
}

void KillAllAndPool(EnemySpawner* spawner) {
    std::vector<Enemy*> living;
    for (const vex::Ref<Enemy>& e : spawner->allActiveEnemies) living.push_back(e.Get());
    for (Enemy* enemy : living) enemy->TakeDamage(enemy->maxHealth, vexgame::DamageType::Normal);
    Frames(static_cast<int>(1.6f / kStep) + 1);  // the announcements come 1.5 s later
}

// ---- the floor: the same enemies as flat arrays ----

struct FlatEnemies {
    std::vector<float> x, y, cornerX, cornerY, speed, barX, barY, toCastle;
    explicit FlatEnemies(int n) {
        for (int i = 0; i < n; ++i) {
            x.push_back(-3.0f + 6.0f * static_cast<float>(i % 61) / 60.0f);
            y.push_back(8.0f - 0.05f * static_cast<float>(i));
            cornerX.push_back(0.0f);
            cornerY.push_back(kFieldBottom + 1.0f);
            speed.push_back(0.5f + 0.01f * static_cast<float>(i % 7));
        }
        barX.assign(x.size(), 0.0f);
        barY.assign(x.size(), 0.0f);
        toCastle.assign(x.size(), 0.0f);
    }
    // One 0.02 s frame: the walk, the distance left and the bar above the head.
    void Step() {
        const size_t n = x.size();
        for (size_t i = 0; i < n; ++i) {
            const float dx = cornerX[i] - x[i], dy = cornerY[i] - y[i];
            const float d = std::sqrt(dx * dx + dy * dy);
            const float move = std::min(d, speed[i] * kStep);
            if (d > 1e-6f) {
                x[i] += dx / d * move;
                y[i] += dy / d * move;
            }
            toCastle[i] = d - move;
            barX[i] = x[i];
            barY[i] = y[i] + 0.6f;
        }
    }
};

// Microseconds per frame of the floor for `count` enemies (the median of a few timed runs).
double FloorMicroseconds(int count) {
    FlatEnemies flat(count);
    const int frames = std::max(200, 400000 / std::max(1, count));
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) {
            flat.Step();
            benchmark::DoNotOptimize(flat.x.data());
            benchmark::ClobberMemory();
        }
        runs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / frames);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void BM_EnemiesFloor(benchmark::State& state) {
    FlatEnemies flat(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        flat.Step();
        benchmark::DoNotOptimize(flat.x.data());
        benchmark::ClobberMemory();
    }
    state.counters["enemies"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_EnemiesFloor)->Arg(15)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// ---- the frame with N walking enemies ----

void BM_EnemiesFrame(benchmark::State& state) {
    if (!StartEngine(state)) return;
    const int count = static_cast<int>(state.range(0));
    EnemySpawner* spawner = BuildField();
    SpawnSpread(spawner, count);
    ShowHealthBars(spawner);
    Frames(120);  // two seconds: every tween, pool and buffer at its size
    const long long before = vexbench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) vex::App::Get().Frame(kStep, false);
    const double frameMicroseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    const long long allocations = vexbench::AllocationCount() - before;
    const double floor = FloorMicroseconds(count);
    state.counters["floor_us"] = floor;
    state.counters["x_floor"] = floor > 0 ? frameMicroseconds / floor : 0;
    state.counters["enemies"] = count;
    state.counters["ns_per_enemy"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (spawner->allActiveEnemies.size() != static_cast<size_t>(count)) state.SkipWithError("an enemy arrived");
    vex::SceneManager::Reset();
}
BENCHMARK(BM_EnemiesFrame)->Arg(15)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// ---- spawns from grown pools (0: soldiers, 1: aggressive minions at a barrier) ----

void BM_SpawnFromGrownPool(benchmark::State& state) {
    if (!StartEngine(state)) return;
    constexpr int kWave = 15;
    const bool aggressive = state.range(0) == 1;
    const int level = aggressive ? 8 : 3;
    const double ratio = aggressive ? 0.0 : 0.99;
    EnemySpawner* spawner = BuildField();
    for (int warm = 0; warm < 3; ++warm) {  // the pool, the tweens and the log at their size
        SpawnSpread(spawner, kWave, aggressive);
        KillAllAndPool(spawner);
    }
    long long allocations = 0;
    long long spawns = 0;
    spawner->randomAggressivenessRatios.assign(kWave, ratio);
    for (auto _ : state) {
        const long long before = vexbench::AllocationCount();
        for (int i = 0; i < kWave; ++i) spawner->SpawnAnEnemy(level, 1, i);
        allocations += vexbench::AllocationCount() - before;
        spawns += kWave;
        state.PauseTiming();
        if (aggressive && spawner->allActiveEnemies.back()->id != EnemySpawner::kAggressiveFolder)
            state.SkipWithError("no minion");
        KillAllAndPool(spawner);
        spawner->randomAggressivenessRatios.assign(kWave, ratio);
        state.ResumeTiming();
    }
    state.counters["allocs_per_spawn"] = static_cast<double>(allocations) / static_cast<double>(spawns);
    state.counters["time_per_spawn"] =
        benchmark::Counter(static_cast<double>(spawns), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    vex::SceneManager::Reset();
}
BENCHMARK(BM_SpawnFromGrownPool)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(50);

// ---- blows that leave the enemy alive ----

void BM_Hit(benchmark::State& state) {
    if (!StartEngine(state)) return;
    constexpr int kCount = 200;
    EnemySpawner* spawner = BuildField();
    SpawnSpread(spawner, kCount);
    std::vector<Enemy*> targets;
    for (const vex::Ref<Enemy>& e : spawner->allActiveEnemies) {
        targets.push_back(e.Get());
        e->SetHealth(1 << 30);
        e->maxHealth = 1 << 30;
    }
    // Warm up: every bar shown and hidden, the floating numbers' pool grown to a second of fire.
    for (int round = 0; round < 3; ++round) {
        for (Enemy* enemy : targets) enemy->TakeDamage(7, vexgame::DamageType::Magic);
        Frames(static_cast<int>(2.2f / kStep));
    }
    size_t next = 0;
    long long hits = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = vexbench::AllocationCount();
        targets[next]->TakeDamage(7, vexgame::DamageType::Magic);
        allocations += vexbench::AllocationCount() - before;
        next = (next + 1) % targets.size();
        ++hits;
        if (next == 0) {  // the floating numbers return to their pool between volleys
            state.PauseTiming();
            Frames(static_cast<int>(1.1f / kStep));
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_hit"] = static_cast<double>(allocations) / static_cast<double>(hits);
    vex::SceneManager::Reset();
}
BENCHMARK(BM_Hit)->Unit(benchmark::kNanosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();

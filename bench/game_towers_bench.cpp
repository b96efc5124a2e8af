// What the towers cost: a battle of 60 towers (10 of every type, boosted and not) firing
// into 200 enemies that stand in their ranges, measured as one 0.02 s frame (one fixed step,
// the projectiles' flights, the bolts, the hit effects); and, with the heap counter, the
// allocations per fixed step once the pools have grown to the battle's need.
//
// Beside the battle runs its floor: the towers and enemies as flat arrays, every tower
// searching all enemies for the nearest one in its range each step; "x_floor" says how many
// times the real frame costs that.
//
// The field is the game's: its tower template and tier objects, its projectile pools, its
// soldier template and the floating-number indicator. The engine runs headless (nothing is
// drawn).
#include <benchmark/benchmark.h>

#include "support/HeadlessEngine.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Sprites.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/scenes/TowerPoolsBuilder.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerPrefabs.h"
#include "game/towers/TowerUpgrades.h"
#include "game/ui/TextIndicator.h"
#include "support/CountingAllocator.h"

namespace {

using vexbench::StartEngine;
using vexgame::Tower;
using vexgame::TowerType;

constexpr float kStep = 0.02f;
constexpr int kTowersPerType = 10;
constexpr int kEnemies = 200;

void Frames(int count) {
    for (int i = 0; i < count; ++i) vex::App::Get().Frame(kStep, false);
}

std::vector<Tower*> g_towers;

void BuildBattle(int typeLevel) {
    vex::SceneManager::Reset();
    g_towers.clear();
    vex::SceneManager::RegisterScene("TowersBench", [typeLevel] {
        vex::Transform* field = vex::GameObject::Create("Battlefield")->transform();
        vexgame::RegisterTowerPrefabs();
        vexgame::BuildTowerPools(field);
        vexgame::TextIndicator::Create(field, 60);
        // One upgrade record per type, kept inactive (the panel is not part of this).
        std::vector<vexgame::TowerUpgrades*> upgrades;
        for (int t = 0; t < vexgame::kTowerTypeCount; ++t) {
            const auto type = static_cast<TowerType>(t);
            vex::GameObject* go = vex::GameObject::Create(std::string(vexgame::TowerTypeName(type)) + "Upgrades", field);
            go->SetActive(false);
            auto* record = go->AddComponent<vexgame::TowerUpgrades>();
            record->towerType = type;
            record->isUnlocked = true;
            record->level = typeLevel;
            for (int tier = 0; tier < 3; ++tier) {
                record->towerSprites.push_back(vex::Sprites::Get(vexgame::TowerTierSpriteName(type, tier)));
                record->towerGameObjects.push_back(vexgame::TowerTierObject(type, tier));
            }
            upgrades.push_back(record);
        }
        // Enemies with health to spare, spread over the field; they stand still.
        vex::Transform* enemies = vex::GameObject::Create("Enemies", field)->transform();
        for (int i = 0; i < kEnemies; ++i) {
            vex::GameObject* go = vex::Instantiate(vexgame::EnemyTemplates::Soldier('a'), enemies);
            go->transform()->SetPosition({-3.0f + 6.0f * static_cast<float>(i % 20) / 19.0f,
                                          -1.0f + 8.0f * static_cast<float>(i / 20) / 9.0f, 0});
            auto* enemy = go->GetComponent<vexgame::Enemy>();
            enemy->Init("Soldier", 1, 0.0f, 1 << 30, nullptr, 1, 1.0f);
        }
        // Six rows of ten towers among them.
        vex::Transform* towers = vex::GameObject::Create("Towers", field)->transform();
        for (int t = 0; t < vexgame::kTowerTypeCount; ++t)
            for (int i = 0; i < kTowersPerType; ++i) {
                vex::GameObject* go = vex::Instantiate(*vex::Prefabs::Load("Towers/Tower"), towers);
                go->transform()->SetPosition({-3.0f + 6.0f * static_cast<float>(i) / 9.0f, -0.5f + 1.3f * static_cast<float>(t), 0});
                auto* tower = go->GetComponent<Tower>();
                const auto type = static_cast<TowerType>(t);
                tower->towerUpgrades = upgrades[static_cast<size_t>(t)];
                tower->Init(type, std::string(vexgame::TowerTypeName(type)), 1, 100, 3.0f, 0.8f, 12.0f, 1.2f, true);
                // Half of the towers run boosted.
                tower->RefreshTowerCooldownParatemer(i % 2 == 0 ? 2.0f : 1.0f);
                g_towers.push_back(tower);
            }
    });
    vex::SceneManager::LoadSceneNow(0);
    Frames(1);
}

// ---- the floor: brute-force searches over flat arrays ----

// Microseconds per step of 60 towers each finding its nearest enemy in range among 200.
double FloorMicroseconds() {
    std::vector<float> tx, ty, ex, ey;
    std::vector<int> target;
    for (int t = 0; t < vexgame::kTowerTypeCount; ++t)
        for (int i = 0; i < kTowersPerType; ++i) {
            tx.push_back(-3.0f + 6.0f * static_cast<float>(i) / 9.0f);
            ty.push_back(-0.5f + 1.3f * static_cast<float>(t));
        }
    for (int i = 0; i < kEnemies; ++i) {
        ex.push_back(-3.0f + 6.0f * static_cast<float>(i % 20) / 19.0f);
        ey.push_back(-1.0f + 8.0f * static_cast<float>(i / 20) / 9.0f);
    }
    target.assign(tx.size(), -1);
    constexpr float kRange = 3.0f;
    constexpr int kSteps = 2000;
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < kSteps; ++s) {
            for (size_t t = 0; t < tx.size(); ++t) {
                int best = -1;
                float bestD = kRange * kRange;
                for (size_t e = 0; e < ex.size(); ++e) {
                    const float dx = ex[e] - tx[t], dy = ey[e] - ty[t];
                    const float d = dx * dx + dy * dy;
                    if (d <= bestD) {
                        bestD = d;
                        best = static_cast<int>(e);
                    }
                }
                target[t] = best;
            }
            benchmark::DoNotOptimize(target.data());
            benchmark::ClobberMemory();
        }
        runs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kSteps);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// ---- one frame of the battle ----

void BM_TowerBattleFrame(benchmark::State& state) {
    if (!StartEngine(state)) return;
    BuildBattle(static_cast<int>(state.range(0)));
    // Second argument: only the towers of that type fire (-1: all of them).
    const int only = static_cast<int>(state.range(1));
    if (only >= 0)
        for (Tower* tower : g_towers) tower->SetState(static_cast<int>(tower->towerType) == only);
    Frames(static_cast<int>(30.0f / kStep));  // pools, tweens, effects and numbers at their size
    const long long before = vexbench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) vex::App::Get().Frame(kStep, false);
    const double frameMicroseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    const long long allocations = vexbench::AllocationCount() - before;
    if (only < 0) {
        const double floor = FloorMicroseconds();
        state.counters["floor_us"] = floor;
        state.counters["x_floor"] = floor > 0 ? frameMicroseconds / floor : 0;
    }
    int inFlight = 0;
    for (Tower* tower : g_towers) inFlight += tower->shotsInFlight();
    state.counters["towers"] = static_cast<double>(g_towers.size());
    state.counters["enemies"] = kEnemies;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["shots_in_flight"] = inFlight;
    state.counters["ns_per_tower"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(g_towers.size()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    vex::SceneManager::Reset();
}
// First argument: the types' upgrade level (1: the first tier, 20: the top tier with its own pools).
BENCHMARK(BM_TowerBattleFrame)
    ->Args({1, -1})
    ->Args({20, -1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({1, 3})
    ->Args({1, 4})
    ->Args({1, 5})
    ->Unit(benchmark::kMicrosecond);

// ---- the towers' own work, without the enemies and the frame around them ----

void BM_TowerSearchAndFire(benchmark::State& state) {
    if (!StartEngine(state)) return;
    BuildBattle(1);
    Frames(static_cast<int>(12.0f / kStep));
    for (int warm = 0; warm < 3; ++warm) {  // the shot slots at the size of a full volley
        for (Tower* tower : g_towers) tower->CheckForAttack();
        Frames(25);
    }
    long long searches = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = vexbench::AllocationCount();
        for (Tower* tower : g_towers) tower->CheckForAttack();
        allocations += vexbench::AllocationCount() - before;
        searches += static_cast<long long>(g_towers.size());
        state.PauseTiming();
        Frames(25);  // the shots land and their effects return
        state.ResumeTiming();
    }
    state.counters["allocs_per_search"] = static_cast<double>(allocations) / static_cast<double>(searches);
    state.counters["time_per_search"] =
        benchmark::Counter(static_cast<double>(searches), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    vex::SceneManager::Reset();
}
BENCHMARK(BM_TowerSearchAndFire)->Unit(benchmark::kMicrosecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();

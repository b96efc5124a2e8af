// What the towers cost: a battle of 60 towers (10 of every type, boosted and not) firing
// into 200 enemies that stand in their ranges, measured as one 0.02 s frame (one fixed step,
// the projectiles' flights, the bolts, the hit effects); and, with the heap counter, the
// allocations per fixed step once the pools have grown to the battle's need.
//
// The field is the game's: its tower template and tier objects, its projectile pools, its
// soldier template and the floating-number indicator. The engine runs headless (nothing is
// drawn).
#include <benchmark/benchmark.h>

#include "support/HeadlessEngine.h"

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
    for (auto _ : state) vex::App::Get().Frame(kStep, false);
    const long long allocations = vexbench::AllocationCount() - before;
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

#pragma once
// A small battlefield for the enemy and spawner tests: a walkable ground with "FinishPos"
// at its bottom, the living-enemy folder, the pool, a spawner with the game's enemy packs
// and a barrier controller the test fills with barriers. No game controller: the castle
// is not hurt. It records the floating numbers, the coin and gem drops and the killed
// events with the real time they came at.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMap.h"
#include "engine/time/Time.h"
#include "game/currency/CoinPool.h"
#include "game/currency/GemPool.h"
#include "game/defences/Barrier.h"
#include "game/defences/BarrierController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/ui/TextIndicator.h"
#include "support/EngineFixture.h"

namespace vextest {

class EnemyFieldTest : public EngineTest {
protected:
    struct Drop {
        int amount;
        vex::Vector3 position;
    };
    struct Number {
        int amount;
        bool isEnemy;
    };
    struct Killed {
        vexgame::Enemy* enemy;
        float realTime;
    };

    static constexpr vex::Vector3 kFinish{0.0f, -1.2f, 0.0f};

    void SetUp() override {
        EngineTest::SetUp();
        Build();
        StepFixed();  // the Starts: the spawner picks its pack
        Connect();
    }
    void Build() {
        vex::ConstructionScope scope;
        auto* nav = vex::GameObject::Create("NavMap")->AddComponent<vex::NavMap>();
        nav->outline = {{-3.2f, -1.5f}, {3.2f, -1.5f}, {3.2f, 8.8f}, {-3.2f, 8.8f}};
        vex::GameObject::Create("FinishPos")->transform()->SetPosition(kFinish);
        enemies = vex::GameObject::Create("Enemies")->transform();
        pool = vex::GameObject::Create("EnemyPool")->transform();
        barriers = vex::GameObject::Create("Barriers")->AddComponent<vexgame::BarrierController>();
        spawner = vex::GameObject::Create("EnemySpawner")->AddComponent<vexgame::EnemySpawner>();
        spawner->activeEnemiesTransform = enemies;
        spawner->enemyPool = pool;
        spawner->barrierController = barriers;
        spawner->enemyPacks = vexgame::EnemyTemplates::Packs();
    }
    void Connect() {
        numbers_ = vexgame::TextIndicator::Damage.Connect(
            [this](int amount, vex::Vector3, bool isEnemy) { numbers.push_back({amount, isEnemy}); });
        coins_ = vexgame::CoinPool::CoinDropAction.Connect(
            [this](int amount, vex::Vector3 at, bool) { coinDrops.push_back({amount, at}); });
        gems_ = vexgame::GemPool::GemDropAction.Connect(
            [this](int amount, vex::Vector3 at, bool) { gemDrops.push_back({amount, at}); });
        killed_ = vexgame::EnemySpawner::EnemyKilledAction.Connect(
            [this](vexgame::Enemy* enemy) { killed.push_back({enemy, vex::Time::unscaledTime()}); });
    }
    void TearDown() override {
        numbers_.Disconnect();
        coins_.Disconnect();
        gems_.Disconnect();
        killed_.Disconnect();
        EngineTest::TearDown();
    }

    // A standing barrier at a world position, listed by the barrier controller.
    vexgame::Barrier* AddBarrier(vex::Vector3 at, int health = 50) {
        vex::GameObject* go = vex::GameObject::Create("Barrier", barriers->transform());
        go->transform()->SetPosition(at);
        auto* barrier = go->AddComponent<vexgame::Barrier>();
        barrier->maxHealth = health;
        barrier->SetHealth(health);
        barriers->allBarriers.emplace_back(barrier);
        return barrier;
    }
    // Spawns one ordinary enemy of wave level `level` (its ratio never makes it aggressive).
    vexgame::Enemy* SpawnSoldier(int level = 1) {
        spawner->randomAggressivenessRatios.assign(1, 0.99);
        spawner->SpawnAnEnemy(level, 1, 0);
        return spawner->allActiveEnemies.back().Get();
    }
    // Spawns one aggressive minion (a level above 7 and a ratio of 0) while a barrier stands.
    vexgame::Enemy* SpawnMinion() {
        spawner->randomAggressivenessRatios.assign(1, 0.0);
        spawner->SpawnAnEnemy(8, 1, 0);
        return spawner->allActiveEnemies.back().Get();
    }
    // One fixed step per frame.
    static void StepFixed(int steps = 1) { Step(steps, vex::Time::fixedDeltaTime()); }
    // Steps fixed frames until the condition holds or `seconds` of game time passed; true if it held.
    template <class Condition>
    static bool StepUntil(Condition condition, float seconds) {
        const int steps = static_cast<int>(seconds / vex::Time::fixedDeltaTime());
        for (int i = 0; i < steps; ++i) {
            if (condition()) return true;
            StepFixed();
        }
        return condition();
    }
    static vex::GameObject* HealthBar(vexgame::Enemy* enemy) {
        return enemy->transform()->Find("HealthBar")->gameObject();
    }
    static vex::Transform* HealthBarFilled(vexgame::Enemy* enemy) {
        return enemy->transform()->Find("HealthBar/HealthBarFilled");
    }

    vex::Transform* enemies = nullptr;
    vex::Transform* pool = nullptr;
    vexgame::BarrierController* barriers = nullptr;
    vexgame::EnemySpawner* spawner = nullptr;
    std::vector<Number> numbers;
    std::vector<Drop> coinDrops;
    std::vector<Drop> gemDrops;
    std::vector<Killed> killed;

private:
    vex::Connection numbers_, coins_, gems_, killed_;
};

}  // namespace vextest

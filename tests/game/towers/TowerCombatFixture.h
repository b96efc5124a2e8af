#pragma once
// A small battlefield for the tower combat tests: the game's projectile pools and tower
// template, real enemies (the game's soldier template, standing still: there is no
// "FinishPos" to walk to) and towers placed and initialised the way the tower controller
// does it, each with an upgrade record of its type carrying the three tier objects. Every
// blow an enemy takes is recorded (amount, game time, where it stood).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprites.h"
#include "engine/time/Time.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/scenes/TowerPoolsBuilder.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerPrefabs.h"
#include "game/towers/TowerUpgrades.h"
#include "game/ui/TextIndicator.h"
#include "support/EngineFixture.h"

namespace vextest {

class TowerCombatTest : public EngineTest {
protected:
    struct Blow {
        int amount;
        float time;
        vex::Vector3 at;
    };

    // Also called again by table tests for a fresh field per case.
    void SetUp() override {
        blows.clear();
        EngineTest::SetUp();
        vex::Log::SetQuiet(true);
        {
            vex::ConstructionScope scope;
            field = vex::GameObject::Create("Battlefield")->transform();
            vexgame::RegisterTowerPrefabs();
            vexgame::BuildTowerPools(field);
            enemies = vex::GameObject::Create("Enemies", field)->transform();
            towers = vex::GameObject::Create("Towers", field)->transform();
        }
        blows_ = vexgame::TextIndicator::Damage.Connect(
            [this](int amount, vex::Vector3 at, bool isEnemy) {
                if (isEnemy) blows.push_back({amount, vex::Time::time(), at});
            });
    }
    void TearDown() override {
        blows_.Disconnect();
        EngineTest::TearDown();
    }

    // A standing soldier with `health` at a world position.
    vexgame::Enemy* AddEnemy(vex::Vector2 at, int health = 1000) {
        vex::GameObject* go = vex::Instantiate(vexgame::EnemyTemplates::Soldier('a'), enemies);
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* enemy = go->GetComponent<vexgame::Enemy>();
        enemy->Init("Soldier", 1, 0.0f, health, nullptr, 1, 1.0f);
        vex::Physics2D::SyncTransforms();
        return enemy;
    }
    static void MoveEnemy(vexgame::Enemy* enemy, vex::Vector2 to) {
        enemy->transform()->SetPosition({to.x, to.y, 0});
        vex::Physics2D::SyncTransforms();
    }

    // The upgrade record of a type at an upgrade level, with its three tiers (kept inactive:
    // its panel side is not part of these tests).
    vexgame::TowerUpgrades* AddUpgrades(vexgame::TowerType type, int level) {
        vex::GameObject* go = vex::GameObject::Create(std::string(vexgame::TowerTypeName(type)) + "Upgrades", field);
        go->SetActive(false);
        auto* upgrades = go->AddComponent<vexgame::TowerUpgrades>();
        upgrades->towerType = type;
        upgrades->isUnlocked = true;
        upgrades->level = level;
        for (int tier = 0; tier < 3; ++tier) {
            upgrades->towerSprites.push_back(vex::Sprites::Get(vexgame::TowerTierSpriteName(type, tier)));
            upgrades->towerGameObjects.push_back(vexgame::TowerTierObject(type, tier));
        }
        return upgrades;
    }

    struct TowerSetup {
        vexgame::TowerType type = vexgame::TowerType::Arrow;
        vex::Vector2 at{0, 0};
        float range = 3.5f;
        float cooldown = 1.0f;
        float damage = 10.0f;
        float damageScaler = 1.0f;
        bool active = true;
        int typeLevel = 1;
    };
    // Placed like the controller does: template, position, upgrade record, Init, speed factor.
    vexgame::Tower* AddTower(const TowerSetup& setup) {
        vex::GameObject* go = vex::Instantiate(*vex::Prefabs::Load("Towers/Tower"), towers);
        go->transform()->SetPosition({setup.at.x, setup.at.y, 0});
        auto* tower = go->GetComponent<vexgame::Tower>();
        tower->towerUpgrades = AddUpgrades(setup.type, setup.typeLevel);
        tower->Init(setup.type, std::string(vexgame::TowerTypeName(setup.type)), 1, 100, setup.range, setup.cooldown,
                    setup.damage, setup.damageScaler, setup.active);
        tower->RefreshTowerCooldownParatemer(1.0f);
        return tower;
    }

    // One fixed step per frame.
    static void StepFixed(int steps = 1) { Step(steps, vex::Time::fixedDeltaTime()); }
    static void StepFixedSeconds(float seconds) {
        StepFixed(static_cast<int>(seconds / vex::Time::fixedDeltaTime() + 0.5f));
    }
    template <class Condition>
    static bool StepUntil(Condition condition, float seconds) {
        const int steps = static_cast<int>(seconds / vex::Time::fixedDeltaTime());
        for (int i = 0; i < steps; ++i) {
            if (condition()) return true;
            StepFixed();
        }
        return condition();
    }
    static int Lost(const vexgame::Enemy* enemy) { return enemy->maxHealth - enemy->health(); }

    vex::Transform* field = nullptr;
    vex::Transform* enemies = nullptr;
    vex::Transform* towers = nullptr;
    std::vector<Blow> blows;

private:
    vex::Connection blows_;
};

}  // namespace vextest

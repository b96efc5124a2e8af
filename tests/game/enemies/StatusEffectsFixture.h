#pragma once
// A small enemy for the status-effect tests: the real Enemy with a NavAgent, the soldier
// body (both views, the animation controller and the pieced status component) and a
// "MinionSprite" child, plenty of health and no walk. Every poison tick is recorded from
// the floating-number event with the game time it landed at.
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/CharacterAnimationController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyLooks.h"
#include "game/enemies/PiecedDamageSystem.h"
#include "game/ui/TextIndicator.h"
#include "support/EngineFixture.h"

namespace vextest {

class StatusEffectsTest : public EngineTest {
protected:
    struct Blow {
        float time;
        int amount;
    };

    // Also called again by table tests for a fresh enemy per case.
    void SetUp() override {
        blows.Disconnect();
        ticks.clear();
        EngineTest::SetUp();
        vex::ConstructionScope scope;
        enemyObject = vex::GameObject::Create("Enemy");
        vexgame::EnemyBody(vexgame::EnemyBody::Soldier('b')).Build(enemyObject->transform());
        vex::GameObject::Create("MinionSprite", enemyObject->transform())->AddComponent<vex::SpriteRenderer>();
        agent = enemyObject->AddComponent<vex::NavAgent>();
        enemy = enemyObject->AddComponent<vexgame::Enemy>();
        enemy->SetSpeed(2.0f);
        enemy->maxHealth = 100000;
        enemy->SetHealth(100000);
        agent->maxSpeed = 2.0f;
        // Poison ticks land in fixed steps; the blows the test deals itself land between them.
        blows = vexgame::TextIndicator::Damage.Connect([this](int amount, vex::Vector3, bool) {
            if (vex::Time::inFixedStep()) ticks.push_back({vex::Time::time(), amount});
        });
    }
    void TearDown() override {
        blows.Disconnect();
        EngineTest::TearDown();
    }
    vexgame::PiecedDamageSystem* status() const {
        return enemyObject->transform()->GetChild(0)->gameObject()->GetComponent<vexgame::PiecedDamageSystem>();
    }
    // One fixed step per frame.
    static void StepFixed(int steps = 1) { Step(steps, vex::Time::fixedDeltaTime()); }
    // True when every sprite piece of both views wears this material.
    ::testing::AssertionResult AllPiecesWear(const vexgame::EnemyLooks::Material& material) const {
        auto* animation = enemyObject->transform()->GetChild(0)->gameObject()->GetComponent<vexgame::CharacterAnimationController>();
        const auto& pieces = animation->GetAllSprites();
        if (pieces.size() < 2) return ::testing::AssertionFailure() << "only " << pieces.size() << " pieces";
        for (const auto& piece : pieces)
            if (piece->material() != material)
                return ::testing::AssertionFailure()
                       << piece->gameObject()->name() << " wears " << (piece->material() ? piece->material()->name : "none");
        return ::testing::AssertionSuccess();
    }

    vex::GameObject* enemyObject = nullptr;
    vex::NavAgent* agent = nullptr;
    vexgame::Enemy* enemy = nullptr;
    std::vector<Blow> ticks;
    vex::Connection blows;
};

}  // namespace vextest

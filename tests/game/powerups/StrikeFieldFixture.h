#pragma once
// A battlefield for the striking power-ups' tests: the enemy field (real enemies on layer 8,
// the spawner and its pools), a main camera, and a power-up object with its upgrade panel on
// which the test builds the meteor, the arrow rain or the lightning exactly as the game
// scene does. Enemies are made to stand still where the test puts them, with plenty of
// health, so that what they lose counts the blows.
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyFieldFixture.h"

namespace vextest {

class StrikeFieldTest : public EnemyFieldTest {
protected:
    static constexpr int kSturdy = 100000;
    static constexpr vex::Vector3 kCameraRest{0, 0, -10};

    void SetUp() override {
        EnemyFieldTest::SetUp();
        vex::ConstructionScope scope;
        camera = vex::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition(kCameraRest);
        camera->AddComponent<vex::Camera>()->SetOrthographicSize(6.0f);
        battlefield = vex::GameObject::Create("Battlefield")->transform();
        host = vex::GameObject::Create("PowerUp");
    }

    // A soldier that stands with its body (its collider's centre, a little above its feet)
    // at `at`; it neither walks nor dies of the blows.
    vexgame::Enemy* StandingEnemy(vex::Vector3 at) {
        vexgame::Enemy* enemy = SpawnSoldier(1);
        enemy->Stop();
        enemy->maxHealth = kSturdy;
        enemy->SetHealth(kSturdy);
        const vex::Vector2 body = enemy->GetComponent<vex::CircleCollider2D>()->offset();
        enemy->transform()->SetPosition(at - vex::Vector3{body.x, body.y, 0});
        vex::Physics2D::SyncTransforms();
        return enemy;
    }
    static int Lost(const vexgame::Enemy* enemy) { return kSturdy - enemy->health(); }
    // The radius of an enemy's collider: a blow reaches it when the circles overlap.
    static float BodyRadius(vexgame::Enemy* enemy) { return enemy->GetComponent<vex::CircleCollider2D>()->radius(); }

    // Runs fixed steps for `seconds` of game time (one step a frame, as at 50 frames a second).
    static void StepGameSeconds(float seconds) {
        StepFixed(static_cast<int>(seconds / vex::Time::fixedDeltaTime() + 0.5f));
    }

    vex::GameObject* camera = nullptr;
    vex::Transform* battlefield = nullptr;
    vex::GameObject* host = nullptr;
};

}  // namespace vextest

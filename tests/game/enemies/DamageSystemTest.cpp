// The single-sprite status component: the same statuses shown through the enemy's tint.
#include "game/enemies/DamageSystem.h"

#include "engine/render/ColorOffset.h"
#include "game/enemies/StatusEffectsFixture.h"

namespace {

using vexgame::DamageType;

// Checks that poison, frost and lightning show up as a colour offset on an enemy made of a single
// sprite, and that poison still deals its later damage. The set-up swaps the inherited fixture's
// enemy for a simpler one, keeping the inherited pointers so that the base helpers work on the new
// enemy. Tests then deal damage, step fixed frames and read the tint.
class DamageSystemTest : public vextest::StatusEffectsTest {
protected:
    void SetUp() override {
        // A one-sprite enemy: its first child carries only the single-sprite status component.
        StatusEffectsTest::SetUp();
        // Must come before enemyObject is reassigned, or the inherited enemy would stay in the
        // scene with no pointer to it here.
        vex::DestroyImmediate(enemyObject);
        vex::ConstructionScope scope;
        enemyObject = vex::GameObject::Create("Enemy");
        single = vex::GameObject::Create("Body", enemyObject->transform())->AddComponent<vexgame::DamageSystem>();
        sprite = vex::GameObject::Create("MinionSprite", enemyObject->transform())->AddComponent<vex::SpriteRenderer>();
        agent = enemyObject->AddComponent<vex::NavAgent>();
        enemy = enemyObject->AddComponent<vexgame::Enemy>();
        enemy->SetSpeed(2.0f);
        enemy->maxHealth = 1000;
        enemy->SetHealth(1000);
    }
    vex::Color Tint() const {
        // A missing or disabled offset counts as no tint, so callers need not know whether a
        // status has been shown yet.
        auto* offset = sprite->GetComponent<vex::ColorOffset>();
        return offset && offset->enabled() ? offset->offset() : vex::Color::Clear();
    }
    vexgame::DamageSystem* single = nullptr;
    vex::SpriteRenderer* sprite = nullptr;
};

TEST_F(DamageSystemTest, TheStrongestStatusTintsTheEnemy) {
    enemy->TakeDamage(10, DamageType::Poison);
    EXPECT_EQ(Tint(), vex::Color(0, 0.25f, 0, 0));
    enemy->TakeDamage(10, DamageType::Frozen);
    EXPECT_EQ(Tint(), vex::Color(0, 0.3f, 0.4f, 0));
    // Frost halves the speed of 2 given in the set-up.
    EXPECT_FLOAT_EQ(agent->maxSpeed, 1.0f);
    enemy->TakeDamage(10, DamageType::Lightning);
    EXPECT_EQ(Tint(), vex::Color(0.3f, 0.3f, 0.3f, 0));

    // At 0.02 s a step this is 0.2 s, enough for lightning to end and uncover the frost still
    // running beneath it.
    StepFixed(10);
    EXPECT_EQ(Tint(), vex::Color(0, 0.3f, 0.4f, 0));
    StepFixed(120);  // 2.6 s after the frost
    EXPECT_EQ(Tint(), vex::Color(0, 0.25f, 0, 0));
    StepFixed(130);  // 5.2 s after the poison
    EXPECT_EQ(Tint(), vex::Color::Clear());
    EXPECT_FALSE(sprite->GetComponent<vex::ColorOffset>()->enabled());
}

TEST_F(DamageSystemTest, PoisonTicksLikeThePiecedOne) {
    enemy->TakeDamage(25, DamageType::Poison);
    StepFixed(400);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].amount, 12);
    // Half of 25, rounded down. The two ticks take 24 on top of the hit itself, leaving 951.
    EXPECT_EQ(ticks[1].amount, 12);
    EXPECT_EQ(enemy->health(), 1000 - 25 - 24);
}

}  // namespace

// The tower unit: when it first fires, which enemy it picks, what a hit deals, the bombard's
// blast, the boost, the tier object it builds, and a sale with shots in flight.
#include <gtest/gtest.h>

#include "TowerCombatFixture.h"
#include "engine/core/Log.h"
#include "game/enemies/EnemyStatusEffects.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/towers/BulletPool.h"
#include "game/towers/TowerLayerSystem.h"

namespace vextest {
namespace {

using vexgame::Enemy;
using vexgame::Tower;
using vexgame::TowerType;

// The enemy a freshly fired (non-bombard) projectile is flying to: it is the enemy's child.
Enemy* TargetOfShot(const std::vector<Enemy*>& candidates) {
    // Stays null when none of the candidates carries a child named "Arrow".
    Enemy* target = nullptr;
    for (Enemy* enemy : candidates)
        if (enemy->transform()->Find("Arrow")) {
            // The loop goes on after a match so that a second carrier is noticed. EXPECT is used
            // because ASSERT cannot return from a function that has a result.
            EXPECT_EQ(target, nullptr) << "two enemies carry a projectile";
            target = enemy;
        }
    return target;
}

TEST_F(TowerCombatTest, FirstShotComesTwoSecondsAfterPlacementCountedOnlyWhileActive) {
    Enemy* enemy = AddEnemy({0.5f, 1.0f});
    Tower* tower = AddTower({.type = TowerType::Arrow, .active = false});

    // Three seconds exceeds the two-second first wait, so a timer that ran while inactive would
    // already have fired.
    StepFixedSeconds(3.0f);  // between waves: the timer stands still
    EXPECT_EQ(tower->shotsInFlight(), 0);
    EXPECT_FLOAT_EQ(tower->cooldownTimer, 2.0f);

    tower->SetState(true);
    // The wait is measured from activation, not from placement.
    const float activated = vex::Time::time();
    ASSERT_TRUE(StepUntil([&] { return tower->shotsInFlight() > 0; }, 3.0f));
    EXPECT_NEAR(vex::Time::time() - activated, 2.0f, 0.03f);
    // The shot exists but has not arrived: damage is dealt on landing, not on firing.
    EXPECT_EQ(Lost(enemy), 0);
    ASSERT_TRUE(StepUntil([&] { return Lost(enemy) > 0; }, 1.0f));
    EXPECT_EQ(Lost(enemy), 10);
}

TEST_F(TowerCombatTest, OfTwelveInRangeOnlyTheFirstTenFoundCountAndTheLowestOfThemIsAttacked) {
    std::vector<Enemy*> all;
    // Enemy i stands at y = 0.5 + 0.1 x i, so the first is the lowest at 0.5 and the tenth the
    // highest at 1.4.
    for (int i = 0; i < 10; ++i) all.push_back(AddEnemy({-1.0f + 0.2f * static_cast<float>(i), 0.5f + 0.1f * static_cast<float>(i)}));
    // Found last by the query: lower than all the others, but beyond the ten slots.
    all.push_back(AddEnemy({0.3f, -1.5f}));
    // If the search weighed all twelve, this one at y = -1.6 would be chosen instead of the first.
    all.push_back(AddEnemy({-0.3f, -1.6f}));
    Tower* tower = AddTower({.type = TowerType::Arrow, .range = 3.0f});
    StepFixed();

    // Calling the search by hand skips the first two-second wait. The tests below do the same when
    // timing is not their subject.
    tower->CheckForAttack();
    EXPECT_EQ(tower->nearObjectList.size(), 10u);
    EXPECT_EQ(TargetOfShot(all), all[0]);  // y = 0.5, the lowest of the ten
    // A search that finds a target restarts the timer with the tower's own cooldown.
    EXPECT_FLOAT_EQ(tower->cooldownTimer, 1.0f);
}

TEST_F(TowerCombatTest, TheEnemyLowestOnTheScreenIsAttackedNotTheNearest) {
    Enemy* nearEdge = AddEnemy({0.5f, -3.0f});
    Enemy* nextToTower = AddEnemy({0.3f, 0.0f});
    Tower* tower = AddTower({.type = TowerType::Arrow, .range = 3.5f});
    StepFixed();

    // Both enemies are in range; y = -3 beats y = 0 whatever the distances are.
    tower->CheckForAttack();
    EXPECT_EQ(TargetOfShot({nearEdge, nextToTower}), nearEdge);
}

TEST_F(TowerCombatTest, NoEnemyInRangeLooksAgainAfterTheStateCooldown) {
    AddEnemy({0.0f, 5.0f});
    // The cooldown of 0.7 differs from 2 on purpose: the last check then shows that an empty
    // search waits the two-second state cooldown and not the attack cooldown.
    Tower* tower = AddTower({.type = TowerType::Arrow, .range = 2.0f, .cooldown = 0.7f});
    StepFixed();
    tower->CheckForAttack();
    EXPECT_EQ(tower->shotsInFlight(), 0);
    EXPECT_FLOAT_EQ(tower->cooldownTimer, 2.0f);
}

// totalDamage 7 x damageScaler 1.5 = 10.5, truncated: every type's hit deals 10, with its
// own damage type (frozen slows, poison poisons, lightning shocks).
TEST_F(TowerCombatTest, EveryTypeHitsForTheTruncatedScaledDamage) {
    struct Case {
        TowerType type;
        bool slowed, poisoned, shocked;
    };
    // At most one flag is set per type; Arrow, Magic and Bombard leave no status behind.
    const Case cases[] = {{TowerType::Arrow, false, false, false},  {TowerType::Magic, false, false, false},
                          {TowerType::Frozen, true, false, false},  {TowerType::Poison, false, true, false},
                          {TowerType::Magnetic, false, false, true}, {TowerType::Bombard, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(vexgame::TowerTypeName(c.type)));
        // Each case gets its own scene, so no enemy, tower or status carries over. The pair is
        // balanced because the framework runs the final TearDown.
        TearDown();
        SetUp();
        Enemy* enemy = AddEnemy({0.6f, 1.5f});
        Tower* tower = AddTower({.type = c.type, .damage = 7.0f, .damageScaler = 1.5f});
        EXPECT_EQ(tower->HitDamage(), 10);
        StepFixed();
        tower->CheckForAttack();
        // Stops at the first blow, so the health lost is read before a later shot or poison could
        // add to it.
        ASSERT_TRUE(StepUntil([&] { return !blows.empty(); }, 2.0f));
        EXPECT_EQ(blows.front().amount, 10);
        EXPECT_EQ(Lost(enemy), 10);
        auto* status = enemy->statusEffects();
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->isSlowed, c.slowed);
        EXPECT_EQ(status->isPoisoned, c.poisoned);
        EXPECT_EQ(status->isLightningActive, c.shocked);
    }
}

TEST_F(TowerCombatTest, ProjectilesFollowAMovingEnemyAndLandOnIt) {
    Enemy* enemy = AddEnemy({0.0f, 2.5f});
    Tower* tower = AddTower({.type = TowerType::Frozen, .range = 4.0f});
    StepFixed();
    tower->CheckForAttack();
    vex::Transform* shot = enemy->transform()->Find("FrostShard");
    ASSERT_NE(shot, nullptr);
    // Lets the shot get under way, so the move that follows happens in mid-flight.
    StepFixed(3);
    MoveEnemy(enemy, {1.5f, 2.0f});
    vex::Vector3 last = shot->position();
    ASSERT_TRUE(StepUntil([&] {
        // The position is sampled only while the shot is in flight, which leaves the last place it
        // had before landing.
        if (tower->shotsInFlight() > 0) last = shot->position();
        return tower->shotsInFlight() == 0;
    }, 2.0f));
    // The enemy jumped about 1.58 units, from (0, 2.5) to (1.5, 2), so a shot ending at the old
    // place would miss this 0.35 limit by far.
    EXPECT_LT(vex::Vector3::Distance(last, enemy->transform()->position()), 0.35f);
    EXPECT_EQ(Lost(enemy), 10);
}

TEST_F(TowerCombatTest, TheBombardBlastCentresOnTheEnemyWhereItNowStands) {
    Enemy* aimed = AddEnemy({0.0f, 2.0f});
    Tower* tower = AddTower({.type = TowerType::Bombard, .range = 3.0f});
    StepFixed();
    tower->CheckForAttack();
    ASSERT_EQ(tower->shotsInFlight(), 1);
    // After the shot the aimed enemy walks on by 1.0; one enemy waits near the landing point,
    // another next to the aimed enemy's new place.
    MoveEnemy(aimed, {1.0f, 2.0f});
    // Added after the shot so that neither newcomer can be picked as its target. This one is 0.4
    // from the old spot but 1.4 from the new one.
    Enemy* byLandingPoint = AddEnemy({-0.4f, 2.0f});
    // About 0.54 from the aimed enemy's new place and 1.5 from its old one. A blast centred on the
    // old spot would swap the results of the two bystanders.
    Enemy* byNewPlace = AddEnemy({1.5f, 2.2f});
    ASSERT_TRUE(StepUntil([&] { return tower->shotsInFlight() == 0; }, 3.0f));
    EXPECT_EQ(Lost(aimed), 10);
    EXPECT_EQ(Lost(byNewPlace), 10);
    EXPECT_EQ(Lost(byLandingPoint), 0);
}

TEST_F(TowerCombatTest, TheShellLeavesAfterTheBarrelRecoils) {
    AddEnemy({0.0f, 2.0f});
    Tower* tower = AddTower({.type = TowerType::Bombard, .range = 3.0f});
    StepFixed();
    vex::Transform* barrel = tower->bombardTowerPart.Get();
    ASSERT_NE(barrel, nullptr);
    auto* pool = vex::GameObject::Find("BombardBulletPool")->GetComponent<vexgame::BulletPool>();
    // Fetched before firing, because lending takes the shell out of the pool's children.
    vex::Transform* shell = pool->allBulletsTransform->GetChild(0);  // the next one lent out
    tower->CheckForAttack();
    // A shell flies free in the world, unlike the other projectiles, which become children of
    // their target.
    EXPECT_EQ(shell->parent(), nullptr);
    EXPECT_FALSE(shell->gameObject()->activeSelf());  // hidden while the barrel recoils
    // Samples the barrel close to its deepest point; the tolerance allows for the exact step on
    // which it gets there.
    StepFixedSeconds(0.14f);
    EXPECT_NEAR(barrel->localPosition().y, Tower::kRecoilDepth, 0.04f);
    EXPECT_FALSE(shell->gameObject()->activeSelf());
    // At 0.34 s in total the barrel is back at rest and the shell has been shown.
    StepFixedSeconds(0.2f);
    EXPECT_NEAR(barrel->localPosition().y, 0.0f, 1e-4f);
    EXPECT_TRUE(shell->gameObject()->activeSelf());
    // On its way up the arc from the fire position.
    EXPECT_GT(shell->position().y, tower->FirePosition().y - 0.01f);
    EXPECT_LT(shell->position().y, tower->FirePosition().y + 2.0f);
}

TEST_F(TowerCombatTest, BoostedTowersSearchAtTheBoostedPaceAndTheEffectLingersTwoSeconds) {
    Enemy* enemy = AddEnemy({0.5f, 1.0f});
    Tower* tower = AddTower({.type = TowerType::Arrow, .cooldown = 1.0f});
    // A factor of 2 divides the pause between attacks: 1.0 s / 2 = 0.5 s.
    tower->RefreshTowerCooldownParatemer(2.0f);
    vex::ParticleSystem* effect = tower->towerBoostEffect.Get();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    EXPECT_TRUE(effect->isEmitting());

    // Searches fall at 2.0, 2.5, 3.0, 3.5 and 4.0 s. The extra 0.3 s lets the fifth arrow land,
    // and the next search at 4.5 s is not reached.
    StepFixedSeconds(4.3f);
    // The first wait (2 s) is not shortened; then one attack every 0.5 s.
    ASSERT_EQ(blows.size(), 5u);
    EXPECT_GE(blows[0].time, 2.0f);
    EXPECT_LT(blows[0].time, 2.0f + 0.3f);  // the search at 2 s, then the arrow's flight
    for (size_t i = 1; i < blows.size(); ++i) EXPECT_NEAR(blows[i].time - blows[i - 1].time, 0.5f, 0.025f);
    EXPECT_GT(Lost(enemy), 0);

    // Going back to factor 1 ends the boost: emission stops at once, but the object stays so that
    // particles already out can fade.
    tower->RefreshTowerCooldownParatemer(1.0f);
    EXPECT_FALSE(effect->isEmitting());
    // The delay runs on real time: it passes even with the game paused.
    vex::Time::SetTimeScale(0.0f);
    StepSeconds(1.9f);
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    // Brings the total to 2.1 s, just past the two-second delay that 1.9 s had not yet reached.
    StepSeconds(0.2f);
    EXPECT_FALSE(effect->gameObject()->activeSelf());
}

TEST_F(TowerCombatTest, ABoostStartedAgainKeepsItsEffect) {
    Tower* tower = AddTower({.type = TowerType::Magic});
    tower->RefreshTowerCooldownParatemer(2.0f);
    tower->RefreshTowerCooldownParatemer(1.0f);
    StepSeconds(1.0f);
    // The switch-off scheduled a second earlier is still pending at this point.
    tower->RefreshTowerCooldownParatemer(2.0f);
    // Now 2.5 s after the boost ended, so the old switch-off would have hidden the effect had the
    // restart not overruled it.
    StepSeconds(1.5f);
    EXPECT_TRUE(tower->towerBoostEffect->gameObject()->activeSelf());
}

TEST_F(TowerCombatTest, TheTierFollowsTheTypesUpgradeLevel) {
    struct Case {
        int typeLevel;
        int tier;
        const char* body;
    };
    // Ten type levels make a tier: 9 gives 0 and 25 gives 2. Level 35 would give 3 but is held at
    // the top tier, 2. Sprite names count from 1, so tier 2 shows base_3.
    const Case cases[] = {{25, 2, "tower_arrow_base_3"}, {35, 2, "tower_arrow_base_3"}, {9, 0, "tower_arrow_base_1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeLevel);
        TearDown();
        SetUp();
        Tower* tower = AddTower({.type = TowerType::Arrow, .typeLevel = c.typeLevel});
        // Must hold before the optional is dereferenced on the next line.
        ASSERT_TRUE(tower->towerObjectLevel.has_value());
        EXPECT_EQ(*tower->towerObjectLevel, c.tier);
        vex::Transform* object = tower->transform()->GetChild(0);
        EXPECT_EQ(object->gameObject()->name(), "TowerObject");
        auto* body = object->Find("Body")->gameObject()->GetComponent<vex::SpriteRenderer>();
        EXPECT_EQ(body->sprite(), vex::Sprites::Get(c.body));
        EXPECT_TRUE(vex::Log::Contains("CheckAndInstantiateTowerObject " + std::to_string(c.tier)));
        EXPECT_NE(tower->crossbowAnimController.Get(), nullptr);
    }
}

TEST_F(TowerCombatTest, ANewTierReplacesTheTowerObjectAndKeepsItsSortingOrder) {
    Tower* tower = AddTower({.type = TowerType::Bombard, .typeLevel = 9});
    auto* layers = tower->transform()->GetChild(0)->gameObject()->GetComponent<vexgame::TowerLayerSystem>();
    // An order set from outside the tower, which the rebuilt object has to take over.
    layers->SetLayers(37);
    tower->CheckAndInstantiateTowerObject();  // same tier: nothing is rebuilt
    EXPECT_EQ(tower->transform()->GetChild(0)->gameObject()->GetComponent<vexgame::TowerLayerSystem>(), layers);

    // Level 9 to 10 crosses from tier 0 to tier 1.
    tower->towerUpgrades->level = 10;
    // Drops messages from the first build, so the one checked below can only come from this call.
    vex::Log::ClearCapture();
    tower->CheckAndInstantiateTowerObject();
    EXPECT_EQ(*tower->towerObjectLevel, 1);
    EXPECT_TRUE(vex::Log::Contains("Instantiate Inner Tower1 - BombardUpgrades Level: 10"));
    // No frame is stepped after the rebuild, so the old object must already be gone from the
    // children; a removal left to the end of the frame would count 2 here.
    int towerObjects = 0;
    for (int i = 0; i < tower->transform()->childCount(); ++i)
        if (tower->transform()->GetChild(i)->gameObject()->name() == "TowerObject") ++towerObjects;
    EXPECT_EQ(towerObjects, 1);
    vex::Transform* object = tower->transform()->GetChild(0);
    EXPECT_EQ(object->gameObject()->name(), "TowerObject");
    EXPECT_EQ(object->gameObject()->GetComponent<vexgame::TowerLayerSystem>()->layerIndex, 37);
    EXPECT_EQ(object->Find("BombardTower/Barrel")->gameObject()->GetComponent<vex::SpriteRenderer>()->sortingOrder(), 37);
    // The tower keeps a pointer to the moving part. It has to point into the new object, or the
    // recoil would move a part that was replaced.
    EXPECT_EQ(tower->bombardTowerPart.Get(), object->Find("BombardTower"));
}

TEST_F(TowerCombatTest, TheTopTierFiresFromItsOwnPool) {
    AddEnemy({0.5f, 1.0f});
    Tower* tower = AddTower({.type = TowerType::Magic, .typeLevel = 20});
    // Level 20 is the first of tier 2, and that tier draws from a separate pool.
    EXPECT_EQ(tower->bulletPool(), vex::GameObject::Find("MagicBulletPoolType1")->GetComponent<vexgame::BulletPool>());
}

TEST_F(TowerCombatTest, AMissingTierObjectIsReportedAndTheTowerKeepsWorking) {
    Tower* tower = AddTower({.type = TowerType::Arrow, .typeLevel = 1});
    // Emptied after the tower has built its tier 0 object, so only the later change to tier 1
    // (level 12) meets the gap.
    tower->towerUpgrades->towerGameObjects[1] = nullptr;
    tower->towerUpgrades->level = 12;
    tower->CheckAndInstantiateTowerObject();
    EXPECT_TRUE(vex::Log::Contains("Missing Tower..."));
    // The tier stays at 0 and so keeps matching the object that is still standing.
    EXPECT_EQ(*tower->towerObjectLevel, 0);
}

TEST_F(TowerCombatTest, TheLabelShowsTheLevelAndUpgradeRaisesIt) {
    Tower* tower = AddTower({.type = TowerType::Poison});
    auto* label = tower->transform()->Find("TowerLevel")->gameObject()->GetComponent<vex::TextMesh>();
    EXPECT_EQ(label->text(), "1");
    tower->Upgrade(35);
    EXPECT_EQ(tower->level(), 2);
    // Upgrade replaces totalDamage with its argument, while damage() keeps the base value the
    // tower was placed with.
    EXPECT_FLOAT_EQ(tower->totalDamage, 35.0f);
    EXPECT_FLOAT_EQ(tower->damage(), 10.0f);
    EXPECT_EQ(label->text(), "2");
}

TEST_F(TowerCombatTest, ASoldTowersShotsInFlightGoBackToTheirPoolUnharmed) {
    Enemy* enemy = AddEnemy({0.0f, 3.0f});
    Tower* tower = AddTower({.type = TowerType::Bombard, .range = 4.0f});
    auto* pool = vex::GameObject::Find("BombardBulletPool")->GetComponent<vexgame::BulletPool>();
    // Counted before firing, as the baseline the pool must return to.
    const int parked = pool->allBulletsTransform->childCount();
    StepFixed();
    tower->CheckForAttack();
    EXPECT_EQ(pool->allBulletsTransform->childCount(), parked - 1);
    // Sold right after firing, while the shell is still hidden for the recoil.
    tower->Sell();
    StepFixedSeconds(2.0f);
    EXPECT_EQ(pool->allBulletsTransform->childCount(), parked);
    // The returned shell is the last child. It must be active again, or the hiding done for the
    // recoil would follow it into its next use.
    EXPECT_TRUE(pool->allBulletsTransform->GetChild(parked - 1)->gameObject()->activeSelf());
    EXPECT_EQ(Lost(enemy), 0);
}

}  // namespace
}  // namespace vextest

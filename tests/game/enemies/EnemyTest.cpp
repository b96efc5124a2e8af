// One enemy: the blows it takes (health bar, floating numbers, statuses, the killing blow),
// its death and the announcement 1.5 s of real time later, the aggressive minion's attack on
// its barrier and the walk on after the barrier falls, and the facing and tint helpers.
#include "game/enemies/Enemy.h"

#include "engine/nav/NavAgent.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ColorOffset.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/CharacterAnimationController.h"
#include "game/enemies/EnemyFieldFixture.h"
#include "game/enemies/EnemyStatusEffects.h"

namespace {

using vexgame::DamageType;
using vexgame::Enemy;
using vexgame::EnemyDamageState;

// Drives enemies placed on the field by the fixture's spawn helpers and compares their state with
// what the game's events left in the recorded lists `numbers`, `coinDrops`, `gemDrops` and
// `killed`. A blow takes effect inside TakeDamage itself, so health, death and the prize are
// checked straight after the call, while the bar, the attack, the walk-on and the announcement
// need simulated time. Delays are pinned by stepping to just before the expected moment and then
// just past it. Tests of fixed-step timers pass the fixed step as the frame length, and those that
// change the time scale set it back to 1 at their end.
class EnemyTest : public vextest::EnemyFieldTest {};

TEST_F(EnemyTest, BlowThatLeavesOneHealthShowsTheBarAtOneTwentyFirstAndItsNumber) {
    Enemy* enemy = SpawnSoldier(1);
    ASSERT_EQ(enemy->health(), 21);
    // Read before the first blow, so the later check can show that the bar shrinks in width alone:
    // 20 of 21 health gone leaves a width of 1/21 at the same height.
    const float barHeight = HealthBarFilled(enemy)->localScale().y;
    EXPECT_FALSE(HealthBar(enemy)->activeSelf());

    enemy->TakeDamage(20, DamageType::Arrow);
    EXPECT_TRUE(HealthBar(enemy)->activeSelf());
    EXPECT_FLOAT_EQ(HealthBarFilled(enemy)->localScale().x, 1.0f / 21.0f);
    EXPECT_FLOAT_EQ(HealthBarFilled(enemy)->localScale().y, barHeight);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0].amount, 20);
    EXPECT_TRUE(numbers[0].isEnemy);
    EXPECT_FALSE(enemy->isDeath);

    // The killing blow: no number, no status, and the enemy falls.
    enemy->TakeDamage(1, DamageType::Poison);
    EXPECT_EQ(numbers.size(), 1u);
    EXPECT_TRUE(enemy->isDeath);
    EXPECT_FALSE(enemy->statusEffects() && enemy->statusEffects()->isPoisoned);
    EXPECT_FALSE(HealthBar(enemy)->activeSelf());
    EXPECT_FALSE(enemy->GetComponent<vex::CircleCollider2D>()->inWorld()) << "towers no longer find it";
}

TEST_F(EnemyTest, KillingBlowOfAnyStatusTypeStartsNoStatus) {
    // A new soldier is spawned for each type, because the one before it is dead. A level 1 soldier
    // has 21 health, so 21 damage kills with nothing to spare.
    for (DamageType type : {DamageType::Frozen, DamageType::Poison, DamageType::Lightning}) {
        Enemy* enemy = SpawnSoldier(1);
        const float speed = enemy->agent()->maxSpeed;
        enemy->TakeDamage(21, type);
        ASSERT_TRUE(enemy->isDeath);
        vexgame::EnemyStatusEffects* status = enemy->statusEffects();
        ASSERT_NE(status, nullptr);
        EXPECT_FALSE(status->isSlowed || status->isPoisoned || status->isLightningActive);
        // A slow would have halved maxSpeed, so an unchanged value shows that the frozen killing
        // blow did not touch the agent either.
        EXPECT_EQ(enemy->agent()->maxSpeed, speed);
    }
}

TEST_F(EnemyTest, SurvivedStatusBlowsStartTheirStatus) {
    // The level is high enough to survive the three blows, 14 damage together; a killing blow
    // would start no status and the checks would fail.
    Enemy* enemy = SpawnSoldier(10);
    enemy->TakeDamage(2, DamageType::Frozen);
    EXPECT_TRUE(enemy->statusEffects()->isSlowed);
    EXPECT_FLOAT_EQ(enemy->agent()->maxSpeed, enemy->speed() * 0.5f);
    enemy->TakeDamage(10, DamageType::Poison);
    EXPECT_TRUE(enemy->statusEffects()->isPoisoned);
    // Poison keeps half of the blow as its tick damage: 10 gives 5.
    EXPECT_EQ(enemy->statusEffects()->poisonDamage, 5);
    enemy->TakeDamage(2, DamageType::Lightning);
    EXPECT_TRUE(enemy->statusEffects()->isLightningActive);
    enemy->SetSlowState(false);
    // Ending the slow puts maxSpeed back to the enemy's own speed(), undoing the factor of 0.5
    // checked above.
    EXPECT_FLOAT_EQ(enemy->agent()->maxSpeed, enemy->speed());
}

TEST_F(EnemyTest, HealthBarHidesTwoSecondsAfterTheLastBlow) {
    Enemy* enemy = SpawnSoldier(10);
    enemy->TakeDamage(1, DamageType::Arrow);
    StepSeconds(1.5f, vex::Time::fixedDeltaTime());
    ASSERT_TRUE(HealthBar(enemy)->activeSelf());
    enemy->TakeDamage(1, DamageType::Arrow);  // restarts the two seconds
    StepSeconds(1.9f, vex::Time::fixedDeltaTime());
    EXPECT_TRUE(HealthBar(enemy)->activeSelf()) << "3.4 s after the first blow, 1.9 s after the last";
    StepSeconds(0.2f, vex::Time::fixedDeltaTime());
    EXPECT_FALSE(HealthBar(enemy)->activeSelf());
    // The flag goes down together with the bar, so the next blow can show the bar again.
    EXPECT_FALSE(enemy->damageTaken);

    // The bar comes back with the next blow.
    enemy->TakeDamage(1, DamageType::Arrow);
    EXPECT_TRUE(HealthBar(enemy)->activeSelf());
}

TEST_F(EnemyTest, DeathDropsThePrizeAndIsAnnouncedOnceAfterOneAndAHalfSecondsOfRealTime) {
    Enemy* enemy = SpawnSoldier(3);
    // Taken before the blow, since the coins must drop where the enemy stood.
    const vex::Vector3 at = enemy->transform()->position();
    vex::Time::SetTimeScale(0.0f);  // the announcement counts real time: a paused game still gets it
    enemy->TakeDamage(100, DamageType::Magic);
    const float diedAt = vex::Time::unscaledTime();
    // The prize drops within the killing call; the announcement alone is delayed.
    ASSERT_EQ(coinDrops.size(), 1u);
    EXPECT_EQ(coinDrops[0].amount, 12);
    EXPECT_EQ(coinDrops[0].position, at);
    EXPECT_TRUE(gemDrops.empty());
    EXPECT_TRUE(vex::Log::Contains("Soldier killed."));

    enemy->TakeDamage(5, DamageType::Arrow);  // a dead enemy ignores blows
    // Calling Die directly on a dead enemy must not pay the prize a second time, so the coin count
    // stays at 1.
    enemy->Die();
    EXPECT_EQ(coinDrops.size(), 1u);
    EXPECT_TRUE(numbers.empty());

    // 1.4 s is still too early and 1.6 s is past the 1.5 s mark, so the two steps enclose the
    // announcement. The 3 s after that show that it does not repeat.
    StepSeconds(1.4f);
    EXPECT_TRUE(killed.empty());
    StepSeconds(0.2f);
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0].enemy, enemy);
    EXPECT_NEAR(killed[0].realTime - diedAt, 1.5f, 0.02f);
    StepSeconds(3.0f);
    EXPECT_EQ(killed.size(), 1u);
    vex::Time::SetTimeScale(1.0f);
}

TEST_F(EnemyTest, BossDropsItsPrizeAsGems) {
    spawner->SpawnBoss(10, 10, 0);
    Enemy* boss = spawner->allActiveEnemies.back().Get();
    // The prize is set by hand, so the expected 50 gems do not depend on what the spawner gives a
    // boss.
    boss->prize = 50;
    boss->TakeDamage(boss->maxHealth, DamageType::Normal);
    EXPECT_TRUE(coinDrops.empty());
    ASSERT_EQ(gemDrops.size(), 1u);
    EXPECT_EQ(gemDrops[0].amount, 50);
}

TEST_F(EnemyTest, AggressiveMinionBreaksAFiftyHealthBarrierWithItsFifthHitThenWalksOnToTheCastle) {
    vexgame::Barrier* barrier = AddBarrier({0.5f, 6.5f, 0});
    Enemy* minion = SpawnMinion();
    ASSERT_EQ(minion->targetBarrier, barrier);
    ASSERT_TRUE(StepUntil([&] { return minion->isAttacking; }, 10.0f));
    // The hit times below count from the first step in which the minion was seen attacking.
    const float arrived = vex::Time::time();
    EXPECT_EQ(barrier->health(), 50) << "the first hit comes a second after arriving";

    std::vector<float> hits;
    int last = barrier->health();
    StepUntil(
        [&] {
            // A hit is recognised by the change in the barrier's health. The check runs before the
            // return, so the blow that brings the barrier down is recorded too.
            if (barrier->health() != last) {
                hits.push_back(vex::Time::time() - arrived);
                last = barrier->health();
            }
            return !barrier->isActive;
        },
        10.0f);
    // A second after arriving and every second after that, each in the first fixed step
    // that finds the countdown at or below zero (at most one step late).
    ASSERT_EQ(hits.size(), 5u);
    // The lower bound allows for float rounding. The upper one is a second plus one fixed step of
    // 0.02 s and a little slack.
    EXPECT_GE(hits[0], 1.0f - 1e-4f);
    EXPECT_LE(hits[0], 1.021f);
    for (size_t i = 1; i < hits.size(); ++i) {
        EXPECT_GE(hits[i] - hits[i - 1], 1.0f - 1e-4f) << i;
        EXPECT_LE(hits[i] - hits[i - 1], 1.021f) << i;
    }
    EXPECT_FALSE(barrier->isActive);
    EXPECT_FALSE(minion->targetBarrier);
    EXPECT_FALSE(minion->isAttacking);

    // It stands idle for a second, then heads for the castle.
    const vex::Vector3 standing = minion->transform()->position();
    // 0.9 s and then 0.2 s enclose the one-second idle. The position is compared exactly, since
    // the minion must not move at all before the walk-on.
    StepSeconds(0.9f, vex::Time::fixedDeltaTime());
    EXPECT_FALSE(minion->moveToFinalPosition);
    EXPECT_EQ(minion->transform()->position(), standing);
    StepSeconds(0.2f, vex::Time::fixedDeltaTime());
    EXPECT_TRUE(minion->moveToFinalPosition);
    StepSeconds(1.0f, vex::Time::fixedDeltaTime());
    EXPECT_LT(minion->transform()->position().y, standing.y) << "walking down to the castle";
    EXPECT_EQ(minion->agent()->destination(), vex::Vector2(kFinish));
}

TEST_F(EnemyTest, BarrierFallingBeforeTheMinionArrivesStopsItThenSendsItToTheCastle) {
    // The barrier stands far enough from the spawn point that the minion is still walking after a
    // second, so this covers the fall of a target it has not reached.
    vexgame::Barrier* barrier = AddBarrier({0, 0, 0});
    Enemy* minion = SpawnMinion();
    StepSeconds(1.0f, vex::Time::fixedDeltaTime());
    barrier->TakeDamage(50, DamageType::Normal);
    ASSERT_FALSE(barrier->isActive);
    const vex::Vector3 standing = minion->transform()->position();
    StepSeconds(0.9f, vex::Time::fixedDeltaTime());
    EXPECT_EQ(minion->transform()->position(), standing) << "it idles rather than walking on to the rubble";
    // 1.4 s have now passed since the fall, beyond the one-second idle.
    StepSeconds(0.5f, vex::Time::fixedDeltaTime());
    EXPECT_TRUE(minion->moveToFinalPosition);
    EXPECT_EQ(minion->agent()->destination(), vex::Vector2(kFinish));
}

TEST_F(EnemyTest, WalkOnPendingFromTheLastLifeDoesNotRedirectTheNextOne) {
    // The walk-on waits a second of game time, the announcement of a death 1.5 s of real
    // time: in a slowed game the minion can be pooled and sent out again in between.
    vexgame::Barrier* first = AddBarrier({-1.0f, 0, 0});
    Enemy* minion = SpawnMinion();
    StepSeconds(0.5f, vex::Time::fixedDeltaTime());
    first->TakeDamage(50, DamageType::Normal);
    vex::Time::SetTimeScale(0.25f);
    minion->TakeDamage(1000, DamageType::Normal);
    StepSeconds(1.6f, vex::Time::fixedDeltaTime());  // pooled, 0.4 s of game time later
    // The rest proves something only if the minion really is back in the pool before its old
    // walk-on falls due.
    ASSERT_EQ(minion->transform()->parent(), pool->GetChild(0));

    vexgame::Barrier* second = AddBarrier({1.0f, 0, 0});
    Enemy* again = SpawnMinion();
    // The pool must hand out the same object, as a different one could not carry the old walk-on.
    ASSERT_EQ(again, minion);
    ASSERT_EQ(again->targetBarrier, second);
    // 4 s at a quarter speed are 1 s of game time. With the 0.4 s before, that makes 1.4 s since
    // the first barrier fell, past the moment when the old walk-on would have acted.
    StepSeconds(4.0f, vex::Time::fixedDeltaTime());
    vex::Time::SetTimeScale(1.0f);
    EXPECT_FALSE(again->moveToFinalPosition);
    EXPECT_EQ(again->targetBarrier, second);
    EXPECT_EQ(again->agent()->destination(), vex::Vector2(1.0f, 0));
}

TEST_F(EnemyTest, StopAtGameOverFreezesTheMinionsAttack) {
    vexgame::Barrier* barrier = AddBarrier({0.3f, 7.0f, 0});
    Enemy* minion = SpawnMinion();
    ASSERT_TRUE(StepUntil([&] { return minion->isAttacking; }, 10.0f));
    minion->Stop();
    // Three seconds would be enough for three hits, so full health shows that the attack countdown
    // has stopped.
    StepSeconds(3.0f, vex::Time::fixedDeltaTime());
    EXPECT_EQ(barrier->health(), 50);
    EXPECT_FALSE(minion->isActive);
}

TEST_F(EnemyTest, FacesTheViewerUnlessTheWalkIsMostlySideways) {
    struct Case {
        vex::Vector2 next;
        int direction;
    };
    // A tie between the sideways and the vertical part counts as sideways, as {1, 1} gives 1, but
    // no movement at all faces the viewer.
    const Case cases[] = {{{0, -1}, 0}, {{0, 1}, 0}, {{0, 0}, 0}, {{2, 1}, 1}, {{-2, 1}, -1}, {{1, 1}, 1}, {{-1, -1}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.next.x << ", " << c.next.y);
        EXPECT_EQ(Enemy::DirectionFor({0, 0}, c.next), c.direction);
        // The same step from another starting point must give the same answer: from {5, 5} to {7,
        // 6} is still 1, because the difference decides and not the position.
        EXPECT_EQ(Enemy::DirectionFor({5, 5}, vex::Vector2{5, 5} + c.next), c.direction);
    }
}

TEST_F(EnemyTest, WalkingSidewaysShowsTheSideViewWithinTwentyFrames) {
    Enemy* enemy = SpawnSoldier();
    enemy->agent()->SetDestination({3.0f, 8.0f});  // straight to the right
    // One step more than the twenty frames in which the view has to follow the walk.
    StepFixed(21);
    auto* animation = enemy->animationController();
    EXPECT_EQ(animation->cachedDirection, 1);
    enemy->agent()->SetDestination({-3.0f, 8.0f});
    StepFixed(21);
    EXPECT_EQ(animation->cachedDirection, -1);
}

TEST_F(EnemyTest, ColorStateTintsTheMinionSpriteThroughItsOffset) {
    Enemy* enemy = SpawnSoldier();
    vex::GameObject* sprite = vex::GameObject::Create("MinionSprite", enemy->transform());
    // The test adds no ColorOffset itself, so the non-null check below shows that one is present
    // once SetColorState has run.
    sprite->AddComponent<vex::SpriteRenderer>();
    struct Case {
        EnemyDamageState state;
        float r, g, b;
        bool on;
    };
    // Normal comes last on purpose: it has to clear and switch off an offset that the earlier
    // states left on.
    const Case cases[] = {{EnemyDamageState::Slowed, 0, 0.3f, 0.4f, true},
                          {EnemyDamageState::Poisoned, 0, 0.25f, 0, true},
                          {EnemyDamageState::LightningHit, 0.3f, 0.3f, 0.3f, true},
                          {EnemyDamageState::Normal, 0, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        enemy->SetColorState(c.state);
        auto* offset = sprite->GetComponent<vex::ColorOffset>();
        ASSERT_NE(offset, nullptr);
        EXPECT_EQ(offset->red(), c.r);
        EXPECT_EQ(offset->green(), c.g);
        EXPECT_EQ(offset->blue(), c.b);
        EXPECT_EQ(offset->enabled(), c.on);
    }
}

}  // namespace

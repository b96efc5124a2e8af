// The enemy spawner: the statistics formulas in single precision, the aggressiveness draws
// and who becomes an aggressive minion, where enemies appear, and the pool folders that
// take dead enemies back and hand the same objects out again.
#include "game/enemies/EnemySpawner.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SortingGroup.h"
#include "game/enemies/EnemyFieldFixture.h"
#include "game/enemies/EnemyStatusEffects.h"
#include "game/run/GameData.h"

namespace {

using vexgame::DamageType;
using vexgame::Enemy;
using vexgame::EnemySpawner;

// Covers an enemy's whole round trip: its statistics, the draw that may make it aggressive, its
// place in the active list, its death, and its return to a pool folder from which the next spawn
// takes it. The statistics tests call static functions and need no scene. The others use the
// battlefield fixture, whose spawn helpers overwrite the drawn ratios, so the kind of enemy is
// decided by the test and not by chance.
class EnemySpawnerTest : public vextest::EnemyFieldTest {};

// Read from a default GameData, so changing the tuned default changes the health expected to come
// out of the formulas below.
constexpr float kDefaultMultiplier = vexgame::GameData{}.enemyHealthMultiplier;

TEST(EnemyStatistics, FormulasGiveTheGamesNumbersInSinglePrecision) {
    struct Case {
        int level, bossIndex;
        float hardness;
        int health, prize;
    };
    // Level 10 with boss level 1 and hardness 1.3 shows the rounding: 20 x 1.07^10 is 39.3, cut to
    // 39, then 39 x 2 x 1.3 = 101.4 gives 101. Without the early cut it would be 102. Prizes fall
    // from 28 at level 2 to 12 at level 3, because the first two levels pay extra.
    const Case cases[] = {
        {1, 0, 1.0f, 21, 26},   {2, 0, 1.0f, 22, 28},  {3, 0, 1.0f, 24, 12},   {5, 0, 1.0f, 28, 14},
        {10, 0, 1.0f, 39, 19},  {10, 1, 1.3f, 101, 38}, {1, 1, 1.0f, 42, 52},  {11, 1, 1.0f, 84, 42},
        // 20 x 1.07^98 is 15157.9 in double precision but 15158.01 with the tuned value as a
        // float, and 10 x 1.07^98 lands on either side of 7579 the same way.
        {98, 0, 1.0f, 15158, 7579},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", boss level " << c.bossIndex << ", hardness "
                                        << c.hardness);
        EXPECT_EQ(EnemySpawner::EnemyHealth(c.level, c.bossIndex, c.hardness, kDefaultMultiplier), c.health);
        EXPECT_EQ(EnemySpawner::EnemyPrize(c.level, c.bossIndex), c.prize);
    }
    // The boss: trunc(C x 1.2 x f) times the health of level C.
    EXPECT_EQ(EnemySpawner::BossHealth(10, 0, 1.0f, kDefaultMultiplier), 468);
    // The boss level counts twice. The multiplier is 11 x 1.2 x 2 = 26.4, cut to 26, and the
    // health of level 11 is itself doubled from 42 to 84, so 26 x 84 = 2184.
    EXPECT_EQ(EnemySpawner::BossHealth(11, 1, 1.0f, kDefaultMultiplier), 2184);
    // The tuned multiplier drives the health and nothing else: the prize keeps growing by 7%.
    EXPECT_EQ(EnemySpawner::EnemyHealth(10, 0, 1.0f, 1.0f), 20);
    // 20 x 1.1^10 is 51.87, cut to 51.
    EXPECT_EQ(EnemySpawner::EnemyHealth(10, 0, 1.0f, 1.1f), 51);
}

TEST(EnemyStatistics, SpeedIsFasterOnEveryFifthLevelAndThresholdOpensAboveLevelSeven) {
    for (int level = 0; level <= 21; ++level) {
        SCOPED_TRACE(level);
        // Level 0 also divides by five, so it is excluded explicitly and keeps the ordinary speed.
        const float expected = level >= 1 && level % 5 == 0 ? 0.75f : 0.6f;
        EXPECT_EQ(EnemySpawner::EnemySpeed(level), expected);
        // The comparison is exact. 0.4f widened to double is slightly more than 0.4, so a plain
        // 0.4 here would not match.
        const double threshold = level <= 7 ? 0.0 : static_cast<double>(0.4f);
        EXPECT_EQ(EnemySpawner::AggressivenessThreshold(level), threshold);
    }
}

TEST_F(EnemySpawnerTest, TheSameSetUpDrawsTheSameRatiosAndEachFillReplacesTheLast) {
    // Held as a copy, because the second fill replaces the spawner's own list and these draws are
    // still needed for comparison.
    const std::vector<double> first = spawner->FillAggressivenessRatios(8, 6);
    ASSERT_EQ(first.size(), 6u);
    for (double r : first) {
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
    EXPECT_NE(first[0], first[1]);
    const std::vector<double> second = spawner->FillAggressivenessRatios(8, 3);
    EXPECT_EQ(spawner->randomAggressivenessRatios.size(), 3u) << "the list is cleared first";
    EXPECT_NE(second[0], first[0]) << "the generator moves on";

    // A new spawner (as after a scene reload) replays the same draws.
    vex::Random::InitState(12345);  // the engine's generator does not matter
    auto* again = vex::GameObject::Create("Again")->AddComponent<EnemySpawner>();
    // Level 1 is passed here where the first fill had level 8, and the six draws still match, so
    // the level has no part in them.
    EXPECT_EQ(again->FillAggressivenessRatios(1, 6), first);
}

TEST_F(EnemySpawnerTest, OrdinaryEnemyAppearsAtTheEntryWithTheLevelsStatistics) {
    // The horizontal position is random, so one spawn would say little about its limits; twenty
    // give the range a fair trial.
    for (int i = 0; i < 20; ++i) {
        Enemy* enemy = SpawnSoldier(5);
        ASSERT_NE(enemy, nullptr);
        const vex::Vector3 at = enemy->transform()->position();
        EXPECT_GE(at.x, -0.5f);
        EXPECT_LE(at.x, 0.5f);
        EXPECT_EQ(at.y, 8.0f);
        EXPECT_EQ(enemy->transform()->parent(), enemies);
        EXPECT_EQ(enemy->unitName(), "Soldier");
        EXPECT_EQ(enemy->health(), 28);
        EXPECT_EQ(enemy->maxHealth, 28);
        EXPECT_EQ(enemy->prize, 14);
        EXPECT_EQ(enemy->speed(), 0.75f);
        // The speed is held in two places, on the enemy and on its agent, and the two must agree.
        EXPECT_EQ(enemy->GetComponent<vex::NavAgent>()->maxSpeed, 0.75f);
        EXPECT_EQ(enemy->damage(), 0);
        EXPECT_EQ(enemy->attackCooldown(), 1.0f);
        EXPECT_EQ(enemy->id, 1) << "the pack's only soldier lives in folder 1";
        EXPECT_TRUE(enemy->moveToFinalPosition);
        EXPECT_TRUE(enemy->GetComponent<vex::CircleCollider2D>()->inWorld());
        EXPECT_EQ(enemy->gameObject()->layer(), 8);
    }
    EXPECT_EQ(spawner->allActiveEnemies.size(), 20u);
}

TEST_F(EnemySpawnerTest, LowRatioMakesAnAggressiveMinionOnlyAboveLevelSevenAndWhileABarrierStands) {
    vexgame::Barrier* left = AddBarrier({-1.5f, 2.0f, 0});
    vexgame::Barrier* right = AddBarrier({1.5f, 2.0f, 0});
    struct Case {
        const char* what;
        int level;
        double ratio;
        bool barriersStand;
        bool aggressive;
    };
    // The ratio must be strictly below the threshold. At level 7 the threshold is 0, so even a
    // ratio of 0 fails; at level 8, 0.399 passes and exactly 0.4f does not. The last row shows
    // that a low ratio without a standing barrier gives an ordinary soldier.
    const Case cases[] = {
        {"level 7, ratio 0", 7, 0.0, true, false},
        {"level 8, ratio just below the threshold", 8, 0.399, true, true},
        {"level 8, ratio at the single-precision threshold", 8, static_cast<double>(0.4f), true, false},
        {"level 30, ratio 0.1", 30, 0.1, true, true},
        {"level 30, ratio 0.1, no barrier standing", 30, 0.1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each row, since the barriers are shared and the last row turns them off.
        left->isActive = right->isActive = c.barriersStand;
        spawner->randomAggressivenessRatios.assign(1, c.ratio);
        spawner->SpawnAnEnemy(c.level, 1, 0);
        Enemy* enemy = spawner->allActiveEnemies.back().Get();
        ASSERT_NE(enemy, nullptr);
        if (c.aggressive) {
            EXPECT_EQ(enemy->id, EnemySpawner::kAggressiveFolder);
            EXPECT_EQ(enemy->gameObject()->name(), "AggressiveMinion");
            EXPECT_EQ(enemy->damage(), 10);
            // Either barrier is accepted, as the test does not fix which one the minion picks.
            EXPECT_TRUE(enemy->targetBarrier == left || enemy->targetBarrier == right);
            EXPECT_FALSE(enemy->moveToFinalPosition);
        } else {
            EXPECT_EQ(enemy->id, 1);
            EXPECT_EQ(enemy->damage(), 0);
            EXPECT_FALSE(enemy->targetBarrier);
            EXPECT_TRUE(enemy->moveToFinalPosition);
        }
    }
}

TEST_F(EnemySpawnerTest, BossHasItsFolderAndTheBossStatistics) {
    spawner->SpawnBoss(10, 10, 0);
    Enemy* boss = spawner->allActiveEnemies.back().Get();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->unitName(), "BOSS");
    EXPECT_EQ(boss->id, EnemySpawner::kBossFolder);
    EXPECT_EQ(boss->health(), 468);
    EXPECT_EQ(boss->prize, 0);
    // Level 10 would give an ordinary enemy 0.75; the boss has its own, slower speed.
    EXPECT_EQ(boss->speed(), 0.5f);
    EXPECT_EQ(boss->damage(), 0);
    EXPECT_FALSE(boss->targetBarrier);
}

TEST_F(EnemySpawnerTest, KilledEnemyGoesBackToItsFolderAndTheNextSpawnReusesItAsNew) {
    // Without a standing barrier SpawnMinion would produce a soldier, and the folder check of the
    // second case would fail.
    vexgame::Barrier* barrier = AddBarrier({0, 3.0f, 0});
    struct Case {
        const char* what;
        bool aggressive;
        int folder;
    };
    for (const Case& c : {Case{"soldier", false, 1}, Case{"aggressive minion", true, 0}}) {
        SCOPED_TRACE(c.what);
        Enemy* enemy = c.aggressive ? SpawnMinion() : SpawnSoldier(3);
        ASSERT_EQ(enemy->id, c.folder);
        // The enemy has to walk down from its entry at 8 so that its draw order has something to
        // show. The result is not tested here; the assertion on the order below catches a walk
        // that did not happen.
        StepUntil([&] { return enemy->transform()->position().y < 6.5f; }, 5.0f);
        // Thirty frames in a row are bound to include a multiple of 30, the frame on which orders
        // are refreshed.
        StepFixed(30);  // a draw-order update on the way
        ASSERT_NE(enemy->transform()->GetChild(0)->GetComponent<vex::SortingGroup>()->sortingOrder(), 0);
        // Leaves a status behind on purpose, so that the later checks can show the respawned enemy
        // does not inherit it.
        enemy->TakeDamage(5, DamageType::Poison);
        ASSERT_TRUE(enemy->statusEffects()->isPoisoned);
        enemy->TakeDamage(enemy->maxHealth, DamageType::Arrow);
        ASSERT_TRUE(enemy->isDeath);

        // Gives the dying enemy time to finish before it is moved to the pool.
        StepSeconds(1.6f);
        vex::Transform* folder = pool->GetChild(c.folder);
        EXPECT_EQ(enemy->transform()->parent(), folder);
        EXPECT_EQ(enemy->transform()->localPosition(), vex::Vector3(0, 0, 0));
        EXPECT_FALSE(enemy->gameObject()->activeSelf());
        EXPECT_FALSE(enemy->isActive);
        EXPECT_FALSE(enemy->isMoving);
        EXPECT_TRUE(std::none_of(spawner->allActiveEnemies.begin(), spawner->allActiveEnemies.end(),
                                 [&](const vex::Ref<Enemy>& e) { return e == enemy; }));

        // Counted while the enemy lies in the pool. An equal count after the next spawn means that
        // an object was reused and none was created.
        const int objects = vex::SceneManager::ObjectCount();
        Enemy* again = c.aggressive ? SpawnMinion() : SpawnSoldier(3);
        EXPECT_EQ(again, enemy) << "the same object comes back";
        EXPECT_EQ(vex::SceneManager::ObjectCount(), objects) << "nothing new is made";
        EXPECT_TRUE(again->gameObject()->activeSelf());
        EXPECT_EQ(again->transform()->parent(), enemies);
        EXPECT_EQ(again->health(), again->maxHealth);
        EXPECT_FALSE(again->isDeath);
        EXPECT_FALSE(again->statusEffects()->isPoisoned);
        EXPECT_EQ(again->statusEffects()->poisonDamage, 0);
        EXPECT_FALSE(HealthBar(again)->activeSelf());
        EXPECT_TRUE(again->GetComponent<vex::CircleCollider2D>()->inWorld());
        // No frame has been stepped since the respawn, so this zero comes from the reset and not
        // from a refresh.
        EXPECT_EQ(again->transform()->GetChild(0)->GetComponent<vex::SortingGroup>()->sortingOrder(), 0);
        EXPECT_EQ(HealthBar(again)->GetComponent<vex::SortingGroup>()->sortingOrder(), 0);
        if (c.aggressive) EXPECT_EQ(again->targetBarrier, barrier);
        else EXPECT_FALSE(again->targetBarrier) << "no target barrier left over";
        // Sends the enemy back to the pool, so the next case starts with no living enemy.
        again->TakeDamage(again->maxHealth, DamageType::Normal);
        StepSeconds(1.6f);
    }
}

TEST_F(EnemySpawnerTest, EachTypeReturnsToItsOwnFolder) {
    AddBarrier({0, 3.0f, 0});
    Enemy* soldier = SpawnSoldier();
    Enemy* minion = SpawnMinion();
    spawner->SpawnBoss(10, 10, 0);
    Enemy* boss = spawner->allActiveEnemies.back().Get();
    // Far above any health in this test, the boss's 468 included, so one hit kills whatever its
    // kind.
    for (Enemy* e : {soldier, minion, boss}) e->TakeDamage(100000, DamageType::Normal);
    StepSeconds(1.6f);
    EXPECT_EQ(soldier->transform()->parent(), pool->GetChild(1));
    EXPECT_EQ(minion->transform()->parent(), pool->GetChild(0));
    EXPECT_EQ(boss->transform()->parent(), pool->GetChild(9));
    EXPECT_TRUE(spawner->allActiveEnemies.empty());
}

TEST_F(EnemySpawnerTest, GameOverFreezesEveryLivingEnemyWhereItStands) {
    Enemy* a = SpawnSoldier();
    Enemy* b = SpawnSoldier();
    StepSeconds(1.0f);
    spawner->GameOverEvents();
    // Taken after the game-over call, so the exact comparison two seconds later allows no drift at
    // all.
    const vex::Vector3 atA = a->transform()->position(), atB = b->transform()->position();
    StepSeconds(2.0f);
    EXPECT_FALSE(a->isActive);
    EXPECT_FALSE(b->isActive);
    EXPECT_EQ(a->transform()->position(), atA);
    EXPECT_EQ(b->transform()->position(), atB);
    EXPECT_EQ(spawner->allActiveEnemies.size(), 2u) << "they stay where they are";
}

}  // namespace

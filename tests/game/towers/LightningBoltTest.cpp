// The magnetic tower's chain lightning: the strike after a quarter of a second, the chain of
// up to three more enemies and the half-damage spark along it.
#include <gtest/gtest.h>

#include <algorithm>

#include "TowerCombatFixture.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "game/towers/LightningBolt.h"
#include "game/towers/LightningBoltAnimator.h"

namespace vextest {
namespace {

using vexgame::Enemy;
using vexgame::LightningBolt;
using vexgame::TowerType;

// Fires the lightning of one placed magnetic tower at standing enemies and checks who is hurt, by
// how much and when. A test takes its bolt from Bolt, sets enemies around a target, calls Attack
// and then steps fixed time, because the strike and the spark after it play out over later steps.
// Damage is read as lost health, and the order of hits from the blows the base fixture records.
// The last test places no tower and draws a bolt by hand.
class LightningBoltTest : public TowerCombatTest {
protected:
    LightningBolt* Bolt() {
        // No position is given, so the tower stands at the origin and enemy coordinates in these
        // tests are also offsets from it.
        vexgame::Tower* tower = AddTower({.type = TowerType::Magnetic, .range = 6.0f, .damage = 25.0f});
        StepFixed();  // the weapon takes its position
        return tower->lightningBolt();
    }
    // Fires and runs until the spark has finished.
    void FireAndSettle(LightningBolt* bolt, Enemy* target, int damage) {
        bolt->Attack(target->transform()->position(), target, damage);
        // The strike must be stepped past first. Before it lands no spark is running, so the wait
        // below would return at once and the damage would be checked too early.
        StepFixedSeconds(0.3f);
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(StepUntil([&] { return !bolt->sparkRunning(); }, 3.0f));
    }
};

// Half of 25 is cut to the whole number 12. The two hurt neighbours stand about 0.7 from the
// target, while the far one is 2.5 from it and still about 1.9 from the nearest chained enemy, too
// far for a further hop.
TEST_F(LightningBoltTest, TheTargetTakesTheFullDamageAndEachChainedEnemyHalf) {
    LightningBolt* bolt = Bolt();
    ASSERT_NE(bolt, nullptr);
    Enemy* target = AddEnemy({0.0f, 3.0f});
    Enemy* left = AddEnemy({-0.7f, 3.0f});
    Enemy* right = AddEnemy({0.6f, 3.4f});
    Enemy* far = AddEnemy({2.5f, 3.0f});
    FireAndSettle(bolt, target, 25);
    EXPECT_EQ(Lost(target), 25);
    EXPECT_EQ(Lost(left), 12);
    EXPECT_EQ(Lost(right), 12);
    EXPECT_EQ(Lost(far), 0);
    EXPECT_TRUE(target->statusEffects() && left->statusEffects());
}

TEST_F(LightningBoltTest, TheStrikeComesAfterAQuarterSecondWhereverTheTipHasGot) {
    LightningBolt* bolt = Bolt();
    Enemy* target = AddEnemy({0.0f, 5.0f});
    const float fired = vex::Time::time();
    bolt->Attack(target->transform()->position(), target, 25);
    EXPECT_TRUE(bolt->isAttacking);
    EXPECT_TRUE(bolt->lineRenderer->enabled());
    StepFixedSeconds(0.2f);
    // The full 25 is still expected after this jump, so the damage follows the enemy and not the
    // point that was aimed at.
    MoveEnemy(target, {1.0f, 8.0f});  // it jumps far off: the tip is left behind
    EXPECT_EQ(Lost(target), 0);
    // The bolt flickers: its inner points leave the straight line.
    const vex::Vector3 a = bolt->lineRenderer->GetPosition(0), z = bolt->lineRenderer->GetPosition(6);
    // The line has seven points, 0 to 6, so point i would lie at i/6 of the way on a straight
    // bolt: point 3 at the middle. The largest distance from that place is kept, since a single
    // inner point may happen to lie near the line.
    float offLine = 0;
    for (int i = 1; i < 6; ++i) {
        const vex::Vector3 p = bolt->lineRenderer->GetPosition(i);
        const float t = static_cast<float>(i) / 6.0f;
        offLine = std::max(offLine, vex::Vector3::Distance(p, vex::Vector3::Lerp(a, z, t)));
    }
    EXPECT_GT(offLine, 0.001f);
    // The time is taken at the first step that shows damage, so the tolerance of 0.02 below has to
    // cover the rounding to whole steps.
    ASSERT_TRUE(StepUntil([&] { return Lost(target) > 0; }, 0.2f));
    EXPECT_NEAR(vex::Time::time() - fired, 0.26f, 0.02f);
    EXPECT_EQ(Lost(target), 25);
    EXPECT_LT(bolt->endPos.y, 7.0f);  // the strike came before the tip arrived
    EXPECT_FALSE(bolt->isAttacking);
    EXPECT_FALSE(bolt->lineRenderer->enabled());
}

// Being found first counts, not being nearest: packed[0] is 0.5 from the target and is hurt, while
// packed[3] at about 0.36 is not. The list of near objects holds the target too, hence four
// entries for three chained enemies.
TEST_F(LightningBoltTest, FivePackedEnemiesAroundTheTargetOnlyTheFirstThreeFoundAreChained) {
    LightningBolt* bolt = Bolt();
    Enemy* target = AddEnemy({0.0f, 3.0f});
    std::vector<Enemy*> packed;
    for (int i = 0; i < 5; ++i) packed.push_back(AddEnemy({-0.4f + 0.2f * static_cast<float>(i), 3.3f}));
    FireAndSettle(bolt, target, 25);
    EXPECT_EQ(Lost(target), 25);
    EXPECT_EQ(Lost(packed[0]), 12);
    EXPECT_EQ(Lost(packed[1]), 12);
    EXPECT_EQ(Lost(packed[2]), 12);
    EXPECT_EQ(Lost(packed[3]), 0);
    EXPECT_EQ(Lost(packed[4]), 0);
    EXPECT_EQ(bolt->nearObjects.size(), 4u);
    EXPECT_TRUE(bolt->nextObjects.empty());
}

// Each enemy is 0.9 from the next, so e2 and e3 can be reached only by hopping along the line. The
// chain is full after e3, which leaves e4 unhurt although it is just one more hop away.
TEST_F(LightningBoltTest, AChainFollowsALineOfEnemiesInOrder) {
    LightningBolt* bolt = Bolt();
    // Made far end first, so the query finds them in the reverse of the line.
    Enemy* e4 = AddEnemy({3.6f, 3.0f});
    Enemy* e3 = AddEnemy({2.7f, 3.0f});
    Enemy* e2 = AddEnemy({1.8f, 3.0f});
    Enemy* e1 = AddEnemy({0.9f, 3.0f});
    Enemy* target = AddEnemy({0.0f, 3.0f});
    FireAndSettle(bolt, target, 25);
    ASSERT_EQ(bolt->nearObjects.size(), 4u);
    EXPECT_EQ(bolt->nearObjects[0], target->transform());
    EXPECT_EQ(bolt->nearObjects[1], e1->transform());
    EXPECT_EQ(bolt->nearObjects[2], e2->transform());
    EXPECT_EQ(bolt->nearObjects[3], e3->transform());
    EXPECT_EQ(Lost(e4), 0);
    // The spark hurts them in the chain's order.
    ASSERT_EQ(blows.size(), 4u);
    // blows[0] is the strike on the target itself, so the spark's hits start at index 1.
    EXPECT_NEAR(blows[1].at.x, 0.9f, 1e-4f);
    EXPECT_NEAR(blows[2].at.x, 1.8f, 1e-4f);
    EXPECT_NEAR(blows[3].at.x, 2.7f, 1e-4f);
    EXPECT_LT(blows[1].time, blows[2].time);
    EXPECT_LT(blows[2].time, blows[3].time);
}

TEST_F(LightningBoltTest, ATargetThatDiedDuringTheBoltStillChainsToItsNeighbours) {
    LightningBolt* bolt = Bolt();
    // With 30 health the blow of 30 below kills it before the strike is due. Its health must then
    // stay at 0 and not sink by another 25, while the neighbour still takes half of the shot's
    // damage.
    Enemy* target = AddEnemy({0.0f, 3.0f}, 30);
    Enemy* neighbour = AddEnemy({0.5f, 3.2f});
    bolt->Attack(target->transform()->position(), target, 25);
    StepFixed(3);
    target->TakeDamage(30, vexgame::DamageType::Normal);  // killed by something else meanwhile
    ASSERT_TRUE(target->isDeath);
    StepFixedSeconds(0.3f);
    ASSERT_TRUE(StepUntil([&] { return !bolt->sparkRunning(); }, 3.0f));
    EXPECT_EQ(Lost(neighbour), 12);
    EXPECT_EQ(target->health(), 0);
}

// A lone target takes the strike, but with nobody to chain to the spark never starts and its
// object stays switched off.
TEST_F(LightningBoltTest, NoNeighbourNoSpark) {
    LightningBolt* bolt = Bolt();
    Enemy* target = AddEnemy({0.0f, 3.0f});
    bolt->Attack(target->transform()->position(), target, 25);
    StepFixedSeconds(0.3f);
    EXPECT_EQ(Lost(target), 25);
    EXPECT_FALSE(bolt->sparkRunning());
    EXPECT_FALSE(bolt->splashObject->gameObject()->activeSelf());
    EXPECT_TRUE(bolt->splashAnimation->gameObject()->activeSelf());  // the strike shows from the first shot
}

TEST_F(LightningBoltTest, AShotDuringAGrowingBoltRestartsItTowardTheNewEnemy) {
    LightningBolt* bolt = Bolt();
    Enemy* first = AddEnemy({-2.0f, 3.0f});
    Enemy* second = AddEnemy({2.0f, 3.0f});
    bolt->Attack(first->transform()->position(), first, 25);
    StepFixedSeconds(0.16f);
    bolt->Attack(second->transform()->position(), second, 25);
    // Now 0.32 s have passed since the first shot but only 0.16 s since the second. A timer that
    // kept running through the second shot would already have struck.
    StepFixedSeconds(0.16f);
    EXPECT_EQ(Lost(first), 0);
    EXPECT_EQ(Lost(second), 0);  // the restarted bolt needs its full quarter second
    // This brings the second shot to 0.28 s, just past its strike. The two enemies stand 4 apart,
    // so the first cannot be hurt through a chain either.
    StepFixedSeconds(0.12f);
    EXPECT_EQ(Lost(first), 0);
    EXPECT_EQ(Lost(second), 25);
}

TEST_F(LightningBoltTest, ALaterShotDoesNotChangeWhomARunningSparkHurts) {
    LightningBolt* bolt = Bolt();
    Enemy* target = AddEnemy({0.0f, 3.0f});
    Enemy* e1 = AddEnemy({0.9f, 3.0f});
    Enemy* e2 = AddEnemy({1.8f, 3.0f});
    Enemy* lone = AddEnemy({-3.0f, 3.0f});
    // The two shots differ in damage so that a mix-up shows: the running spark must deal half of
    // 40, which is 20, and not half of the later 10.
    bolt->Attack(target->transform()->position(), target, 40);
    StepFixedSeconds(0.28f);
    ASSERT_TRUE(bolt->sparkRunning());
    bolt->Attack(lone->transform()->position(), lone, 10);  // no chain: the spark keeps running
    ASSERT_TRUE(StepUntil([&] { return !bolt->sparkRunning(); }, 3.0f));
    // The spark may end before the second bolt has struck, so time runs on until that strike is
    // certain to have landed.
    StepFixedSeconds(0.3f);
    EXPECT_EQ(Lost(e1), 20);
    EXPECT_EQ(Lost(e2), 20);
    EXPECT_EQ(Lost(lone), 10);
}

TEST_F(TowerCombatTest, TheBoltPreviewDrawsTowardAPointWithoutHurtingAnyone) {
    vex::GameObject* go = vex::GameObject::Create("Preview", field);
    vexgame::LightningBoltAnimator* preview = nullptr;
    {
        vex::ConstructionScope scope;
        preview = go->AddComponent<vexgame::LightningBoltAnimator>();
        preview->lineRenderer = go->AddComponent<vex::LineRenderer>();
    }
    Enemy* enemy = AddEnemy({2.0f, 0.0f});
    // Ten calls of 0.02 s make 0.2 s of growth. No game step runs here, so the line moves by these
    // calls alone, and the enemy stands exactly on the aimed point to show that drawing does no
    // damage.
    for (int i = 0; i < 10; ++i) preview->DrawToward({2.0f, 0.0f, 0.0f}, 0.02f);
    EXPECT_TRUE(preview->lineRenderer->enabled());
    EXPECT_GT(preview->endPos.x, 0.5f);
    EXPECT_EQ(preview->lineRenderer->positionCount(), 7);
    preview->Release();
    EXPECT_FALSE(preview->lineRenderer->enabled());
    EXPECT_EQ(Lost(enemy), 0);
}

}  // namespace
}  // namespace vextest

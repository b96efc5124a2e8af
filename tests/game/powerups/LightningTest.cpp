// The lightning strike: a bolt every periodMax of game time while it lasts (the first after
// one period), the blow 0.2 s after a bolt's animation starts within 2 units of where it
// lands, an enemy near two strike positions hit by both, the flashes of every third bolt
// object and of one in four of the others, the two indices that wrap on their own, and the
// dark mask that comes and goes.
#include "game/powerups/Lightning.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/powerups/LightningPowerUp.h"
#include "game/powerups/StrikeFieldFixture.h"
#include "game/scenes/PowerUpEffectsBuilder.h"

namespace {

using vexgame::Lightning;
using vexgame::LightningPowerUp;
using vex::Vector3;

// Fixture for the storm tests. The lightning takes its six seconds from the panel on the same
// host, while the period is set directly on the component.
class LightningTest : public vextest::StrikeFieldTest {
protected:
    void SetUp() override {
        StrikeFieldTest::SetUp();
        {
            vex::ConstructionScope scope;
            panel = host->AddComponent<LightningPowerUp>();
            panel->duration = 6.0f;
            lightning = vexgame::AddLightning(host, battlefield);
        }
        StepFixed();  // the Starts
        // Set after the Starts have run, so nothing they do can replace it. With a period of 1 s
        // the bolts fall on whole seconds.
        lightning->periodMax = 1.0f;
        ASSERT_FLOAT_EQ(lightning->duration, 6.0f);
    }
    // Whole bolts taken by an enemy, found from its lost health. A partial hit would be rounded
    // away, so the first test checks the remainder as well.
    int Bolts(const vexgame::Enemy* enemy) const { return Lost(enemy) / lightning->BoltDamage(); }

    LightningPowerUp* panel = nullptr;
    Lightning* lightning = nullptr;
};

TEST_F(LightningTest, SixSecondsWithAPeriodOfOneStrikeAboutSixBoltsTheFirstAfterOneSecond) {
    const Vector3 spot{0.5f, 1.0f, 0};
    // A single position makes each bolt land on the enemy, so hits and bolts can be compared one
    // to one.
    lightning->lightningPositions = {spot};
    vexgame::Enemy* enemy = StandingEnemy(spot);
    lightning->Activate();
    // 0.96 s and then 1.02 s lie on either side of the first period, which shows that no bolt
    // falls at the moment of activation.
    StepGameSeconds(0.96f);
    EXPECT_EQ(lightning->boltCount, 0);
    StepGameSeconds(0.06f);
    EXPECT_EQ(lightning->boltCount, 1);
    // Brings the total to 6.1 s, just past the end of the storm.
    StepGameSeconds(6.0f - 1.02f + 0.1f);
    EXPECT_FALSE(lightning->isActive);
    // The bolt due at 6 s coincides with the end of the storm, so it may or may not be counted.
    EXPECT_NEAR(lightning->boltCount, 6, 1);
    StepGameSeconds(1.0f);  // a bolt already started still strikes
    EXPECT_EQ(Bolts(enemy), lightning->boltCount);
    EXPECT_EQ(Lost(enemy) % lightning->BoltDamage(), 0);
}

TEST_F(LightningTest, ABoltStrikesTwoTenthsOfASecondAfterItsAnimationStartsWhereItsObjectIs) {
    const Vector3 spot{-0.8f, 2.0f, 0};
    lightning->lightningPositions = {spot};
    vexgame::Enemy* enemy = StandingEnemy(spot);
    lightning->Activate();
    StepGameSeconds(1.0f);
    ASSERT_EQ(lightning->boltCount, 1);
    // The first bolt of a fresh storm uses the object at index 0.
    vex::GameObject* bolt = lightning->lightningObjects[0].Get();
    EXPECT_NEAR(bolt->transform()->position().x, spot.x, 1e-4f);
    EXPECT_NEAR(bolt->transform()->position().y, spot.y, 1e-3f);
    // 0.16 s and then 0.22 s after the bolt's start enclose the 0.2 s delay before the blow.
    StepGameSeconds(0.16f);
    EXPECT_EQ(Lost(enemy), 0);
    StepGameSeconds(0.06f);
    EXPECT_EQ(Lost(enemy), lightning->BoltDamage());
    StepGameSeconds(1.5f);
    EXPECT_EQ(bolt->transform()->localPosition(), (Vector3{0, 0, 0})) << "the bolt object is parked again";
}

TEST_F(LightningTest, AnEnemyWithinTwoOfTwoStrikePositionsIsHitByBoth) {
    lightning->lightningPositions = {{-1.0f, 1.0f, 0}, {1.0f, 1.0f, 0}};
    vexgame::Enemy* between = StandingEnemy({0, 1, 0});
    const float reach = BodyRadius(between);
    // Just within 2 units plus the body radius of the left position, and 2 units farther from the
    // right one, so only one bolt can reach it.
    vexgame::Enemy* left = StandingEnemy({-1.0f - 2.0f - reach + 0.05f, 1, 0});
    vexgame::Enemy* beyond = StandingEnemy({1.0f + 2.0f + reach + 0.05f, 1, 0});
    lightning->Activate();
    // Bolts start at 1 s and 2 s. The extra 0.3 s covers the second one's delay of 0.2 s and ends
    // well before a third bolt.
    StepGameSeconds(2.0f + 0.3f);  // two bolts, one at each position
    ASSERT_EQ(lightning->boltCount, 2);
    EXPECT_EQ(Bolts(between), 2);
    EXPECT_EQ(Bolts(left), 1);
    EXPECT_EQ(Lost(beyond), 0);
}

TEST_F(LightningTest, TheBoltAndPositionIndicesWrapOnTheirOwn) {
    // Four objects and three positions: with different lengths, one shared index could not give
    // both results below. After five bolts they are 5 % 4 = 1 and 5 % 3 = 2.
    lightning->lightningObjects.resize(4);
    lightning->lightningPositions = {{-1, 0, 0}, {0, 1, 0}, {1, 2, 0}};
    // A copy, already in ascending x, so it can be compared with the shuffled list once that is
    // sorted by x.
    const std::vector<Vector3> before = lightning->lightningPositions;
    for (int i = 0; i < 5; ++i) lightning->StartLightningAnimation();
    EXPECT_EQ(lightning->lightIndex, 5 % 4);
    EXPECT_EQ(lightning->lightPositionIndex, 5 % 3);
    std::vector<Vector3> after = lightning->lightningPositions;
    auto byX = [](const Vector3& a, const Vector3& b) { return a.x < b.x; };
    std::sort(after.begin(), after.end(), byX);
    EXPECT_EQ(after, before) << "shuffling keeps every position";
}

TEST_F(LightningTest, EveryThirdBoltObjectFlashesAndTheOthersAboutOneTimeInFour) {
    // A fixed seed makes the share of random flashes the same on each run.
    vex::Random::InitState(20260101);
    // Of six objects, indices 0 and 3 always flash. In 1200 bolts that makes 400 certain flashes
    // and 800 random tries.
    lightning->lightningObjects.resize(6);
    vex::SpriteRenderer* flash = lightning->lightningFlashSprite.Get();
    int everyThird = 0, everyThirdFlashes = 0, others = 0, otherFlashes = 0;
    for (int i = 0; i < 1200; ++i) {
        // Read before the call, which moves the index on to the next object.
        const int index = lightning->lightIndex;
        // Clears the colour left by the previous bolt; otherwise an old flash would be counted
        // again.
        flash->SetColor(lightning->alphaColor);
        lightning->StartLightningAnimation();
        const bool flashed = flash->color() == lightning->flashColor;
        if (index % 3 == 0) {
            ++everyThird;
            everyThirdFlashes += flashed;
        } else {
            ++others;
            otherFlashes += flashed;
        }
    }
    EXPECT_EQ(everyThirdFlashes, everyThird);
    // A quarter of 800 is 200; the tolerance accepts 160 to 240 flashes.
    EXPECT_NEAR(static_cast<double>(otherFlashes) / others, 0.25, 0.05);
}

TEST_F(LightningTest, TheDarkMaskComesWithTheStormAndGoesAfterIt) {
    vex::SpriteRenderer* mask = lightning->lightningMask.Get();
    EXPECT_FALSE(mask->gameObject()->activeSelf());
    lightning->Activate();
    EXPECT_TRUE(mask->gameObject()->activeSelf());
    EXPECT_TRUE(lightning->lightningFlashSprite->gameObject()->activeSelf());
    StepGameSeconds(1.1f);
    // By 1.1 s the fade-in has finished and the mask rests at a quarter of full opacity.
    EXPECT_FLOAT_EQ(mask->color().a, 0.25f);
    // Ends at 6.05 s, when the cooldown has begun but the mask is still fading out.
    StepGameSeconds(6.0f - 1.1f + 0.05f);
    ASSERT_TRUE(lightning->cooldownFlag);
    EXPECT_FALSE(lightning->lightningFlashSprite->gameObject()->activeSelf());
    EXPECT_TRUE(mask->gameObject()->activeSelf()) << "the mask lifts slowly";
    StepGameSeconds(1.6f);
    EXPECT_FALSE(mask->gameObject()->activeSelf());
    EXPECT_FALSE(lightning->isActive);
}

TEST_F(LightningTest, AStormShorterThanTheMasksFadeDoesNotComeBackToLife) {
    // The storm now ends while the mask is still fading in. When that fade would finish, it must
    // not mark the storm active again, so the flags are read a full second after the end.
    lightning->RefreshParameters(0.5f, -1, -1);
    lightning->Activate();
    StepGameSeconds(1.5f);
    EXPECT_FALSE(lightning->isActive);
    EXPECT_TRUE(lightning->cooldownFlag);
}

}  // namespace

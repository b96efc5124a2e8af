// The meteor: its blow (damage with the panel's bonus, the fraction cut off; the radius with
// the panel's range), only the enemies there at the impact, the two-second fall and the
// reset of its parts for the next strike.
#include "game/powerups/Meteor.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/powerups/MeteorPowerUp.h"
#include "game/scenes/PowerUpEffectsBuilder.h"
#include "game/powerups/StrikeFieldFixture.h"

namespace {

using vexgame::Meteor;
using vexgame::MeteorPowerUp;
using vex::Vector3;

// Fixture for the meteor tests. Panel and meteor sit on the same host, and tests change the
// panel's bonus or range directly before they activate the meteor.
class MeteorTest : public vextest::StrikeFieldTest {
protected:
    void SetUp() override {
        StrikeFieldTest::SetUp();
        {
            vex::ConstructionScope scope;
            panel = host->AddComponent<MeteorPowerUp>();
            meteor = vexgame::AddMeteor(host, battlefield);
        }
        StepFixed();  // the Starts
    }
    // Strikes at `at` and lets the fall and the impact pass.
    void StrikeAndLand(Vector3 at) {
        meteor->Activate(at);
        // The 0.1 s past the fall time makes sure the step with the impact has run, so callers can
        // check damage at once.
        StepGameSeconds(Meteor::kFallTime + 0.1f);
    }

    MeteorPowerUp* panel = nullptr;
    Meteor* meteor = nullptr;
};

// One row of the damage table: the expected loss is base damage times bonus with the fraction cut,
// so 100 and 1.255 make 125.5 and then 125.
struct DamageCase {
    int baseDamage;
    float damageBonus;
    int expectedLoss;
};

// Joins the meteor fixture with gtest's parameter interface, so each row runs against a newly
// built field.
class MeteorDamageTest : public MeteorTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(MeteorDamageTest, EveryEnemyInTheCircleLosesTheBonusedDamageWithTheFractionCut) {
    const DamageCase c = GetParam();
    // Damage and bonus are both set before the strike, so the blow is worked out from this row's
    // values.
    meteor->baseDamage = c.baseDamage;
    panel->damageBonus = c.damageBonus;
    const Vector3 target{0.5f, 2.0f, 0};
    vexgame::Enemy* centre = StandingEnemy(target);
    // The offset (1.2, 0.5) is 1.3 units long, inside the base radius of 1.5. It takes the same
    // loss as the centre, so damage does not fall off with distance.
    vexgame::Enemy* edge = StandingEnemy(target + Vector3{1.2f, 0.5f, 0});
    vexgame::Enemy* away = StandingEnemy(target + Vector3{0, 3.0f, 0});

    StrikeAndLand(target);
    EXPECT_EQ(Lost(centre), c.expectedLoss);
    EXPECT_EQ(Lost(edge), c.expectedLoss);
    EXPECT_EQ(Lost(away), 0);
}

// The float nearest to 1.15 lies slightly below it, so an exact product with 100 is just under 115
// and a bare cut could give 114. That row guards the rounding, while 1.255 makes sure that real
// fractions are still dropped.
INSTANTIATE_TEST_SUITE_P(Bonuses, MeteorDamageTest,
                         ::testing::Values(DamageCase{100, 1.25f, 125}, DamageCase{100, 1.255f, 125},
                                           DamageCase{100, 1.0f, 100},
                                           // A bonus read from a table as 115 % is 115, not 114.
                                           DamageCase{100, 1.15f, 115}, DamageCase{80, 1.5f, 120}));

TEST_F(MeteorTest, NothingIsHitBeforeTheImpactAtTwoSeconds) {
    vexgame::Enemy* enemy = StandingEnemy({0, 1, 0});
    meteor->Activate({0, 1, 0});
    EXPECT_TRUE(meteor->isActive);
    // 1.9 s and then 2.1 s stand on either side of the impact at 2 s, so both the state during the
    // fall and the state after it are seen.
    StepGameSeconds(1.9f);
    EXPECT_EQ(Lost(enemy), 0);
    // The target is at y = 1, so a height above 1.5 means the meteor has not arrived.
    EXPECT_GT(meteor->meteorObject->transform()->position().y, 1.5f) << "still falling";
    EXPECT_TRUE(meteor->meteorBall->activeSelf());
    StepGameSeconds(0.2f);
    EXPECT_EQ(Lost(enemy), meteor->StrikeDamage());
    EXPECT_FALSE(meteor->meteorBall->activeSelf()) << "the fireball is gone at the impact";
    EXPECT_TRUE(meteor->meteorExp->activeSelf()) << "and the explosion shows";
    EXPECT_FALSE(meteor->isActive);
    EXPECT_TRUE(meteor->cooldownFlag) << "the cooldown starts at the impact";
}

TEST_F(MeteorTest, PanelRangeOfTwoGivesRadiusThreeAndTwiceTheSize) {
    panel->range = 2.0f;
    const Vector3 target{0, 2, 0};
    // Spawned only to measure the body radius, which is needed to place the other two at the rim.
    vexgame::Enemy* probe = StandingEnemy(target);
    const float reach = BodyRadius(probe);
    // At (-3, -1) it is about 4.2 units from the target, beyond the radius of 3.
    probe->transform()->SetPosition({-3, -1, 0});  // out of the way
    // The two enemies stand on opposite sides, 0.05 inside and 0.05 outside the radius of 3 plus
    // their body radius.
    vexgame::Enemy* inside = StandingEnemy(target + Vector3{3.0f + reach - 0.05f, 0, 0});
    vexgame::Enemy* outside = StandingEnemy(target + Vector3{-(3.0f + reach + 0.05f), 0, 0});

    meteor->Activate(target);
    // The base radius of 1.5 times the range of 2 gives 3. Radius and size are checked right after
    // activation, so the panel's range must be applied before the fall begins.
    EXPECT_FLOAT_EQ(meteor->StrikeRadius(), 3.0f);
    EXPECT_EQ(meteor->meteorObject->transform()->localScale(), (Vector3{2, 2, 2}));
    StepGameSeconds(Meteor::kFallTime + 0.1f);
    EXPECT_EQ(Lost(inside), meteor->StrikeDamage());
    EXPECT_EQ(Lost(outside), 0);
}

TEST_F(MeteorTest, BaseRangeReachesOneAndAHalf) {
    const Vector3 target{0, 2, 0};
    // Its centre is 1.4 units away, inside 1.5 even without counting its body.
    vexgame::Enemy* near = StandingEnemy(target + Vector3{0, 1.4f, 0});
    const float reach = BodyRadius(near);
    vexgame::Enemy* far = StandingEnemy(target + Vector3{1.5f + reach + 0.05f, 0, 0});
    StrikeAndLand(target);
    EXPECT_FLOAT_EQ(meteor->StrikeRadius(), 1.5f);
    EXPECT_EQ(Lost(near), meteor->StrikeDamage());
    EXPECT_EQ(Lost(far), 0);
}

TEST_F(MeteorTest, AnEnemyWalkingInAfterTheImpactIsNotHitAndTheOneThereIsHitOnce) {
    const Vector3 target{0, 2, 0};
    vexgame::Enemy* there = StandingEnemy(target);
    // Four units from the target at the impact, so the blow cannot reach it. It is moved to 0.3
    // units from the centre only afterwards.
    vexgame::Enemy* late = StandingEnemy({0, 6, 0});
    StrikeAndLand(target);
    late->transform()->SetPosition(target + Vector3{0.3f, 0, 0});
    // Long enough for the explosion to play out and the parts to be reset; neither may deal damage
    // a second time.
    StepGameSeconds(3.0f);
    EXPECT_EQ(Lost(there), meteor->StrikeDamage());
    EXPECT_EQ(Lost(late), 0);
}

TEST_F(MeteorTest, TheMeteorsPartsAreBackTwoSecondsAfterTheImpact) {
    // Saved before the strike, so the scale after the reset is compared with the untouched one.
    const Vector3 shadowScale = meteor->meteorShadowScale;
    // The pointer is kept because the shadow leaves the meteor's hierarchy at the strike and
    // returns only with the reset.
    vex::GameObject* shadow = meteor->meteorShadow.Get();
    StrikeAndLand({1, 1, 0});
    EXPECT_NE(shadow->transform()->parent(), meteor->meteorObject->transform()) << "the shadow stays on the ground";

    // With the 0.1 s already spent after landing, this is 2.2 s past the impact, just beyond the
    // reset at two seconds.
    StepGameSeconds(2.1f);
    EXPECT_EQ(meteor->meteorObject->transform()->position(), (Vector3{0, 10, 0}));
    EXPECT_EQ(shadow->transform()->parent(), meteor->meteorObject->transform());
    EXPECT_EQ(shadow->transform()->localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(shadow->transform()->localScale(), shadowScale);
    EXPECT_TRUE(meteor->meteorBall->activeSelf());
    EXPECT_FALSE(meteor->meteorExp->activeSelf());
    // The explosion is hidden again but must be fully opaque, or the next strike would show it
    // faded.
    EXPECT_FLOAT_EQ(meteor->meteorExp->GetComponent<vex::SpriteRenderer>()->color().a, 1.0f);
    StepGameSeconds(0.5f);  // the crack's slow fade has run out too
    EXPECT_FLOAT_EQ(meteor->meteorCrack->GetComponent<vex::SpriteRenderer>()->color().a, 0.0f);
    // Compared exactly: any offset left behind would add up over repeated strikes.
    EXPECT_EQ(camera->transform()->position(), kCameraRest) << "the camera is back after its shake and punch";
}

}  // namespace

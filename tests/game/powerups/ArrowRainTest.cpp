// The arrow rain: one attempt every 0.1 s of game time while it lasts, a blow every fifth
// landing on the enemies within 1 unit of the target, landings inside the flattened circle,
// an attempt skipped while its arrow still flies, and arrows in the air landing after the
// cooldown has begun.
#include "game/powerups/ArrowRain.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/powerups/ArrowRainPowerUp.h"
#include "game/scenes/PowerUpEffectsBuilder.h"
#include "game/powerups/StrikeFieldFixture.h"

namespace {

using vexgame::ArrowRain;
using vexgame::ArrowRainPowerUp;
using vex::Vector3;

// Fixture for the rain tests. The panel and the rain share one host object, and the panel gets its
// five seconds inside the construction scope, before the first step, so that the rain already has
// them when a test begins.
class ArrowRainTest : public vextest::StrikeFieldTest {
protected:
    // Each test aims here. The target lies off the origin on both axes, so a landing that ignored
    // the target would miss the expected coordinates.
    static constexpr Vector3 kTarget{0.4f, 1.5f, 0};

    void SetUp() override {
        StrikeFieldTest::SetUp();
        {
            vex::ConstructionScope scope;
            panel = host->AddComponent<ArrowRainPowerUp>();
            panel->duration = 5.0f;
            rain = vexgame::AddArrowRain(host, battlefield);
        }
        StepFixed();  // the Starts
        // The expected counts below (about 50 attempts and 10 blows) hold only for a rain of 5 s,
        // so a wrong duration stops the test here.
        ASSERT_FLOAT_EQ(rain->duration, 5.0f);
    }
    // Turns lost health into a number of blows. The integer division hides a partial blow, which
    // is why the first test also checks the remainder.
    int Blows(const vexgame::Enemy* enemy) const { return Lost(enemy) / rain->BlowDamage(); }

    ArrowRainPowerUp* panel = nullptr;
    ArrowRain* rain = nullptr;
};

TEST_F(ArrowRainTest, FiveSecondsLooseAboutFiftyArrowsAndDealAboutTenBlows) {
    vexgame::Enemy* enemy = StandingEnemy(kTarget);
    rain->Activate(kTarget);
    // The extra 0.1 s carries the clock past the end, so the flags are read after the change to
    // cooldown.
    StepGameSeconds(5.0f + 0.1f);
    EXPECT_FALSE(rain->isActive);
    EXPECT_TRUE(rain->cooldownFlag);
    // 5 s at one attempt every 0.1 s gives 50. The tolerance of one covers the attempt that falls
    // on the boundary.
    EXPECT_NEAR(rain->attemptCount, 50, 1);
    EXPECT_EQ(rain->launchCount, rain->attemptCount) << "twenty arrows never run short";
    StepGameSeconds(1.5f);  // the last arrows land
    // 50 landings at five to a blow make 10 blows.
    EXPECT_NEAR(Blows(enemy), 10, 1);
    EXPECT_EQ(Lost(enemy) % rain->BlowDamage(), 0);
    EXPECT_EQ(rain->attemptCount, rain->launchCount) << "nothing is loosed once the rain is over";
}

TEST_F(ArrowRainTest, AtDoubleSpeedTheSameRainFallsInHalfTheRealTime) {
    vexgame::Enemy* enemy = StandingEnemy(kTarget);
    // The time scale is global and outlives the test, so it is set back to 1 at the end. The
    // checks in between are EXPECT, which do not return early and skip that reset.
    vex::Time::SetTimeScale(2.0f);
    // Unscaled time measures real length. The loop's 10 s limit ends the test even if the rain
    // never stops.
    const float start = vex::Time::unscaledTime();
    rain->Activate(kTarget);
    // Frames of real time at the game's rate: each runs two fixed steps.
    while (rain->isActive && vex::Time::unscaledTime() - start < 10.0f) Step(1, vex::Time::fixedDeltaTime());
    const float realLength = vex::Time::unscaledTime() - start;
    // 5 s of game time at scale 2 pass in 2.5 s of real time.
    EXPECT_NEAR(realLength, 2.5f, 0.05f);
    EXPECT_NEAR(rain->attemptCount, 50, 1);
    Step(60, vex::Time::fixedDeltaTime());
    EXPECT_NEAR(Blows(enemy), 10, 1);
    vex::Time::SetTimeScale(1.0f);
}

TEST_F(ArrowRainTest, AnAttemptWhoseArrowIsStillFlyingLoosesNothing) {
    // Keep a single arrow: it flies a whole second, so nine attempts in ten find it in the air.
    vex::Transform* arrows = rain->arrowRainParentObject->transform();
    while (arrows->childCount() > 1) vex::DestroyImmediate(arrows->GetChild(arrows->childCount() - 1)->gameObject());
    vexgame::Enemy* enemy = StandingEnemy(kTarget);
    rain->Activate(kTarget);
    StepGameSeconds(5.0f + 1.5f);
    EXPECT_NEAR(rain->attemptCount, 50, 1);
    // One arrow with a one-second flight can be loosed about once a second, hence four or five
    // launches in 5 s.
    EXPECT_GE(rain->launchCount, 4);
    EXPECT_LE(rain->launchCount, 5);
    // Four or five landings, and the count starts over when the cooldown begins: no blow.
    EXPECT_EQ(Lost(enemy), 0);
    // With five launches the fifth arrow lands after the reset and leaves 1; with four the counter
    // stays at 0.
    EXPECT_EQ(rain->fireCounter, rain->launchCount - 4) << "a landing after the reset counts toward the next blow";
}

TEST_F(ArrowRainTest, LandingOffsetsStayInsideTheFlattenedCircle) {
    float widest = 0, tallest = 0;
    for (int i = 0; i < 2000; ++i) {
        // The call returns the point and also stores it in randomSelectedPointInCircle, which
        // other tests read to learn where an arrow was aimed.
        const Vector3 p = rain->CalculatePoint();
        // Dividing y by the flattening stretches the ellipse back to a unit circle, so one length
        // check covers both axes.
        EXPECT_LE(std::hypot(p.x, p.y / ArrowRain::kEllipseFlattening), 1.0f + 1e-5f);
        EXPECT_EQ(rain->randomSelectedPointInCircle.x, p.x);
        widest = std::max(widest, std::fabs(p.x));
        tallest = std::max(tallest, std::fabs(p.y));
    }
    // The lower bounds catch offsets that stay inside the area but bunch near its centre.
    EXPECT_GT(widest, 0.95f) << "the landings fill the area";
    EXPECT_GT(tallest, 0.55f);
    EXPECT_LE(tallest, 0.6f);
}

TEST_F(ArrowRainTest, ArrowsLandWhereTheyWereAimed) {
    rain->Activate(kTarget);
    StepGameSeconds(0.1f);
    ASSERT_EQ(rain->launchCount, 1);
    vex::Transform* arrows = rain->arrowRainParentObject->transform();
    // The arrow just loosed is looked up as the last child of the parent.
    vex::Transform* first = arrows->GetChild(arrows->childCount() - 1);
    EXPECT_NEAR(first->position().y, kTarget.y + ArrowRain::kSkyHeight, 0.3f) << "loosed from high above";
    // Copied now, because later attempts keep choosing new points while this arrow is in the air.
    const vex::Vector2 offset = rain->randomSelectedPointInCircle;
    StepGameSeconds(ArrowRain::kFlightTime + 0.02f);
    EXPECT_NEAR(first->position().x, kTarget.x + offset.x, 1e-3f);
    EXPECT_NEAR(first->position().y, kTarget.y + offset.y, 1e-3f);
    EXPECT_NE(first->gameObject()->GetComponent<vex::SpriteRenderer>()->sprite(), rain->arrowOriginalSprite)
        << "a landed arrow shows a stuck look";
}

TEST_F(ArrowRainTest, ABlowReachesOnlyEnemiesWithinOneUnitOfTheTarget) {
    vexgame::Enemy* probe = StandingEnemy(kTarget);
    // Blows reach the edge of a body, not its centre, so the body radius is added to the 1 unit.
    // The 0.05 puts each enemy just inside or just outside.
    const float reach = BodyRadius(probe);
    vexgame::Enemy* inside = StandingEnemy(kTarget + Vector3{0, 1.0f + reach - 0.05f, 0});
    vexgame::Enemy* outside = StandingEnemy(kTarget + Vector3{1.0f + reach + 0.05f, 0, 0});
    rain->Activate(kTarget);
    StepGameSeconds(7.0f);
    EXPECT_GT(Blows(inside), 0);
    // The probe stands on the target itself, so equal counts mean that the enemy near the rim
    // missed no blow.
    EXPECT_EQ(Blows(inside), Blows(probe));
    EXPECT_EQ(Lost(outside), 0);
}

TEST_F(ArrowRainTest, ArrowsInTheAirStillLandAndStrikeAfterTheCooldownStarts) {
    vexgame::Enemy* enemy = StandingEnemy(kTarget);
    rain->Activate(kTarget);
    while (rain->isActive) StepFixed();
    const int atCooldown = Blows(enemy);
    EXPECT_EQ(rain->fireCounter, 0);
    // Arrows loosed in the last second of the rain, about ten, are still flying here, enough for
    // at least one more blow counted from zero.
    StepGameSeconds(1.5f);
    EXPECT_GT(Blows(enemy), atCooldown);
}

TEST_F(ArrowRainTest, TheLandingArrowsUseTheHitEffectsInTurn) {
    rain->Activate(kTarget);
    vex::Transform* effects = rain->explodeSprites->transform();
    // Fetched before any landing, since a used effect moves to the end and index 0 then means
    // another one.
    vex::Transform* firstEffect = effects->GetChild(0);
    StepGameSeconds(0.1f);
    const vex::Vector2 offset = rain->randomSelectedPointInCircle;
    StepGameSeconds(ArrowRain::kFlightTime + 0.02f);
    EXPECT_EQ(effects->GetChild(effects->childCount() - 1), firstEffect) << "a used effect goes to the end";
    EXPECT_NEAR(firstEffect->position().x, kTarget.x + offset.x, 1e-3f);
    EXPECT_NEAR(firstEffect->position().y, kTarget.y + offset.y, 1e-3f);
    Step(1, vex::Time::fixedDeltaTime());
    EXPECT_NE(firstEffect->gameObject()->GetComponent<vex::SpriteRenderer>()->sprite(), nullptr) << "it plays";
}

}  // namespace

// The enemies' status effects: slow, poison ticks and the lightning flash, their timers on
// the fixed step, and the look shown on every sprite piece.
#include "game/enemies/PiecedDamageSystem.h"

#include "game/enemies/StatusEffectsFixture.h"

namespace {

using vexgame::DamageType;
using vexgame::EnemyLooks;

// Hits one enemy with typed blows, advances it in fixed steps and reads back the status flags and
// timers, the recorded poison ticks and the material on its sprite pieces. The fixture records
// floating numbers raised inside a fixed step, so `ticks` holds poison damage and not the blows a
// test deals between steps. At the usual step of 0.02 s, 50 steps are one second, which is how the
// step counts here turn into times. Tests that need exact timer arithmetic switch to 1/32 s after
// SetUp. Table tests call SetUp and TearDown around each case to start with a fresh enemy.
class PiecedDamageSystemTest : public vextest::StatusEffectsTest {};

TEST_F(PiecedDamageSystemTest, PoisonTicksHalfTheStrongestBlowEveryTwoSecondsUntilItWearsOff) {
    struct Hit {
        float at;
        int amount;
    };
    struct Case {
        const char* what;
        std::vector<Hit> hits;
        std::vector<Blow> ticks;  // about when, and how much
        float endsAt;
    };
    // The tick is half the strongest blow in whole numbers, so 25 gives 12 and 1 gives 0, which is
    // still reported as a tick. A new blow restarts the five seconds but leaves the tick rhythm
    // alone: one at 3 s moves the end to 8 s, with a third tick at about 6 s. In the last case 30
    // replaces 10 before the first tick, so both ticks are 15.
    const Case cases[] = {
        {"one blow of 25", {{0, 25}}, {{2, 12}, {4, 12}}, 5},
        {"a weaker second blow at 3 s extends it", {{0, 25}, {3, 10}}, {{2, 12}, {4, 12}, {6, 12}}, 8},
        {"a blow of 1 ticks nothing", {{0, 1}}, {{2, 0}, {4, 0}}, 5},
        {"a stronger second blow raises the tick", {{0, 10}, {1, 30}}, {{2, 15}, {4, 15}}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once and will run TearDown once more after the loop,
        // so both must bear being repeated.
        SetUp();
        const float start = vex::Time::time();
        float endedAt = -1;
        size_t next = 0;
        // Ten seconds reach past the latest end in the table, 8 s, so a tick after the end would
        // be caught by the count.
        while (vex::Time::time() - start < 10.0f) {
            const float now = vex::Time::time() - start;
            while (next < c.hits.size() && now >= c.hits[next].at - 1e-4f) enemy->TakeDamage(c.hits[next++].amount, DamageType::Poison);
            // Sampled after the blows and before the step, so a change to false belongs to this
            // step. If the poison never ended, endedAt would stay at -1 and fail the lower bound.
            const bool before = status()->isPoisoned;
            StepFixed();
            if (before && !status()->isPoisoned && endedAt < 0) endedAt = vex::Time::time() - start;
        }
        ASSERT_EQ(ticks.size(), c.ticks.size());
        for (size_t i = 0; i < ticks.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ticks[i].amount, c.ticks[i].amount);
            // A tick may come late but never early. The lateness adds up by about 0.04 s a period,
            // so the third tick is some 0.12 s behind, within the 0.15 s allowed.
            EXPECT_GE(ticks[i].time - start, c.ticks[i].time);
            // Each period waits for the step after the one that empties it: 2.04 s apart.
            EXPECT_LE(ticks[i].time - start, c.ticks[i].time + 0.15f);
            if (i > 0) {
                EXPECT_NEAR(ticks[i].time - ticks[i - 1].time, ticks[0].time - start, 0.021f);
            }
        }
        EXPECT_GE(endedAt, c.endsAt);
        EXPECT_LE(endedAt, c.endsAt + 0.1f);
        // The stored damage must be forgotten at the end, or a later, weaker poison would go on
        // ticking at the old strength.
        EXPECT_EQ(status()->poisonDamage, 0);
        TearDown();
    }
}

// With a step of 1/32 s and timers of 2/32 s every subtraction is exact: a timer reaches
// zero in the second step and acts in the third, the first one that finds it at zero.
TEST_F(PiecedDamageSystemTest, EachTimerActsInTheFirstStepThatFindsItAtOrBelowZero) {
    struct Case {
        const char* what;
        DamageType type;
        std::function<void(vexgame::PiecedDamageSystem*)> shorten;
        std::function<bool(vexgame::PiecedDamageSystem*)> on;
    };
    const Case cases[] = {
        {"flash", DamageType::Lightning, [](auto* s) { s->lightningTimerMax = 0.0625f; },
         [](auto* s) { return s->isLightningActive; }},
        {"slow", DamageType::Frozen, [](auto* s) { s->frozenTimerMax = 0.0625f; }, [](auto* s) { return s->isSlowed; }},
        {"poison", DamageType::Poison, [](auto* s) { s->poisonTimerMax = 0.0625f; },
         [](auto* s) { return s->isPoisoned; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        vex::Time::SetFixedDeltaTime(0.03125f);
        // A blow loads its timer from the maximum, so the maximum has to be shortened before the
        // blow.
        c.shorten(status());
        enemy->TakeDamage(2, c.type);
        ASSERT_TRUE(c.on(status()));
        // 0.0625 goes to 0.03125 and then to 0, yet the status is still on; the third step finds
        // the zero and ends it.
        StepFixed(2);
        EXPECT_TRUE(c.on(status()));
        StepFixed();
        EXPECT_FALSE(c.on(status()));
        EXPECT_TRUE(AllPiecesWear(EnemyLooks::Default()));
        TearDown();
    }

    SetUp();
    vex::Time::SetFixedDeltaTime(0.03125f);
    status()->poisonPeriodMax = 0.0625f;
    enemy->TakeDamage(8, DamageType::Poison);
    StepFixed(2);
    EXPECT_TRUE(ticks.empty());
    StepFixed();
    ASSERT_EQ(ticks.size(), 1u);
    // The period is refilled in the step that ticks, so the next tick comes three steps later, in
    // the sixth: 3 times 0.03125 s is the 0.09375 s checked below.
    StepFixed(3);
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_FLOAT_EQ(ticks[1].time - ticks[0].time, 0.09375f);
}

TEST_F(PiecedDamageSystemTest, ATickFallingDueAsThePoisonEndsIsNotDealt) {
    // Both timers empty in the same step: the poison is over and its damage forgotten, so
    // the tick would only float a stray "0" over the enemy.
    vex::Time::SetFixedDeltaTime(0.03125f);
    status()->poisonTimerMax = 0.0625f;
    status()->poisonPeriodMax = 0.0625f;
    enemy->TakeDamage(8, DamageType::Poison);
    StepFixed(3);
    EXPECT_FALSE(status()->isPoisoned);
    StepFixed(10);
    EXPECT_TRUE(ticks.empty());
    // The blow itself took the 8; a tick would have taken more.
    EXPECT_EQ(enemy->health(), 100000 - 8);
}

TEST_F(PiecedDamageSystemTest, FrostOverPoisonShowsTheSlowThenThePoisonAgain) {
    enemy->TakeDamage(10, DamageType::Poison);
    EXPECT_TRUE(AllPiecesWear(EnemyLooks::Poison()));
    StepFixed(25);  // 0.5 s
    enemy->TakeDamage(10, DamageType::Frozen);
    EXPECT_TRUE(AllPiecesWear(EnemyLooks::Frozen()));
    // Half of the fixture's speed of 2.
    EXPECT_FLOAT_EQ(agent->maxSpeed, 1.0f);

    StepFixed(120);  // 2.9 s: still slowed
    EXPECT_TRUE(status()->isSlowed);
    StepFixed(10);   // 3.1 s: the slow is over, the poison runs until about 5 s
    EXPECT_FALSE(status()->isSlowed);
    EXPECT_TRUE(status()->isPoisoned);
    EXPECT_TRUE(AllPiecesWear(EnemyLooks::Poison()));
    EXPECT_FLOAT_EQ(agent->maxSpeed, 2.0f);

    // 255 steps since the poison blow, just past its five seconds. The frost in between did not
    // prolong it.
    StepFixed(100);  // 5.1 s
    EXPECT_FALSE(status()->isPoisoned);
    EXPECT_TRUE(AllPiecesWear(EnemyLooks::Default()));
}

TEST_F(PiecedDamageSystemTest, LightningFlashesOverEverythingForAboutAFifteenthOfASecond) {
    enemy->TakeDamage(10, DamageType::Poison);
    enemy->TakeDamage(10, DamageType::Frozen);
    enemy->TakeDamage(10, DamageType::Lightning);
    EXPECT_TRUE(AllPiecesWear(EnemyLooks::Lightning()));
    StepFixed(7);  // 0.14 s
    EXPECT_TRUE(AllPiecesWear(EnemyLooks::Lightning()));
    StepFixed(3);  // 0.2 s
    // The flash is over while both other statuses still run, and the slow's look wins over the
    // poison's.
    EXPECT_TRUE(AllPiecesWear(EnemyLooks::Frozen()));

    // A second flash restarts the full 0.15 s.
    enemy->TakeDamage(1, DamageType::Lightning);
    StepFixed(5);
    enemy->TakeDamage(1, DamageType::Lightning);
    StepFixed(7);
    // 0.24 s after the first of these two flashes but 0.14 s after the second, so it can be on
    // only because the timer was restarted.
    EXPECT_TRUE(status()->isLightningActive);
    StepFixed(3);
    EXPECT_FALSE(status()->isLightningActive);
}

TEST_F(PiecedDamageSystemTest, FrostRestartsTheFullSlowAndPoisonTheFullDurationButNotTheTick) {
    enemy->TakeDamage(4, DamageType::Frozen);
    StepFixed(100);  // 2 s
    enemy->TakeDamage(4, DamageType::Frozen);
    // The timer is back at its full 2.5 s; the 0.5 s left from the first blow is not added.
    EXPECT_NEAR(status()->frozenTimer, 2.5f, 1e-6f);
    StepFixed(120);  // 4.4 s
    EXPECT_TRUE(status()->isSlowed);
    StepFixed(10);  // 4.6 s
    EXPECT_FALSE(status()->isSlowed);

    enemy->TakeDamage(4, DamageType::Poison);
    StepFixed(50);
    // One second into the period. The second blow must leave this value alone, or steady poison
    // blows could put off the tick for ever.
    const float period = status()->poisonPeriod;
    enemy->TakeDamage(4, DamageType::Poison);
    EXPECT_FLOAT_EQ(status()->poisonPeriod, period);
    EXPECT_NEAR(status()->poisonTimer, 5.0f, 1e-6f);
}

TEST_F(PiecedDamageSystemTest, AKillingBlowLeavesNoStatus) {
    for (DamageType type : {DamageType::Frozen, DamageType::Poison, DamageType::Lightning}) {
        SCOPED_TRACE(static_cast<int>(type));
        SetUp();
        enemy->SetHealth(20);
        enemy->TakeDamage(25, type);
        EXPECT_TRUE(enemy->isDeath);
        auto* s = status();
        EXPECT_FALSE(s->isSlowed || s->isPoisoned || s->isLightningActive);
        // Six seconds, longer than a whole poison, so a tick left pending would show.
        StepFixed(300);
        EXPECT_TRUE(ticks.empty());
        TearDown();
    }
}

TEST_F(PiecedDamageSystemTest, TheSameLookAgainIsLoggedAndLeftAsItIs) {
    enemy->TakeDamage(6, DamageType::Poison);
    ASSERT_TRUE(AllPiecesWear(EnemyLooks::Poison()));
    // Emptied here so that the message can come only from the second blow.
    vex::Log::ClearCapture();
    enemy->TakeDamage(6, DamageType::Poison);
    EXPECT_TRUE(vex::Log::Contains("Cached material is active..."));
    EXPECT_EQ(status()->cachedMaterial, EnemyLooks::Poison());
    EXPECT_TRUE(AllPiecesWear(EnemyLooks::Poison()));
}

TEST_F(PiecedDamageSystemTest, ResetClearsEveryStatusAndShowsTheDefaultLook) {
    enemy->TakeDamage(30, DamageType::Poison);
    enemy->TakeDamage(3, DamageType::Frozen);
    enemy->TakeDamage(3, DamageType::Lightning);
    // 0.06 s is less than the flash lasts, so all three statuses are still running when Reset is
    // called.
    StepFixed(3);
    status()->Reset();
    auto* s = status();
    EXPECT_FALSE(s->isSlowed || s->isPoisoned || s->isLightningActive);
    EXPECT_EQ(s->frozenTimer, 0.0f);
    EXPECT_EQ(s->poisonTimer, 0.0f);
    EXPECT_EQ(s->lightningTimer, 0.0f);
    EXPECT_EQ(s->poisonDamage, 0);
    EXPECT_TRUE(AllPiecesWear(EnemyLooks::Default()));
    StepFixed(300);
    EXPECT_TRUE(ticks.empty());

    // A new poison after the reset waits the full period for its first tick.
    enemy->TakeDamage(4, DamageType::Poison);
    // 99 steps are 1.98 s, just short of the period; five more make 2.08 s, past the tick. A
    // period left over from before the reset would tick sooner.
    StepFixed(99);
    EXPECT_TRUE(ticks.empty());
    StepFixed(5);
    EXPECT_EQ(ticks.size(), 1u);
}

TEST(EnemyLooksTest, FourDistinctLooksWithAPlainDefault) {
    const EnemyLooks::Material looks[] = {EnemyLooks::Default(), EnemyLooks::Frozen(), EnemyLooks::Poison(),
                                          EnemyLooks::Lightning()};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(looks[i], nullptr);
        // The order of `looks` must match the values 0 to 3 of EnemyDamageState, because the index
        // is cast straight to the enum.
        EXPECT_EQ(EnemyLooks::For(static_cast<vexgame::EnemyDamageState>(i)), looks[i]);
        for (int j = 0; j < i; ++j) EXPECT_NE(looks[i]->name, looks[j]->name);
    }
    EXPECT_EQ(looks[0]->tint, vex::Color::White());
    EXPECT_EQ(looks[0]->offset, vex::Color::Clear());
    const vex::Color frozen = looks[1]->offset, poison = looks[2]->offset, flash = looks[3]->offset;
    EXPECT_GT(frozen.b, frozen.r);  // icy blue
    EXPECT_GT(poison.g, poison.r);  // green
    EXPECT_GT(poison.g, poison.b);
    // All three channels are raised, so the flash brightens the sprite instead of colouring it.
    EXPECT_GT(std::min({flash.r, flash.g, flash.b}), 0.3f);  // a bright flash
}

}  // namespace

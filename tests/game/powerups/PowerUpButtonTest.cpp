// The power-up base: its timer text, its timers and button looks through ready, active and
// cooling, the aimed power-ups' arming and touch check, and the tower boost's speed event.
#include "game/powerups/PowerUpFixture.h"

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/EventSystem.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerController.h"

namespace vexgame::test {
namespace {

using PowerUpButtonTest = PowerUpTest;

// The shown text rounds down while the cached value rounds up, so the two are checked separately:
// first the text for several times, then when it is rewritten.
TEST_F(PowerUpButtonTest, TimerTextShowsMinutesAndSecondsAndIsRewrittenOnlyWhenTheCeilingChanges) {
    Battle b;
    PowerUp* p = nullptr;
    {
        vex::ConstructionScope scope;
        b = MakeBattleButton("Button", {100, 330});
        p = b.button->gameObject()->AddComponent<TowerBoost>();
        Wire(p, b);
    }
    struct Case {
        float t;
        const char* text;
    };
    // 9.99 shows 00:09 because seconds are cut, not rounded. 3600.5 shows 00:00 because the
    // minutes wrap at 60 and there is no place for hours.
    for (const Case& c : {Case{75.4f, "01:15"}, Case{9.99f, "00:09"}, Case{0.0f, "00:00"}, Case{3600.5f, "00:00"},
                          Case{125.0f, "02:05"}}) {
        // No real ceiling is -1, so each case is forced to write its text, even one with the same
        // ceiling as the case before.
        p->cachedTargetTime = -1;
        p->SetTimerText(c.t);
        EXPECT_EQ(b.timer->text(), c.text) << c.t;
    }
    p->SetTimerText(75.4f);
    // The ceiling of 75.4 is 76, and so is that of 75.05, so the next call leaves the text alone.
    // 74.9 has the ceiling 75 and is written as 01:14.
    ASSERT_EQ(p->cachedTargetTime, 76);
    // A marker text that the timer could never produce, so any rewrite shows.
    b.timer->SetText("untouched");
    p->SetTimerText(75.05f);
    EXPECT_EQ(b.timer->text(), "untouched") << "same whole-second ceiling: not rewritten";
    p->SetTimerText(74.9f);
    EXPECT_EQ(b.timer->text(), "01:14");
}

TEST_F(PowerUpButtonTest, RefreshParametersKeepsRunningTimersAndSkipsMinusOne) {
    Battle b;
    PowerUp* p = nullptr;
    {
        vex::ConstructionScope scope;
        b = MakeBattleButton("Button", {100, 330});
        p = b.button->gameObject()->AddComponent<TowerBoost>();
        Wire(p, b);
    }
    // Duration 8, cooldown 45 and range 0, in the same order as the arguments of
    // RefreshParameters.
    p->Init("Tower Boost", 8, 45, 0);
    // Only the cooldown is given. The power-up is idle, so its cooldown timer follows the new
    // value at once.
    p->RefreshParameters(-1, 40, -1);
    EXPECT_FLOAT_EQ(p->duration, 8);
    EXPECT_FLOAT_EQ(p->cooldown, 40);
    EXPECT_FLOAT_EQ(p->cooldownTimer, 40);
    // The running state is set by hand, so the refresh is tested without any clock. The duration
    // may change, but the timer with 3 s left may not.
    p->isActive = true;
    p->durationTimer = 3;
    p->RefreshParameters(10, -1, 2);
    EXPECT_FLOAT_EQ(p->duration, 10);
    EXPECT_FLOAT_EQ(p->durationTimer, 3) << "a running effect keeps its time left";
    EXPECT_FLOAT_EQ(p->range, 2);
    // Now the same for the cooldown: with 7 s left, a new length of 30 must wait for the next use.
    p->isActive = false;
    p->cooldownFlag = true;
    p->cooldownTimer = 7;
    p->RefreshParameters(-1, 30, -1);
    EXPECT_FLOAT_EQ(p->cooldownTimer, 7) << "a running cooldown keeps its time left";
}

TEST_F(PowerUpButtonTest, ImmediatePowerUpGoesReadyActiveCoolingReady) {
    // The saved record has the power-up unlocked at level 1 with no cooldown left, so the button
    // starts out ready.
    WriteRecord(R"({"allPowerUpDatas":[{"ID":"TowerBoost","powerUpLevel":1,"powerUpCooldown":0}]})");
    // An effect of 4 s followed by a cooldown of 10 s; the waits below are built on these numbers.
    std::vector<Entry> e = BuildBoosts({"TowerBoost"}, 4.0f, 10);
    Step();
    TowerBoost* boost = e[0].boost;
    const Battle& b = e[0].battle;
    EXPECT_FALSE(b.mask->gameObject()->activeSelf());
    EXPECT_FALSE(b.timer->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(b.fill->fillAmount(), 1.0f);

    ASSERT_TRUE(vex::UiAutomation::Press(b.button->gameObject()));
    EXPECT_TRUE(boost->isActive);
    EXPECT_FALSE(b.button->interactable());
    EXPECT_TRUE(b.mask->gameObject()->activeSelf());
    EXPECT_FALSE(b.fill->fillClockwise()) << "the effect drains counter-clockwise";
    EXPECT_FALSE(vex::UiAutomation::Press(b.button->gameObject())) << "not pressable while the effect runs";

    StepGameSeconds(2.0f);
    // 2 s of 4 s are gone, so half of the fill is left.
    EXPECT_NEAR(b.fill->fillAmount(), 0.5f, 0.02f);
    EXPECT_EQ(b.timer->text(), "00:02");
    // 4.05 s in all, just past the end of the effect, where the same button has to switch to its
    // cooldown look.
    StepGameSeconds(2.05f);
    EXPECT_FALSE(boost->isActive);
    EXPECT_TRUE(boost->cooldownFlag);
    EXPECT_TRUE(b.fill->fillClockwise()) << "the cooldown grows clockwise";
    EXPECT_EQ(b.fill->color(), vex::Color::White());
    EXPECT_FALSE(vex::UiAutomation::Press(b.button->gameObject())) << "not pressable while cooling";

    // The cooldown began at about 4 s, so it is over at about 14 s; this wait ends at 14.05 s.
    StepGameSeconds(10.0f);
    EXPECT_FALSE(boost->cooldownFlag);
    EXPECT_TRUE(b.button->interactable());
    EXPECT_FALSE(b.mask->gameObject()->activeSelf());
    EXPECT_FALSE(b.timer->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(b.fill->fillAmount(), 1.0f);
}

// An aimed power-up that only records where it was fired.
class RecordingAimed : public AimedPowerUp {
public:
    // One entry for each shot, so a test can check both where it went and that there was no second
    // one.
    std::vector<vex::Vector3> strikes;
    // Follows the order of a real shot: record the point, start the duration, mark the effect
    // active, disarm, then lock the button. Without the disarm the next touch on the field would
    // fire again.
    void Activate(vex::Vector3 at) override {
        strikes.push_back(at);
        DurationActivation();
        isActive = true;
        SetReadyToUseState(false);
        LockButtonForEffect();
    }
    using AimedPowerUp::Activate;

protected:
    // Two seconds of effect, ten of cooldown and a range of 1. The effect lasts long enough for a
    // second tap to fall within it.
    void Start() override { Init("Recorder", 2, 10, 1); }
};

// Fixture for aiming. It builds an event system, a field to aim at, a second collider and an armed
// button, so taps take the same way through input as a player's touch.
class PowerUpAimTest : public PowerUpTest {
protected:
    static constexpr int kBackgroundLayer = 9;
    void SetUp() override {
        PowerUpTest::SetUp();
        // The scope stays open to the end of SetUp, so everything is wired before anything starts.
        // Each test therefore begins with a Step.
        vex::ConstructionScope scope;
        vex::GameObject::Create("EventSystem")->AddComponent<vex::EventSystem>();
        // The field that can be aimed at: 2 x 2 units around the origin, the screen's centre.
        vex::GameObject* bg = vex::GameObject::Create("BGCollider");
        bg->SetLayer(kBackgroundLayer);
        bg->AddComponent<vex::BoxCollider2D>(vex::Vector2{2, 2});
        // Something else on the field that is not the background.
        vex::GameObject* other = vex::GameObject::Create("Placement");
        // It shares the background's layer on purpose: a hit on the right layer alone must not be
        // enough to fire.
        other->SetLayer(kBackgroundLayer);
        other->transform()->SetPosition({0, 3, 0});
        other->AddComponent<vex::BoxCollider2D>(vex::Vector2{1, 1});
        battle = MakeBattleButton("AimedButton", {100, 330});
        aimed = battle.button->gameObject()->AddComponent<RecordingAimed>();
        Wire(aimed, battle);
        // A mask has one bit for each layer, so layer 9 becomes 1 << 9, or 512.
        aimed->layerMask = 1 << kBackgroundLayer;
        vex::GameObject* effect = vex::GameObject::Create("ButtonEffect", battle.button->transform());
        effect->SetActive(false);
        aimed->buttonEffect = effect;
        // The handler holds a Ref and looks it up on each click, so a click after the component is
        // destroyed does nothing instead of using a dangling pointer.
        vex::Ref<RecordingAimed> ref = aimed;
        battle.button->onClick.Connect([ref] {
            if (RecordingAimed* a = ref.Get()) a->ToggleArmed("figures");
        });
    }
    void Tap(vex::Vector2 screen) {
        vex::Input::Tap(screen);
        // Two frames let the touch and the click that comes from it both run before the test goes
        // on.
        Step(2);
    }
    // Screen pixels of a world point (160 pixels a unit, the origin at the centre).
    static vex::Vector2 ScreenOf(float x, float y) { return {540 + 160 * x, 960 - 160 * y}; }
    // The button is placed 330 pixels up from the bottom, while touches count down from the top of
    // a 1920 pixel screen, so its y is 1590.
    static constexpr vex::Vector2 kButtonScreen{100, 1920 - 330};

    Battle battle;
    RecordingAimed* aimed = nullptr;
};

TEST_F(PowerUpAimTest, TouchOnTheBackgroundWhileArmedFiresThere) {
    Step();
    Tap(kButtonScreen);
    ASSERT_TRUE(aimed->readyToUse);
    EXPECT_TRUE(aimed->buttonEffect->activeSelf()) << "the armed sparkle shows";
    EXPECT_TRUE(vex::Tweens::IsTweening(aimed->buttonEffect->transform())) << "and spins";

    // World (0.5, -0.25) becomes pixel (620, 1000), inside the 2 x 2 field.
    Tap(ScreenOf(0.5f, -0.25f));
    ASSERT_EQ(aimed->strikes.size(), 1u);
    EXPECT_NEAR(aimed->strikes[0].x, 0.5f, 0.01f);
    EXPECT_NEAR(aimed->strikes[0].y, -0.25f, 0.01f);
    EXPECT_FALSE(aimed->readyToUse);
    EXPECT_FALSE(aimed->buttonEffect->activeSelf());

    // Also inside the field, but the effect still has most of its 2 s to run and the power-up is
    // no longer armed.
    Tap(ScreenOf(0.2f, 0.2f));
    EXPECT_EQ(aimed->strikes.size(), 1u) << "touching again during the effect does nothing";
}

TEST_F(PowerUpAimTest, TouchOutsideTheBackgroundKeepsItArmed) {
    Step();
    Tap(kButtonScreen);
    ASSERT_TRUE(aimed->readyToUse);
    // Neither tap may fire or disarm, so a player who misses the field can simply try again.
    Tap(ScreenOf(0, 3));  // on the placement, not the background
    Tap(ScreenOf(2.5f, -4.0f));  // on nothing
    EXPECT_TRUE(aimed->readyToUse);
    EXPECT_TRUE(aimed->strikes.empty());
}

TEST_F(PowerUpAimTest, UnarmedTouchOnTheBackgroundDoesNothing) {
    Step();
    // The centre of the field, where an armed power-up would fire, so only the missing arming can
    // be the reason for no strike.
    Tap(ScreenOf(0, 0));
    EXPECT_TRUE(aimed->strikes.empty());
}

TEST_F(PowerUpAimTest, TouchOnAnyInterfaceElementDisarms) {
    vex::Button* other = nullptr;
    {
        vex::ConstructionScope scope;
        // This button has no handler of its own here, so the disarming must come from the touch
        // check and not from a click.
        other = MakeBattleButton("OtherButton", {700, 1500}).button;
    }
    Step();
    Tap(kButtonScreen);
    ASSERT_TRUE(aimed->readyToUse);
    Tap({700, 1920 - 1500});
    EXPECT_FALSE(aimed->readyToUse);
    EXPECT_TRUE(aimed->buttonCloseFlag) << "the button shrinks back";
    // Longer than the shrink, after which the flag clears and the scale is back at 1.
    StepSeconds(0.6f);
    EXPECT_FALSE(aimed->buttonCloseFlag);
    EXPECT_NEAR(battle.button->transform()->localScale().x, 1.0f, 0.001f);
    (void)other;
}

TEST_F(PowerUpAimTest, PressingTheArmedButtonDisarmsAndItsClickIsIgnored) {
    Step();
    Tap(kButtonScreen);
    ASSERT_TRUE(aimed->readyToUse);
    StepSeconds(0.6f);
    EXPECT_NEAR(battle.button->transform()->localScale().x, 1.1f, 0.01f) << "armed: grown to 1.1";

    // One tap does two things: its touch disarms the power-up, then its click reaches ToggleArmed,
    // which would arm it again if clicks were not ignored during the shrink.
    Tap(kButtonScreen);
    EXPECT_FALSE(aimed->readyToUse) << "the touch disarmed it and the click within the shrink was ignored";
    StepSeconds(0.6f);
    EXPECT_FALSE(aimed->readyToUse);
    // The shrink has ended by now, so the same tap arms the power-up as it did the first time.
    Tap(kButtonScreen);
    EXPECT_TRUE(aimed->readyToUse) << "after the shrink the button arms again";
}

// Fixture for the tower boost. It listens to the static speed event and keeps each factor in
// order, so tests can check what was sent and how often.
class TowerBoostTest : public PowerUpTest {
protected:
    void SetUp() override {
        PowerUpTest::SetUp();
        WriteRecord(R"({"allPowerUpDatas":[{"ID":"TowerBoost","powerUpLevel":1,"powerUpCooldown":0}]})");
        // The handler captures this fixture, and the event is static and outlives it. TearDown
        // must disconnect, or a later test would call into a destroyed object.
        connection_ = TowerController::TowerSpeedChanged.Connect([this](float f) { factors.push_back(f); });
    }
    void TearDown() override {
        connection_.Disconnect();
        PowerUpTest::TearDown();
    }
    std::vector<float> factors;
    vex::Connection connection_;
};

TEST_F(TowerBoostTest, BonusOfThreeQuartersGivesTowersTwoThirdsOfTheirCooldownThenNormal) {
    std::vector<Entry> e = BuildBoosts({"TowerBoost"}, 5.0f, 30);
    Step();
    e[0].panel->speedBonus = 0.75f;
    // Drops anything sent while the scene was being built, so the counts below start with the
    // boost itself.
    factors.clear();
    e[0].boost->UseTowerBoostPowerUp();
    ASSERT_EQ(factors.size(), 1u);
    // The bonus of 0.75 gives the factor 1.5, and the bonus of 0.5 in a later test gives 1.
    EXPECT_FLOAT_EQ(factors[0], 1.5f);
    const float normalCooldown = 1.2f;
    // Towers divide their cooldown by the factor: 1.2 / 1.5 = 0.8 s, two thirds of 1.2.
    EXPECT_NEAR(normalCooldown / factors[0], normalCooldown * 2.0f / 3.0f, 1e-5f) << "a tower's boosted cooldown";

    StepGameSeconds(4.9f);
    EXPECT_EQ(factors.size(), 1u) << "still boosted";
    // 4.9 s plus 0.12 s passes the end at 5 s, where exactly one more event must bring the factor
    // back.
    StepGameSeconds(0.12f);
    ASSERT_EQ(factors.size(), 2u);
    EXPECT_FLOAT_EQ(factors[1], 1.0f) << "back to normal when the duration ends";
}

TEST_F(TowerBoostTest, TheTowerControllerHandsTheFactorToItsTowers) {
    TowerController* towers = nullptr;
    Tower* tower = nullptr;
    {
        vex::ConstructionScope scope;
        towers = vex::GameObject::Create("Towers")->AddComponent<TowerController>();
        tower = vex::GameObject::Create("Tower")->AddComponent<Tower>();
        // The tower is put straight into a slot, so the controller has someone to hand the factor
        // to without a tower being built in play.
        towers->activeTowers[0] = tower;
    }
    std::vector<Entry> e = BuildBoosts({"TowerBoost"}, 5.0f, 30);
    Step();
    e[0].panel->speedBonus = 0.75f;
    e[0].boost->UseTowerBoostPowerUp();
    EXPECT_FLOAT_EQ(towers->towerCooldownParameter, 1.5f);
    EXPECT_FLOAT_EQ(tower->cooldownSpeedParameter, 1.5f) << "a 1.2 s cooldown becomes 0.8 s: two thirds";
    // Both values must return to 1 at the end; a tower that missed the second event would stay
    // fast.
    StepGameSeconds(5.1f);
    EXPECT_FLOAT_EQ(towers->towerCooldownParameter, 1.0f);
    EXPECT_FLOAT_EQ(tower->cooldownSpeedParameter, 1.0f);
}

TEST_F(TowerBoostTest, BonusOfOneHalfIsNoBoost) {
    std::vector<Entry> e = BuildBoosts({"TowerBoost"});
    Step();
    e[0].panel->speedBonus = 0.5f;
    factors.clear();
    e[0].boost->UseTowerBoostPowerUp();
    // The event is still sent once, but with the neutral factor 1, so towers keep their normal
    // cooldown.
    ASSERT_EQ(factors.size(), 1u);
    EXPECT_FLOAT_EQ(factors[0], 1.0f);
}

TEST_F(TowerBoostTest, AtDoubleSpeedTheBoostLastsHalfAsLongInRealTime) {
    std::vector<Entry> e = BuildBoosts({"TowerBoost"}, 4.0f, 30);
    Step();
    factors.clear();
    vex::Time::SetTimeScale(2.0f);
    e[0].boost->UseTowerBoostPowerUp();
    // 1.9 s of real time are 3.8 s of game time, still within the 4 s boost. The next 0.2 s bring
    // it to 4.2 s.
    StepSeconds(1.9f);
    EXPECT_EQ(factors.size(), 1u);
    StepSeconds(0.2f);
    EXPECT_EQ(factors.size(), 2u) << "4 s of game time in 2 s of real time";
    // The scale is global, so it is set back for the tests that follow.
    vex::Time::SetTimeScale(1.0f);
}

TEST_F(TowerBoostTest, WithNoListenerNothingIsSentAndTheBoostStillRuns) {
    // Removes the fixture's own listener. The check below shows that no other is left, so the
    // boost has to start without anyone to tell.
    connection_.Disconnect();
    std::vector<Entry> e = BuildBoosts({"TowerBoost"});
    Step();
    EXPECT_FALSE(TowerController::TowerSpeedChanged.HasListeners());
    e[0].boost->UseTowerBoostPowerUp();
    EXPECT_TRUE(e[0].boost->isActive);
    EXPECT_TRUE(factors.empty());
}

}  // namespace
}  // namespace vexgame::test

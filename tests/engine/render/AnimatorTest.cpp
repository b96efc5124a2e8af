#include <memory>

#include "RenderTestSupport.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"

using namespace vex;
using rendertest::RenderTest;

namespace {

// An enemy-like view: idle, walk, attack and a one-shot death, with a spawn entry and a
// direction integer, driving the sprite of the child "Body".
class AnimatorLook : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        for (const char* n : {"idle0", "idle1", "walk0", "walk1", "walk2", "attack0", "death0", "death1", "side0", "spawn0"})
            Sprites::AddSvg(n, rendertest::BoxSvg(10, 10, "#ffffff"));
        Sprites::AddSet("Idle", {"idle0", "idle1"});
        Sprites::AddSet("Walk", {"walk0", "walk1", "walk2"});
        Sprites::AddSet("Attack", {"attack0"});
        Sprites::AddSet("Death", {"death0", "death1"});
        Sprites::AddSet("Side", {"side0"});
        Sprites::AddSet("Spawn", {"spawn0"});

        auto c = std::make_shared<AnimatorController>("Enemy");
        c->AddTrigger("Spawn").AddTrigger("Death").AddBool("Walk").AddBool("Attack").AddInt("Direction");
        c->AddState("Idle").AddFrames("Idle", 10, "Body");
        c->AddState("Walk").AddFrames("Walk", 10, "Body");
        c->AddState("Attack").AddFrames("Attack", 10, "Body");
        c->AddState("Death").AddFrames("Death", 10, "Body").SetLoop(false);
        c->AddState("Side").AddFrames("Side", 10, "Body");
        c->AddState("Spawn").AddFrames("Spawn", 10, "Body").SetLoop(false);
        c->AddTransition("", "Death").If("Death");
        c->AddTransition("", "Spawn").If("Spawn");
        c->AddTransition("Spawn", "Idle").ExitTime(1);
        c->AddTransition("Idle", "Walk").If("Walk");
        c->AddTransition("Walk", "Idle").IfNot("Walk");
        c->AddTransition("Idle", "Attack").If("Attack");
        c->AddTransition("Attack", "Idle").IfNot("Attack");
        c->AddTransition("Idle", "Side").When("Direction", AnimatorConditionMode::NotEqual, 0);
        c->AddTransition("Side", "Idle").When("Direction", AnimatorConditionMode::Equals, 0);
        controller = c;

        root = GameObject::Create("Enemy");
        body = MakeSprite("Body", root->transform());
        anim = root->AddComponent<Animator>();
        anim->SetController(controller);
        anim->Step(0);
    }
    std::string Shown() const { return body->sprite() ? body->sprite()->name() : std::string("<none>"); }

    std::shared_ptr<AnimatorController> controller;
    GameObject* root = nullptr;
    SpriteRenderer* body = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorLook, StartsInTheEntryStateOnItsFirstFrame) {
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(Shown(), "idle0");
}

TEST_F(AnimatorLook, FramesAdvanceAtTheFrameRateAndLoop) {
    anim->SetBool("Walk", true);
    anim->Step(0.02f);
    EXPECT_EQ(Shown(), "walk0");
    const char* expected[] = {"walk1", "walk2", "walk0", "walk1"};
    for (const char* e : expected) {
        anim->Step(0.1f);
        EXPECT_EQ(Shown(), e);
    }
}

TEST_F(AnimatorLook, TriggerSwitchesTheFrameSetAndIsUsedUp) {
    anim->Step(0.15f);
    EXPECT_EQ(Shown(), "idle1");
    anim->SetTrigger("Death");
    EXPECT_TRUE(anim->GetTrigger("Death"));
    anim->Step(0.02f);
    EXPECT_TRUE(anim->IsInState("Death"));
    EXPECT_EQ(Shown(), "death0");
    EXPECT_FALSE(anim->GetTrigger("Death"));
    // A one-shot state holds its last frame, and the used trigger does not re-enter it.
    anim->Step(0.5f);
    anim->Step(0.5f);
    EXPECT_EQ(Shown(), "death1");
    EXPECT_GT(anim->normalizedTime(), 1.0f);
}

TEST_F(AnimatorLook, BoolTransitionAndBack) {
    anim->SetBool("Walk", true);
    anim->Step(0.02f);
    EXPECT_TRUE(anim->IsInState("Walk"));
    EXPECT_TRUE(anim->GetBool("Walk"));
    anim->Step(0.1f);
    EXPECT_EQ(Shown(), "walk1");
    anim->SetBool("Walk", false);
    anim->Step(0.02f);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(Shown(), "idle0");
    // A bool stays as set: nothing moves while it holds.
    anim->Step(0.02f);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorLook, IntegerConditionsAndExitTimes) {
    anim->SetInteger("Direction", -1);
    EXPECT_EQ(anim->GetInteger("Direction"), -1);
    anim->Step(0.02f);
    EXPECT_EQ(Shown(), "side0");
    anim->SetInteger("Direction", 0);
    anim->Step(0.02f);
    EXPECT_EQ(Shown(), "idle0");

    // Spawn plays once (one frame at 10 fps = 0.1 s), then its exit time returns to idle.
    anim->SetTrigger("Spawn");
    anim->Step(0.02f);
    EXPECT_EQ(Shown(), "spawn0");
    anim->Step(0.05f);
    anim->Step(0.02f);
    EXPECT_TRUE(anim->IsInState("Spawn"));
    anim->Step(0.05f);  // now past one pass
    anim->Step(0.02f);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

// Steps in which nothing changed take no transition; the next change of a parameter or of
// the state (a jump with Play) is looked at again at once, and exit times keep counting.
TEST_F(AnimatorLook, AQuietStretchStillAnswersTheNextChange) {
    for (int i = 0; i < 5; ++i) anim->Step(0.02f);
    EXPECT_TRUE(anim->IsInState("Idle"));
    anim->SetBool("Walk", true);
    anim->Step(0.02f);
    EXPECT_TRUE(anim->IsInState("Walk"));
    for (int i = 0; i < 5; ++i) anim->Step(0.02f);
    // A jump back to idle while "Walk" still holds: the next step walks again.
    anim->Play("Idle");
    EXPECT_EQ(Shown(), "idle0");
    anim->Step(0.02f);
    EXPECT_TRUE(anim->IsInState("Walk"));
    // A trigger set and taken back between two steps changes nothing.
    anim->SetBool("Walk", false);
    anim->Step(0.02f);
    EXPECT_TRUE(anim->IsInState("Idle"));
    anim->SetTrigger("Death");
    anim->ResetTrigger("Death");
    anim->Step(0.02f);
    EXPECT_TRUE(anim->IsInState("Idle"));
    // Exit times count on with no parameter changing.
    anim->SetTrigger("Spawn");
    anim->Step(0.02f);
    EXPECT_TRUE(anim->IsInState("Spawn"));
    for (int i = 0; i < 3; ++i) anim->Step(0.02f);
    EXPECT_TRUE(anim->IsInState("Spawn"));
    for (int i = 0; i < 5; ++i) anim->Step(0.02f);  // past one pass of 0.1 s
    EXPECT_TRUE(anim->IsInState("Idle"));
    // A new controller starts over from its entry state and looks at its own transitions.
    anim->SetController(controller);
    anim->SetBool("Walk", true);
    anim->Step(0.02f);
    EXPECT_TRUE(anim->IsInState("Walk"));
}

// After many steps in which nothing held, each kind of change still takes its transition on
// the next step: a trigger, a bool, an integer, a jump to another state, and an exit time
// that comes due while nothing else changes.
TEST_F(AnimatorLook, ChangesAfterQuietStepsStillTakeTheirTransitions) {
    struct Case {
        const char* what;
        void (*change)(Animator&);
        const char* state;
    };
    const Case cases[] = {
        {"trigger", [](Animator& a) { a.SetTrigger("Death"); }, "Death"},
        {"bool", [](Animator& a) { a.SetBool("Walk", true); }, "Walk"},
        {"integer", [](Animator& a) { a.SetInteger("Direction", 2); }, "Side"},
        {"bool set and cleared again", [](Animator& a) {
             a.SetBool("Attack", true);
             a.SetBool("Attack", false);
         }, "Idle"},
    };
    for (const Case& c : cases) {
        anim->Play("Idle");
        for (int i = 0; i < 20; ++i) anim->Step(0.05f);
        ASSERT_TRUE(anim->IsInState("Idle")) << c.what;
        c.change(*anim);
        anim->Step(0.05f);
        EXPECT_TRUE(anim->IsInState(c.state)) << c.what << ": in " << anim->currentStateName();
        anim->SetBool("Walk", false);
        anim->SetInteger("Direction", 0);
    }
    // A one-shot state left by its exit time: the steps before it is due change nothing.
    anim->Play("Spawn");
    for (int i = 0; i < 8; ++i) anim->Step(0.01f);
    EXPECT_TRUE(anim->IsInState("Spawn"));
    anim->Step(0.05f);  // checked at 0.08 s, before the clock moves past the state's 0.1 s
    EXPECT_TRUE(anim->IsInState("Spawn"));
    anim->Step(0.01f);
    EXPECT_TRUE(anim->IsInState("Idle")) << anim->currentStateName();
    EXPECT_EQ(Shown(), "idle0");
}

TEST_F(AnimatorLook, AnyStateTransitionDoesNotReenterItselfOnAHeldTrigger) {
    anim->SetTrigger("Spawn");
    anim->Step(0.02f);
    anim->SetTrigger("Spawn");  // set again while in Spawn: stays pending, no restart
    anim->Step(0.04f);
    EXPECT_TRUE(anim->IsInState("Spawn"));
    EXPECT_NEAR(anim->normalizedTime(), 0.4f, 1e-4f);
    EXPECT_TRUE(anim->GetTrigger("Spawn"));
    // One transition per step: first back to Idle by exit time, then the pending trigger.
    anim->Step(0.07f);
    anim->Step(0.0f);
    EXPECT_TRUE(anim->IsInState("Idle"));
    anim->Step(0.0f);
    EXPECT_TRUE(anim->IsInState("Spawn"));
    EXPECT_FALSE(anim->GetTrigger("Spawn"));
}

TEST_F(AnimatorLook, DisabledAnimatorKeepsParametersButDoesNotAdvance) {
    anim->SetEnabled(false);
    anim->SetBool("Walk", true);
    anim->Step(0.2f);
    EXPECT_EQ(Shown(), "idle0");
    EXPECT_TRUE(anim->GetBool("Walk"));
    anim->SetEnabled(true);
    anim->Step(0.02f);
    EXPECT_EQ(Shown(), "walk0");
}

TEST_F(AnimatorLook, UnknownParameterIsLoggedOnceAndChangesNothing) {
    anim->SetTrigger("Jump");
    anim->SetTrigger("Jump");
    anim->SetBool("Jump", true);
    EXPECT_EQ(Log::Count("\"Jump\""), 1);
    anim->Step(0.02f);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorLook, TheFrameLoopDrivesItOnGameTime) {
    anim->SetBool("Walk", true);
    Step(1, 0.05f);
    EXPECT_EQ(Shown(), "walk0");
    Step(2, 0.05f);
    EXPECT_EQ(Shown(), "walk1");
    // Paused game time: nothing advances.
    Time::SetTimeScale(0);
    Step(10, 0.05f);
    EXPECT_EQ(Shown(), "walk1");
    Time::SetTimeScale(1);
    // A hidden view keeps its trigger until it is shown again.
    root->SetActive(false);
    anim->SetTrigger("Death");
    Step(3, 0.05f);
    EXPECT_EQ(Shown(), "walk1");
    root->SetActive(true);
    Step(1, 0.05f);
    EXPECT_EQ(Shown(), "death0");
}

TEST(AnimatorMotion, KeysMoveScaleAndFadeTheTarget) {
    vextest::ResetEngine();
    auto c = std::make_shared<AnimatorController>("Pop");
    c->AddTrigger("Anim");
    c->AddState("Idle").Hide();
    MotionKey k0, k1;
    k0.time = 0;
    k0.scale = {0, 0, 1};
    k0.alpha = 1;
    k1.time = 0.5f;
    k1.position = {0, 1, 0};
    k1.scale = {2, 2, 1};
    k1.alpha = 0;
    c->AddState("Pop").AddMotion({k0, k1}, kMotionPosition | kMotionScale | kMotionAlpha).SetLoop(false);
    c->AddTransition("", "Pop").If("Anim");
    c->AddTransition("Pop", "Idle").ExitTime(1);

    Sprite* dot = Sprites::AddSvg("dot", rendertest::BoxSvg(4, 4, "#fff"));
    auto* go = GameObject::Create("Effect");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(dot);
    auto* a = go->AddComponent<Animator>();
    a->SetController(c);
    a->Step(0);
    EXPECT_EQ(sr->sprite(), nullptr);  // idle: shows nothing

    a->SetTrigger("Anim");
    a->Step(0.01f);
    a->Step(0.25f);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(go->transform()->localPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(sr->color().a, 0.5f, 1e-4f);
    a->Step(0.3f);
    EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(sr->color().a, 0.0f, 1e-4f);
    vextest::ResetEngine();
    Sprites::Reset();
}

}  // namespace

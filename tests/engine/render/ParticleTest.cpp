/*
 * Checks how a particle system emits, ages, moves and draws its particles. The fixture gives each
 * test one idle emitter at (1, 2); the test sets its fields, starts it with Play or Emit, and in
 * most cases advances it by hand with Simulate, so that the test chooses the elapsed time. One
 * test instead runs the frame loop, to cover the time scale and drawing.
 */
#include "RenderTestSupport.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"

using namespace vex;
using rendertest::RenderTest;

namespace {

class Particles : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Random::InitState(7);
        auto* go = GameObject::Create("Sparkles");
        go->transform()->SetPosition({1, 2, 0});
        ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->Stop(true);
    }
    ParticleSystem* ps = nullptr;
};

TEST_F(Particles, BurstCountsAreCappedByThePool) {
    ps->SetMaxParticles(50);
    ps->Emit(30);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->Emit(30);
    EXPECT_EQ(ps->particleCount(), 50);
    EXPECT_FALSE(ps->isPlaying());  // bursts do not start emission
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, EachParticleLivesItsDrawnLifetime) {
    ps->startLifetime = {1.0f, 2.0f};
    ps->Emit(40);
    float shortest = 10, longest = 0;
    for (int i = 0; i < ps->particleCount(); ++i) {
        shortest = std::min(shortest, ps->GetParticle(i).lifetime);
        longest = std::max(longest, ps->GetParticle(i).lifetime);
    }
    EXPECT_GE(shortest, 1.0f);
    EXPECT_LE(longest, 2.0f);
    // Count the survivors after each step against the drawn lifetimes.
    float t = 0;
    for (int step = 0; step < 25; ++step) {
        int expected = 0;
        const float next = t + 0.1f;
        // The prediction has to come before Simulate, which changes the ages and the list. A
        // particle whose age reaches its lifetime is not counted as alive.
        for (int i = 0; i < ps->particleCount(); ++i) expected += ps->GetParticle(i).age + 0.1f < ps->GetParticle(i).lifetime;
        ps->Simulate(0.1f);
        t = next;
        EXPECT_EQ(ps->particleCount(), expected) << "at t=" << t;
    }
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, RateOverTimeAndNonLoopingDuration) {
    ps->rateOverTime = 16;
    ps->startLifetime = 100;
    ps->looping = false;
    ps->duration = 1.0f;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    ps->Simulate(0.25f);
    EXPECT_EQ(ps->particleCount(), 4);
    // 28 * 0.0625 + 0.25 = 2 seconds, but 16 per second for a duration of 1 gives 16. These steps
    // are exact in binary, so rounding cannot shift a count.
    for (int i = 0; i < 28; ++i) ps->Simulate(0.0625f);  // two seconds in all
    // Emission ran for the one-second duration only.
    EXPECT_EQ(ps->particleCount(), 16);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // its particles still live
}

TEST_F(Particles, StopLetsParticlesFinishAndEmissionSwitch) {
    ps->rateOverTime = 10;
    ps->startLifetime = 0.5f;
    ps->Play();
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->particleCount(), 3);
    // Emission off (a projectile back in its pool): nothing new, the system still plays.
    ps->emissionEnabled = false;
    // The oldest particle is at most 0.4 s old here, below 0.5, so none has expired; with emission
    // on there would be a fourth.
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->emissionEnabled = true;
    ps->Stop();
    EXPECT_TRUE(ps->isPlaying());
    ps->Simulate(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, MotionUnderGravityFromTheEmitter) {
    ps->startSpeed = 2;
    ps->shapeDirection = 0;  // to the right
    ps->shapeArc = 0;
    ps->gravity = {0, -10};
    ps->startLifetime = 5;
    ps->Emit(1);
    EXPECT_EQ(ps->GetParticle(0).position, (Vector3{1, 2, 0}));
    // Gravity changes the speed before the position moves, so ten steps add 1 + 2 + ... + 10 = 55
    // and y ends at 2 - 5.5 = -3.5. Moving first would add 45 and end at -2.5.
    for (int i = 0; i < 10; ++i) ps->Simulate(0.1f);
    const ParticleSystem::Particle& p = ps->GetParticle(0);
    EXPECT_NEAR(p.position.x, 1 + 2.0f, 1e-3f);
    // Semi-implicit steps: y = -g * dt^2 * n(n+1)/2.
    EXPECT_NEAR(p.position.y, 2 - 10 * 0.01f * 55, 1e-3f);
}

TEST_F(Particles, PlayedByTheFrameLoopOnGameTimeAndDrawnInItsLayer) {
    MakeCamera(1, 2);
    ps->startLifetime = 10;
    ps->rateOverTime = 10;
    ps->SetSortingLayerName("Foreground");
    ps->Play();
    Step(10, 0.1f);
    EXPECT_EQ(ps->particleCount(), 10);
    Time::SetTimeScale(0);
    Step(10, 0.1f);
    EXPECT_EQ(ps->particleCount(), 10);
    // The time scale is global, so it is put back for whatever runs next.
    Time::SetTimeScale(1);

    // Order 1000 stays behind the particles, because Default comes before Foreground.
    auto* behind = MakeSprite("behind", nullptr, "Default", 1000, Sprites::AddSvg("b", rendertest::BoxSvg(8, 8, "#000")));
    (void)behind;
    Renderer::DrawFrame();
    // One quad per particle after the sprite behind them.
    ASSERT_EQ(Null().draws().size(), 11u);
    EXPECT_EQ(Null().draws()[0].texture != 0, true);
    EXPECT_EQ(Null().draws()[1].texture, 0);
}

TEST_F(Particles, RunningDoesNotGrowThePool) {
    ps->SetMaxParticles(64);
    ps->rateOverTime = 500;
    ps->startLifetime = 0.2f;
    ps->Play();
    // 500 per second living 0.2 s would need 100 places, so the cap of 64 is reached; over 4
    // seconds places must be freed and used again.
    for (int i = 0; i < 200; ++i) ps->Simulate(0.02f);
    EXPECT_EQ(ps->maxParticles(), 64);
    EXPECT_LE(ps->particleCount(), 64);
    EXPECT_GT(ps->particleCount(), 0);
}

}  // namespace

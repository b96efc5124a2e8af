// The projectile pools and the small art components of the towers: the crossbow, the
// particle animator, the magic gem.
#include <gtest/gtest.h>

#include <set>

#include "TowerCombatFixture.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/towers/BulletPool.h"
#include "game/towers/CrossbowAnimController.h"
#include "game/towers/MagicTowerGemAnimation.h"
#include "game/towers/ParticleAnimator.h"

namespace vextest {
namespace {

using vexgame::BulletPool;
using vexgame::BulletType;

// Lends and returns projectiles on pools built by hand, then checks the art components on towers
// from the combat fixture. The parent of an object tells its state: a lent projectile has none, a
// returned one sits in the bullet container, and a hit effect hangs directly under the pool until
// its time is up and it moves to the effects container. The templates count what they make, which
// is how reuse is told from creation. Timing checks step the clock to just before and just after
// the moment in question.
class BulletPoolTest : public EngineTest {
protected:
    // A pool with empty containers whose templates count what they make.
    BulletPool* MakePool(BulletType type) {
        // Stays open until the function returns, so it covers the creation of the pool as well as
        // the setting of its fields.
        vex::ConstructionScope scope;
        vex::GameObject* go = vex::GameObject::Create("Pool");
        auto* pool = go->AddComponent<BulletPool>();
        pool->bulletType = type;
        // The two containers become children 0 and 1 of the pool; the effect test relies on this
        // when it reads the effects as children 2 and 3.
        pool->allBulletsTransform = vex::GameObject::Create("Bullets", go->transform())->transform();
        pool->allParticlesTransform = vex::GameObject::Create("Effects", go->transform())->transform();
        // Away from the origin, so a local position of zero under the pool differs from a world
        // position of zero.
        go->transform()->SetPosition({0, -40, 0});
        // Builds the nesting in which BulletPool::Wake finds the particle system. Emission starts
        // off, so a wake that emits was switched on by the pool. The lambda captures the fixture
        // for its counter, so the pool must not outlive the test.
        pool->bulletBackupObject = [this](vex::Transform* parent) {
            ++bulletsMade;
            vex::GameObject* b = vex::GameObject::Create("Bullet", parent);
            vex::GameObject* holder = vex::GameObject::Create("Wake", b->transform());
            vex::GameObject::Create("Particles", holder->transform())->AddComponent<vex::ParticleSystem>()->emissionEnabled =
                false;
            return b;
        };
        // Each effect gets its own animator and a controller with the "Anim" trigger, so the pool
        // has something to cache and set off.
        pool->particleBackupObject = [this](vex::Transform* parent) {
            ++effectsMade;
            vex::GameObject* e = vex::GameObject::Create("Effect", parent);
            e->AddComponent<vex::SpriteRenderer>();
            auto controller = std::make_shared<vex::AnimatorController>("Hit");
            controller->AddTrigger("Anim");
            controller->AddState("Idle");
            e->AddComponent<vex::Animator>()->SetController(controller);
            return e;
        };
        return pool;
    }
    // Advances by whole steps of the engine's fixed delta, for code that runs on the fixed clock.
    static void StepFixed(int steps = 1) { Step(steps, vex::Time::fixedDeltaTime()); }

    int bulletsMade = 0;
    int effectsMade = 0;
};

// The pool makes a projectile on demand and no spare: after the first loan one has been made and
// the container is still empty. A return resets the local position, so the (1, 2, 0) set in flight
// is not carried along.
TEST_F(BulletPoolTest, AnEmptyContainerMakesExactlyOneProjectileThatReturnsFree) {
    BulletPool* pool = MakePool(BulletType::Arrow);
    vex::Transform* bullet = pool->GetBulletFromPool();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bulletsMade, 1);
    EXPECT_EQ(bullet->parent(), nullptr);
    EXPECT_TRUE(bullet->gameObject()->activeSelf());
    EXPECT_EQ(pool->allBulletsTransform->childCount(), 0);

    bullet->SetPosition({1, 2, 0});
    pool->AddBulletToPool(bullet);
    EXPECT_EQ(pool->allBulletsTransform->childCount(), 1);
    EXPECT_EQ(bullet->parent(), pool->allBulletsTransform.Get());
    EXPECT_EQ(bullet->localPosition(), (vex::Vector3{0, 0, 0}));

    EXPECT_EQ(pool->GetBulletFromPool(), bullet);  // reused, nothing new made
    EXPECT_EQ(bulletsMade, 1);
}

TEST_F(BulletPoolTest, TwoQuickHitsShowTwoEffectsThatReturnAfterSixTenthsOfGameTime) {
    BulletPool* pool = MakePool(BulletType::Magic);
    StepFixed();
    vex::Transform* first = pool->GetBulletFromPool();
    vex::Transform* second = pool->GetBulletFromPool();
    first->SetPosition({1, 1, 0});
    second->SetPosition({-1, 2, 0});
    // The effect is shown on return, at the place where the projectile is at that moment, so the
    // position must be read before the pool resets it.
    pool->AddBulletToPool(first);
    pool->AddBulletToPool(second);
    EXPECT_EQ(effectsMade, 2);
    ASSERT_EQ(pool->transform()->childCount(), 4);  // the two containers and the two effects in use
    vex::Transform* a = pool->transform()->GetChild(2);
    vex::Transform* b = pool->transform()->GetChild(3);
    EXPECT_NE(a, b);
    // Both effects sit 0.1 lower than their projectiles: 1 becomes 0.9 and 2 becomes 1.9.
    EXPECT_NEAR(a->position().y, 0.9f, 1e-5f);  // a little below the landing point
    EXPECT_NEAR(b->position().y, 1.9f, 1e-5f);
    EXPECT_EQ(pool->particleAnimator.size(), 2u);

    // Half speed: 0.6 s of game time is 1.2 s of real time.
    vex::Time::SetTimeScale(0.5f);
    // 1.1 s at half speed is 0.55 s of game time, short of 0.6, so both effects are still out.
    StepSeconds(1.1f);
    EXPECT_EQ(pool->allParticlesTransform->childCount(), 0);
    // Now 1.25 s of real time, or 0.625 s of game time, has passed and both are back.
    StepSeconds(0.15f);
    EXPECT_EQ(pool->allParticlesTransform->childCount(), 2);
    EXPECT_EQ(pool->pendingEffectCount(), 0);
    EXPECT_TRUE(a->gameObject()->activeSelf());  // parked effects stay active

    // The next hit reuses a parked effect and its cached animator.
    vex::Transform* third = pool->GetBulletFromPool();
    pool->AddBulletToPool(third);
    // Neither the templates nor the animator cache grow: two effects made, two animators cached,
    // three hits shown.
    EXPECT_EQ(effectsMade, 2);
    EXPECT_EQ(pool->particleAnimator.size(), 2u);
}

// The effects container starts empty, so showing an effect would need the template; a count of 0
// therefore proves that none was shown.
TEST_F(BulletPoolTest, MagneticReturnsShowNoHitEffect) {
    BulletPool* pool = MakePool(BulletType::Magnetic);
    pool->AddBulletToPool(pool->GetBulletFromPool());
    EXPECT_EQ(effectsMade, 0);
}

// Arrow is the control case: its projectile carries the same particle system, yet the pool must
// leave it off. On return, emission has to be off for all three types.
TEST_F(BulletPoolTest, FrostAndPoisonWakesEmitOnlyInFlight) {
    for (BulletType type : {BulletType::Frozen, BulletType::Poison, BulletType::Arrow}) {
        SCOPED_TRACE(static_cast<int>(type));
        BulletPool* pool = MakePool(type);
        vex::Transform* bullet = pool->GetBulletFromPool();
        vex::ParticleSystem* wake = BulletPool::Wake(bullet);
        ASSERT_NE(wake, nullptr);
        const bool hasWake = type != BulletType::Arrow;
        EXPECT_EQ(wake->emissionEnabled, hasWake);
        pool->AddBulletToPool(bullet);
        EXPECT_FALSE(wake->emissionEnabled);
        // Removes this round's pool before the next type gets its own; the step lets the
        // destruction take effect.
        vex::Destroy(pool->gameObject());
        Step();
    }
}

// With empty containers and no templates both getters return null, so a caller has to check before
// using the result.
TEST_F(BulletPoolTest, WithoutTemplatesAPoolLendsNothing) {
    BulletPool* pool = MakePool(BulletType::Arrow);
    pool->bulletBackupObject = nullptr;
    pool->particleBackupObject = nullptr;
    EXPECT_EQ(pool->GetBulletFromPool(), nullptr);
    EXPECT_EQ(pool->GetParticleFromPool(), nullptr);
}

// ---- The crossbow ----

class CrossbowTest : public TowerCombatTest {
protected:
    // The crossbow comes from a whole Arrow tower, wired up by the fixture. The result can be
    // null, hence the assertions in the tests.
    vexgame::CrossbowAnimController* Crossbow() {
        vexgame::Tower* tower = AddTower({.type = vexgame::TowerType::Arrow});
        return tower->crossbowAnimController.Get();
    }
};

// Targets are given relative to the crossbow's own position, so the test does not depend on where
// the fixture puts the tower. Before any shot the downward drawing shows.
TEST_F(CrossbowTest, FacesTheTargetsSideAndShowsTheUpwardOrDownwardDrawing) {
    vexgame::CrossbowAnimController* crossbow = Crossbow();
    ASSERT_NE(crossbow, nullptr);
    EXPECT_TRUE(crossbow->down->enabled());
    EXPECT_FALSE(crossbow->up->enabled());
    const vex::Vector3 here = crossbow->transform()->position();

    // With no sideways offset the drawings are flipped, so a target straight above counts as the
    // left side.
    crossbow->AnimationActivation({here.x, here.y + 2.0f, 0});  // straight above
    EXPECT_TRUE(crossbow->down->flipX());
    // The hidden drawing is flipped along with the visible one, which keeps both facing the same
    // way when they swap.
    EXPECT_TRUE(crossbow->up->flipX());
    EXPECT_TRUE(crossbow->upFlag);
    EXPECT_TRUE(crossbow->up->enabled());
    EXPECT_FALSE(crossbow->down->enabled());

    // To the right and below, so the side and the drawing both have to change back in one call.
    crossbow->AnimationActivation({here.x + 1.0f, here.y - 1.5f, 0});  // lower right
    EXPECT_FALSE(crossbow->down->flipX());
    EXPECT_FALSE(crossbow->up->flipX());
    EXPECT_FALSE(crossbow->upFlag);
    EXPECT_FALSE(crossbow->up->enabled());
    EXPECT_TRUE(crossbow->down->enabled());
    EXPECT_FALSE(crossbow->cachedUpFlag);
}

// The recoil shrinks the view and brings it back. A second shot in the middle of it must start
// over from the stored rest scale, not from the shrunk one, or quick shots would leave the
// crossbow smaller than it was.
TEST_F(CrossbowTest, ASecondShotRestartsTheRecoilFromTheRestScale) {
    vexgame::CrossbowAnimController* crossbow = Crossbow();
    ASSERT_NE(crossbow, nullptr);
    vex::Transform* view = crossbow->downCrossbowAnimator->transform();
    const vex::Vector3 rest = crossbow->firsScale;
    // Below the crossbow, so the downward view, the one measured here, is the one that recoils.
    const vex::Vector3 below = crossbow->transform()->position() + vex::Vector3{0.5f, -2.0f, 0};

    crossbow->AnimationActivation(below);
    StepFixed(3);  // 0.05 s into the recoil: shrunk
    EXPECT_LT(view->localScale().x, rest.x - 0.01f);
    crossbow->AnimationActivation(below);
    // Compared without a step in between: the call itself restores the scale and starts the new
    // tween.
    EXPECT_EQ(view->localScale(), rest);
    EXPECT_TRUE(vex::Tweens::IsTweening(view));
    StepFixed(5);  // 0.1 s: the deepest point of the new recoil
    // The depth is 0.1 below rest. Counted from the shrunk scale it would be lower; the tolerance
    // allows for the step not hitting the turning point exactly.
    EXPECT_NEAR(view->localScale().x, rest.x - 0.1f, 0.02f);
    StepFixedSeconds(0.15f);
    EXPECT_NEAR(view->localScale().x, rest.x, 1e-4f);
    EXPECT_FALSE(vex::Tweens::IsTweening(view));
}

// The tower starts inactive with the animator off. SetState passes the change on in the same call,
// and to both animators, including the one whose drawing is hidden.
TEST_F(CrossbowTest, FollowsTheTowerSwitchingItsAnimators) {
    vexgame::Tower* tower = AddTower({.type = vexgame::TowerType::Arrow, .active = false});
    vexgame::CrossbowAnimController* crossbow = tower->crossbowAnimController.Get();
    ASSERT_NE(crossbow, nullptr);
    EXPECT_FALSE(crossbow->downCrossbowAnimator->enabled());
    tower->SetState(true);
    EXPECT_TRUE(crossbow->isActive);
    EXPECT_TRUE(crossbow->downCrossbowAnimator->enabled());
    EXPECT_TRUE(crossbow->upCrossbowAnimator->enabled());
}

// ---- The particle animator and the gem ----

TEST_F(TowerCombatTest, TheParticleAnimatorSendsFreeSpritesToItsDestinationAndParksThem) {
    vex::Transform* pool = vex::GameObject::Find("ParticlePool")->transform();
    // The starting number of free sprites; the later checks compare against it rather than against
    // a fixed pool size.
    const int free = pool->childCount();
    vex::Transform* from = vex::GameObject::Create("From", field)->transform();
    vex::Transform* to = vex::GameObject::Create("To", field)->transform();
    from->SetPosition({-1, 0, 0});
    to->SetPosition({1, 1, 0});
    vexgame::ParticleAnimator* emitter = nullptr;
    {
        // The block ends before the first check, so the emitter's fields are all set by the time
        // it is used.
        vex::ConstructionScope scope;
        emitter = from->gameObject()->AddComponent<vexgame::ParticleAnimator>();
        emitter->firsObj = from;
        emitter->nearObjectList.emplace_back(to);
        // One emission every 0.2 s, so the 0.21 s stepped below let exactly one sprite leave the
        // pool.
        emitter->rate = 0.2f;
        emitter->tweenTimer = 4.0f;
    }
    // The test never sets this field; the emitter has found the shared pool on its own.
    EXPECT_EQ(emitter->particlePool.Get(), pool);
    StepFixedSeconds(0.21f);
    ASSERT_EQ(pool->childCount(), free - 1);
    // Stops further emissions. Otherwise more sprites would leave during the next 1.5 s and the
    // count could not return to its starting value.
    emitter->isActive = false;
    // One sprite on its way, half transparent at first; back in the pool when it arrived.
    StepFixedSeconds(1.5f);
    EXPECT_EQ(pool->childCount(), free);
    // A parked sprite is appended, so it is the last child. It must be inactive and back at local
    // zero before it is handed out again.
    vex::Transform* back = pool->GetChild(free - 1);
    EXPECT_FALSE(back->gameObject()->activeSelf());
    EXPECT_EQ(back->localPosition(), (vex::Vector3{0, 0, 0}));

    // With no free sprite an emission is skipped.
    while (pool->childCount() > 0) vex::DestroyImmediate(pool->GetChild(0)->gameObject());
    // The pool is empty by now; its sprites were destroyed immediately because the loop waits for
    // the child count to fall. The call must still record both end points and return without a
    // sprite to send.
    emitter->ParticleAnimation(from, to);
    EXPECT_EQ(emitter->firstPos.Get(), from);
    EXPECT_EQ(emitter->lastPos.Get(), to);
}

// One second up and one second down: the gem stands 0.1 above its rest height after 1 s and is
// back after 2 s, while the glow has grown by 0.02 at the top.
TEST_F(TowerCombatTest, TheMagicGemBobsOverItsBreathingGlow) {
    vexgame::Tower* tower = AddTower({.type = vexgame::TowerType::Magic});
    vex::Transform* gem = tower->transform()->Find("TowerObject/Gem");
    vex::Transform* glow = tower->transform()->Find("TowerObject/GemGlow");
    ASSERT_NE(gem, nullptr);
    ASSERT_NE(gem->gameObject()->GetComponent<vexgame::MagicTowerGemAnimation>(), nullptr);
    // Rest values are read before any time passes, since the animation moves the gem and scales
    // the glow relative to them.
    const float restY = gem->localPosition().y;
    const float restScale = glow->localScale().x;
    StepSeconds(1.0f);
    EXPECT_NEAR(gem->localPosition().y, restY + 0.1f, 0.01f);
    EXPECT_NEAR(glow->localScale().x, restScale + 0.02f, 0.003f);
    StepSeconds(1.0f);
    EXPECT_NEAR(gem->localPosition().y, restY, 0.01f);
}

}  // namespace
}  // namespace vextest

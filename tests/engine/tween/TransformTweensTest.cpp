/*
 * Checks the tween shortcuts for transforms: moves, rotation, scale, punches, shakes and paths,
 * and what becomes of a tween when its game object is destroyed. Real game objects are created,
 * the tween manager is stepped by hand through Run, and positions, angles or scales are compared
 * within a small tolerance. A shortcut registers its transform as the target and ties the tween to
 * the object's life, so the tests need no explicit link for it. The manager is static and outlives
 * a test, which is why the fixture empties it on both sides.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

using namespace vex;
using tweentest::EventLog;

namespace {

// Adds a clean tween manager to the engine fixture, so a tween left over from one test cannot
// write to an object of another.
class TransformTweening : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Tweens::KillAll();
    }
    void TearDown() override {
        // Tweens go first, while the objects they drive still exist; the base fixture is torn down
        // after that.
        Tweens::KillAll();
        EngineTest::TearDown();
    }
    static void Run(float seconds, float dt = 0.0625f) {
        // The frame count is rounded to the nearest whole frame, so a time that is no multiple of
        // dt runs slightly short or long.
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) Tweens::Update(dt, dt);
    }
    static void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
};

}  // namespace

TEST_F(TransformTweening, WorldAndLocalMovesUnderAMovedParent) {
    Transform* parent = GameObject::Create("Enemy")->transform();
    parent->SetPosition({10, 0, 0});
    Transform* a = GameObject::Create("A", parent)->transform();
    Transform* b = GameObject::Create("B", parent)->transform();
    Transform* c = GameObject::Create("C", parent)->transform();
    // The parent stands at x = 10, so the world goal (12, 3, 0) has to come out as local (2, 3,
    // 0), while the local goal (1, 1, 0) of b becomes world (11, 1, 0).
    TransformTweens::Move(a, {12, 3, 0}, 1.0f);
    TransformTweens::LocalMove(b, {1, 1, 0}, 1.0f);
    c->SetLocalPosition({4, 5, 0});
    // Two tweens share c, one writing world y and the other local x. Each must leave the other's
    // axis alone, or c would not end at (10, -2, 0).
    TransformTweens::MoveY(c, -2.0f, 1.0f);
    TransformTweens::LocalMoveX(c, 0.0f, 1.0f);
    Run(1.0f);
    ExpectNear(a->localPosition(), {2, 3, 0});
    ExpectNear(b->position(), {11, 1, 0});
    ExpectNear(c->position(), {10, -2, 0});
}

TEST_F(TransformTweening, RotateAndScaleShortcuts) {
    Transform* t = GameObject::Create("Menu")->transform();
    TransformTweens::Rotate(t, {0, 0, 90}, 1.0f).SetEase(Ease::Linear);
    TransformTweens::Scale(t, 0.0f, 1.0f).SetFrom(Vector3{1, 1, 1}).SetEase(Ease::Linear);
    Run(0.5f);
    ExpectNear(t->eulerAngles(), {0, 0, 45});
    ExpectNear(t->localScale(), {0.5f, 0.5f, 0.5f});
    // Both tweens reach their full second here and end, so the scale set by hand afterwards is not
    // overwritten.
    Run(0.5f);
    ExpectNear(t->localScale(), {0, 0, 0});
    // A bump: down to 0.9, then a relative growth by 0.1 and back, as two yoyo loops.
    t->SetLocalScale({0.9f, 0.9f, 0.9f});
    TransformTweens::Scale(t, Vector3{0.1f, 0.1f, 0}, 0.2f).SetRelative().SetLoops(2, LoopType::Yoyo);
    // Three frames cover 0.1875 of the first 0.2 s loop. Even at a linear pace x would be 0.9 +
    // 0.1 * 0.9375 = 0.99375, above the bound.
    Run(0.1875f);
    EXPECT_GT(t->localScale().x, 0.99f);
    Run(0.25f);
    ExpectNear(t->localScale(), {0.9f, 0.9f, 0.9f});
}

TEST_F(TransformTweening, ShortcutsAreFoundAndKilledByTheirTransform) {
    Transform* camera = GameObject::Create("Camera")->transform();
    Transform* other = GameObject::Create("Other")->transform();
    TransformTweens::PunchPosition(camera, {0.1f, 0.1f, 0}, 0.3f);
    TransformTweens::ScaleX(other, 2.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(camera));
    // The punch is the one tween held by this transform, and the scale on the other object has to
    // survive the kill.
    EXPECT_EQ(Tweens::KillAll(camera), 1);
    EXPECT_FALSE(Tweens::IsTweening(camera));
    EXPECT_TRUE(Tweens::IsTweening(other));
}

TEST_F(TransformTweening, ADestroyedObjectsTweenDiesWithoutCallbacks) {
    GameObject* go = GameObject::Create("Coin");
    Transform* t = go->transform();
    EventLog log;
    Tween move = TransformTweens::Move(t, {5, 0, 0}, 1.0f)
                     .OnUpdate(log.Note("update"))
                     .OnComplete(log.Note("complete"))
                     .OnKill(log.Note("kill"));
    // A delayed call has no transform of its own, so SetLink is what ties it to the object.
    Tween wait = Tweens::DelayedCall(2.0f, log.Note("delayed")).SetLink(go);
    Run(0.25f);
    EXPECT_EQ(log.Count("update"), 4);
    DestroyImmediate(go);
    // Empties the log so that the check below covers the 3 s after the destruction, a span in
    // which both the move and the delayed call would have come due.
    log.events.clear();
    Run(3.0f);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(wait.IsActive());
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST_F(TransformTweening, ADestroyedChildObjectEndsItsWholeSequenceSilently) {
    GameObject* panel = GameObject::Create("Panel");
    GameObject* badge = GameObject::Create("Badge");
    EventLog log;
    Sequence s = Tweens::NewSequence()
                     .Append(TransformTweens::LocalMoveY(panel->transform(), 492.0f, 0.5f))
                     .Append(TransformTweens::Scale(badge->transform(), 1.4f, 0.5f))
                     .AppendCallback(log.Note("callback"))
                     .OnComplete(log.Note("complete"))
                     .OnKill(log.Note("kill"));
    Run(0.25f);
    // At 0.25 s the badge's own move has not begun, since it starts at 0.5. Its loss still ends
    // the sequence, which leaves the panel short of 492.
    DestroyImmediate(badge);
    Run(1.0f);
    EXPECT_FALSE(s.IsActive());
    // The log is not cleared in this test, so it also shows that OnKill stayed silent.
    EXPECT_TRUE(log.events.empty());
    EXPECT_LT(panel->transform()->localPosition().y, 492.0f);
}

TEST_F(TransformTweening, LocalPathFollowsAMovingParentAndTurnsAboutZ) {
    // A projectile parented to its enemy flies a curve in the enemy's frame and lands on it.
    Transform* enemy = GameObject::Create("Enemy")->transform();
    enemy->SetPosition({5, 0, 0});
    Transform* shot = GameObject::Create("Arrow")->transform();
    shot->SetPosition({0, 0, 0});
    // Passing true keeps the world position, so the shot's local position becomes (-5, 0, 0), and
    // that is where the path starts.
    shot->SetParent(enemy, true);
    const Vector3 p0 = shot->localPosition();
    const std::vector<Vector3> points = {p0, p0 * 0.5f + Vector3{0, 3, 0}, {0, 0, 0}};
    PathOptions options;
    options.mode = PathMode::SideView2D;
    options.resolution = 3;
    options.orient = true;
    bool hit = false;
    TransformTweens::LocalPath(shot, points, 30.0f, options).SetSpeedBased().SetEase(Ease::Linear).OnComplete([&] {
        hit = true;
    });
    // The two straight legs measure about 7.8 units, roughly 0.26 s at speed 30, so 60 frames is a
    // cap that stops the loop should the hit never come.
    for (int i = 0; i < 60 && !hit; ++i) {
        // The enemy moves before the tween step. The path is local, so the shot is carried along
        // and still ends exactly on it.
        enemy->SetPosition(enemy->position() + Vector3{0.05f, 0, 0});
        Tweens::Update(1.0f / 60.0f, 1.0f / 60.0f);
    }
    ASSERT_TRUE(hit);
    ExpectNear(shot->position(), enemy->position());
    // It arrives heading down and to the right, turned about z only.
    const Vector3 e = shot->localEulerAngles();
    EXPECT_EQ(e.x, 0.0f);
    EXPECT_EQ(e.y, 0.0f);
    // The last straight leg, from (-2.5, 3) to (0, 0), slopes at about -50 degrees, and the bounds
    // leave room for the curve. The angle has to be signed: 310 would fail here.
    EXPECT_LT(e.z, -20.0f);
    EXPECT_GT(e.z, -90.0f);
}

TEST_F(TransformTweening, WorldPathWithADelayAndAShakenRotationThatSettles) {
    Transform* shell = GameObject::Create("Shell")->transform();
    shell->SetPosition({1, 1, 0});
    int starts = 0;
    TransformTweens::Path(shell, {{1, 1, 0}, {3, 4, 0}, {5, 1, 0}}, 10.0f, PathOptions{PathType::CatmullRom, PathMode::SideView2D, 3})
        .SetSpeedBased()
        .SetDelay(0.3f)
        .SetEase(Ease::Linear)
        .OnStart([&] { ++starts; });
    Run(0.25f);
    EXPECT_EQ(starts, 0);
    ExpectNear(shell->position(), {1, 1, 0});
    // The straight legs add up to about 7.2 units, near 0.72 s at speed 10, so 2 s more covers the
    // rest of the delay and the whole curve.
    Run(2.0f);
    EXPECT_EQ(starts, 1);
    ExpectNear(shell->position(), {5, 1, 0});

    Transform* package = GameObject::Create("Package")->transform();
    TransformTweens::ShakeRotation(package, 0.7f, {0, 0, 10}, 10.0f, 90.0f, true);
    Run(0.375f);
    EXPECT_NE(package->localEulerAngles().z, 0.0f);
    // This brings the time to 0.75 s, past the shake's 0.7 s, and the rotation must be back at its
    // start.
    Run(0.375f);
    ExpectNear(package->localEulerAngles(), {0, 0, 0});
}

namespace {

// A scene load drops the tweens nobody owns but keeps those of objects kept across loads.
TEST_F(TransformTweening, ASceneLoadKeepsOnlyTweensOfLivingLinkedObjects) {
    using namespace vex;
    auto* kept = GameObject::Create("Music");
    auto* gone = GameObject::Create("Enemy");
    Tween fade = TransformTweens::MoveX(kept->transform(), 5.0f, 1.0f);
    Tween walk = TransformTweens::MoveX(gone->transform(), 5.0f, 1.0f);
    bool calledLate = false;
    Tween late = Tweens::DelayedCall(0.5f, [&] { calledLate = true; }, true);
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f));
    DestroyImmediate(gone);
    // No scene is loaded here; the call is made directly, after one owner was destroyed by hand.
    // The delayed call and the sequence go because no object is linked to them.
    Tweens::KillUnlinked();
    EXPECT_TRUE(fade.IsActive());
    EXPECT_FALSE(walk.IsActive());
    EXPECT_FALSE(late.IsActive());
    EXPECT_FALSE(seq.IsActive());
    // The 60 steps have to advance the tweens without a call to Tweens::Update here, and must add
    // up to practically the full second that the surviving move needs.
    Step(60);
    EXPECT_FALSE(calledLate);
    EXPECT_NEAR(kept->transform()->position().x, 5.0f, 1e-4f);
}

}  // namespace

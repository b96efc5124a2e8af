// The physics queries the game leans on: towers and power-ups finding enemies on their
// layer, aimed power-ups finding the background under a finger, pickups found by touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"

namespace vex {
namespace {

// A layer is a bit index from 0 to 31, while a mask holds one bit per layer. SetLayer takes the
// index and the queries take the mask; handing a query 8 instead of 1 << 8 would select layer 3.
constexpr int kEnemyLayer = 8;
constexpr int kEnemyMask = 1 << kEnemyLayer;  // 256

// The physics world is static and shared by the tests, so each test builds its own objects through
// the helpers and the teardown empties the world again. The helpers return raw pointers that the
// tests never delete: resetting the scene ends the objects and their colliders. Results are
// compared by object name, which makes a failed comparison readable.
class Physics2DTest : public ::testing::Test {
protected:
    void TearDown() override {
        SceneManager::Reset();
        // Counted only after the reset, so a collider that outlives its scene fails the test that
        // left it behind instead of disturbing the next one.
        EXPECT_EQ(Physics2D::colliderCount(), 0) << "unloading the scene must empty the physics world";
    }

    static CircleCollider2D* Circle(const std::string& name, Vector2 at, float radius, int layer = 0,
                                    Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetLayer(layer);
        // Layer and position are set before the collider is added. It therefore enters the world
        // where it belongs and can be queried without SyncTransforms; a position set after
        // AddComponent would not count until the next sync.
        go->transform()->SetPosition(at);
        return go->AddComponent<CircleCollider2D>(radius);
    }
    // The size is the full width and height, not half of it: a box of {4, 0.5} centred on x = 0
    // covers x from -2 to 2.
    static BoxCollider2D* Box(const std::string& name, Vector2 at, Vector2 size, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        return go->AddComponent<BoxCollider2D>(size);
    }
    static std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject()->name());
        return out;
    }
    // Reads only the first n entries, so callers may pass an uninitialised buffer along with the
    // count the query returned; n = 0 gives an empty list.
    static std::vector<std::string> Names(Collider2D* const* cs, int n) {
        return Names(std::vector<Collider2D*>(cs, cs + n));
    }
    // Accepts null, so an expected miss and an actual miss compare equal as "(none)" and a wrong
    // answer prints a name instead of an address.
    static std::string NameOf(const Collider2D* c) { return c ? c->gameObject()->name() : "(none)"; }
};

TEST_F(Physics2DTest, LayerMasksPickLayersByBit) {
    // All three circles cover both the query circle and the point (0.1, 0.1), so the mask alone
    // decides what is found. They are created in the order in which the cases list them, because
    // results come back in that order.
    Circle("ground", {0, 0}, 1, 0);
    Circle("enemy", {0.2f, 0}, 1, kEnemyLayer);
    Circle("top", {0, 0.2f}, 1, 31);
    // Bit 31 is shifted as unsigned and then cast, which gives a negative int: a query that took
    // only positive masks would fail that case. Mask 0 selects no layer and must find nothing.
    struct Case {
        int mask;
        std::vector<std::string> found;
    } cases[] = {
        {kEnemyMask, {"enemy"}},
        {1, {"ground"}},
        {static_cast<int>(1u << 31), {"top"}},
        {kEnemyMask | 1, {"ground", "enemy"}},
        {~kEnemyMask, {"ground", "top"}},
        {0, {}},
        {Physics2D::kAllLayers, {"ground", "enemy", "top"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0.5f, c.mask)), c.found) << "mask " << c.mask;
        Collider2D* buffer[4];
        int n = Physics2D::OverlapCircleNonAlloc({0, 0}, 0.5f, buffer, 4, c.mask);
        EXPECT_EQ(Names(buffer, n), c.found) << "mask " << c.mask;
        // The point query returns one collider, which has to be the first of the list the circle
        // queries give for the same mask.
        EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0.1f, 0.1f}, c.mask)), c.found.empty() ? "(none)" : c.found[0])
            << "mask " << c.mask;
    }
}

TEST_F(Physics2DTest, ObjectChangingLayerIsSeenOnItsNewLayer) {
    CircleCollider2D* c = Circle("enemy", {0, 0}, 0.5f, 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, kEnemyMask), nullptr);
    // No sync follows. The layer change alone must add the collider to the new mask's results and
    // drop it from the old one's.
    c->gameObject()->SetLayer(kEnemyLayer);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, kEnemyMask), c);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1), nullptr);
}

TEST_F(Physics2DTest, FullBufferKeepsTheFirstInQueryOrder) {
    std::vector<Collider2D*> made;
    // The centres run from x = 0 to 0.55, all well within reach of the query circle at 0.3 with
    // radius 1, so twelve colliders compete for ten places.
    for (int i = 0; i < 12; ++i) made.push_back(Circle("e" + std::to_string(i), {0.05f * i, 0}, 0.3f, kEnemyLayer));
    Circle("far", {5, 5}, 0.3f, kEnemyLayer);

    Collider2D* buffer[11] = {};
    // The buffer has eleven slots but the query is told ten. An overrun would store the eleventh
    // hit, made[10], in the last slot; made[0] is a different pointer, so the overwrite would
    // show.
    Collider2D* const sentinel = made[0];
    buffer[10] = sentinel;
    int n = Physics2D::OverlapCircleNonAlloc({0.3f, 0}, 1.0f, buffer, 10, kEnemyMask);
    ASSERT_EQ(n, 10);
    EXPECT_EQ(buffer[10], sentinel) << "wrote past the buffer";
    EXPECT_EQ(std::vector<Collider2D*>(buffer, buffer + 10), std::vector<Collider2D*>(made.begin(), made.begin() + 10));

    auto all = Physics2D::OverlapCircleAll({0.3f, 0}, 1.0f, kEnemyMask);
    EXPECT_EQ(all, made) << "every hit, none of the far one";

    // No capacity and no buffer both mean zero hits. The null case still passes a capacity of 10,
    // so the pointer has to be checked separately from the count.
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0.3f, 0}, 1.0f, buffer, 0, kEnemyMask), 0);
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0.3f, 0}, 1.0f, nullptr, 10, kEnemyMask), 0);
}

TEST_F(Physics2DTest, DisabledCollidersAndInactiveObjectsAreNeverFound) {
    GameObject* parent = GameObject::Create("group");
    CircleCollider2D* disabled = Circle("disabled", {0, 0}, 1, kEnemyLayer);
    CircleCollider2D* inactive = Circle("inactive", {0, 0}, 1, kEnemyLayer);
    Circle("child", {0, 0}, 1, kEnemyLayer, parent->transform());
    GameObject* late = GameObject::Create("late");
    // Switched off before the collider is added, so this one has never been in the world, unlike
    // the others, which have to be taken out of it.
    late->SetActive(false);
    late->SetLayer(kEnemyLayer);
    late->AddComponent<CircleCollider2D>(1.0f);

    disabled->SetEnabled(false);
    inactive->gameObject()->SetActive(false);
    // Only the parent is switched off here; the child's own flag stays set, yet its collider must
    // leave the world with it.
    parent->SetActive(false);

    auto nothingFound = [] {
        EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 2, kEnemyMask).empty());
        Collider2D* buffer[4];
        EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0, 0}, 2, buffer, 4, kEnemyMask), 0);
        EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
        EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 100));
        // This ray runs along y = 0 straight through the place where all the circles stand, so a
        // collider still in the world would be hit.
        EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}));
        EXPECT_EQ(Physics2D::colliderCount(), 0);
    };
    nothingFound();
    // Moving a switched-off collider and syncing must not bring it back.
    disabled->transform()->SetPosition({0.1f, 0});
    Physics2D::SyncTransforms();
    nothingFound();

    // Switched on in the same order as the names expected below, since results follow the order of
    // enabling. Swapping two of these lines would change the expected list.
    disabled->SetEnabled(true);
    inactive->gameObject()->SetActive(true);
    parent->SetActive(true);
    late->SetActive(true);
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 2, kEnemyMask)),
              (std::vector<std::string>{"disabled", "inactive", "child", "late"}));

    // Destroyed with its object: gone from the world, nothing dangling.
    DestroyImmediate(inactive->gameObject());
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 2, kEnemyMask)),
              (std::vector<std::string>{"disabled", "child", "late"}));
}

TEST_F(Physics2DTest, MovingThenSyncingMovesTheCollider) {
    CircleCollider2D* c = Circle("enemy", {0, 0}, 0.5f, kEnemyLayer);
    c->transform()->SetPosition({3, 4});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), c) << "stays where it was synced until the next sync";
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 4}), c);
    Collider2D* buffer[2];
    // The centres are 1 apart and the radii add up to 0.5 + 0.6 = 1.1, so the circles overlap by
    // 0.1. From the origin the distance is 5 against a reach of 1.5.
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({3, 5}, 0.6f, buffer, 2, kEnemyMask), 1);
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0, 0}, 1.0f, buffer, 2, kEnemyMask), 0);

    // Far moves (past any slack the broad phase keeps) and back again.
    for (int i = 0; i < 30; ++i) {
        // The steps hop about: (0, 0), then (7, 1), then (1, 2), and so on. The probe lies 0.45
        // from the centre, just inside the radius of 0.5, so a collider still filed at its last
        // place would be missed.
        c->transform()->SetPosition({static_cast<float>(i * 7 % 13), static_cast<float>(i % 5)});
        Physics2D::SyncTransforms();
        ASSERT_EQ(Physics2D::OverlapPoint({static_cast<float>(i * 7 % 13) + 0.45f, static_cast<float>(i % 5)}), c)
            << "step " << i;
    }
}

// A crowd creeping in small steps (inside the slack the tree keeps round each collider), with
// some jumping far, growing or turning: after every sync each circle query answers exactly
// what testing every collider's shape one by one answers, in query order.
TEST_F(Physics2DTest, AfterEveryKindOfMoveQueriesAnswerWhatTestingEveryColliderAnswers) {
    std::vector<Collider2D*> all;
    std::vector<CircleCollider2D*> circles;
    for (int i = 0; i < 60; ++i) {
        // Ten to a row, 0.7 apart, with rows 0.9 apart: i = 27 stands in column 7 of row 2, at
        // (4.9, 1.8), and is a box because 27 % 4 is 3.
        const Vector2 at{static_cast<float>(i % 10) * 0.7f, static_cast<float>(i / 10) * 0.9f};
        if (i % 4 == 3) {
            all.push_back(Box("box" + std::to_string(i), at, {0.5f, 0.3f}, i % 2 == 0 ? kEnemyLayer : 0));
        } else {
            circles.push_back(Circle("c" + std::to_string(i), at, 0.2f, i % 2 == 0 ? kEnemyLayer : 0));
            all.push_back(circles.back());
        }
    }
    unsigned seed = 12345;
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same sequence on
    // every run, so a reported step can be replayed. Sixteen bits are taken and scaled to the
    // range 0 to 1, both ends included. Calls inside braces are evaluated left to right, which
    // keeps x before y.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
    };
    // Kept across all the queries on purpose: each call must replace the hits of the previous one,
    // or the comparison below fails on leftovers.
    std::vector<Collider2D*> found;
    for (int step = 0; step < 120; ++step) {
        for (size_t i = 0; i < all.size(); ++i) {
            Transform* t = all[i]->transform();
            Vector3 p = t->position();
            // Each step three or four of the sixty jump, those whose index has the same remainder
            // by 17 as the step. The others move at most 0.01 along each axis.
            if (step % 17 == static_cast<int>(i % 17)) p = {next() * 8.0f - 1.0f, next() * 7.0f - 1.0f, 0};  // a jump
            else p += Vector3{(next() - 0.5f) * 0.02f, (next() - 0.5f) * 0.02f, 0};                            // a creep
            t->SetPosition(p);
            if (i % 4 == 3 && step % 5 == 0) t->SetEulerAngles({0, 0, next() * 360.0f});
        }
        // Every tenth step another circle gets a new radius between 0.1 and 0.7: step 30 changes
        // circles[3]. It happens before the sync, so moves and growth are settled together.
        if (step % 10 == 0) circles[static_cast<size_t>(step / 10) % circles.size()]->SetRadius(0.1f + next() * 0.6f);
        Physics2D::SyncTransforms();
        for (int q = 0; q < 8; ++q) {
            const Vector2 centre{next() * 8.0f - 1.0f, next() * 7.0f - 1.0f};
            const float radius = next() * 1.2f;
            const int mask = q % 2 == 0 ? kEnemyMask : ~0;
            Physics2D::OverlapCircleAll(centre, radius, found, mask);
            std::vector<Collider2D*> expected;
            // The reference answer uses no broad phase: it asks each collider's own shape and then
            // its layer bit. Sorting by queryOrder makes the comparison cover the order of the
            // hits as well as the set.
            for (Collider2D* c : all)
                if (c->shape().OverlapsCircle(centre, radius) && ((mask >> c->layer()) & 1)) expected.push_back(c);
            std::sort(expected.begin(), expected.end(),
                      [](const Collider2D* a, const Collider2D* b) { return a->queryOrder() < b->queryOrder(); });
            ASSERT_EQ(Names(found), Names(expected)) << "step " << step << ", query " << q;
        }
    }
}

TEST_F(Physics2DTest, ReEnabledColliderStandsWhereItsObjectIsWithoutASync) {
    // A pooled enemy: switched off at death, placed at the spawn point, switched on again.
    CircleCollider2D* c = Circle("enemy", {0, 0}, 0.5f, kEnemyLayer);
    c->gameObject()->SetActive(false);
    c->transform()->SetPosition({-6, 9});
    c->gameObject()->SetActive(true);
    // The probe is 0.4 above the new centre and inside the radius of 0.5. It is found only if
    // switching on reads the transform afresh.
    EXPECT_EQ(Physics2D::OverlapPoint({-6, 9.4f}, kEnemyMask), c);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, kEnemyMask), nullptr);
}

TEST_F(Physics2DTest, BrokenPlacementIsNeverFoundAndSpoilsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CircleCollider2D* ok = Circle("ok", {1, 1}, 0.5f);
    CircleCollider2D* lost = Circle("lost", {0, 0}, 0.5f);
    // This box has a NaN position from its first moment in the world, while "lost" starts out
    // sound and breaks in a later move; both ways in must be handled.
    BoxCollider2D* born = Box("born lost", {nan, 0}, {1, 1});
    lost->transform()->SetPosition({nan, 2});
    Physics2D::SyncTransforms();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1000)), std::vector<std::string>{"ok"});
        EXPECT_EQ(Physics2D::Raycast({-5, 1}, {1, 0}).collider, ok);
        // The ray at height 0 passes through the spot where "lost" stood before it broke, so a
        // collider left at its last good place would be reported.
        EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}));
        EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
        // Moving the good circle makes each sync do real work beside the broken ones. The rounds
        // query it at heights 1, 1 and 1.5; in the last, its lowest point is 1.5 - 0.5 = 1, so the
        // ray at height 1 just touches the rim and that counts as a hit.
        ok->transform()->SetPosition({1, 1.0f + 0.5f * i});
        Physics2D::SyncTransforms();
    }
    // Placed sensibly again, both are back.
    lost->transform()->SetPosition({-3, 0});
    born->transform()->SetPosition({3, 0});
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({-3, 0}), lost);
    EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0}), born);
}

TEST_F(Physics2DTest, ParentMovesTurnsAndScalesReachTheColliderOnSync) {
    GameObject* holder = GameObject::Create("holder");
    CircleCollider2D* c = Circle("child", {0, 0}, 0.5f, 0, holder->transform());
    // A new offset applies without a sync: the centre is now (1, 0) and the probe at 1.4 lies
    // inside.
    c->SetOffset({1, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 0}), c);

    holder->transform()->SetPosition({10, 0});
    holder->transform()->SetEulerAngles({0, 0, 90});
    holder->transform()->SetLocalScale({2, 2, 1});
    Physics2D::SyncTransforms();
    // Offset (1, 0) turned a quarter and doubled: the centre is (10, 2), radius 1.
    EXPECT_EQ(Physics2D::OverlapPoint({10, 2.9f}), c);
    EXPECT_EQ(Physics2D::OverlapPoint({10.9f, 2}), c);
    // Here the circle would be if only the holder's move had arrived: centre (11, 0), radius 0.5,
    // reaching 11.5.
    EXPECT_EQ(Physics2D::OverlapPoint({11.4f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({10.75f, 2.75f}), nullptr) << "inside the bounding square only";

    BoxCollider2D* box = Box("plank", {0, -10}, {4, 0.5f});
    EXPECT_EQ(Physics2D::OverlapPoint({1.9f, -10}), box);
    box->transform()->SetEulerAngles({0, 0, 90});
    // The scale acts along the box's own axes before the turn: 4 by 0.5 becomes 4 by 1, then
    // stands upright. Applied after the turn it would give 0.5 wide and 8 tall, and the probe at x
    // = -0.45 would miss.
    box->transform()->SetLocalScale({1, 2, 1});
    Physics2D::SyncTransforms();
    // Now upright: 0.5 * 2 wide, 4 tall.
    EXPECT_EQ(Physics2D::OverlapPoint({1.9f, -10}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-0.45f, -8.1f}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({0.55f, -10}), nullptr);
}

TEST_F(Physics2DTest, ChangingTheShapeTakesEffectAtOnce) {
    CircleCollider2D* c = Circle("enemy", {0, 0}, 0.5f);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), nullptr);
    c->SetRadius(2);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), c);
    // Shrinking is checked as well as growing: 0.3 lies outside the new radius but inside both
    // earlier ones.
    c->SetRadius(0.25f);
    EXPECT_EQ(Physics2D::OverlapPoint({0.3f, 0}), nullptr);
    BoxCollider2D* b = Box("bg", {10, 0}, {1, 1});
    b->SetSize({4, 1});
    // The box now spans x from 10 + 1 - 2 = 9 to 13. Without the offset it would span 8 to 12, and
    // both probes below would give the opposite answer.
    b->SetOffset({1, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({12.9f, 0}), b);
    EXPECT_EQ(Physics2D::OverlapPoint({8.9f, 0}), nullptr);
}

TEST_F(Physics2DTest, ZeroDirectionRayFindsTheColliderUnderThePoint) {
    BoxCollider2D* bg = Box("BGCollider", {0, 0}, {6, 10}, 0);
    CircleCollider2D* enemy = Circle("enemy", {1, 1}, 0.5f, kEnemyLayer);

    // A ray without direction goes nowhere, so the length of 100 plays no part. It acts as a point
    // query that reports its own origin as the hit point, at distance 0.
    RaycastHit2D hit = Physics2D::Raycast({-2, 3}, {0, 0}, 100, 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, bg);
    EXPECT_EQ(hit.point, Vector2(-2, 3));
    EXPECT_EQ(hit.distance, 0);

    // Over the enemy: the mask decides which of the two the finger is on.
    EXPECT_EQ(Physics2D::Raycast({1, 1}, {0, 0}, 100, 1).collider, bg);
    EXPECT_EQ(Physics2D::Raycast({1, 1}, {0, 0}, 100, kEnemyMask).collider, enemy);
    EXPECT_EQ(Physics2D::Raycast({1, 1}, {0, 0}, 100).collider, bg) << "ties go to query order";

    EXPECT_FALSE(Physics2D::Raycast({3.5f, 0}, {0, 0}, 100)) << "empty space beside the box";
    // The point is 0.4 off the centre on both axes, a distance of about 0.566 against a radius of
    // 0.5. The mask keeps the background box, which does cover it, out of the answer.
    EXPECT_FALSE(Physics2D::Raycast({1.4f, 1.4f}, {0, 0}, 100, kEnemyMask)) << "inside the circle's bounds only";
    // A miss leaves the collider null, so callers may compare it without testing the hit first.
    EXPECT_EQ(Physics2D::Raycast({3.5f, 0}, {0, 0}, 100).collider, nullptr);
}

TEST_F(Physics2DTest, QueriesAreExactNotBoundingBoxes) {
    CircleCollider2D* c = Circle("enemy", {0, 0}, 1, kEnemyLayer);
    BoxCollider2D* b = Box("turned", {5, 0}, {2, 2});
    b->transform()->SetEulerAngles({0, 0, 45});
    Physics2D::SyncTransforms();

    // Just outside the circle's radius, well inside its bounding square.
    const Vector2 corner{0.72f, 0.72f};
    // The corner is about 1.018 from the centre and (0.7, 0.7) about 0.990, so the two probes
    // bracket the radius of 1. A query circle of 0.01 at the corner still falls short of the 0.018
    // gap.
    EXPECT_EQ(Physics2D::OverlapPoint(corner), nullptr);
    EXPECT_FALSE(Physics2D::Raycast(corner, {0, 0}));
    EXPECT_TRUE(Physics2D::OverlapCircleAll(corner, 0.01f).empty());
    EXPECT_EQ(Physics2D::OverlapPoint({0.7f, 0.7f}), c);
    // (1.5, 1.5) is about 2.121 from the centre, leaving 1.121 to the rim: a radius of 1.13
    // reaches it and 1.1 does not.
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 1.5f}, 1.13f).size(), 1u);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({1.5f, 1.5f}, 1.1f).empty());

    // The turned box is a diamond reaching 1.414 along the axes.
    EXPECT_EQ(Physics2D::OverlapPoint({5 + 1.4f, 0}), b);
    EXPECT_EQ(Physics2D::OverlapPoint({5 + 0.8f, 0.8f}), nullptr);
    // From (1.2, 1.2) off the centre the nearest side of the diamond is about 0.70 away, beyond
    // 0.3. From (1, 1) it is about 0.41, within 0.45.
    EXPECT_TRUE(Physics2D::OverlapCircleAll({5 + 1.2f, 1.2f}, 0.3f).empty());
    EXPECT_EQ(Physics2D::OverlapCircleAll({5 + 1.0f, 1.0f}, 0.45f).size(), 1u);

    // A ray past the circle's bounds corner misses; one through the rim hits it there.
    EXPECT_FALSE(Physics2D::Raycast({-3, 0.9f + 1.1f}, {1, -0.3f}, 100, kEnemyMask));
    // At height 0.6 the unit circle's left rim is at x = -0.8, since 0.36 + 0.64 = 1. Starting at
    // x = -3 the ray travels 2.2, and the normal points outward from the centre, here (-0.8, 0.6).
    RaycastHit2D hit = Physics2D::Raycast({-3, 0.6f}, {1, 0}, 100, kEnemyMask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, c);
    EXPECT_NEAR(hit.point.x, -0.8f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 0.6f, 1e-5f);
    EXPECT_NEAR(hit.distance, 2.2f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -0.8f, 1e-5f);
}

TEST_F(Physics2DTest, RayFindsTheNearestWithinItsLength) {
    CircleCollider2D* near = Circle("near", {4, 0}, 0.5f);
    BoxCollider2D* far = Box("far", {8, 0}, {1, 4});
    Circle("aside", {2, 3}, 0.5f);

    // The direction has length 2, yet the expected distance is 4 - 0.5 = 3.5: distances are in
    // world units, not in multiples of the direction.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near) << "nearest, though created first or not";
    EXPECT_FLOAT_EQ(hit.distance, 3.5f);

    near->SetEnabled(false);
    hit = Physics2D::Raycast({0, 0}, {1, 0});
    EXPECT_EQ(hit.collider, far);
    EXPECT_FLOAT_EQ(hit.distance, 7.5f);
    EXPECT_EQ(hit.normal, Vector2(-1, 0));

    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 7.4f)) << "short of the box";
    // The box's near face is at 8 - 0.5 = 7.5, so a ray of exactly that length still hits; the end
    // of the ray is included.
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 7.5f));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0})) << "nothing behind";

    hit = Physics2D::Raycast({8, 1}, {0, 1});
    EXPECT_EQ(hit.collider, far) << "starting inside";
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.point, Vector2(8, 1));
}

TEST_F(Physics2DTest, QueryOrderIsEnableOrderWhateverTheMoves) {
    std::vector<CircleCollider2D*> cs;
    for (int i = 0; i < 8; ++i) cs.push_back(Circle("c" + std::to_string(i), {static_cast<float>(i) * 0.1f, 0}, 0.5f));
    const std::vector<std::string> created{"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"};
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0.35f, 0}, 1)), created);

    // Shuffle them far apart and back in reverse: the broad phase rebuilds, the order holds.
    for (int i = 0; i < 8; ++i) cs[i]->transform()->SetPosition({50.0f * (i % 3), 40.0f * i});
    Physics2D::SyncTransforms();
    // Put back last to first and mirrored, c0 at 0.7 and c7 at 0. Results sorted by position or by
    // latest move would come out reversed.
    for (int i = 7; i >= 0; --i) cs[i]->transform()->SetPosition({0.7f - 0.1f * i, 0});
    Physics2D::SyncTransforms();
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0.35f, 0}, 1)), created);
    std::vector<Collider2D*> reused;
    // This overload fills the caller's vector and returns the number of hits.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.35f, 0}, 1, reused), 8);
    EXPECT_EQ(Names(reused), created);
    Collider2D* buffer[3];
    ASSERT_EQ(Physics2D::OverlapCircleNonAlloc({0.35f, 0}, 1, buffer, 3), 3);
    EXPECT_EQ(Names(buffer, 3), (std::vector<std::string>{"c0", "c1", "c2"}));

    // Switching one off and on again sends it to the back, as a pooled enemy re-spawning.
    cs[1]->SetEnabled(false);
    cs[1]->SetEnabled(true);
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0.35f, 0}, 1)),
              (std::vector<std::string>{"c0", "c2", "c3", "c4", "c5", "c6", "c7", "c1"}));
    Collider2D* under[8];
    // The outermost centres are 0.35 from the point and the radius is 0.5, so all eight lie under
    // it.
    ASSERT_EQ(Physics2D::OverlapPointNonAlloc({0.35f, 0}, under, 8), 8);
    EXPECT_EQ(Names(under, 8), (std::vector<std::string>{"c0", "c2", "c3", "c4", "c5", "c6", "c7", "c1"}));
}

// Every query (circles, a NonAlloc buffer, points, rays) checked against testing every
// collider's shape, while circles cross cell edges, stray far out (past where the crowd's
// cells reach), grow into big circles and shrink back, and are switched off and on.
class Physics2DAgainstEveryCollider : public Physics2DTest {
protected:
    // A test must list here every collider it creates. One left out would turn up in the queries
    // but not in the expected answers.
    std::vector<Collider2D*> all;

    // The list keeps colliders that are switched off, so inWorld has to filter them out; otherwise
    // their shapes would still count as expected hits.
    std::vector<Collider2D*> Expected(Vector2 centre, float radius, int mask) const {
        std::vector<Collider2D*> out;
        for (Collider2D* c : all)
            if (c->inWorld() && c->shape().OverlapsCircle(centre, radius) && ((mask >> c->layer()) & 1))
                out.push_back(c);
        std::sort(out.begin(), out.end(),
                  [](const Collider2D* a, const Collider2D* b) { return a->queryOrder() < b->queryOrder(); });
        return out;
    }
    // Fills in only the collider and the distance, which is all the caller compares. Equal
    // distances go to the lower queryOrder, the same tie rule the world query follows.
    RaycastHit2D ExpectedRay(Vector2 origin, Vector2 dir, float length, int mask) const {
        RaycastHit2D best;
        for (Collider2D* c : all) {
            float d;
            Vector2 n;
            // The shape test comes last in the condition, so d and n are read below only once it
            // has reported a hit.
            if (!c->inWorld() || !((mask >> c->layer()) & 1) || !c->shape().Raycast(origin, dir, length, d, n)) continue;
            if (!best || d < best.distance || (d == best.distance && c->queryOrder() < best.collider->queryOrder())) {
                best.collider = c;
                best.distance = d;
            }
        }
        return best;
    }
    void CheckAround(Vector2 at, const std::string& when) const {
        // Radius 0 reduces the circle test to a point test, which lets the same expected list
        // serve OverlapPoint as well.
        const float radii[] = {0, 0.25f, 1.0f, 1.5f, 4.0f};
        const int masks[] = {kEnemyMask, 1, ~0};
        for (float radius : radii)
            for (int mask : masks) {
                const std::string what = when + " at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                                         ") radius " + std::to_string(radius) + " mask " + std::to_string(mask);
                const std::vector<Collider2D*> expected = Expected(at, radius, mask);
                ASSERT_EQ(Names(Physics2D::OverlapCircleAll(at, radius, mask)), Names(expected)) << what;
                // Smaller than many of the expected lists, so the buffer must hold their first
                // three entries; shorter lists are compared whole.
                Collider2D* buffer[3];
                const int n = Physics2D::OverlapCircleNonAlloc(at, radius, buffer, 3, mask);
                ASSERT_EQ(Names(buffer, n),
                          Names(std::vector<Collider2D*>(expected.begin(),
                                                         expected.begin() + std::min<size_t>(3, expected.size()))))
                    << what;
                if (radius == 0) {
                    ASSERT_EQ(NameOf(Physics2D::OverlapPoint(at, mask)),
                              NameOf(expected.empty() ? nullptr : expected.front()))
                        << what;
                }
            }
        // All four have length one, as 0.36 + 0.64 = 1 for the slanted ones. The shapes and the
        // world query get the same vector, and their distances are compared for exact equality.
        const Vector2 directions[] = {{1, 0}, {0, -1}, {0.6f, 0.8f}, {-0.8f, 0.6f}};
        for (Vector2 dir : directions)
            for (float length : {3.0f, 1000.0f}) {
                const RaycastHit2D expected = ExpectedRay(at, dir, length, ~0);
                const RaycastHit2D hit = Physics2D::Raycast(at, dir, length);
                ASSERT_EQ(NameOf(hit.collider), NameOf(expected.collider))
                    << when << " ray from (" << at.x << ", " << at.y << ") along (" << dir.x << ", " << dir.y << ")";
                if (hit) {
                    ASSERT_EQ(hit.distance, expected.distance) << when;
                }
            }
    }
};

TEST_F(Physics2DAgainstEveryCollider, CellEdgesStraysAndGrowth) {
    // Circles on and about the edges of unit cells, on both sides of zero.
    const Vector2 spots[] = {{0, 0},    {1, 0},     {-1, 0},      {0.999f, 1}, {2, -2},   {-0.001f, 3},
                             {3.5f, 1}, {1, 1.75f}, {-2.5f, -2.5f}, {0.5f, 0.5f}, {4, 4.0f}, {-3, 2}};
    std::vector<CircleCollider2D*> circles;
    for (size_t i = 0; i < std::size(spots); ++i) {
        // Radii run from 0.2 to 0.4 in steps of 0.05, and every third circle is on layer 0: c7 has
        // radius 0.3 and is an enemy.
        circles.push_back(Circle("c" + std::to_string(i), spots[i], 0.2f + 0.05f * static_cast<float>(i % 5),
                                 i % 3 == 0 ? 0 : kEnemyLayer));
        all.push_back(circles.back());
    }
    all.push_back(Box("background", {0.5f, 0.5f}, {7.5f, 12.5f}, 0));
    const Vector2 probes[] = {{0, 0}, {1, 0.2f}, {-1.2f, 0.1f}, {2.1f, -1.9f}, {3.5f, 1}, {0.5f, 2}, {-2.5f, -2.4f}};
    // A fatal assertion leaves only the CheckAround call it fails in, so the remaining probes and
    // stages still run; the label tells which stage a message belongs to.
    auto checkAll = [&](const std::string& when) {
        for (Vector2 p : probes) CheckAround(p, when);
    };
    checkAll("placed");

    // One strays far out (past any block of cells a crowd needs) and comes back; one goes
    // farther than the cells' coordinates reach.
    circles[1]->transform()->SetPosition({100000, -250000});
    // 3e9 is beyond the largest 32-bit int, 2147483647, so a cell number computed for it without a
    // range check would overflow.
    circles[2]->transform()->SetPosition({-1e9f, 3e9f});
    Physics2D::SyncTransforms();
    checkAll("strayed");
    CheckAround({100000, -250000}, "strayed");
    // Floats this large are 64 or more apart, far more than the circle's radius of 0.3, so the
    // probe has to repeat the circle's exact coordinates to find it.
    CheckAround({-1e9f, 3e9f}, "strayed");
    circles[1]->transform()->SetPosition({1, 0.1f});
    circles[2]->transform()->SetPosition({-1, -0.1f});
    Physics2D::SyncTransforms();
    checkAll("back");

    // The crowd's cells grow to take in new ground while circles stand in them.
    circles[3]->transform()->SetPosition({60, 60});
    circles[4]->transform()->SetPosition({-70, 20});
    Physics2D::SyncTransforms();
    checkAll("spread");
    CheckAround({60, 60}, "spread");
    CheckAround({-70, 20}, "spread");

    // A circle grows past the grid's size (a boss) and shrinks back; one is scaled up by its
    // object; one is switched off and on again.
    circles[5]->SetRadius(3);
    // Its radius of 0.25 becomes 2 through the object's scale alone. Unlike SetRadius, a transform
    // change waits for the sync below.
    circles[6]->transform()->SetLocalScale({8, 8, 1});
    circles[7]->SetEnabled(false);
    Physics2D::SyncTransforms();
    checkAll("grown");
    circles[5]->SetRadius(0.3f);
    circles[6]->transform()->SetLocalScale({1, 1, 1});
    circles[7]->SetEnabled(true);
    Physics2D::SyncTransforms();
    checkAll("shrunk");

    // Every circle off (the grid empties), then back on.
    for (CircleCollider2D* c : circles) c->SetEnabled(false);
    // Only the background box is still in the world, so the queries must work with no circle
    // present. No sync is needed for switching off or on.
    checkAll("all off");
    for (CircleCollider2D* c : circles) c->SetEnabled(true);
    checkAll("all on");
}

}  // namespace
}  // namespace vex

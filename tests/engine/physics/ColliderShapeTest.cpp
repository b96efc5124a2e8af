// Exact shape tests behind every physics query: the corners of a shape's bounding box that
// lie outside the shape must never count.
#include <gtest/gtest.h>

#include "engine/physics/ColliderShape.h"

namespace vex {
namespace {

// Checks point, circle, ray and bounds queries on circles and boxes against results worked out by
// hand. The tests walk tables of cases, and each failure prints the case's description. The first
// two tables point at the shared shapes below, while the ray table holds its own. Many cases sit
// just inside or just outside a surface, or in a corner of the bounding box, where a test of
// bounds alone would answer wrongly.
const ColliderShape kCircle = ColliderShape::Circle({1, 1}, 1.0f);
// A 2 x 1 box turned 45 degrees about (0, 0).
const ColliderShape kTurnedBox = ColliderShape::Box({0, 0}, {1.0f, 0.5f}, kPi / 4);

struct PointCase {
    const char* what;
    const ColliderShape* shape;
    Vector2 point;
    bool inside;
};

// The rim counts as inside. On the diagonal an offset of 0.7 is 0.99 from the circle's centre and
// 0.8 is 1.13. The turned box has half sizes 1 and 0.5, so (0.69, 0.69) is 0.98 along its long
// axis and (-0.37, 0.37) is 0.52 across the short one.
TEST(ColliderShapeTest, ContainsPointIsExact) {
    const PointCase cases[] = {
        {"circle centre", &kCircle, {1, 1}, true},
        {"circle rim", &kCircle, {2, 1}, true},
        {"just past the rim", &kCircle, {2.01f, 1}, false},
        {"bounding-box corner of the circle", &kCircle, {1.8f, 1.8f}, false},
        {"inside near the diagonal", &kCircle, {1.7f, 1.7f}, true},
        {"box along its turned long axis", &kTurnedBox, {0.69f, 0.69f}, true},
        {"past the turned box's end", &kTurnedBox, {0.72f, 0.72f}, false},
        {"corner of the turned box's bounds", &kTurnedBox, {0.9f, -0.9f}, false},
        {"across the short axis", &kTurnedBox, {-0.3f, 0.3f}, true},
        {"just past the short side", &kTurnedBox, {-0.37f, 0.37f}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shape->ContainsPoint(c.point), c.inside) << c.what;
}

// Touching counts: centres 2 apart with radii 1 and 1 overlap. The circle at (1.3, 0) reaches into
// the turned box's bounds, yet lies 0.92 across the short axis, a gap of 0.42 against a radius of
// 0.3. The last case touches no edge and must still count.
TEST(ColliderShapeTest, OverlapsCircleIsExact) {
    struct Case {
        const char* what;
        const ColliderShape* shape;
        Vector2 centre;
        float radius;
        bool overlaps;
    } cases[] = {
        {"circles touching", &kCircle, {3, 1}, 1.0f, true},
        {"circles apart", &kCircle, {3.05f, 1}, 1.0f, false},
        {"diagonal gap inside both bounds", &kCircle, {2.5f, 2.5f}, 0.6f, false},
        {"diagonal overlap", &kCircle, {2.1f, 2.1f}, 0.6f, true},
        {"circle beyond the turned box's corner", &kTurnedBox, {1.3f, 0.0f}, 0.3f, false},
        {"circle reaching the turned box's end", &kTurnedBox, {1.0f, 1.0f}, 0.45f, true},
        {"circle inside the box", &kTurnedBox, {0.1f, 0.1f}, 0.05f, true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shape->OverlapsCircle(c.centre, c.radius), c.overlaps) << c.what;
}

// A ray starting inside a shape hits at distance 0 with a normal opposite to its direction. At
// height 0.95 the unit circle's surface is sqrt(1 - 0.9025) = 0.312 before its centre, hence 5 -
// 0.312. The two diagonal misses follow x + y = 1.6, which passes 1.13 from the origin, beyond the
// circle and the turned box's face at 1.
TEST(ColliderShapeTest, RaycastFindsTheSurface) {
    struct Case {
        const char* what;
        ColliderShape shape;
        Vector2 origin, dir;
        float maxDistance;
        bool hit;
        float distance;
        Vector2 normal;
    } cases[] = {
        {"circle head on", ColliderShape::Circle({5, 0}, 1), {0, 0}, {1, 0}, 100, true, 4, {-1, 0}},
        {"circle out of reach", ColliderShape::Circle({5, 0}, 1), {0, 0}, {1, 0}, 3.9f, false, 0, {}},
        {"circle behind the origin", ColliderShape::Circle({-5, 0}, 1), {0, 0}, {1, 0}, 100, false, 0, {}},
        {"passes the circle's bounds corner", ColliderShape::Circle({5, 0}, 1), {0, 0.95f}, {1, 0}, 100, true,
         5 - 0.3122499f, {-0.3122499f, 0.95f}},
        {"misses the circle by a hair", ColliderShape::Circle({5, 0}, 1), {0, 1.01f}, {1, 0}, 100, false, 0, {}},
        {"starts inside the circle", ColliderShape::Circle({0, 0}, 1), {0.5f, 0}, {0, 1}, 100, true, 0, {0, -1}},
        {"box from below", ColliderShape::Box({0, 3}, {1, 0.5f}, 0), {0, 0}, {0, 1}, 100, true, 2.5f, {0, -1}},
        {"box from the right", ColliderShape::Box({0, 0}, {1, 0.5f}, 0), {4, 0.2f}, {-1, 0}, 100, true, 3, {1, 0}},
        {"crosses the circle's bounds corner but misses", ColliderShape::Circle({0, 0}, 1), {-1, 2.6f}, {0.7071068f, -0.7071068f},
         100, false, 0, {}},
        {"turned box hit on its face", ColliderShape::Box({0, 0}, {1, 1}, kPi / 4), {-3, 0.5f}, {1, 0}, 100, true,
         3 - (1.4142136f - 0.5f), {-0.7071068f, 0.7071068f}},
        {"turned box missed across its bounds corner", ColliderShape::Box({0, 0}, {1, 1}, kPi / 4), {-1, 2.6f},
         {0.7071068f, -0.7071068f}, 100, false, 0, {}},
    };
    for (const auto& c : cases) {
        // No case expects a negative distance, so a hit that leaves this unset fails.
        float distance = -1;
        Vector2 normal;
        bool hit = c.shape.Raycast(c.origin, c.dir, c.maxDistance, distance, normal);
        // Stops at a wrong answer, because distance and normal mean nothing without a hit.
        ASSERT_EQ(hit, c.hit) << c.what;
        if (!hit) continue;
        EXPECT_NEAR(distance, c.distance, 1e-4f) << c.what;
        // Normalizing lets the table list a normal of any length; the empty ones belong to misses,
        // skipped above.
        Vector2 nOk = c.normal.Normalized();
        EXPECT_NEAR(normal.x, nOk.x, 1e-4f) << c.what;
        EXPECT_NEAR(normal.y, nOk.y, 1e-4f) << c.what;
    }
}

TEST(ColliderShapeTest, BoundsCoverTurnedBox) {
    Vector2 lo, hi;
    kTurnedBox.Bounds(lo, hi);
    // At 45 degrees both half sizes project equally onto each axis: 1.5 * 0.7071 = 1.06, the same
    // in x and y.
    float e = (1.0f + 0.5f) * 0.70710678f;
    EXPECT_NEAR(lo.x, -e, 1e-5f);
    EXPECT_NEAR(lo.y, -e, 1e-5f);
    EXPECT_NEAR(hi.x, e, 1e-5f);
    EXPECT_NEAR(hi.y, e, 1e-5f);
}

}  // namespace
}  // namespace vex

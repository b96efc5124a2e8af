#pragma once
// ColliderShape: a collider's outline in world space, a circle or a rotated box. The physics
// queries narrow the broad phase's candidates with these exact point, circle and ray tests,
// so a point inside a circle's bounding square but outside the circle is never reported.
#include "engine/core/Math.h"

namespace vex {

struct ColliderShape {
    enum class Kind { Circle, Box };

    Kind kind = Kind::Circle;
    Vector2 centre{};
    Vector2 axis{1, 0};       // the box's own x axis in world space (unit length)
    float radius = 0;         // circles
    Vector2 halfExtents{};    // boxes

    static ColliderShape Circle(Vector2 centre, float radius);
    // A box of the given half extents turned by angleRad (counter-clockwise) about its centre.
    static ColliderShape Box(Vector2 centre, Vector2 halfExtents, float angleRad);

    // Rotation of the box's x axis, in radians.
    float angle() const;
    // Boundaries count as inside for every test.
    bool ContainsPoint(Vector2 p) const;
    bool OverlapsCircle(Vector2 circleCentre, float circleRadius) const;
    // First point of the shape along a unit direction within maxDistance; an origin inside the
    // shape hits at distance 0 with the normal facing back along the ray.
    bool Raycast(Vector2 origin, Vector2 unitDirection, float maxDistance, float& distance, Vector2& normal) const;
    // The smallest axis-aligned box around the shape.
    void Bounds(Vector2& lower, Vector2& upper) const;

    // The circle tests themselves, for callers that keep circles as bare numbers (the
    // physics world's grid): the same answers as the shape's own tests, to the last bit.
    // `radius` is the circle's (not negative), `otherRadius` the query's, already made positive.
    static bool CircleMeetsCircle(Vector2 centre, float radius, Vector2 otherCentre, float otherRadius) {
        float sum = radius + otherRadius;
        return (otherCentre - centre).SqrMagnitude() <= sum * sum;
    }
    static bool CircleHoldsPoint(Vector2 centre, float radius, Vector2 p) {
        return (p - centre).SqrMagnitude() <= radius * radius;
    }

private:
    // World point to the box's own frame (relative to its centre).
    Vector2 ToLocal(Vector2 p) const;
    Vector2 ToLocalDirection(Vector2 v) const;
    Vector2 ToWorldDirection(Vector2 local) const;
};

}  // namespace vex

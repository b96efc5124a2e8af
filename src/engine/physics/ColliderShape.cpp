/*
 * Builds circles and turned boxes and answers exact point, circle and ray tests on them. Circles
 * are tested directly in world space. For a box the query is first carried into the box's own
 * frame, where its sides are axis-aligned, and a ray's normal is turned back at the end.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vex {

ColliderShape ColliderShape::Circle(Vector2 centre, float radius) {
    ColliderShape s;
    s.kind = Kind::Circle;
    s.centre = centre;
    s.radius = std::fabs(radius);
    return s;
}

ColliderShape ColliderShape::Box(Vector2 centre, Vector2 halfExtents, float angleRad) {
    ColliderShape s;
    s.kind = Kind::Box;
    s.centre = centre;
    s.axis = {std::cos(angleRad), std::sin(angleRad)};
    s.halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y)};
    return s;
}

float ColliderShape::angle() const { return std::atan2(axis.y, axis.x); }

Vector2 ColliderShape::ToLocal(Vector2 p) const { return ToLocalDirection(p - centre); }

Vector2 ColliderShape::ToLocalDirection(Vector2 v) const {
    // Dot products with axis and its perpendicular undo the box's turn: with axis (0, 1), world
    // (0, 1) becomes local (1, 0). This relies on axis having unit length.
    return {v.x * axis.x + v.y * axis.y, -v.x * axis.y + v.y * axis.x};
}

Vector2 ColliderShape::ToWorldDirection(Vector2 local) const {
    return {local.x * axis.x - local.y * axis.y, local.x * axis.y + local.y * axis.x};
}

bool ColliderShape::ContainsPoint(Vector2 p) const {
    if (kind == Kind::Circle) return CircleHoldsPoint(centre, radius, p);
    Vector2 l = ToLocal(p);
    return std::fabs(l.x) <= halfExtents.x && std::fabs(l.y) <= halfExtents.y;
}

bool ColliderShape::OverlapsCircle(Vector2 circleCentre, float circleRadius) const {
    float r = std::fabs(circleRadius);
    if (kind == Kind::Circle) return CircleMeetsCircle(centre, radius, circleCentre, r);
    // Nearest point of the box to the circle's centre, in the box's frame.
    Vector2 l = ToLocal(circleCentre);
    Vector2 nearest{Mathf::Clamp(l.x, -halfExtents.x, halfExtents.x), Mathf::Clamp(l.y, -halfExtents.y, halfExtents.y)};
    return (l - nearest).SqrMagnitude() <= r * r;
}

bool ColliderShape::Raycast(Vector2 origin, Vector2 dir, float maxDistance, float& distance, Vector2& normal) const {
    // A shape with a NaN or infinite part (a broken placement) is hit by nothing.
    if (!std::isfinite(centre.x + centre.y + axis.x + axis.y + radius + halfExtents.x + halfExtents.y)) return false;
    if (ContainsPoint(origin)) {
        distance = 0;
        normal = -dir;
        return true;
    }
    if (kind == Kind::Circle) {
        Vector2 m = origin - centre;
        // With a unit dir the crossings solve t² + 2bt + c = 0, and the smaller root is the entry.
        // Origin (-3, 0), dir (1, 0) and radius 1 about the world origin give b = -3, c = 8, disc
        // = 1, t = 2.
        float b = Vector2::Dot(m, dir);
        if (b > 0) return false;  // outside and heading away
        float c = m.SqrMagnitude() - radius * radius;
        float disc = b * b - c;
        // Written as a negated comparison so that a NaN also counts as a miss.
        if (!(disc >= 0)) return false;
        float t = std::max(-b - std::sqrt(disc), 0.0f);
        if (!(t <= maxDistance)) return false;
        distance = t;
        Vector2 n = origin + dir * t - centre;
        normal = n.Normalized();
        return true;
    }
    // Slabs in the box's own frame.
    Vector2 o = ToLocal(origin);
    Vector2 d = ToLocalDirection(dir);
    // The part of the ray inside every slab handled so far. From (-3, 0) along (1, 0), a box with
    // half extents (1, 1) narrows it to 2..4 on x.
    float lo = 0, hi = maxDistance;
    Vector2 enterNormal{};
    const float oc[2] = {o.x, o.y}, dc[2] = {d.x, d.y}, hc[2] = {halfExtents.x, halfExtents.y};
    for (int i = 0; i < 2; ++i) {
        // A ray parallel to these two faces never crosses them, so it either misses outright or
        // leaves lo and hi alone.
        if (std::fabs(dc[i]) < 1e-12f) {
            if (std::fabs(oc[i]) > hc[i]) return false;
            continue;
        }
        float inv = 1.0f / dc[i];
        float t1 = (-hc[i] - oc[i]) * inv;
        float t2 = (hc[i] - oc[i]) * inv;
        float side = -1;  // entering through the face on the negative side
        if (t1 > t2) {
            std::swap(t1, t2);
            side = 1;
        }
        // The face entered last is where the ray meets the box, so it supplies the normal; on a
        // tie the x face stays.
        if (t1 > lo) {
            lo = t1;
            enterNormal = i == 0 ? Vector2{side, 0} : Vector2{0, side};
        }
        hi = std::min(hi, t2);
        if (!(lo <= hi)) return false;
    }
    distance = lo;
    normal = ToWorldDirection(enterNormal);
    return true;
}

void ColliderShape::Bounds(Vector2& lower, Vector2& upper) const {
    Vector2 ext;
    if (kind == Kind::Circle) {
        ext = {radius, radius};
    } else {
        float c = std::fabs(axis.x), s = std::fabs(axis.y);
        // Each world axis sums the projections of both half extents: (2, 1) turned by 90 degrees
        // has c = 0, s = 1 and gives (1, 2).
        ext = {halfExtents.x * c + halfExtents.y * s, halfExtents.x * s + halfExtents.y * c};
    }
    lower = centre - ext;
    upper = centre + ext;
}

}  // namespace vex

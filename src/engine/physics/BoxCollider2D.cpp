#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace vex {

BoxCollider2D::BoxCollider2D(Vector2 size, Vector2 offset) : size_(size) { SetOffset(offset); }

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider2D::ComputeShape(const Affine3& m) const {
    Vector2 centre = m.MultiplyPoint(Vector3(offset()));
    // The box's half axes carried into the world; their lengths are the scaled half sizes
    // and the first one's direction is the turn (a mirrored object gives the same box).
    Vector2 u = m.MultiplyVector({size_.x * 0.5f, 0, 0});
    Vector2 v = m.MultiplyVector({0, size_.y * 0.5f, 0});
    float angle = 0;
    if (u.SqrMagnitude() > 1e-12f) angle = std::atan2(u.y, u.x);
    else if (v.SqrMagnitude() > 1e-12f) angle = std::atan2(v.y, v.x) - kPi * 0.5f;
    else angle = std::atan2(m.m[1][0], m.m[0][0]);
    return ColliderShape::Box(centre, {u.Magnitude(), v.Magnitude()}, angle);
}

}  // namespace vex

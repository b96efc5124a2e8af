#include "engine/physics/CircleCollider2D.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace vex {

CircleCollider2D::CircleCollider2D(float radius, Vector2 offset) : radius_(radius) { SetOffset(offset); }

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

ColliderShape CircleCollider2D::ComputeShape(const Affine3& m) const {
    Vector2 centre = m.MultiplyPoint(Vector3(offset()));
    float sx = Vector2(m.MultiplyVector({1, 0, 0})).Magnitude();
    float sy = Vector2(m.MultiplyVector({0, 1, 0})).Magnitude();
    return ColliderShape::Circle(centre, radius_ * std::max(sx, sy));
}

}  // namespace vex

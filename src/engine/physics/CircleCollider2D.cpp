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
    // The transform's point and vector products written out for a point and vectors with no
    // depth (every enemy refreshes this each step it walks), term for term as they are.
    const Vector2 o = offset();
    const float z = 0;
    Vector2 centre{m.m[0][0] * o.x + m.m[0][1] * o.y + m.m[0][2] * z + m.m[0][3],
                   m.m[1][0] * o.x + m.m[1][1] * o.y + m.m[1][2] * z + m.m[1][3]};
    // The larger of the lengths of the object's x and y axes in the world, worked out again
    // only when the object turned or scaled (an enemy walking only moves).
    const float linear[6] = {m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2]};
    if (!std::equal(linear, linear + 6, scaledBy_)) {
        const Vector2 ax{m.m[0][0] * 1.0f + m.m[0][1] * z + m.m[0][2] * z,
                         m.m[1][0] * 1.0f + m.m[1][1] * z + m.m[1][2] * z};
        const Vector2 ay{m.m[0][0] * z + m.m[0][1] * 1.0f + m.m[0][2] * z,
                         m.m[1][0] * z + m.m[1][1] * 1.0f + m.m[1][2] * z};
        scale_ = std::max(ax.Magnitude(), ay.Magnitude());
        std::copy(linear, linear + 6, scaledBy_);
    }
    return ColliderShape::Circle(centre, radius_ * scale_);
}

}  // namespace vex

#pragma once
// CircleCollider2D: a round collider, the shape every enemy carries so towers and power-ups
// find it with circle queries. Its world radius grows with the larger of the object's x and
// y scales.
#include <cmath>

#include "engine/physics/Collider2D.h"

namespace vex {

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius, Vector2 offset = {});

    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    ColliderShape ComputeShape(const Affine3& localToWorld) const override;

private:
    float radius_ = 0.5f;
    // The world scale last worked out and the turn and scale it was worked out for (NaN: not
    // yet), so that a move alone does not work it out again.
    mutable float scale_ = 1;
    mutable float scaledBy_[6] = {NAN, NAN, NAN, NAN, NAN, NAN};
};

}  // namespace vex

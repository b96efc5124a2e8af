#pragma once
// BoxCollider2D: a rectangular collider that turns and scales with its object, such as the
// battlefield's background area that aimed power-ups are fired at.
#include "engine/physics/Collider2D.h"

namespace vex {

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vector2 size, Vector2 offset = {});

    // Full width and height in the object's own space.
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);

protected:
    ColliderShape ComputeShape(const Affine3& localToWorld) const override;

private:
    Vector2 size_{1, 1};
};

}  // namespace vex

#pragma once
// Collider2D: the base of the 2D shapes that the physics queries find: the enemies' circles
// that towers and power-ups look for, the battlefield's background box that aimed power-ups
// touch, the pickups a finger collects. While it is enabled on an active object it stands in
// the one physics world where its object stands; disabling it or deactivating its object
// takes it out of every query until it is enabled again. It belongs to its object's layer.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

namespace vex {

struct Affine3;
class Transform;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // Centre of the shape in the object's own space.
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    // The object's physics layer (0..31); a query's layer mask has this bit set to see it.
    int layer() const;

    // The shape in world space as of the last sync (or of the moment it was enabled).
    const ColliderShape& shape() const { return shape_; }
    // True while the collider takes part in queries.
    bool inWorld() const { return registryIndex_ >= 0; }
    // Exact test of a world point against shape(); the touch check of a single collider.
    bool OverlapPoint(Vector2 point) const { return inWorld() && shape_.ContainsPoint(point); }
    // Rises every time a collider is enabled; queries report colliders in this order.
    uint64_t queryOrder() const { return queryOrder_; }

protected:
    Collider2D() = default;
    void OnEnable() override;
    void OnDisable() override;

    // The world-space shape for the object's current placement.
    virtual ColliderShape ComputeShape(const Affine3& localToWorld) const = 0;
    // Subclasses call this after changing a field that shapes the collider.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    // Recomputes shape() from the transform and moves its entry in the world there.
    void Refresh();

    Vector2 offset_{};
    ColliderShape shape_{};
    int proxy_ = -1;  // its entry in the world's tree (boxes, big circles), or -1
    int cell_ = -1;   // its grid cell (small circles), or -1
    int slot_ = -1;   // its place in that cell's list
    uint64_t queryOrder_ = 0;
    uint32_t syncedVersion_ = 0;
    const Transform* placedBy_ = nullptr;  // its object's transform, kept while in the world
    int registryIndex_ = -1;  // its place in the world's list while it takes part in queries
};

}  // namespace vex

/*
 * Keeps a collider's entry in the one physics world from enabling to disabling or destruction, and
 * places it again when its offset or a subclass's dimensions change.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace vex {

Collider2D::~Collider2D() {
    if (registryIndex_ >= 0) PhysicsWorld::Instance().Remove(this);
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    ShapeChanged();
}

int Collider2D::layer() const { return gameObject() ? gameObject()->layer() : 0; }

void Collider2D::OnEnable() { PhysicsWorld::Instance().Add(this); }

void Collider2D::OnDisable() { PhysicsWorld::Instance().Remove(this); }

void Collider2D::ShapeChanged() {
    // A constructor's SetOffset stops here: placedBy_ is still null before the collider first
    // enters the world.
    if (registryIndex_ >= 0) Refresh();
}

void Collider2D::Refresh() {
    // Saved before shape_ is overwritten, since Place takes the old centre too.
    const Vector2 previousCentre = shape_.centre;
    shape_ = ComputeShape(placedBy_->localToWorld());
    syncedVersion_ = placedBy_->version();
    PhysicsWorld::Instance().Place(this, std::isfinite(previousCentre.x) && std::isfinite(previousCentre.y)
                                             ? previousCentre
                                             : shape_.centre);
}

}  // namespace vex

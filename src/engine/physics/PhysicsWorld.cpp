#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

namespace vex {

namespace {
// A collider of zero size still gets a sliver of bounds, so its tree entry is well formed.
constexpr float kMinExtent = 1e-4f;

bool IsPlaceable(const ColliderShape& s) {
    return std::isfinite(s.centre.x) && std::isfinite(s.centre.y) && std::isfinite(s.axis.x) &&
           std::isfinite(s.axis.y) && std::isfinite(s.radius) && std::isfinite(s.halfExtents.x) &&
           std::isfinite(s.halfExtents.y);
}

b2AABB BoundsOf(const ColliderShape& s) {
    Vector2 lower, upper;
    s.Bounds(lower, upper);
    b2AABB box;
    box.lowerBound.Set(std::min(lower.x, s.centre.x - kMinExtent), std::min(lower.y, s.centre.y - kMinExtent));
    box.upperBound.Set(std::max(upper.x, s.centre.x + kMinExtent), std::max(upper.y, s.centre.y + kMinExtent));
    return box;
}
}  // namespace

PhysicsWorld& PhysicsWorld::Instance() {
    // Deliberately never destroyed (still reachable, so not a leak): colliders of objects that
    // survive until static destruction may be torn down after any other static.
    static PhysicsWorld* instance = new PhysicsWorld();
    return *instance;
}

PhysicsWorld::PhysicsWorld() : tree_(std::make_unique<b2DynamicTree>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(Collider2D* c) {
    if (c->proxy_ >= 0) return;
    c->queryOrder_ = ++nextOrder_;
    c->shape_ = c->ComputeShape(c->transform()->localToWorld());
    c->syncedVersion_ = c->transform()->version();
    // A broken placement (NaN, infinity) never reaches the tree: the entry waits at the
    // origin with a sliver of bounds, and the exact tests keep it out of every answer.
    const ColliderShape& placed = IsPlaceable(c->shape_) ? c->shape_ : ColliderShape{c->shape_.kind};
    c->proxy_ = tree_->CreateProxy(BoundsOf(placed), c);
    c->registryIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
}

void PhysicsWorld::Remove(Collider2D* c) {
    if (c->proxy_ < 0) return;
    tree_->DestroyProxy(c->proxy_);
    c->proxy_ = -1;
    int i = c->registryIndex_;
    if (i >= 0 && i < static_cast<int>(colliders_.size()) && colliders_[i] == c) {
        colliders_[i] = colliders_.back();
        colliders_[i]->registryIndex_ = i;
        colliders_.pop_back();
    }
    c->registryIndex_ = -1;
}

void PhysicsWorld::Place(Collider2D* c, Vector2 previousCentre) {
    if (c->proxy_ < 0) return;
    // A broken placement stays out of the tree rather than spoil it; its exact tests fail,
    // so queries do not find it until it is placed sensibly again.
    if (!IsPlaceable(c->shape_)) return;
    const b2AABB box = BoundsOf(c->shape_);
    const b2Vec2 displacement(c->shape_.centre.x - previousCentre.x, c->shape_.centre.y - previousCentre.y);
    // An entry whose enlarged bounds still hold the collider stays where it is.
    tree_->MoveProxy(c->proxy_, box, displacement);
}

void PhysicsWorld::SyncTransforms() {
    for (Collider2D* c : colliders_)
        if (c->transform()->version() != c->syncedVersion_) c->Refresh();
}

}  // namespace vex

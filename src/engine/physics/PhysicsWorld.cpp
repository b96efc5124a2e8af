#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

namespace vex {

namespace {
// Box2D takes zero sizes, but a sliver keeps its bounding boxes well formed.
constexpr float kMinExtent = 1e-4f;

// Gives a Box2D circle or box (centred on its body) the collider's world size.
void FitShape(b2Shape* shape, const ColliderShape& s) {
    if (s.kind == ColliderShape::Kind::Circle) {
        auto* circle = static_cast<b2CircleShape*>(shape);
        circle->m_p.SetZero();
        circle->m_radius = std::max(s.radius, kMinExtent);
    } else {
        static_cast<b2PolygonShape*>(shape)->SetAsBox(std::max(s.halfExtents.x, kMinExtent),
                                                      std::max(s.halfExtents.y, kMinExtent));
    }
}

bool IsPlaceable(const ColliderShape& s) {
    return std::isfinite(s.centre.x) && std::isfinite(s.centre.y) && std::isfinite(s.axis.x) &&
           std::isfinite(s.axis.y) && std::isfinite(s.radius) && std::isfinite(s.halfExtents.x) &&
           std::isfinite(s.halfExtents.y);
}
}  // namespace

PhysicsWorld& PhysicsWorld::Instance() {
    // Deliberately never destroyed (still reachable, so not a leak): colliders of objects that
    // survive until static destruction may be torn down after any other static.
    static PhysicsWorld* instance = new PhysicsWorld();
    return *instance;
}

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))) {
    world_->SetAllowSleeping(false);
    world_->SetContinuousPhysics(false);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(Collider2D* c) {
    if (c->body_) return;
    c->queryOrder_ = ++nextOrder_;
    c->shape_ = c->ComputeShape(c->transform()->localToWorld());
    c->syncedVersion_ = c->transform()->version();

    // A broken placement (NaN, infinity) never reaches the broad phase: the body waits at
    // the origin with a sliver of a shape, and the exact tests keep it out of every answer.
    const bool placeable = IsPlaceable(c->shape_);
    b2BodyDef bd;
    bd.type = b2_staticBody;
    if (placeable) {
        bd.position.Set(c->shape_.centre.x, c->shape_.centre.y);
        bd.angle = c->shape_.angle();
    }
    bd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    b2Body* body = world_->CreateBody(&bd);

    b2CircleShape circle;
    b2PolygonShape box;
    b2Shape* shape = c->shape_.kind == ColliderShape::Kind::Circle ? static_cast<b2Shape*>(&circle) : &box;
    FitShape(shape, placeable ? c->shape_ : ColliderShape{c->shape_.kind});
    b2FixtureDef fd;
    fd.isSensor = true;
    fd.shape = shape;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    body->CreateFixture(&fd);

    c->body_ = body;
    c->registryIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    movesPending_ = true;
}

void PhysicsWorld::Remove(Collider2D* c) {
    if (!c->body_) return;
    world_->DestroyBody(c->body_);
    c->body_ = nullptr;
    int i = c->registryIndex_;
    if (i >= 0 && i < static_cast<int>(colliders_.size()) && colliders_[i] == c) {
        colliders_[i] = colliders_.back();
        colliders_[i]->registryIndex_ = i;
        colliders_.pop_back();
    }
    c->registryIndex_ = -1;
}

void PhysicsWorld::Place(Collider2D* c) {
    if (!c->body_) return;
    // A broken placement stays out of the broad phase rather than spoil it; its exact tests
    // fail, so queries do not find it until it is placed sensibly again.
    if (!IsPlaceable(c->shape_)) return;
    FitShape(c->body_->GetFixtureList()->GetShape(), c->shape_);
    // SetTransform recomputes the fixture's bounding box from the (possibly resized) shape.
    c->body_->SetTransform(b2Vec2(c->shape_.centre.x, c->shape_.centre.y), c->shape_.angle());
    movesPending_ = true;
}

void PhysicsWorld::SyncTransforms() {
    for (Collider2D* c : colliders_)
        if (c->transform()->version() != c->syncedVersion_) c->Refresh();
    if (movesPending_) FlushMoves();
}

namespace {
// Static sensors never touch, so the pairs the broad phase finds are dropped unread.
struct IgnorePairs {
    void AddPair(void*, void*) {}
};
}  // namespace

void PhysicsWorld::FlushMoves() {
    // Pairing the moved entries is how Box2D empties its move buffer. The broad phase is
    // reached through the world's read-only accessor; the world itself is not const.
    IgnorePairs ignore;
    const_cast<b2BroadPhase&>(world_->GetContactManager().m_broadPhase).UpdatePairs(&ignore);
    movesPending_ = false;
}

}  // namespace vex

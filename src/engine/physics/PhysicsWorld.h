#pragma once
// PhysicsWorld: the one physics world behind Physics2D and the colliders (a documented
// singleton). Nothing in it is ever simulated: it serves queries only, so it holds just
// what queries need, Box2D's bounding-volume tree with one entry per live collider (its
// bounds, a little enlarged, so that small moves change nothing in the tree), the list of
// colliders taking part in queries, and it moves their entries when their objects move.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

class b2DynamicTree;

namespace vex {

class Collider2D;

class PhysicsWorld {
public:
    // Created on first use and kept for the life of the program, so colliders torn down during
    // program exit never outlive it.
    static PhysicsWorld& Instance();

    // The tree of the colliders' enlarged bounds; each entry's user data is its Collider2D.
    const b2DynamicTree& tree() const { return *tree_; }
    // The colliders in queries, in no particular order.
    const std::vector<Collider2D*>& colliders() const { return colliders_; }

    // Puts a collider into the world where its object stands (its OnEnable).
    void Add(Collider2D* collider);
    // Takes it out (its OnDisable or destruction).
    void Remove(Collider2D* collider);
    // Moves a collider's entry to its freshly computed shape, which was centred on
    // previousCentre before (the way it moves lets the tree stretch its entry ahead of it).
    void Place(Collider2D* collider, Vector2 previousCentre);
    // Refreshes the colliders whose transforms changed since their last sync.
    void SyncTransforms();

private:
    PhysicsWorld();
    ~PhysicsWorld();
    std::unique_ptr<b2DynamicTree> tree_;
    std::vector<Collider2D*> colliders_;
    uint64_t nextOrder_ = 0;
};

}  // namespace vex

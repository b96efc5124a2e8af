#pragma once
// PhysicsWorld: the one physics world behind Physics2D and the colliders (a documented
// singleton). It owns the Box2D world in which every live collider is a sensor on a static
// body, keeps the list of colliders taking part in queries, and moves their bodies when
// their objects move. The world is never stepped: it serves queries only.
#include <cstdint>
#include <memory>
#include <vector>

class b2World;

namespace vex {

class Collider2D;

class PhysicsWorld {
public:
    // Created on first use and kept for the life of the program, so colliders torn down during
    // program exit never outlive it.
    static PhysicsWorld& Instance();

    b2World& world() { return *world_; }
    // The colliders in queries, in no particular order.
    const std::vector<Collider2D*>& colliders() const { return colliders_; }

    // Puts a collider into the world where its object stands (its OnEnable).
    void Add(Collider2D* collider);
    // Takes it out (its OnDisable or destruction).
    void Remove(Collider2D* collider);
    // Moves a collider's body to its freshly computed shape.
    void Place(Collider2D* collider);
    // Refreshes the colliders whose transforms changed since their last sync.
    void SyncTransforms();

private:
    PhysicsWorld();
    ~PhysicsWorld();
    // Hands the broad phase's record of moved entries back to Box2D; without stepping the
    // world that record would only grow.
    void FlushMoves();

    std::unique_ptr<b2World> world_;
    std::vector<Collider2D*> colliders_;
    uint64_t nextOrder_ = 0;
    bool movesPending_ = false;
};

}  // namespace vex

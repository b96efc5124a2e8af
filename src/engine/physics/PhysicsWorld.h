#pragma once
// PhysicsWorld: the one physics world behind Physics2D and the colliders (a documented
// singleton). Nothing in it is ever simulated: it serves queries only, so it holds just what
// queries need. Small circles (every enemy, every pickup) stand in a uniform grid of square
// cells over the ground they walk, each cell a flat list of their centres, radii and query
// order, so a tower's circle query reads a few cells of packed numbers and a creeping enemy
// only rewrites its own slot; it changes cells when its centre crosses into another. The
// grid covers a block of cells that grows to take in new ground, up to a limit. Boxes, big
// circles (the battlefield's background) and circles beyond the grid's limit stand in
// Box2D's bounding-volume tree, their bounds a little enlarged so that small moves change
// nothing in it. It keeps the list of colliders taking part in queries and moves their
// entries when their objects move.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

class b2DynamicTree;

namespace vex {

class Collider2D;
class GameObject;

class PhysicsWorld {
public:
    // Side of a grid cell in world units: about twice an enemy's width, so a tower's reach
    // spans four or five cells each way.
    static constexpr float kCellSize = 1.0f;
    // Circles up to this radius stand in the grid; boxes and bigger circles in the tree.
    static constexpr float kGridRadius = 1.0f;

    // One small circle in a cell, with all a circle or point query reads before it knows
    // the circle is a hit.
    struct Slot {
        Vector2 centre;
        float radius;
        uint64_t order;          // its collider's queryOrder()
        Collider2D* collider;
        const GameObject* object;  // whose layer the query's mask is checked against
    };
    using Cell = std::vector<Slot>;
    // A block of cells, both corners included (empty when x0 > x1 or y0 > y1).
    struct CellRange {
        int32_t x0, y0, x1, y1;
    };

    // Created on first use and kept for the life of the program, so colliders torn down during
    // program exit never outlive it.
    static PhysicsWorld& Instance();

    // The tree of the enlarged bounds of boxes, big circles and circles beyond the grid's
    // limit; each entry's user data is its Collider2D.
    const b2DynamicTree& tree() const { return *tree_; }
    // The colliders in queries, in no particular order.
    const std::vector<Collider2D*>& colliders() const { return colliders_; }

    // At least the radius of every circle in the grid: how far beyond a query's own bounds a
    // grid circle's centre may stand and still touch it.
    float gridReach() const { return gridReach_; }
    // The cells of the grid whose circles may stand in the axis-aligned box from lower to upper
    // (a box with a NaN or infinite side spans the whole grid).
    CellRange CellsAround(Vector2 lower, Vector2 upper) const;
    // The cell at (x, y), which must lie in the grid.
    const Cell& CellAt(int32_t x, int32_t y) const {
        return cells_[static_cast<size_t>(y - originY_) * static_cast<size_t>(width_) +
                      static_cast<size_t>(x - originX_)];
    }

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

    // The grid's cell index of the cell at (x, y), taking the grid out to it first if it
    // lies beyond; -1 when that would make the grid too big.
    int CellIndexOf(int32_t x, int32_t y);
    // A small circle still in its cell only rewrites its own slot; false when it is not that.
    bool RewriteSlot(Collider2D* c);
    void PutInCell(Collider2D* c, int cell);
    void TakeFromCell(Collider2D* c);
    void TakeFromTree(Collider2D* c);
    void PutInTree(Collider2D* c, Vector2 previousCentre);

    std::unique_ptr<b2DynamicTree> tree_;
    std::vector<Collider2D*> colliders_;
    // The grid: width_ x height_ cells from the cell at (originX_, originY_), row by row.
    std::vector<Cell> cells_;
    int32_t originX_ = 0, originY_ = 0, width_ = 0, height_ = 0;
    int gridCount_ = 0;
    float gridReach_ = 0;
    uint64_t nextOrder_ = 0;
};

}  // namespace vex

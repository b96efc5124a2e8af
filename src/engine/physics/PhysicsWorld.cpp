#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

namespace vex {

namespace {
// A collider of zero size still gets a sliver of bounds, so its tree entry is well formed.
constexpr float kMinExtent = 1e-4f;
// Cell coordinates stop here, far beyond any grid.
constexpr float kLastCell = 16777216.0f;  // 2^24
// The most cells the grid covers (a 256 x 256 unit field at one unit a cell); circles that
// wander beyond stand in the tree.
constexpr int64_t kMostCells = 65536;
// How many cells the grid reaches past a circle that takes it out to new ground, so the
// next circles there find it ready.
constexpr int32_t kGrowthMargin = 8;

// All parts finite (an infinity or NaN anywhere leaves a NaN among the differences); a
// circle's axis and half extents are fixed, so only its centre and radius are looked at.
bool IsPlaceable(const ColliderShape& s) {
    const float centre = (s.centre.x - s.centre.x) + (s.centre.y - s.centre.y);
    const float size = s.radius - s.radius;
    if (s.kind == ColliderShape::Kind::Circle) return centre + size == 0;
    const float box = (s.axis.x - s.axis.x) + (s.axis.y - s.axis.y) + (s.halfExtents.x - s.halfExtents.x) +
                      (s.halfExtents.y - s.halfExtents.y);
    return centre + size + box == 0;
}

bool BelongsInGrid(const ColliderShape& s) {
    return s.kind == ColliderShape::Kind::Circle && s.radius <= PhysicsWorld::kGridRadius;
}

b2AABB BoundsOf(const ColliderShape& s) {
    Vector2 lower, upper;
    s.Bounds(lower, upper);
    b2AABB box;
    box.lowerBound.Set(std::min(lower.x, s.centre.x - kMinExtent), std::min(lower.y, s.centre.y - kMinExtent));
    box.upperBound.Set(std::max(upper.x, s.centre.x + kMinExtent), std::max(upper.y, s.centre.y + kMinExtent));
    return box;
}

// The cell column (or row) of a coordinate, rounded down; a NaN counts as below every cell.
int32_t CellOf(float v) {
    float c = v * (1.0f / PhysicsWorld::kCellSize);
    c = c >= -kLastCell ? std::min(c, kLastCell) : -kLastCell;
    int32_t i = static_cast<int32_t>(c);
    return i - (static_cast<float>(i) > c ? 1 : 0);
}
// The same, a NaN counting as above every cell.
int32_t CellOfUpper(float v) {
    float c = v * (1.0f / PhysicsWorld::kCellSize);
    return c <= kLastCell ? CellOf(v) : static_cast<int32_t>(kLastCell);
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

PhysicsWorld::CellRange PhysicsWorld::CellsAround(Vector2 lower, Vector2 upper) const {
    return {std::max(CellOf(lower.x), originX_), std::max(CellOf(lower.y), originY_),
            std::min(CellOfUpper(upper.x), originX_ + width_ - 1),
            std::min(CellOfUpper(upper.y), originY_ + height_ - 1)};
}

int PhysicsWorld::CellIndexOf(int32_t x, int32_t y) {
    auto inside = [this](int32_t cx, int32_t cy) {
        return cx >= originX_ && cx < originX_ + width_ && cy >= originY_ && cy < originY_ + height_;
    };
    if (!inside(x, y)) {
        // Take the grid out to the new ground (with a margin round it), or as near as the
        // limit allows; beyond that the circle goes to the tree.
        const bool empty = width_ == 0;
        int64_t x0 = empty ? x : std::min(originX_, x), y0 = empty ? y : std::min(originY_, y);
        int64_t x1 = empty ? x : std::max(originX_ + width_ - 1, x), y1 = empty ? y : std::max(originY_ + height_ - 1, y);
        bool grown = false;
        for (int32_t margin : {kGrowthMargin, 0}) {
            const int64_t w = x1 - x0 + 1 + 2 * margin, h = y1 - y0 + 1 + 2 * margin;
            if (w * h > kMostCells) continue;
            const int32_t nx = static_cast<int32_t>(std::max<int64_t>(x0 - margin, -static_cast<int64_t>(kLastCell)));
            const int32_t ny = static_cast<int32_t>(std::max<int64_t>(y0 - margin, -static_cast<int64_t>(kLastCell)));
            std::vector<Cell> cells(static_cast<size_t>(w * h));
            for (int32_t cy = 0; cy < height_; ++cy)
                for (int32_t cx = 0; cx < width_; ++cx) {
                    const size_t to = static_cast<size_t>(cy + originY_ - ny) * static_cast<size_t>(w) +
                                      static_cast<size_t>(cx + originX_ - nx);
                    cells[to] = std::move(cells_[static_cast<size_t>(cy) * static_cast<size_t>(width_) +
                                                 static_cast<size_t>(cx)]);
                    for (Slot& slot : cells[to]) slot.collider->cell_ = static_cast<int>(to);
                }
            cells_ = std::move(cells);
            originX_ = nx;
            originY_ = ny;
            width_ = static_cast<int32_t>(w);
            height_ = static_cast<int32_t>(h);
            grown = true;
            break;
        }
        if (!grown) return -1;
    }
    return static_cast<int>(static_cast<size_t>(y - originY_) * static_cast<size_t>(width_) +
                            static_cast<size_t>(x - originX_));
}

void PhysicsWorld::PutInCell(Collider2D* c, int cell) {
    Cell& slots = cells_[static_cast<size_t>(cell)];
    c->cell_ = cell;
    c->slot_ = static_cast<int>(slots.size());
    slots.push_back({c->shape_.centre, c->shape_.radius, c->queryOrder_, c, c->gameObject()});
    ++gridCount_;
}

void PhysicsWorld::TakeFromCell(Collider2D* c) {
    if (c->cell_ < 0) return;
    Cell& slots = cells_[static_cast<size_t>(c->cell_)];
    const size_t i = static_cast<size_t>(c->slot_);
    if (i + 1 != slots.size()) {
        slots[i] = slots.back();
        slots[i].collider->slot_ = static_cast<int>(i);
    }
    slots.pop_back();
    c->cell_ = -1;
    c->slot_ = -1;
    --gridCount_;
}

void PhysicsWorld::TakeFromTree(Collider2D* c) {
    if (c->proxy_ < 0) return;
    tree_->DestroyProxy(c->proxy_);
    c->proxy_ = -1;
}

void PhysicsWorld::Add(Collider2D* c) {
    if (c->registryIndex_ >= 0) return;
    c->queryOrder_ = ++nextOrder_;
    c->placedBy_ = c->transform();
    c->shape_ = c->ComputeShape(c->placedBy_->localToWorld());
    c->syncedVersion_ = c->placedBy_->version();
    c->registryIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    Place(c, c->shape_.centre);
}

void PhysicsWorld::Remove(Collider2D* c) {
    if (c->registryIndex_ < 0) return;
    TakeFromCell(c);
    TakeFromTree(c);
    // An empty grid (between waves, an unloaded scene) keeps its cells for the circles that
    // come next; only its reach shrinks back to theirs.
    if (gridCount_ == 0) gridReach_ = 0;
    int i = c->registryIndex_;
    if (i < static_cast<int>(colliders_.size()) && colliders_[static_cast<size_t>(i)] == c) {
        colliders_[static_cast<size_t>(i)] = colliders_.back();
        colliders_[static_cast<size_t>(i)]->registryIndex_ = i;
        colliders_.pop_back();
    }
    c->registryIndex_ = -1;
}

void PhysicsWorld::PutInTree(Collider2D* c, Vector2 previousCentre) {
    TakeFromCell(c);
    const b2AABB box = BoundsOf(c->shape_);
    if (c->proxy_ < 0) {
        c->proxy_ = tree_->CreateProxy(box, c);
        return;
    }
    const ColliderShape& s = c->shape_;
    const b2Vec2 displacement(s.centre.x - previousCentre.x, s.centre.y - previousCentre.y);
    // An entry whose enlarged bounds still hold the collider stays where it is.
    tree_->MoveProxy(c->proxy_, box, displacement);
}

bool PhysicsWorld::RewriteSlot(Collider2D* c) {
    const ColliderShape& s = c->shape_;
    if (c->cell_ < 0 || !BelongsInGrid(s) || !IsPlaceable(s)) return false;
    const int32_t x = CellOf(s.centre.x), y = CellOf(s.centre.y);
    if (x < originX_ || x >= originX_ + width_ || y < originY_ || y >= originY_ + height_ ||
        static_cast<size_t>(c->cell_) !=
            static_cast<size_t>(y - originY_) * static_cast<size_t>(width_) + static_cast<size_t>(x - originX_))
        return false;
    Slot& slot = cells_[static_cast<size_t>(c->cell_)][static_cast<size_t>(c->slot_)];
    slot.centre = s.centre;
    slot.radius = s.radius;
    gridReach_ = std::max(gridReach_, s.radius);
    return true;
}

void PhysicsWorld::Place(Collider2D* c, Vector2 previousCentre) {
    if (c->registryIndex_ < 0) return;
    const ColliderShape& s = c->shape_;
    // A broken placement (NaN, infinity) stays out of the grid and the tree rather than spoil
    // them: queries do not find it until it is placed sensibly again.
    if (!IsPlaceable(s)) {
        TakeFromCell(c);
        TakeFromTree(c);
        return;
    }
    if (!BelongsInGrid(s)) {
        PutInTree(c, previousCentre);
        return;
    }
    if (RewriteSlot(c)) return;
    const int32_t x = CellOf(s.centre.x), y = CellOf(s.centre.y);
    TakeFromCell(c);
    const int cell = CellIndexOf(x, y);
    if (cell < 0) {
        PutInTree(c, previousCentre);
        return;
    }
    TakeFromTree(c);
    gridReach_ = std::max(gridReach_, s.radius);
    PutInCell(c, cell);
}

void PhysicsWorld::SyncTransforms() {
    for (Collider2D* c : colliders_) {
        if (c->placedBy_->version() == c->syncedVersion_) continue;
        const Vector2 previousCentre = c->shape_.centre;
        c->shape_ = c->ComputeShape(c->placedBy_->localToWorld());
        c->syncedVersion_ = c->placedBy_->version();
        if (RewriteSlot(c)) continue;
        Place(c, std::isfinite(previousCentre.x) && std::isfinite(previousCentre.y) ? previousCentre : c->shape_.centre);
    }
}

}  // namespace vex

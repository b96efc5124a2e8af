#include "engine/physics/Physics2D.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace vex {

namespace {

// Rays asked to go on for ever stop here (world units), far beyond any battlefield.
constexpr float kLongestRay = 1.0e6f;

bool InMask(int layer, int layerMask) {
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

int LayerOf(const GameObject* object) { return object ? object->layer() : 0; }

// InMask without branches, for the grid's passes.
bool SeenBy(int layer, int layerMask) {
    const uint32_t bit = (static_cast<uint32_t>(layerMask) >> (static_cast<uint32_t>(layer) & 31u)) & 1u;
    return (bit & (static_cast<uint32_t>(layer) < 32u ? 1u : 0u)) != 0;
}

// How many of a cell's circles one pass of a grid query takes at a time.
constexpr size_t kPassLength = 64;

Collider2D* ColliderOf(int32 proxyId) {
    return static_cast<Collider2D*>(PhysicsWorld::Instance().tree().GetUserData(proxyId));
}

// Query results go to a sink, which says whether it still wants a collider of a given query
// order before the collider's layer is read: the layer lives on the object, a cache miss
// away, so it is checked last, after the exact shape test. An object may change its layer
// at any moment, so the layer is always read from the object, never remembered.

// Keeps the first `capacity` hits in query order, in a caller's fixed array; the query
// orders of what it holds are kept beside it (up to kOrdersKept), so sorting a hit in does
// not read every collider it passes.
struct OrderedBuffer {
    static constexpr int kOrdersKept = 32;
    Collider2D** items;
    int capacity;
    int count = 0;
    uint64_t orders[kOrdersKept];  // filled as items are

    OrderedBuffer(Collider2D** into, int size) : items(into), capacity(size) {}

    uint64_t OrderAt(int i) const { return capacity <= kOrdersKept ? orders[i] : items[i]->queryOrder(); }
    // A full buffer has no room for a collider enabled after all it holds.
    bool Wants(uint64_t order) const { return count < capacity || order < OrderAt(count - 1); }
    void Take(Collider2D* c, uint64_t order) {
        int i = count < capacity ? count++ : count - 1;
        while (i > 0 && OrderAt(i - 1) > order) {
            items[i] = items[i - 1];
            if (capacity <= kOrdersKept) orders[i] = orders[i - 1];
            --i;
        }
        items[i] = c;
        if (capacity <= kOrdersKept) orders[i] = order;
    }
};

// Keeps every hit (sorted afterwards).
struct ListSink {
    std::vector<Collider2D*>& items;
    bool Wants(uint64_t) const { return true; }
    void Take(Collider2D* c, uint64_t) { items.push_back(c); }
};

// What the tree calls back with each entry whose enlarged bounds meet the query's box.
template <class Test, class Sink>
class TreeQuery {
public:
    TreeQuery(int layerMask, Test test, Sink& sink) : mask_(layerMask), test_(test), sink_(sink) {}
    bool QueryCallback(int32 proxyId) {
        Collider2D* c = ColliderOf(proxyId);
        if (test_(c->shape()) && sink_.Wants(c->queryOrder()) && InMask(c->layer(), mask_))
            sink_.Take(c, c->queryOrder());
        return true;
    }

private:
    int mask_;
    Test test_;
    Sink& sink_;
};

// How much wider than the query's own box (and the grid's reach) the cells looked at are,
// so that a circle which the exact test finds touching, by a rounding error, is never in a
// cell left out.
float RoundingSlack(Vector2 lower, Vector2 upper, float reach) {
    return (std::fabs(lower.x) + std::fabs(lower.y) + std::fabs(upper.x) + std::fabs(upper.y) + reach) * 1e-5f +
           1e-5f;
}

// Calls visit(cell) for every cell of the grid whose circles may meet the box from lower to
// upper; near(cellLower, cellUpper), given a cell's box widened by the grid's reach,
// may turn a cell down.
template <class Visit, class Near>
void ForEachCellNear(Vector2 lower, Vector2 upper, Visit visit, Near near) {
    const PhysicsWorld& world = PhysicsWorld::Instance();
    const float reach = world.gridReach() + RoundingSlack(lower, upper, world.gridReach());
    const Vector2 ext{reach, reach};
    const PhysicsWorld::CellRange r = world.CellsAround(lower - ext, upper + ext);
    const float size = PhysicsWorld::kCellSize;
    for (int32_t y = r.y0; y <= r.y1; ++y) {
        const float cellLowerY = static_cast<float>(y) * size - reach;
        const float cellUpperY = static_cast<float>(y + 1) * size + reach;
        for (int32_t x = r.x0; x <= r.x1; ++x) {
            const PhysicsWorld::Cell& cell = world.CellAt(x, y);
            if (cell.empty()) continue;
            const Vector2 cellLower{static_cast<float>(x) * size - reach, cellLowerY};
            const Vector2 cellUpper{static_cast<float>(x + 1) * size + reach, cellUpperY};
            if (near(cellLower, cellUpper)) visit(cell);
        }
    }
}

// Every collider whose exact shape passes the test, into the sink: the grid's circles
// (tested as bare numbers by gridTest) and the tree's entries (by shapeTest) whose bounds
// meet the box from lower to upper. near() may turn down grid cells the query cannot reach.
template <class GridTest, class ShapeTest, class Near, class Sink>
void Query(Vector2 lower, Vector2 upper, int layerMask, GridTest gridTest, ShapeTest shapeTest, Near near,
           Sink& sink) {
    ForEachCellNear(
        lower, upper,
        [&](const PhysicsWorld::Cell& cell) {
            // In passes without a branch on each answer (about half of a crowded cell's
            // circles touch a tower's reach, so a branch would guess wrong half the time):
            // first the circles that touch, then those of them the sink still wants and the
            // mask sees.
            const PhysicsWorld::Slot* slots = cell.data();
            const size_t count = cell.size();
            for (size_t base = 0; base < count; base += kPassLength) {
                const size_t length = std::min(count - base, kPassLength);
                const PhysicsWorld::Slot* pass = slots + base;
                uint8_t touching[kPassLength];
                size_t t = 0;
                for (size_t i = 0; i < length; ++i) {
                    touching[t] = static_cast<uint8_t>(i);
                    t += gridTest(pass[i].centre, pass[i].radius) ? 1u : 0u;
                }
                for (size_t j = 0; j < t; ++j) {
                    const PhysicsWorld::Slot& s = pass[touching[j]];
                    if (sink.Wants(s.order) && SeenBy(LayerOf(s.object), layerMask)) sink.Take(s.collider, s.order);
                }
            }
        },
        near);
    b2AABB box;
    box.lowerBound.Set(lower.x, lower.y);
    box.upperBound.Set(upper.x, upper.y);
    TreeQuery<ShapeTest, Sink> callback(layerMask, shapeTest, sink);
    PhysicsWorld::Instance().tree().Query(&callback, box);
}

template <class Sink>
void QueryCircle(Vector2 centre, float radius, int layerMask, Sink& sink) {
    radius = std::fabs(radius);
    const Vector2 ext{radius, radius};
    // A cell (widened by the reach) whose nearest point is farther than the radius holds no
    // circle that touches the query; NaN distances keep the cell.
    const float slack = RoundingSlack(centre - ext, centre + ext, 0);
    const float within = (radius + slack) * (radius + slack);
    auto near = [centre, within](Vector2 lower, Vector2 upper) {
        const float dx = std::max({lower.x - centre.x, 0.0f, centre.x - upper.x});
        const float dy = std::max({lower.y - centre.y, 0.0f, centre.y - upper.y});
        return !(dx * dx + dy * dy > within);
    };
    Query(
        centre - ext, centre + ext, layerMask,
        [centre, radius](Vector2 c, float r) { return ColliderShape::CircleMeetsCircle(c, r, centre, radius); },
        [centre, radius](const ColliderShape& s) { return s.OverlapsCircle(centre, radius); }, near, sink);
}

template <class Sink>
void QueryPoint(Vector2 point, int layerMask, Sink& sink) {
    Query(
        point, point, layerMask, [point](Vector2 c, float r) { return ColliderShape::CircleHoldsPoint(c, r, point); },
        [point](const ColliderShape& s) { return s.ContainsPoint(point); },
        [](Vector2, Vector2) { return true; }, sink);
}

bool SortedByOrder(const Collider2D* a, const Collider2D* b) { return a->queryOrder() < b->queryOrder(); }

// Whether the segment from origin along unit dir for length passes through the box; a NaN
// anywhere lets the box through (the exact tests turn everything down then).
bool SegmentMeetsBox(Vector2 origin, Vector2 dir, float length, Vector2 lower, Vector2 upper) {
    float lo = 0, hi = length;
    const float o[2] = {origin.x, origin.y}, d[2] = {dir.x, dir.y};
    const float l[2] = {lower.x, lower.y}, u[2] = {upper.x, upper.y};
    for (int i = 0; i < 2; ++i) {
        if (d[i] == 0) {
            if (o[i] < l[i] || o[i] > u[i]) return false;
            continue;
        }
        float t1 = (l[i] - o[i]) / d[i], t2 = (u[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        if (lo > hi) return false;
    }
    return true;
}

// Keeps the nearest exact hit along a ray; ties go to query order.
struct RayWalker {
    Vector2 origin, direction;
    float length;
    int mask;
    RaycastHit2D best{};
    uint64_t bestOrder = 0;

    void Offer(Collider2D* c, const GameObject* object) {
        float distance;
        Vector2 normal;
        if (!c->shape().Raycast(origin, direction, length, distance, normal)) return;
        const uint64_t order = c->queryOrder();
        bool better = !best || distance < best.distance || (distance == best.distance && order < bestOrder);
        if (better && InMask(LayerOf(object), mask)) {
            best.collider = c;
            best.distance = distance;
            best.point = origin + direction * distance;
            best.normal = normal;
            bestOrder = order;
        }
    }

    // The tree's entries along the ray.
    float RayCastCallback(const b2RayCastInput&, int32 proxyId) {
        Collider2D* c = ColliderOf(proxyId);
        Offer(c, c->gameObject());
        // Clip the ray at the nearest hit; at distance 0 keep walking (a 0 would stop the
        // walk before ties in query order are settled).
        return best.distance > 0 ? best.distance / length : -1.0f;
    }
};

// Offers the tree's entries round a point to a ray walker.
struct PointWalk {
    RayWalker& walker;
    bool QueryCallback(int32 proxyId) {
        Collider2D* c = ColliderOf(proxyId);
        walker.Offer(c, c->gameObject());
        return true;
    }
};

}  // namespace

void Physics2D::SyncTransforms() { PhysicsWorld::Instance().SyncTransforms(); }

int Physics2D::OverlapCircleNonAlloc(Vector2 centre, float radius, Collider2D** results, int bufferSize,
                                     int layerMask) {
    if (!results || bufferSize <= 0) return 0;
    OrderedBuffer buffer{results, bufferSize};
    QueryCircle(centre, radius, layerMask, buffer);
    return buffer.count;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 centre, float radius, int layerMask) {
    std::vector<Collider2D*> results;
    OverlapCircleAll(centre, radius, results, layerMask);
    return results;
}

int Physics2D::OverlapCircleAll(Vector2 centre, float radius, std::vector<Collider2D*>& results, int layerMask) {
    results.clear();
    ListSink sink{results};
    QueryCircle(centre, radius, layerMask, sink);
    std::sort(results.begin(), results.end(), SortedByOrder);
    return static_cast<int>(results.size());
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    Collider2D* found = nullptr;
    OverlapPointNonAlloc(point, &found, 1, layerMask);
    return found;
}

int Physics2D::OverlapPointNonAlloc(Vector2 point, Collider2D** results, int bufferSize, int layerMask) {
    if (!results || bufferSize <= 0) return 0;
    OrderedBuffer buffer{results, bufferSize};
    QueryPoint(point, layerMask, buffer);
    return buffer.count;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    RaycastHit2D hit;
    Vector2 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0 || !(distance > 0)) {
        hit.collider = OverlapPoint(origin, layerMask);
        hit.point = origin;
        hit.normal = {};
        return hit;
    }
    float length = std::min(distance, kLongestRay);
    b2RayCastInput input;
    input.p1.Set(origin.x, origin.y);
    Vector2 end = origin + dir * length;
    input.p2.Set(end.x, end.y);
    input.maxFraction = 1.0f;
    RayWalker walker{origin, dir, length, layerMask};
    // The grid's cells the ray passes (widened by the grid's reach), then the tree from
    // the nearest hit found there.
    const Vector2 lower{std::min(origin.x, end.x), std::min(origin.y, end.y)};
    const Vector2 upper{std::max(origin.x, end.x), std::max(origin.y, end.y)};
    ForEachCellNear(
        lower, upper,
        [&walker](const PhysicsWorld::Cell& cell) {
            for (const PhysicsWorld::Slot& s : cell) walker.Offer(s.collider, s.object);
        },
        [origin, dir, length](Vector2 cellLower, Vector2 cellUpper) {
            return SegmentMeetsBox(origin, dir, length, cellLower, cellUpper);
        });
    if (walker.best && walker.best.distance > 0) input.maxFraction = walker.best.distance / length;
    if (input.p1 == input.p2) {
        // Far out a short ray ends where it starts (the step is lost to rounding), which the
        // tree's ray walk cannot take: the tree's entries at the origin are asked instead.
        PointWalk pointWalk{walker};
        b2AABB box;
        box.lowerBound = input.p1;
        box.upperBound = input.p1;
        PhysicsWorld::Instance().tree().Query(&pointWalk, box);
        return walker.best;
    }
    PhysicsWorld::Instance().tree().RayCast(&walker, input);
    return walker.best;
}

int Physics2D::colliderCount() { return static_cast<int>(PhysicsWorld::Instance().colliders().size()); }

}  // namespace vex

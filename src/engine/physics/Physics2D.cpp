#include "engine/physics/Physics2D.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace vex {

namespace {

// Rays asked to go on for ever stop here (world units), far beyond any battlefield.
constexpr float kLongestRay = 1.0e6f;

bool InMask(const Collider2D* c, int layerMask) {
    int layer = c->layer();
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

Collider2D* ColliderOf(int32 proxyId) {
    return static_cast<Collider2D*>(PhysicsWorld::Instance().tree().GetUserData(proxyId));
}

// Query results go to a sink, which says whether it still wants a collider before the
// collider's layer is read: the layer lives on the object, a cache miss away, so it is
// checked last, after the exact shape test.

// Keeps the first `capacity` hits in query order, in a caller's fixed array.
struct OrderedBuffer {
    Collider2D** items;
    int capacity;
    int count = 0;

    // A full buffer has no room for a collider enabled after all it holds.
    bool Wants(const Collider2D* c) const {
        return count < capacity || c->queryOrder() < items[count - 1]->queryOrder();
    }
    void Take(Collider2D* c) {
        uint64_t order = c->queryOrder();
        int i = count < capacity ? count++ : count - 1;
        while (i > 0 && items[i - 1]->queryOrder() > order) {
            items[i] = items[i - 1];
            --i;
        }
        items[i] = c;
    }
};

// Keeps every hit (sorted afterwards).
struct ListSink {
    std::vector<Collider2D*>& items;
    bool Wants(const Collider2D*) const { return true; }
    void Take(Collider2D* c) { items.push_back(c); }
};

// What the tree calls back with each entry whose enlarged bounds meet the query's box.
template <class Test, class Sink>
class TreeQuery {
public:
    TreeQuery(int layerMask, Test test, Sink& sink) : mask_(layerMask), test_(test), sink_(sink) {}
    bool QueryCallback(int32 proxyId) {
        Collider2D* c = ColliderOf(proxyId);
        if (test_(c->shape()) && sink_.Wants(c) && InMask(c, mask_)) sink_.Take(c);
        return true;
    }

private:
    int mask_;
    Test test_;
    Sink& sink_;
};

template <class Test, class Sink>
void Query(Vector2 lower, Vector2 upper, int layerMask, Test test, Sink& sink) {
    b2AABB box;
    box.lowerBound.Set(lower.x, lower.y);
    box.upperBound.Set(upper.x, upper.y);
    TreeQuery<Test, Sink> callback(layerMask, test, sink);
    PhysicsWorld::Instance().tree().Query(&callback, box);
}

template <class Sink>
void QueryCircle(Vector2 centre, float radius, int layerMask, Sink& sink) {
    radius = std::fabs(radius);
    Vector2 ext{radius, radius};
    Query(centre - ext, centre + ext, layerMask,
          [centre, radius](const ColliderShape& s) { return s.OverlapsCircle(centre, radius); }, sink);
}

template <class Sink>
void QueryPoint(Vector2 point, int layerMask, Sink& sink) {
    Query(point, point, layerMask, [point](const ColliderShape& s) { return s.ContainsPoint(point); }, sink);
}

bool SortedByOrder(const Collider2D* a, const Collider2D* b) { return a->queryOrder() < b->queryOrder(); }

// Walks the tree along a ray, keeping the nearest exact hit.
struct RayWalker {
    Vector2 origin, direction;
    float length;
    int mask;
    RaycastHit2D best{};
    uint64_t bestOrder = 0;

    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        Collider2D* c = ColliderOf(proxyId);
        float distance;
        Vector2 normal;
        if (!c->shape().Raycast(origin, direction, input.maxFraction * length, distance, normal)) return -1.0f;
        bool better = !best || distance < best.distance ||
                      (distance == best.distance && c->queryOrder() < bestOrder);
        if (better && InMask(c, mask)) {
            best.collider = c;
            best.distance = distance;
            best.point = origin + direction * distance;
            best.normal = normal;
            bestOrder = c->queryOrder();
        }
        // Clip the ray at the nearest hit; at distance 0 keep walking (a 0 would stop the
        // walk before ties in query order are settled).
        return best.distance > 0 ? best.distance / length : -1.0f;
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
    PhysicsWorld::Instance().tree().RayCast(&walker, input);
    return walker.best;
}

int Physics2D::colliderCount() { return static_cast<int>(PhysicsWorld::Instance().colliders().size()); }

}  // namespace vex

#pragma once
// Physics2D: the game's 2D physics queries. Towers and power-ups find enemies with circle
// overlaps on the enemies' layer, aimed power-ups find the background under a finger with a
// zero-direction ray, and the input module asks which collider a touch lands on with
// OverlapPoint. Layer masks are bit sets (layer 8 is mask 256; ~0 sees every layer). Every
// answer is an exact shape test, and hits come in query order: the order in which the
// colliders were last enabled, oldest first, however they have moved since.
#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace vex {

class Collider2D;

// What a ray found; empty (false) when it found nothing.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point{};
    // Outward surface normal at the hit; against the ray when it starts inside a collider.
    Vector2 normal{};
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int kAllLayers = ~0;

    // Moves every collider whose object moved since the last sync. The app calls it after
    // each fixed step; call it before querying objects moved earlier in the same frame.
    static void SyncTransforms();

    // Fills `results` with at most bufferSize colliders overlapping the circle, the first ones
    // in query order, and returns how many it wrote. Allocates nothing.
    static int OverlapCircleNonAlloc(Vector2 centre, float radius, Collider2D** results, int bufferSize,
                                     int layerMask = kAllLayers);
    // Every collider overlapping the circle, in query order.
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 centre, float radius, int layerMask = kAllLayers);
    // The same into a caller's list (cleared first, its storage reused); returns the count.
    static int OverlapCircleAll(Vector2 centre, float radius, std::vector<Collider2D*>& results,
                                int layerMask = kAllLayers);

    // The first collider, in query order, that contains the point; the touch hit test.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers);
    // Every collider containing the point (at most bufferSize, in query order).
    static int OverlapPointNonAlloc(Vector2 point, Collider2D** results, int bufferSize, int layerMask = kAllLayers);

    // The nearest collider along the ray within `distance` (ties go to query order). A zero
    // direction or distance asks for the collider under the origin: the hit point is the
    // origin and the distance 0. A ray that starts inside a collider hits it at the origin.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = kAllLayers);

    // How many colliders currently take part in queries.
    static int colliderCount();
};

}  // namespace vex

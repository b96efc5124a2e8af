#pragma once
// NavGraph: the geometry behind a navigation map. It takes the walkable outline and the
// obstacle polygons in world space, grows every obstacle (and shrinks the outline) by the
// agents' radius, links the grown corners that see each other into a visibility graph, and
// answers shortest-path queries over that graph with A*. NavMap owns one and rebuilds it
// from the scene's obstacles; tests and benches drive it directly.
//
// Conventions: every grown ring keeps the walkable side on its left (the outline runs
// counter-clockwise, obstacles clockwise). Grown rings may overlap; they are not merged, the
// graph simply leaves out corners covered by another ring. A notch in an obstacle (or a
// corridor of the outline) narrower than two radii is grown edge by edge, which can leave a
// small sealed pocket there that no path enters. Queries reuse internal buffers, so a
// NavGraph is not to be queried from two threads at once.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace vex {

enum class NavPathStatus {
    Complete,     // the path ends at the asked destination
    Partial,      // the destination was not walkable: the path ends at its nearest reachable point
    Unreachable,  // no walkable way leads from the start to the destination; the path is empty
};

class NavGraph {
public:
    NavGraph();

    // Forgets the outline and the obstacles (an empty description: the whole plane is walkable).
    void Clear();
    // The walkable area; fewer than three points means "unbounded".
    void SetOutline(const Vector2* points, int count);
    // One obstacle polygon, in either winding; degenerate polygons are ignored.
    void AddObstacle(const Vector2* points, int count);
    // Grows the obstacles and shrinks the outline by `radius` and builds the visibility graph.
    // A grown convex corner is rounded with one vertex per `arcStepDegrees` of turn.
    void Build(float radius, float arcStepDegrees = 45.0f);

    // Shortest walkable path from `from` to `to`, written into `out` (cleared first): the first
    // point is the start (pushed to the nearest walkable point when it lies inside a grown
    // obstacle), the last is the destination. An unwalkable destination is replaced by its
    // nearest point reachable from the start (of equally near ones, the one nearer the start).
    NavPathStatus FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& out);

    bool IsWalkable(Vector2 p) const;
    // The nearest walkable point (p itself when walkable); false when nothing is walkable.
    bool NearestWalkablePoint(Vector2 p, Vector2& out) const;
    // True when the straight segment a-b stays inside the walkable area.
    bool IsVisible(Vector2 a, Vector2 b) const;

    float radius() const { return radius_; }
    // Grown rings (the outline first when there is one), for drawing and tests.
    int ringCount() const { return static_cast<int>(rings_.size()); }
    bool RingIsOutline(int ring) const { return rings_[ring].outline; }
    void GetRing(int ring, std::vector<Vector2>& out) const;
    int nodeCount() const { return static_cast<int>(nodePoint_.size()); }
    int linkCount() const { return static_cast<int>(adjTo_.size()) / 2; }

private:
    struct Ring {
        int begin = 0, end = 0;  // range in pts_
        bool outline = false;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    struct Candidate {
        Vector2 p;
        float score;
    };

    void AddRing(std::vector<Vector2>& ring, bool outline, float arcStep);
    bool PointBlocked(Vector2 p) const;
    bool ConeBlocks(int vertex, Vector2 dir) const;
    bool Tangent(int vertex, Vector2 dir) const;
    bool SegmentClear(Vector2 a, Vector2 b, int ia, int ib) const;
    void CollectCandidates(Vector2 q, std::vector<Candidate>& out) const;
    // Fills startLinks_ and the start's component marks.
    void LinkStart(Vector2 s);
    // Fills goalCost_; true when g can be reached from the linked start.
    bool LinkGoal(Vector2 s, Vector2 g);
    void Search(Vector2 s, Vector2 g, std::vector<Vector2>& out);

    // Description.
    std::vector<Vector2> outlineIn_;
    std::vector<Vector2> obstacleIn_;
    std::vector<int> obstacleBegin_;

    // Grown geometry.
    float radius_ = 0;
    bool walkableEmpty_ = false;
    std::vector<Ring> rings_;
    std::vector<Vector2> pts_;
    std::vector<int> next_, prev_;
    std::vector<Vector2> edgeNormal_;  // unit normal of edge i -> next(i), toward the walkable side
    std::vector<Vector2> vertexOut_;   // unit direction from vertex i into the walkable side
    std::vector<Vector2> crossings_;   // where rings cross, nudged into the walkable side

    // Visibility graph over the grown convex corners.
    std::vector<int> nodePoint_;
    std::vector<int> pointNode_;
    std::vector<int> adjBegin_, adjTo_;
    std::vector<float> adjCost_;
    std::vector<int> component_;
    int componentCount_ = 0;

    // Query scratch, reused between calls.
    std::vector<std::pair<int, float>> startLinks_;
    std::vector<char> startComponent_;
    std::vector<float> goalCost_;
    bool goalDirect_ = false;
    std::vector<float> g_;
    std::vector<int> parent_;
    std::vector<uint32_t> stamp_;
    uint32_t stampNow_ = 0;
    std::vector<std::pair<float, int>> heap_;
    mutable std::vector<Candidate> candidates_;
    std::vector<Vector2> scratch_;
};

}  // namespace vex

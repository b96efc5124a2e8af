#pragma once
// TweenPath: the geometry of a path tween, a line through a list of points, either straight
// segments or a smooth Catmull-Rom curve that passes through every point. The curve is
// sampled `resolution` times per segment into an arc-length table so that a percentage of
// the path maps to a percentage of its length and objects move along it at an even speed.
// Path tweens own one; gems orbiting the base tower sample it directly to lay out slots.
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace vex {

enum class PathType { Linear, CatmullRom };

// How an oriented path turns its object. SideView2D: about z, the local +x axis along the
// path (projectiles in the x-y plane). TopDown2D: about z, the local +y axis along the
// path. Full3D: Euler angles (pitch about x, yaw about y, no roll) that point the local +z
// axis along the path.
enum class PathMode { TopDown2D, SideView2D, Full3D };

class TweenPath {
public:
    TweenPath() = default;

    // Rebuilds from the waypoints (at least one). A closed path returns to its first point.
    // Resolution (samples per segment, at least 1) only matters for Catmull-Rom; linear
    // segments are measured exactly. Reuses the storage of an earlier build.
    void Build(std::span<const Vector3> points, PathType type, bool closed, int resolution);

    // The point at `percentage` (0..1, clamped) of the path's length.
    Vector3 Evaluate(float percentage) const;
    // The point at parameter u (0..1) of segment `segment`: exactly waypoint `segment` at
    // u = 0 and waypoint `segment + 1` (or the first, closing a loop) at u = 1.
    Vector3 SegmentPoint(int segment, float u) const;
    // The Euler angles (degrees) that face the path at `percentage` in `mode`, looking
    // `lookAhead` (a fraction of the path, a tiny step when 0) ahead. Returns false where
    // the direction cannot be told (a path of one point).
    bool Orientation(float percentage, float lookAhead, PathMode mode, Vector3& eulerOut) const;

    float Length() const { return length_; }
    int PointCount() const { return static_cast<int>(points_.size()); }
    int SegmentCount() const;
    const Vector3& Point(int index) const { return points_[static_cast<size_t>(index)]; }
    bool closed() const { return closed_; }
    // Waypoints in travel order: the points, plus the return to the first on a closed path
    // (index PointCount()).
    int WaypointCount() const { return static_cast<int>(waypointPercentages_.size()); }
    // Where waypoint `index` lies, as a percentage of the length.
    float WaypointPercentage(int index) const { return waypointPercentages_[static_cast<size_t>(index)]; }

private:
    const Vector3& Wrapped(int index) const;
    Vector3 ControlPoint(int index) const;

    std::vector<Vector3> points_;
    std::vector<float> distances_;  // length from the start at every sample; size segments*resolution+1
    std::vector<float> waypointPercentages_;
    PathType type_ = PathType::Linear;
    bool closed_ = false;
    int resolution_ = 1;
    float length_ = 0;
};

}  // namespace vex

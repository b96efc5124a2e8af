/*
 * Turns a list of points into a straight or curved path that is walked by the share of its length
 * covered. Build stores the points and samples each segment into a running table of distances;
 * Evaluate searches that table to turn a percentage into a segment and a position inside it, and
 * SegmentPoint computes the point there. Orientation takes its heading from the difference of two
 * Evaluate results. The queries rely on what Build left behind, so Build has to run before them.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace vex {
namespace {
// Grows a path's buffer straight to what this path needs (with room for an ordinary path),
// so a recycled tween walking a longer path than before grows once, not doubling its way up.
template <class T>
void MakeRoom(std::vector<T>& v, std::size_t needed) {
    constexpr std::size_t kOrdinary = 64;
    if (v.capacity() < needed) v.reserve(std::max(needed, kOrdinary));
}
}  // namespace

void TweenPath::Build(std::span<const Vector3> points, PathType type, bool closed, int resolution) {
    MakeRoom(points_, std::max<std::size_t>(points.size(), 1));
    points_.assign(points.begin(), points.end());
    // Evaluate and SegmentPoint read points_[0] unchecked when there are no segments, so at least
    // one point must exist.
    if (points_.empty()) points_.push_back(Vector3{});
    type_ = type;
    closed_ = closed && points_.size() >= 2;
    // One sample measures a straight segment exactly. The floor of 1 matters because resolution_
    // is a divisor here and in Evaluate.
    resolution_ = type == PathType::Linear ? 1 : std::max(1, resolution);

    const int segments = SegmentCount();
    MakeRoom(distances_, static_cast<std::size_t>(segments) * static_cast<std::size_t>(resolution_) + 1);
    distances_.clear();
    distances_.push_back(0.0f);
    float total = 0.0f;
    for (int s = 0; s < segments; ++s) {
        Vector3 prev = SegmentPoint(s, 0.0f);
        for (int k = 1; k <= resolution_; ++k) {
            Vector3 p = SegmentPoint(s, static_cast<float>(k) / static_cast<float>(resolution_));
            total += Vector3::Distance(prev, p);
            distances_.push_back(total);
            prev = p;
        }
    }
    length_ = total;

    const int n = PointCount();
    MakeRoom(waypointPercentages_, static_cast<std::size_t>(n) + 1);
    waypointPercentages_.clear();
    // Entry i * resolution_ is the distance at which waypoint i lies. An open linear path with
    // segments 3 and 1 long has distances 0, 3, 4 and so waypoints at 0, 0.75 and 1.
    for (int i = 0; i < n; ++i) {
        float pct;
        if (segments == 0) pct = 0.0f;
        else if (length_ > 0.0f) pct = distances_[static_cast<size_t>(i * resolution_)] / length_;
        else pct = static_cast<float>(i) / static_cast<float>(segments);
        waypointPercentages_.push_back(pct);
    }
    if (closed_) waypointPercentages_.push_back(1.0f);
}

int TweenPath::SegmentCount() const {
    const int n = PointCount();
    if (n < 2) return 0;
    return closed_ ? n : n - 1;
}

const Vector3& TweenPath::Wrapped(int index) const {
    const int n = PointCount();
    // The remainder of a negative index is negative in C++, hence the added n: with 4 points, -1
    // gives 3 and 4 gives 0.
    int i = ((index % n) + n) % n;
    return points_[static_cast<size_t>(i)];
}

// Points beyond the ends of an open path are mirrored through the end points, so the curve
// leaves its first point and reaches its last one heading along the neighbouring segment.
Vector3 TweenPath::ControlPoint(int index) const {
    const int n = PointCount();
    if (closed_) return Wrapped(index);
    if (index < 0) return points_[0] * 2.0f - points_[std::min<size_t>(1, points_.size() - 1)];
    if (index >= n) {
        const Vector3& last = points_[static_cast<size_t>(n - 1)];
        return last * 2.0f - points_[static_cast<size_t>(std::max(0, n - 2))];
    }
    return points_[static_cast<size_t>(index)];
}

Vector3 TweenPath::SegmentPoint(int segment, float u) const {
    const int segments = SegmentCount();
    if (segments == 0) return points_[0];
    segment = std::clamp(segment, 0, segments - 1);
    const Vector3 p1 = ControlPoint(segment);
    const Vector3 p2 = closed_ ? Wrapped(segment + 1) : ControlPoint(segment + 1);
    // Returning the ends directly makes the path hit its waypoints exactly, without rounding from
    // the cubic.
    if (u <= 0.0f) return p1;
    if (u >= 1.0f) return p2;
    if (type_ == PathType::Linear) return Vector3::Lerp(p1, p2, u);
    const Vector3 p0 = ControlPoint(segment - 1);
    const Vector3 p3 = ControlPoint(segment + 2);
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Uniform Catmull-Rom cubic: it runs from p1 to p2, while p0 and p3 only shape the tangents.
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vector3 TweenPath::Evaluate(float percentage) const {
    const int segments = SegmentCount();
    if (segments == 0) return points_[0];
    percentage = std::clamp(percentage, 0.0f, 1.0f);
    const size_t samples = distances_.size() - 1;  // number of sampled stretches
    if (length_ <= 0.0f) {
        // Every point coincides; walk the parameter instead of the length.
        float g = percentage * static_cast<float>(segments);
        // At 100% g equals segments, so the cap keeps the last segment and u becomes 1.
        int seg = std::min(static_cast<int>(g), segments - 1);
        return SegmentPoint(seg, g - static_cast<float>(seg));
    }
    const float d = percentage * length_;
    // Finds the last entry not beyond d, which also skips stretches of zero length. With distances
    // 0, 3, 4 and 50%, d is 2, k is 0 and frac is 2/3.
    auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
    size_t k = it == distances_.begin() ? 0 : static_cast<size_t>(it - distances_.begin()) - 1;
    // At the full length the search runs off the table; stepping back to the last stretch gives
    // frac 1, the end point.
    k = std::min(k, samples - 1);
    const float span = distances_[k + 1] - distances_[k];
    const float frac = span > 0.0f ? std::clamp((d - distances_[k]) / span, 0.0f, 1.0f) : 0.0f;
    const int seg = static_cast<int>(k) / resolution_;
    const float u = (static_cast<float>(static_cast<int>(k) % resolution_) + frac) / static_cast<float>(resolution_);
    return SegmentPoint(seg, u);
}

// Returns false and leaves eulerOut untouched when the heading is too short to give an angle.
bool TweenPath::Orientation(float percentage, float lookAhead, PathMode mode, Vector3& eulerOut) const {
    if (SegmentCount() == 0) return false;
    percentage = std::clamp(percentage, 0.0f, 1.0f);
    const float step = lookAhead > 0.0f ? lookAhead : 0.001f;
    Vector3 dir;
    float ahead = percentage + step;
    // Past the end, a closed path looks on from its start, while an open one looks backwards so
    // that the heading still points forward.
    if (ahead <= 1.0f) dir = Evaluate(ahead) - Evaluate(percentage);
    else if (closed_) dir = Evaluate(ahead - 1.0f) - Evaluate(percentage);
    else dir = Evaluate(percentage) - Evaluate(std::max(0.0f, percentage - step));
    switch (mode) {
    case PathMode::SideView2D:
    case PathMode::TopDown2D: {
        if (dir.x * dir.x + dir.y * dir.y < 1e-14f) return false;
        float angle = std::atan2(dir.y, dir.x) * kRad2Deg;
        // Makes a heading along +y the zero angle, where the side view has +x.
        if (mode == PathMode::TopDown2D) angle -= 90.0f;
        eulerOut = {0.0f, 0.0f, angle};
        return true;
    }
    case PathMode::Full3D: {
        if (dir.SqrMagnitude() < 1e-14f) return false;
        float flat = std::sqrt(dir.x * dir.x + dir.z * dir.z);
        // Angles are in degrees: climbing gives a negative x angle, and heading along +x gives a y
        // angle of 90.
        eulerOut = {std::atan2(-dir.y, flat) * kRad2Deg, std::atan2(dir.x, dir.z) * kRad2Deg, 0.0f};
        return true;
    }
    }
    return false;
}

}  // namespace vex

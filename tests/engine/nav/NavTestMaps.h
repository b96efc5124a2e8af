#pragma once
// Maps for the navigation tests, and geometry checks written apart from the code under test
// (distances from segments to the original, ungrown polygons), so a path is judged against
// the obstacles as authored.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavGraph.h"

namespace navtest {

using vex::Vector2;
using Polygon = std::vector<Vector2>;

struct Map {
    Polygon outline;
    std::vector<Polygon> obstacles;
};

inline Polygon Box(Vector2 c, Vector2 size, float degrees = 0) {
    float a = degrees * vex::kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    Polygon out;
    for (Vector2 k : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{1, 1}, Vector2{-1, 1}}) {
        Vector2 p{k.x * size.x * 0.5f, k.y * size.y * 0.5f};
        out.push_back({c.x + p.x * cs - p.y * sn, c.y + p.x * sn + p.y * cs});
    }
    return out;
}

// A polygon around the circle (its sides touch the circle from outside).
inline Polygon Circle(Vector2 c, float r, int n = 12) {
    Polygon out;
    float rho = r / std::cos(vex::kPi / n);
    for (int i = 0; i < n; ++i) {
        float a = 2 * vex::kPi * i / n;
        out.push_back({c.x + std::cos(a) * rho, c.y + std::sin(a) * rho});
    }
    return out;
}

// The battlefield: 6.4 x 12 units, the entry at the top, the castle at the bottom. Two walls
// grow from the sides, so the way winds left then right; below them a row of three rocks
// (grown, they close the gaps between them; the way passes at the sides), and seven trees
// and stones, one of them L-shaped.
inline Map Battlefield() {
    Map m;
    m.outline = {{-3.2f, -6}, {3.2f, -6}, {3.2f, 2.7f}, {-1.0f, 2.7f}, {-1.0f, 3.3f}, {3.2f, 3.3f},
                 {3.2f, 6},   {-3.2f, 6}, {-3.2f, 0.3f}, {1.0f, 0.3f}, {1.0f, -0.3f}, {-3.2f, -0.3f}};
    m.obstacles = {
        Box({-1.6f, -2.5f}, {1.4f, 0.5f}),  // rocks: index 0..2
        Box({0.0f, -2.5f}, {1.4f, 0.5f}),
        Box({1.6f, -2.5f}, {1.4f, 0.5f}),
        Circle({2.2f, 4.8f}, 0.4f),
        Box({-2.0f, -1.2f}, {0.6f, 0.6f}, 30),
        Circle({2.5f, -4.0f}, 0.35f),
        Circle({-2.5f, -4.5f}, 0.3f),
        Circle({0.3f, 1.4f}, 0.4f),
        Box({-0.5f, 4.2f}, {0.8f, 0.4f}),
        {{1.5f, -1.6f}, {2.4f, -1.6f}, {2.4f, -1.3f}, {1.8f, -1.3f}, {1.8f, -0.9f}, {1.5f, -0.9f}},
    };
    return m;
}

inline const Vector2 kEntry{0.0f, 5.5f};
inline const Vector2 kCastle{0.0f, -5.5f};

// A square field cut in two by a wall from side to side.
inline Map WalledField() {
    Map m;
    m.outline = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    m.obstacles = {Box({0, 0}, {12, 0.4f})};
    return m;
}

inline void Load(vex::NavGraph& g, const Map& m, float radius, int skipObstacle = -1, float arcStep = 45) {
    g.Clear();
    g.SetOutline(m.outline.data(), static_cast<int>(m.outline.size()));
    for (int i = 0; i < static_cast<int>(m.obstacles.size()); ++i)
        if (i != skipObstacle) g.AddObstacle(m.obstacles[i].data(), static_cast<int>(m.obstacles[i].size()));
    g.Build(radius, arcStep);
}

inline double Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

inline double PointSegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? std::clamp(((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    double cx = a.x + dx * t - p.x, cy = a.y + dy * t - p.y;
    return std::sqrt(cx * cx + cy * cy);
}

inline bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

inline double SegmentSegmentDistance(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    if (SegmentsCross(a, b, c, d)) return 0;
    return std::min({PointSegmentDistance(a, c, d), PointSegmentDistance(b, c, d), PointSegmentDistance(c, a, b),
                     PointSegmentDistance(d, a, b)});
}

inline bool Inside(const Polygon& poly, Vector2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        Vector2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
    }
    return in;
}

// Distance from a segment to a filled polygon; 0 when it touches or enters it.
inline double SegmentPolygonDistance(Vector2 a, Vector2 b, const Polygon& poly) {
    if (Inside(poly, a) || Inside(poly, b)) return 0;
    double best = 1e30;
    for (size_t i = 0; i < poly.size(); ++i)
        best = std::min(best, SegmentSegmentDistance(a, b, poly[i], poly[(i + 1) % poly.size()]));
    return best;
}

// Distance from a segment to the outline's edges; negative when any part leaves the outline.
inline double SegmentOutlineClearance(Vector2 a, Vector2 b, const Polygon& outline) {
    if (outline.size() < 3) return 1e30;
    double best = 1e30, edgeA = 1e30, edgeB = 1e30;
    for (size_t i = 0; i < outline.size(); ++i) {
        Vector2 p = outline[i], q = outline[(i + 1) % outline.size()];
        best = std::min(best, SegmentSegmentDistance(a, b, p, q));
        edgeA = std::min(edgeA, PointSegmentDistance(a, p, q));
        edgeB = std::min(edgeB, PointSegmentDistance(b, p, q));
    }
    // An end on the edge itself counts as inside.
    if ((!Inside(outline, a) && edgeA > 1e-6) || (!Inside(outline, b) && edgeB > 1e-6)) return -1;
    return best;
}

// The smallest distance from a path to any obstacle or the outline's edge (negative: it left the outline).
inline double PathClearance(const std::vector<Vector2>& path, const Map& m, int skipObstacle = -1) {
    double best = 1e30;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        for (int k = 0; k < static_cast<int>(m.obstacles.size()); ++k)
            if (k != skipObstacle) best = std::min(best, SegmentPolygonDistance(path[i], path[i + 1], m.obstacles[k]));
        best = std::min(best, SegmentOutlineClearance(path[i], path[i + 1], m.outline));
    }
    if (path.size() == 1) {
        for (int k = 0; k < static_cast<int>(m.obstacles.size()); ++k)
            if (k != skipObstacle) best = std::min(best, SegmentPolygonDistance(path[0], path[0], m.obstacles[k]));
    }
    return best;
}

inline double PathLength(const std::vector<Vector2>& path) {
    double l = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) l += vex::Vector2::Distance(path[i], path[i + 1]);
    return l;
}

}  // namespace navtest

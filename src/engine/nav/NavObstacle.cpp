#include "engine/nav/NavObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace vex {

namespace {
std::vector<NavObstacle*>& Registry() {
    // Kept for the whole program (never destroyed), so objects torn down at exit can still
    // unregister themselves.
    static auto* all = new std::vector<NavObstacle*>();
    return *all;
}
}  // namespace

const std::vector<NavObstacle*>& NavObstacle::All() { return Registry(); }

void NavObstacle::OnEnable() { Registry().push_back(this); }

void NavObstacle::OnDisable() { std::erase(Registry(), this); }

void NavObstacle::GetWorldPolygon(std::vector<Vector2>& out) const {
    out.clear();
    switch (shape) {
        case NavObstacleShape::Box: {
            Vector2 h = size * 0.5f;
            out.push_back(center + Vector2{-h.x, -h.y});
            out.push_back(center + Vector2{h.x, -h.y});
            out.push_back(center + Vector2{h.x, h.y});
            out.push_back(center + Vector2{-h.x, h.y});
            break;
        }
        case NavObstacleShape::Circle: {
            int n = std::max(circleSegments, 3);
            // Vertices pushed out so that every side touches the circle from outside.
            float rho = circleRadius / std::cos(kPi / n);
            for (int i = 0; i < n; ++i) {
                float a = 2 * kPi * i / n;
                out.push_back(center + Vector2{std::cos(a), std::sin(a)} * rho);
            }
            break;
        }
        case NavObstacleShape::Polygon:
            out = points;
            break;
    }
    Transform* t = transform();
    for (Vector2& p : out) p = t->TransformPoint(Vector3(p));
}

}  // namespace vex

#pragma once
// NavObstacle: marks the ground under its object as not walkable for navigation agents (a
// barrier's rock, a tree, a pond). The shape is a box, a circle or a polygon in the object's
// local space, so it follows the object's position, rotation and scale. NavMap reads every
// enabled obstacle on an active object when it is rebuilt; an obstacle that is switched off
// counts again only after the next rebuild.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vex {

enum class NavObstacleShape { Box, Circle, Polygon };

class NavObstacle : public Component {
public:
    NavObstacleShape shape = NavObstacleShape::Box;
    // Local offset of the box or circle centre.
    Vector2 center{};
    // Box: full width and height.
    Vector2 size{1, 1};
    // Circle: radius and the number of sides of the polygon drawn around it.
    float circleRadius = 0.5f;
    int circleSegments = 12;
    // Polygon: the outline, either winding.
    std::vector<Vector2> points;

    // The outline in world space (out is cleared first). A circle becomes a polygon that
    // encloses it.
    void GetWorldPolygon(std::vector<Vector2>& out) const;

    // Every enabled obstacle on an active object, in the order they were switched on.
    static const std::vector<NavObstacle*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vex

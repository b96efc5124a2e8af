#pragma once
// SceneKit: the small interface-building steps every scene builder repeats (a rectangle at an
// anchor, a rectangle covering its parent, an interface layer with its own order).
#include <string>

#include "engine/core/Math.h"

namespace vex {
class RectTransform;
class Transform;
}  // namespace vex

namespace vexgame::scenekit {

// A rectangle under `parent` placed by its pivot relative to an anchor point.
vex::RectTransform* MakeRect(const std::string& name, vex::Transform* parent, vex::Vector2 anchor, vex::Vector2 position,
                             vex::Vector2 size);
// A rectangle covering its parent, inset by the given offsets of its corners.
vex::RectTransform* MakeStretched(const std::string& name, vex::Transform* parent, vex::Vector2 offsetMin = {0, 0},
                                  vex::Vector2 offsetMax = {0, 0});
// An interface layer of its own inside a canvas: drawn and hit at its own order, with a
// raycaster the game can switch off and a canvas group it can fade.
vex::RectTransform* MakeLayer(const std::string& name, vex::Transform* parent, int sortingOrder);

}  // namespace vexgame::scenekit

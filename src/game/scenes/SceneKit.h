#pragma once
// SceneKit: the small building steps every scene builder repeats (a rectangle at an anchor, a
// rectangle covering its parent, an interface layer with its own order, an image, an icon, a
// caption, a sprite on the battlefield).
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Fonts.h"

namespace vex {
class GameObject;
class Image;
class RectTransform;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace vex

namespace vexgame::scenekit {

// The cream of the game's captions and the dark edge under them.
inline constexpr vex::Color kCaptionColor{1.0f, 0.97f, 0.88f, 1.0f};
inline constexpr vex::Color kCaptionShadow{0.1f, 0.05f, 0.02f, 0.75f};

// A rectangle under `parent` placed by its pivot relative to an anchor point.
vex::RectTransform* MakeRect(const std::string& name, vex::Transform* parent, vex::Vector2 anchor, vex::Vector2 position,
                             vex::Vector2 size);
// A rectangle covering its parent, inset by the given offsets of its corners.
vex::RectTransform* MakeStretched(const std::string& name, vex::Transform* parent, vex::Vector2 offsetMin = {0, 0},
                                  vex::Vector2 offsetMax = {0, 0});
// An interface layer of its own inside a canvas: drawn and hit at its own order, with a
// raycaster the game can switch off and a canvas group it can fade.
vex::RectTransform* MakeLayer(const std::string& name, vex::Transform* parent, int sortingOrder);

// An image on `rt` tinted `color`, sliced when its sprite has a border (no sprite: a plain
// colour); touches pass through it unless `catchesTouches`.
vex::Image* AddImage(vex::RectTransform* rt, const char* sprite, vex::Color color = vex::Color::White(),
                     bool catchesTouches = false);
// A centred icon under `parent` keeping its picture's proportions; touches pass through it.
vex::Image* AddIcon(const std::string& name, vex::Transform* parent, const char* sprite, vex::Vector2 position,
                    vex::Vector2 size, vex::Color color = vex::Color::White());
// A one-line caption centred on `position` that touches pass through; `shadowed` puts the
// dark edge `shadowDrop` units under it.
vex::Text* MakeText(const std::string& name, vex::Transform* parent, std::string content, int fontSize,
                    vex::Vector2 position, vex::Vector2 size, vex::Color color = kCaptionColor, bool shadowed = true,
                    vex::TextAnchor alignment = vex::TextAnchor::MiddleCenter,
                    vex::FontStyle style = vex::FontStyle::Bold, float shadowDrop = 3.0f);
// A sprite drawn on `go` in the sorting layer `layer` at `order`.
vex::SpriteRenderer* AddSprite(vex::GameObject* go, const char* sprite, const char* layer, int order,
                               vex::Color color = vex::Color::White());

}  // namespace vexgame::scenekit

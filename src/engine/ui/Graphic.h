#pragma once
// Graphic: the base of the interface's visible pieces (Image, Text). It has a colour, takes
// part in touch hit tests while raycastTarget is set, and carries a tint that a button's
// state multiplies in (white when no button drives it). The canvas drawing pass calls Draw
// in hierarchy order, later siblings on top; hit tests follow the same order, so what is
// drawn on top is hit first.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vex {

class Canvas;
class RectTransform;
class RenderBackend;
class Transform;

// How one graphic is drawn this time: where, with which group alpha, and whether as the
// shadow of itself (every colour replaced by the shadow's, offset on the screen).
struct GraphicDrawArgs {
    RenderBackend* backend = nullptr;
    const Canvas* canvas = nullptr;  // the root canvas (maps canvas space to the screen)
    float alpha = 1;                 // the canvas groups' alpha
    Vector2 offset{};                // screen pixels
    bool shadow = false;
    Color shadowColor{};
    bool shadowUsesGraphicAlpha = true;

    // The colour a vertex of colour `c` is drawn in, with the graphic's tint.
    Color Final(Color c, Color tint) const;
    // A point of `t`'s local space on the screen (with the offset).
    Vector2 ToScreen(const Transform* t, Vector2 local) const;
};

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    // The object's RectTransform (added when missing).
    RectTransform* rectTransform() const;

    virtual void Draw(const GraphicDrawArgs& args) = 0;
    // Whether a screen point hits this graphic (inside its rectangle).
    virtual bool HitTest(Vector2 screen) const;

protected:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace vex

/*
 * Colour and position maths shared by the graphics, with a default hit test over the whole
 * rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vex {

Color GraphicDrawArgs::Final(Color c, Color tint) const {
    Color out = c;
    // With shadowUsesGraphicAlpha, a colour alpha of 0.5 and a shadow alpha of 0.5 give 0.25,
    // before tint and group alpha multiply in.
    if (shadow) out = {shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * (shadowUsesGraphicAlpha ? c.a : 1.0f)};
    out = out * tint;
    out.a *= alpha;
    return out;
}

Vector2 GraphicDrawArgs::ToScreen(const Transform* t, Vector2 local) const {
    return canvas->WorldToScreen(t->TransformPoint({local.x, local.y, 0})) + offset;
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

bool Graphic::HitTest(Vector2 screen) const { return rectTransform()->ContainsScreenPoint(screen); }

}  // namespace vex

#pragma once
// Image: a rectangle of the interface showing a sprite (or a plain colour when it has none),
// tinted by its colour. Simple images stretch the sprite over the rectangle (or fit it,
// keeping its aspect, with preserveAspect); sliced images keep the sprite's border
// unstretched (buttons, panels); filled images show only the part their fill amount
// uncovers: horizontally or vertically from one side, or as a pie around the centre
// (the power-ups' cooldown rings, the wave countdown, progress bars).
#include "engine/ui/Graphic.h"

namespace vex {

class Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // The side a fill grows from, one enumeration per method (stored as the same number).
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    Sprite* sprite() const { return sprite_; }
    void SetSprite(Sprite* s) { sprite_ = s; }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float a) { fillAmount_ = Mathf::Clamp01(a); }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    void SetFillOrigin(OriginHorizontal o) { fillOrigin_ = static_cast<int>(o); }
    void SetFillOrigin(OriginVertical o) { fillOrigin_ = static_cast<int>(o); }
    void SetFillOrigin(Origin360 o) { fillOrigin_ = static_cast<int>(o); }

    // Sliced images: canvas units per source pixel of the border are 1 / this.
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float v) { pixelsPerUnitMultiplier_ = v > 0 ? v : 1; }

    // Sizes the rectangle to the sprite's picture (one canvas unit per source pixel).
    void SetNativeSize();

    // The fill's triangles in the rectangle's unit square; returns the vertex count.
    int FillTriangles(Vector2* out) const;

    void Draw(const GraphicDrawArgs& args) override;

private:
    Sprite* sprite_ = nullptr;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    float pixelsPerUnitMultiplier_ = 1;
};

}  // namespace vex

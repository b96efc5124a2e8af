#pragma once
// UiTweens: the tween shortcuts for the interface: a graphic's (image or text) colour and
// alpha, an image's fill amount, a canvas group's alpha, a rectangle's anchored position
// and size. The panels slide, fade and fill with these. Each targets the component it
// animates (so Tweens::KillAll(component) stops it) and is linked to it (a destroyed
// object's tweens die silently).
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace vex {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

class UiTweens {
public:
    static Tween Color(Graphic* g, vex::Color end, float duration);
    // The colour's alpha alone.
    static Tween Fade(Graphic* g, float alpha, float duration);
    static Tween FillAmount(Image* image, float amount, float duration);
    static Tween Fade(CanvasGroup* group, float alpha, float duration);
    static Tween AnchorPos(RectTransform* rt, Vector2 end, float duration);
    static Tween AnchorPosX(RectTransform* rt, float x, float duration);
    static Tween AnchorPosY(RectTransform* rt, float y, float duration);
    static Tween SizeDelta(RectTransform* rt, Vector2 end, float duration);
};

}  // namespace vex

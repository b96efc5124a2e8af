#pragma once
// RenderTweens: tween shortcuts for the world renderers' colour and alpha (a barrier's red
// flash, the particle animator's fades, fading sparkles). Each tween targets the renderer
// itself (Tweens::KillAll(renderer) and Tweens::IsTweening(renderer) find it) and is
// linked to it, so a destroyed renderer's tweens die silently.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace vex {

class SpriteRenderer;
class TextMesh;

class RenderTweens {
public:
    // The whole colour, alpha included.
    static Tween Color(SpriteRenderer* r, vex::Color end, float duration);
    // Alpha only.
    static Tween Fade(SpriteRenderer* r, float alpha, float duration);
    static Tween Color(TextMesh* t, vex::Color end, float duration);
    static Tween Fade(TextMesh* t, float alpha, float duration);
};

}  // namespace vex

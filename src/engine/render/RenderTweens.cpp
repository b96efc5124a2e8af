/*
 * Builds tweens that read and write a renderer's colour through a getter and a setter lambda. The
 * lambdas hold the bare pointer, so it must not be null. SetTarget lets the tween be found by
 * renderer, and SetLink ties its life to the renderer's.
 */
#include "engine/render/RenderTweens.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"

namespace vex {

Tween RenderTweens::Color(SpriteRenderer* r, vex::Color end, float duration) {
    return Tweens::To([r] { return r->color(); }, [r](vex::Color c) { r->SetColor(c); }, end, duration)
        .SetTarget(r)
        .SetLink(r);
}

Tween RenderTweens::Fade(SpriteRenderer* r, float alpha, float duration) {
    return Tweens::To([r] { return r->color().a; },
                      [r](float a) {
                          // The colour is read afresh at each step, so red, green and blue set
                          // elsewhere during the fade are kept. The type needs vex:: because plain
                          // Color names the member function here.
                          vex::Color c = r->color();
                          c.a = a;
                          r->SetColor(c);
                      },
                      alpha, duration)
        .SetTarget(r)
        .SetLink(r);
}

Tween RenderTweens::Color(TextMesh* t, vex::Color end, float duration) {
    return Tweens::To([t] { return t->color(); }, [t](vex::Color c) { t->SetColor(c); }, end, duration)
        .SetTarget(t)
        .SetLink(t);
}

Tween RenderTweens::Fade(TextMesh* t, float alpha, float duration) {
    return Tweens::To([t] { return t->color().a; },
                      [t](float a) {
                          vex::Color c = t->color();
                          c.a = a;
                          t->SetColor(c);
                      },
                      alpha, duration)
        .SetTarget(t)
        .SetLink(t);
}

}  // namespace vex

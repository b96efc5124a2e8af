/*
 * Builds tweens that animate one property of an interface component through a getter and a setter
 * lambda. The lambdas hold raw pointers, so the link to the component is what keeps a running
 * tween from writing to a destroyed one; a new shortcut needs both SetTarget and SetLink.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace vex {

Tween UiTweens::Color(Graphic* g, vex::Color end, float duration) {
    return Tweens::To([g] { return g->color(); }, [g](vex::Color c) { g->SetColor(c); }, end, duration)
        .SetTarget(g)
        .SetLink(g);
}

Tween UiTweens::Fade(Graphic* g, float alpha, float duration) {
    return Tweens::To([g] { return g->color().a; },
                      [g](float a) {
                          // The colour is read again at every step and only its alpha replaced, so
                          // red, green and blue changes made during the fade survive.
                          vex::Color c = g->color();
                          c.a = a;
                          g->SetColor(c);
                      },
                      alpha, duration)
        .SetTarget(g)
        .SetLink(g);
}

Tween UiTweens::FillAmount(Image* image, float amount, float duration) {
    return Tweens::To([image] { return image->fillAmount(); }, [image](float a) { image->SetFillAmount(a); }, amount,
                      duration)
        .SetTarget(image)
        .SetLink(image);
}

Tween UiTweens::Fade(CanvasGroup* group, float alpha, float duration) {
    return Tweens::To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, alpha, duration)
        .SetTarget(group)
        .SetLink(group);
}

Tween UiTweens::AnchorPos(RectTransform* rt, Vector2 end, float duration) {
    // Writes both axes at every step, so it competes with an AnchorPosX or AnchorPosY running on
    // the same rectangle.
    return Tweens::To([rt] { return rt->anchoredPosition(); }, [rt](Vector2 p) { rt->SetAnchoredPosition(p); }, end,
                      duration)
        .SetTarget(rt)
        .SetLink(rt);
}

Tween UiTweens::AnchorPosX(RectTransform* rt, float x, float duration) {
    return Tweens::To([rt] { return rt->anchoredPosition().x; },
                      [rt](float v) { rt->SetAnchoredPosition({v, rt->anchoredPosition().y}); }, x, duration)
        .SetTarget(rt)
        .SetLink(rt);
}

Tween UiTweens::AnchorPosY(RectTransform* rt, float y, float duration) {
    return Tweens::To([rt] { return rt->anchoredPosition().y; },
                      [rt](float v) { rt->SetAnchoredPosition({rt->anchoredPosition().x, v}); }, y, duration)
        .SetTarget(rt)
        .SetLink(rt);
}

Tween UiTweens::SizeDelta(RectTransform* rt, Vector2 end, float duration) {
    return Tweens::To([rt] { return rt->sizeDelta(); }, [rt](Vector2 s) { rt->SetSizeDelta(s); }, end, duration)
        .SetTarget(rt)
        .SetLink(rt);
}

}  // namespace vex

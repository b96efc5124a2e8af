/*
 * Turns pointer events into a held flag, a tint and the onClick event. The look is worked out
 * afresh from the current flags whenever UpdateVisual runs, so a change in a canvas group above
 * shows at the next call without any notification. White serves as the neutral tint, put back
 * whenever the button lets go of a graphic.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace vex {
namespace {
std::vector<Button*>& Registry() {
    // Kept for the whole program (never destroyed), so objects torn down at exit can still
    // unregister themselves.
    static auto* list = new std::vector<Button*>();
    return *list;
}
}  // namespace

const std::vector<Button*>& Button::all() { return Registry(); }

void Button::SetInteractable(bool v) {
    if (v == interactable_) return;
    interactable_ = v;
    // Drops the hold, so a button switched off and on again under a finger does not come back
    // looking pressed.
    if (!v) pressed_ = false;
    UpdateVisual();
}

Graphic* Button::targetGraphic() const {
    // Once a target has been set it is used even when null, so SetTargetGraphic(nullptr) means no
    // graphic at all, not a return to the one on the own object.
    if (targetSet_) return target_.Get();
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Button::SetTargetGraphic(Graphic* g) {
    // Must run before target_ changes, while targetGraphic still finds the old graphic; otherwise
    // that one would keep its last tint.
    if (Graphic* old = targetGraphic(); old && old != g) old->SetTint(Color::White());
    target_ = Ref<Graphic>(g);
    targetSet_ = true;
    UpdateVisual();
}

void Button::SetTransition(Transition t) {
    transition_ = t;
    // UpdateVisual does nothing under None, so the tint has to be cleared here.
    if (t == Transition::None)
        if (Graphic* g = targetGraphic()) g->SetTint(Color::White());
    UpdateVisual();
}

void Button::SetColors(const ColorBlock& c) {
    colors_ = c;
    UpdateVisual();
}

bool Button::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    return CanvasGroup::Evaluate(transform()).interactable;
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

// Disabled wins over pressed. The multiplier scales alpha too, and results are capped at 1: with
// 1.5, a pressed 0.78 gives 1.17 and becomes 1, while a disabled alpha of 0.5 becomes 0.75.
Color Button::StateTint() const {
    Color c = colors_.normalColor;
    if (!IsInteractable()) c = colors_.disabledColor;
    else if (pressed_) c = colors_.pressedColor;
    const float m = colors_.colorMultiplier;
    return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
}

void Button::UpdateVisual() {
    if (transition_ != Transition::ColorTint || !gameObject()) return;
    if (Graphic* g = targetGraphic()) g->SetTint(StateTint());
}

void Button::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
    UpdateVisual();
}

// Clears the hold without asking IsInteractable, so a button that was disabled during the press is
// still released.
void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    UpdateVisual();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::OnEnable() {
    Registry().push_back(this);
    UpdateVisual();
}

void Button::OnDisable() {
    auto& list = Registry();
    // Closes the gap, so the remaining buttons keep the order they were enabled in.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    pressed_ = false;
    // A switched-off button no longer styles its graphic.
    if (transition_ == Transition::ColorTint)
        if (Graphic* g = targetGraphic()) g->SetTint(Color::White());
}

}  // namespace vex

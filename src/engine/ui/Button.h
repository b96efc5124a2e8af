#pragma once
// Button: a pressable part of the interface. A tap that goes down and up on it (or on a
// graphic below it in the hierarchy that no nearer handler takes) invokes onClick, unless
// it is not interactable: because of its own flag, a canvas group above it, or its object
// or component being off. Its target graphic (the Graphic on its own object unless set)
// shows the state by a colour tint: normal, pressed while held, and a dimmed disabled look
// when it cannot be pressed. onClick is a multicast event: Connect adds a listener, Clear
// removes them all.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace vex {

class Graphic;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    enum class Transition { None, ColorTint };
    struct ColorBlock {
        Color normalColor = Color::White();
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
        float colorMultiplier = 1;
    };

    Event<> onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    Transition transition() const { return transition_; }
    void SetTransition(Transition t);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c);

    // Whether a press would do something now: enabled on an active object, interactable,
    // and every canvas group above it allows interaction.
    bool IsInteractable() const;
    // Held down by a pointer right now.
    bool isPressed() const { return pressed_; }
    // What a completed tap does: invokes onClick when IsInteractable.
    void Press();
    // The tint the state calls for (normal, pressed or disabled).
    Color StateTint() const;
    // Puts the state tint on the target graphic (the drawing pass calls it every frame).
    void UpdateVisual();

    // Every enabled button, in the order enabled.
    static const std::vector<Button*>& all();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_{};
    Ref<Graphic> target_;
    bool targetSet_ = false;
};

}  // namespace vex

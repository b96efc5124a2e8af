#pragma once
// UiAutomation: what the headless runner's scripts and the built-in player use to drive the
// interface by name instead of by screen position: whether a button can be pressed now,
// pressing it exactly as a finger tapping its visible centre would, and which top-level
// panels are showing. A press is only ever what a person could do: a button under a panel,
// a lock or a dimming mask, outside its scroll view's window, off the screen or not yet
// wired up is refused, with a reason that names what is in the way.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace vex {

class GameObject;

class UiAutomation {
public:
    enum class Verdict {
        Ready,         // a tap at its centre presses it now
        NotAButton,    // no Button on the object
        Unavailable,   // inactive, off, not interactable, or its layer takes no touches
        NotStarted,    // built this frame: its components have not started, so it may not be wired yet
        OffScreen,     // its centre lies outside the screen
        Clipped,       // its centre lies outside a mask above it (a scroll view's window)
        Covered,       // a tap at its centre lands on something else
    };
    struct Check {
        Verdict verdict = Verdict::Unavailable;
        // What stops it, in a few words ("covered by 'UICanvas/PopUpMask'"); empty when Ready.
        std::string why;
        // Its visible centre on the screen (pixels, y down), where a press taps.
        Vector2 point{};
        // The object a tap at `point` lands on (the top-most graphic that takes touches).
        GameObject* hit = nullptr;
        bool ready() const { return verdict == Verdict::Ready; }
    };

    // Everything a tap on `go` depends on: active in the hierarchy, the Button enabled and
    // interactable (its own flag and every canvas group above it), no canvas group above it
    // letting touches through, its canvas layer's raycaster enabled and (when the scene has
    // event systems) one of them enabled; every component on it and above it has started;
    // its centre on the screen and inside every mask above it; and the top-most graphic
    // there is the button or something below it whose touches go to the button.
    static Check Inspect(const GameObject* go);
    // Whether Inspect finds it ready.
    static bool CanPress(const GameObject* go);
    // Taps its centre as a finger would (down, up and click through the event system's
    // handler path from the graphic hit there, so onClick runs); false and nothing happens
    // when it cannot be pressed.
    static bool Press(GameObject* go);
    // As Inspect, for a button a finger may tap anywhere on (a screen-wide catcher that
    // closes a menu when tapped beside it): when its centre is covered, the first point of
    // a grid over its rectangle where a tap reaches it.
    static Check InspectAnywhere(const GameObject* go);
    // Taps it at the point InspectAnywhere found; false and nothing happens when none.
    static bool PressAnywhere(GameObject* go);
    // The names of the active direct children of every canvas layer, layers in drawing
    // order, children in hierarchy order.
    static void ActivePanels(std::vector<std::string>& out);
    // The object's names from the root down, joined by '/' ("UICanvas/TabBar/Bar").
    static std::string PathOf(const GameObject* go);

private:
    // Inspect's checks; the reason is written only when explain is set.
    static Check Examine(const GameObject* go, bool explain);
};

}  // namespace vex

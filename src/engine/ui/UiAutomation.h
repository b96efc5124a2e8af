#pragma once
// UiAutomation: what the headless runner's scripts use to drive the interface by name
// instead of by screen position: whether a button can be pressed now, pressing it exactly
// as a tap on it would, and which top-level panels are showing.
#include <string>
#include <vector>

namespace vex {

class GameObject;

class UiAutomation {
public:
    // Whether `go` is a Button a tap could press now: active in the hierarchy, the Button
    // enabled and interactable (its own flag and every canvas group above it), no canvas
    // group above it letting touches through, a raycast-target graphic on it or below it
    // that reaches it, its canvas layer's raycaster enabled, and (when the scene has event
    // systems) one of them enabled. Whether another graphic covers it is not looked at.
    static bool CanPress(const GameObject* go);
    // Presses it as a tap would (down, up and click through the event system's handler
    // path, so onClick runs); false and nothing happens when CanPress is false.
    static bool Press(GameObject* go);
    // The names of the active direct children of every canvas layer, layers in drawing
    // order, children in hierarchy order.
    static void ActivePanels(std::vector<std::string>& out);
};

}  // namespace vex

#pragma once
// UiSystem: plugs the interface into the frame loop. Install adds the input hook (Input
// advances the touches, then the current event system routes them: interface first, then
// world colliders) and the interface's overlay drawer. The app calls it once at start-up,
// and tests after every engine reset (the app's hooks are forgotten by App::Reset).
namespace vex {

class UiSystem {
public:
    static void Install();
    // The input hook's work, for callers that drive the loop themselves.
    static void ProcessInput();
    // Forgets the touches and the event system's pointers (tests, new runs).
    static void Reset();
};

}  // namespace vex

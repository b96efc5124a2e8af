#pragma once
// Input: the player's touches and the pointer, read by the event system and by game code
// (the aimed power-ups watch the screen while it is touched). Positions are screen pixels
// from the top-left corner with y growing downward, the convention of the camera and of the
// headless script's "tap X Y". The mouse is finger 0: the window feeds its button and
// position through FeedMouse, tests and scripts inject touches. Raw changes are queued and
// the frame loop's input hook (BeginFrame) turns them into phases, one step a frame per
// finger, so a press and release that arrive between two frames still show as Began on one
// frame and Ended on the next. A finger that ended is gone the frame after.
// The keyboard and the mouse wheel of a desktop window are read the same way: presses and
// wheel turns that arrive between two frames show on the next frame only.
#include "engine/core/Math.h"

namespace vex {

// The keys the game answers to; every other key is ignored.
enum class Key { Escape, Space, P, F, Digit1, Digit2, Digit3, Digit4, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, as of the current frame.
struct Touch {
    int fingerId = 0;
    Vector2 position{};
    // Movement since the previous frame, in pixels.
    Vector2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input {
public:
    static constexpr int kMaxFingers = 10;

    // Fingers on the screen this frame (an ended finger still counts on its Ended frame).
    static int touchCount();
    // The i-th touch of this frame, in finger-id order; a default touch when out of range.
    static Touch GetTouch(int index);
    // The touch of a finger this frame; false when that finger is not on the screen.
    static bool TryGetTouchById(int fingerId, Touch& out);

    // Button 0 is finger 0; other buttons are never pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Finger 0's last known position (also while no button is held), z = 0.
    static Vector3 mousePosition();
    // True once the pointer position was ever fed (a window with a mouse).
    static bool mousePresent();

    // Feeding, between frames.
    // The window's mouse: its position and whether the left button is down.
    static void FeedMouse(float x, float y, bool down);
    // A finger's raw state: down (pressed or still pressed) at a position, or lifted.
    static void InjectTouch(int fingerId, Vector2 position, bool down);
    // The system took a finger away (focus lost): it ends with Canceled on the next frame.
    static void CancelTouch(int fingerId);
    // A tap: finger 0 down at the point now, up one frame later.
    static void Tap(Vector2 position);

    // True on the frame a key went down (held keys repeating do not count again).
    static bool GetKeyDown(Key key);
    // Wheel turns this frame, in notches: positive away from the player (toward a list's top).
    static float mouseScrollDelta();
    // The key a name stands for in scripts: "Escape", "Space", "P", "F", "1" to "4"; false
    // for any other name.
    static bool KeyNamed(const char* name, Key& out);
    // A key went down in the window.
    static void FeedKey(Key key);
    // The wheel turned by `notches` in the window.
    static void FeedScroll(float notches);

    // Frame-loop side: advances every finger's phase by one step.
    static void BeginFrame();
    // Forgets every finger and queued change (tests, new runs).
    static void Reset();
};

}  // namespace vex

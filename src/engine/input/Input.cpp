/*
 * Turns raw touch, mouse, key and wheel changes into state that holds still for a whole frame.
 * Feeding calls put pending data into one shared InputState, BeginFrame moves it to the visible
 * side, and the touch, button, key and scroll getters read that side only. Each finger has its own
 * short queue, from which one transition is taken per frame. The hover position and the
 * mouse-present flag skip this step and show at once. No lock guards the state, so feeding,
 * BeginFrame and reading belong on one thread.
 */
#include "engine/input/Input.h"

#include <string_view>

namespace vex {
namespace {

// A raw change waiting for the frame loop.
struct Pending {
    bool down = false;
    // Outranks down: an entry with this set counts as a lift and shows as Canceled instead of
    // Ended.
    bool cancel = false;
    Vector2 position{};
};

struct Finger {
    // What this frame shows.
    bool onScreen = false;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{};
    Vector2 delta{};
    // Raw side: queued transitions, and a move of the current state.
    static constexpr int kQueue = 8;
    // A ring buffer: head is the oldest entry and the count entries wrap around at kQueue.
    Pending queue[kQueue];
    int head = 0, count = 0;
    bool hasMove = false;
    Vector2 movePosition{};

    // False on the Ended or Canceled frame although onScreen still holds, so a press fed after
    // that frame began counts as a new one.
    bool LogicalDown() const { return onScreen && phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
    // With head 6 and count 3 the entries sit in slots 6, 7 and 0, and (6 + 3 - 1) % 8 = 0 is the
    // newest.
    Pending* Last() { return count ? &queue[(head + count - 1) % kQueue] : nullptr; }
    void Push(const Pending& p) {
        if (count == kQueue) {  // a flood between two frames: keep the newest state
            *Last() = p;
            return;
        }
        queue[(head + count) % kQueue] = p;
        ++count;
    }
    // Needs count > 0, which Advance checks before calling.
    Pending Pop() {
        Pending p = queue[head];
        head = (head + 1) % kQueue;
        --count;
        return p;
    }
};

struct InputState {
    Finger fingers[Input::kMaxFingers];
    Vector2 hover{};
    bool mousePresent = false;
    // Keys pressed and wheel notches: fed between frames, shown for the next frame.
    bool keysFed[static_cast<int>(Key::Count)] = {};
    bool keysDown[static_cast<int>(Key::Count)] = {};
    float scrollFed = 0, scroll = 0;
};

InputState& S() {
    static InputState s;
    return s;
}

bool ValidFinger(int id) { return id >= 0 && id < Input::kMaxFingers; }

Touch MakeTouch(int id, const Finger& f) {
    Touch t;
    t.fingerId = id;
    t.position = f.position;
    t.deltaPosition = f.delta;
    t.phase = f.phase;
    return t;
}

void Advance(Finger& f) {
    // Retiring the old touch comes first, so a queued press can show as Began on the frame right
    // after Ended.
    if (f.onScreen && (f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled)) f.onScreen = false;
    f.delta = {};
    if (f.count > 0) {
        const Pending e = f.Pop();
        f.hasMove = false;  // a move fed before a transition is superseded by it
        if (e.cancel) {
            // A cancel keeps the last shown position and a zero delta; its queued position is not
            // used.
            if (f.onScreen) f.phase = TouchPhase::Canceled;
        } else if (e.down && !f.onScreen) {
            f.onScreen = true;
            f.phase = TouchPhase::Began;
            f.position = e.position;
        } else if (!e.down && f.onScreen) {
            f.phase = TouchPhase::Ended;
            f.delta = e.position - f.position;
            f.position = e.position;
        } else if (f.onScreen) {
            // A press for a finger already down comes from a full queue: when down, up is followed
            // by another down, Push overwrites the up and leaves down, down. The second one is
            // then shown as a move.
            f.delta = e.position - f.position;
            f.phase = f.delta == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
            f.position = e.position;
        }
        return;
    }
    if (f.onScreen) {
        // A move back to the shown position counts as none, so the finger turns Stationary, as it
        // does the frame after Began when nothing was fed.
        if (f.hasMove && !(f.movePosition == f.position)) {
            f.delta = f.movePosition - f.position;
            f.position = f.movePosition;
            f.phase = TouchPhase::Moved;
        } else {
            f.phase = TouchPhase::Stationary;
        }
    }
    f.hasMove = false;
}

}  // namespace

int Input::touchCount() {
    int n = 0;
    for (const Finger& f : S().fingers) n += f.onScreen;
    return n;
}

// Counts only fingers on the screen: with fingers 2 and 5 down, index 1 gives finger 5. A negative
// index never reaches zero and ends in the default touch, which looks like finger 0 in Began, so
// check touchCount first.
Touch Input::GetTouch(int index) {
    auto& s = S();
    for (int id = 0; id < kMaxFingers; ++id) {
        if (!s.fingers[id].onScreen) continue;
        if (index-- == 0) return MakeTouch(id, s.fingers[id]);
    }
    return Touch{};
}

bool Input::TryGetTouchById(int fingerId, Touch& out) {
    if (!ValidFinger(fingerId) || !S().fingers[fingerId].onScreen) return false;
    out = MakeTouch(fingerId, S().fingers[fingerId]);
    return true;
}

bool Input::GetMouseButton(int button) { return button == 0 && S().fingers[0].LogicalDown(); }

bool Input::GetMouseButtonDown(int button) {
    const Finger& f = S().fingers[0];
    return button == 0 && f.onScreen && f.phase == TouchPhase::Began;
}

bool Input::GetMouseButtonUp(int button) {
    const Finger& f = S().fingers[0];
    return button == 0 && f.onScreen && (f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled);
}

Vector3 Input::mousePosition() {
    const Finger& f = S().fingers[0];
    // On the frame a lift is shown, the finger's own position still wins over hover.
    const Vector2 p = f.onScreen ? f.position : S().hover;
    return {p.x, p.y, 0};
}

bool Input::mousePresent() { return S().mousePresent; }

void Input::FeedMouse(float x, float y, bool down) {
    S().mousePresent = true;
    S().hover = {x, y};
    InjectTouch(0, {x, y}, down);
}

void Input::InjectTouch(int fingerId, Vector2 position, bool down) {
    if (!ValidFinger(fingerId)) return;
    Finger& f = S().fingers[fingerId];
    Pending* last = f.Last();
    // Compares with the newest queued state, not the shown one, because the screen may lag several
    // transitions behind the feed.
    const bool rawDown = last ? (last->cancel ? false : last->down) : f.LogicalDown();
    if (down == rawDown) {
        if (!down) return;  // moving a lifted finger means nothing
        if (last) {
            // A move after a queued press rewrites that press: down at (10, 10) and then (20, 20)
            // before the frame shows Began at (20, 20).
            last->position = position;
        } else {
            f.hasMove = true;
            f.movePosition = position;
        }
        return;
    }
    f.Push(Pending{down, false, position});
}

void Input::CancelTouch(int fingerId) {
    if (!ValidFinger(fingerId)) return;
    Finger& f = S().fingers[fingerId];
    Pending* last = f.Last();
    const bool rawDown = last ? (!last->cancel && last->down) : f.LogicalDown();
    // A finger already lifted, or whose lift is queued, has nothing left to cancel.
    if (!rawDown) return;
    f.Push(Pending{false, true, last ? last->position : f.position});
}

// If finger 0 is already down, the first call is only a move and the second lifts it.
void Input::Tap(Vector2 position) {
    InjectTouch(0, position, true);
    InjectTouch(0, position, false);
}

bool Input::GetKeyDown(Key key) {
    const int k = static_cast<int>(key);
    return k >= 0 && k < static_cast<int>(Key::Count) && S().keysDown[k];
}

float Input::mouseScrollDelta() { return S().scroll; }

bool Input::KeyNamed(const char* name, Key& out) {
    static constexpr struct {
        const char* name;
        Key key;
    } kNames[] = {{"Escape", Key::Escape}, {"Space", Key::Space}, {"P", Key::P}, {"F", Key::F},
                  {"1", Key::Digit1},      {"2", Key::Digit2},    {"3", Key::Digit3}, {"4", Key::Digit4}};
    if (!name) return false;
    // Names must match exactly, including case; out is left alone when none does.
    for (const auto& k : kNames)
        if (std::string_view(name) == k.name) {
            out = k.key;
            return true;
        }
    return false;
}

void Input::FeedKey(Key key) {
    const int k = static_cast<int>(key);
    // Several presses of one key between two frames merge into one, while wheel notches add up.
    if (k >= 0 && k < static_cast<int>(Key::Count)) S().keysFed[k] = true;
}

void Input::FeedScroll(float notches) { S().scrollFed += notches; }

// Call once per frame before anything reads input: a second call would clear the fed keys and
// scroll and move every finger a further step.
void Input::BeginFrame() {
    auto& s = S();
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        s.keysDown[k] = s.keysFed[k];
        s.keysFed[k] = false;
    }
    s.scroll = s.scrollFed;
    s.scrollFed = 0;
    for (Finger& f : s.fingers) Advance(f);
    // Runs after Advance so that mousePosition stays where finger 0 was last shown once it is
    // gone.
    if (s.fingers[0].onScreen) s.hover = s.fingers[0].position;
}

void Input::Reset() { S() = InputState{}; }

}  // namespace vex

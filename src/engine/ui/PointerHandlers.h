#pragma once
// The pointer-handler interfaces the event system calls. A component takes part by also
// deriving from one or more of them; the event system finds, from the graphic a touch hits,
// the nearest object upward with an enabled component implementing the interface and calls
// every such component on that object. Buttons are handlers of down, up and click; scroll
// views of drag. World objects (pickups on the battlefield) implement IWorldPointerHandler
// and are found through their collider when a touch misses the interface.
#include "engine/core/Math.h"

namespace vex {

class GameObject;

// What one pointer event carries; positions are screen pixels (y down).
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{};
    Vector2 pressPosition{};
    // Movement since the last event of this pointer.
    Vector2 delta{};
    // The object the touch hit (the graphic's object, or the collider's for world events).
    GameObject* hitObject = nullptr;
    // World events: the touched point in world space.
    Vector3 worldPosition{};
    // Scroll events: wheel notches, positive away from the player (toward a list's top).
    float scrollDelta = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    // The pointer that went down on this object was lifted (anywhere), or taken by a drag.
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    // Down and up on this same object, with no drag in between.
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    // The pointer moved past the drag threshold after going down under this object.
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    // The mouse wheel turned while the pointer was over this object.
    virtual void OnScroll(const PointerEventData& e) = 0;
};

class IWorldPointerHandler {
public:
    virtual ~IWorldPointerHandler() = default;
    // A touch began on the object's collider.
    virtual void OnWorldPointerDown(const PointerEventData& /*e*/) {}
    // The touch that began on this object was lifted.
    virtual void OnWorldPointerUp(const PointerEventData& /*e*/) {}
    // The touch was lifted over the same object it began on.
    virtual void OnWorldPointerClick(const PointerEventData& /*e*/) {}
};

}  // namespace vex

#pragma once
// EventSystem: routes the player's touches (a documented singleton: the scene's one event
// system object; current() is the most recently enabled one). Every frame, after Input has
// advanced the touches, Process() hands each touch to the interface first: the top-most
// graphic under it that takes touches (see GraphicRaycaster::Raycast) decides, and the
// nearest handlers above that graphic get pointer down, up, click (down and up on the same
// object, no drag between) and drag. A touch that begins on no interface graphic goes to
// the world: the collider under it (the main camera's view of the point; among several,
// the most recently enabled one whose object has a world pointer handler) gets world
// pointer down, up and click. While no event system is enabled (the game switches it off
// during the boss's death effect) nothing is routed at all.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerHandlers.h"

namespace vex {

class EventSystem : public Component {
public:
    EventSystem();
    ~EventSystem() override;

    // The enabled event system, or nullptr.
    static EventSystem* current();
    // How many event systems exist (enabled or not).
    static int instanceCount();

    // Whether the finger's touch (as routed this frame) is over an interface graphic; -1
    // asks for the mouse pointer (finger 0 while pressed, else where the pointer hovers).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The interface object under the finger this frame, or nullptr.
    GameObject* CurrentRaycastObject(int pointerId) const;

    // Screen pixels a finger must move before a press turns into a drag.
    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float px) { dragThreshold_ = px; }
    // Physics layers the world routing sees.
    int worldLayerMask() const { return worldLayerMask_; }
    void SetWorldLayerMask(int mask) { worldLayerMask_ = mask; }

    // Routes this frame's touches (the input hook calls it after Input::BeginFrame).
    void Process();

    // The nearest object at or above `from` with an enabled component implementing H.
    template <class H> static GameObject* FindHandler(GameObject* from);
    // Sends a pointer event to every enabled component implementing H on the object.
    template <class H, class F> static int Execute(GameObject* target, F&& call);
    // What a tap on `hit` does, at once: down, up and click to the handlers above it, with
    // the same rules as a real touch. Returns true when a click handler was reached.
    static bool ExecuteTap(GameObject* hit, Vector2 screenPosition);

    // Forgets every pointer (tests, scene changes).
    void ResetPointers();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        bool active = false;
        bool overUi = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vector2 pressPosition{};
        Vector2 lastPosition{};
        Ref<GameObject> hit;     // the interface object under the finger now
        Ref<GameObject> press;   // receives up (and click)
        Ref<GameObject> click;   // the click handler found at the press
        Ref<GameObject> drag;    // the drag handler found at the press
        Ref<GameObject> world;   // the world object the touch began on
        Vector3 worldPoint{};
    };
    void ProcessTouch(const Touch& t);
    void Began(Pointer& p, const Touch& t, PointerEventData& e);
    void Held(Pointer& p, const Touch& t, PointerEventData& e);
    void Released(Pointer& p, const Touch& t, PointerEventData& e);
    GameObject* WorldTarget(Vector2 screen, Vector3& worldPoint) const;

    Pointer pointers_[Input::kMaxFingers];
    bool hoverOverUi_ = false;
    Ref<GameObject> hoverHit_;
    float dragThreshold_ = 10;
    int worldLayerMask_ = ~0;
};

template <class H>
GameObject* EventSystem::FindHandler(GameObject* from) {
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        for (const auto& c : go->components())
            if (ComponentCast<H>(c.get()) && c->isActiveAndEnabled()) return go;
    }
    return nullptr;
}

template <class H, class F>
int EventSystem::Execute(GameObject* target, F&& call) {
    if (!target) return 0;
    // Collected first: a handler may add or remove components while others are called.
    constexpr int kMax = 8;
    Ref<Component> found[kMax];
    int n = 0;
    for (const auto& c : target->components())
        if (n < kMax && ComponentCast<H>(c.get()) && c->isActiveAndEnabled()) found[n++] = Ref<Component>(c.get());
    int called = 0;
    for (int i = 0; i < n; ++i) {
        Component* c = found[i].Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        call(*dynamic_cast<H*>(c));
        ++called;
    }
    return called;
}

}  // namespace vex

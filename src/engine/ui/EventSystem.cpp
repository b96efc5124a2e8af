/*
 * Turns each frame's touches into handler calls, keeping one Pointer record per finger between
 * frames. Process raycasts every touch and passes it on by phase: Began picks the receivers, Held
 * starts and feeds a drag, Released sends up, click and end of drag, then clears the record.
 * Receivers are stored as Ref and read again through Get after handlers have run, because a
 * handler can destroy objects or reset the pointers. The world is tried only when a touch begins
 * on no graphic.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"

namespace vex {
namespace {
std::vector<EventSystem*>& Enabled() {
    // Kept for the whole program (never destroyed), so objects torn down at exit can still
    // unregister themselves.
    static auto* list = new std::vector<EventSystem*>();
    return *list;
}
int g_instances = 0;
}  // namespace

EventSystem::EventSystem() { ++g_instances; }
EventSystem::~EventSystem() { --g_instances; }

// The list is in enabling order, so disabling the newest system makes the one enabled before it
// current again.
EventSystem* EventSystem::current() { return Enabled().empty() ? nullptr : Enabled().back(); }
int EventSystem::instanceCount() { return g_instances; }

void EventSystem::OnEnable() { Enabled().push_back(this); }

void EventSystem::OnDisable() {
    auto& list = Enabled();
    // Taken off the list before any handler below runs, so a handler that asks for current() no
    // longer gets this system.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Presses in progress are let go (pressed buttons show normal again), then forgotten.
    for (Pointer& p : pointers_) {
        if (!p.active) continue;
        PointerEventData e;
        e.position = p.lastPosition;
        e.pressPosition = p.pressPosition;
        if (GameObject* press = p.press.Get())
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& x) { x.OnPointerUp(e); });
        if (GameObject* drag = p.drag.Get(); drag && p.dragging)
            Execute<IDragHandler>(drag, [&](IDragHandler& x) { x.OnEndDrag(e); });
    }
    ResetPointers();
}

void EventSystem::ResetPointers() {
    for (Pointer& p : pointers_) p = Pointer{};
    hoverOverUi_ = false;
    hoverHit_.Reset();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId == -1) return hoverOverUi_;
    // Ids other than -1 that lie outside the array answer false here instead of reading past its
    // end.
    if (pointerId < 0 || pointerId >= Input::kMaxFingers) return false;
    return pointers_[pointerId].overUi;
}

GameObject* EventSystem::CurrentRaycastObject(int pointerId) const {
    if (pointerId == -1) return hoverHit_.Get();
    if (pointerId < 0 || pointerId >= Input::kMaxFingers) return nullptr;
    return pointers_[pointerId].hit.Get();
}

void EventSystem::Process() {
    for (int id = 0; id < Input::kMaxFingers; ++id) {
        Touch t;
        if (Input::TryGetTouchById(id, t)) {
            ProcessTouch(t);
        } else if (pointers_[id].active || pointers_[id].overUi) {
            // The finger is gone: this clears the hit kept for the release frame, or an unfinished
            // press, without calling any handler.
            pointers_[id] = Pointer{};
        }
    }
    Touch t0;
    if (Input::TryGetTouchById(0, t0)) {
        // While finger 0 is down it stands in for the mouse, which reuses the raycast ProcessTouch
        // has just made.
        hoverOverUi_ = pointers_[0].overUi;
        hoverHit_ = pointers_[0].hit;
    } else if (Input::mousePresent()) {
        Graphic* g = GraphicRaycaster::Raycast(Input::mousePosition());
        hoverOverUi_ = g != nullptr;
        hoverHit_ = Ref<GameObject>(g ? g->gameObject() : nullptr);
    } else {
        hoverOverUi_ = false;
        hoverHit_.Reset();
    }
    // The wheel scrolls the list under the pointer, as a drag of it would.
    if (const float notches = Input::mouseScrollDelta(); notches != 0 && Input::mousePresent()) {
        if (GameObject* h = hoverHit_.Get()) {
            if (GameObject* target = FindHandler<IScrollHandler>(h)) {
                PointerEventData e;
                e.pointerId = 0;
                const Vector3 m = Input::mousePosition();
                e.position = {m.x, m.y};
                e.hitObject = h;
                e.scrollDelta = notches;
                Execute<IScrollHandler>(target, [&](IScrollHandler& x) { x.OnScroll(e); });
            }
        }
    }
}

void EventSystem::ProcessTouch(const Touch& t) {
    Pointer& p = pointers_[t.fingerId];
    // Cast again every frame, so hit follows the finger while press, click and drag stay as chosen
    // when the touch began.
    Graphic* g = GraphicRaycaster::Raycast(t.position);
    p.hit = Ref<GameObject>(g ? g->gameObject() : nullptr);
    p.overUi = g != nullptr;
    PointerEventData e;
    e.pointerId = t.fingerId;
    e.position = t.position;
    e.hitObject = p.hit.Get();
    switch (t.phase) {
        case TouchPhase::Began: Began(p, t, e); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: Held(p, t, e); break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: Released(p, t, e); break;
    }
}

void EventSystem::Began(Pointer& p, const Touch& t, PointerEventData& e) {
    // ProcessTouch has just filled in the hit, so it is carried across the reset that wipes the
    // finger's previous touch.
    const Ref<GameObject> hit = p.hit;
    const bool overUi = p.overUi;
    p = Pointer{};
    p.hit = hit;
    p.overUi = overUi;
    p.active = true;
    p.pressPosition = p.lastPosition = t.position;
    e.pressPosition = t.position;
    if (GameObject* h = hit.Get()) {
        GameObject* down = FindHandler<IPointerDownHandler>(h);
        GameObject* click = FindHandler<IPointerClickHandler>(h);
        // Without a down handler the click handler takes the press, so it still gets up and click.
        // With a down handler on a child and the click handler only on its parent, press is the
        // child and no click follows, because Released needs both to be the same object.
        p.press = Ref<GameObject>(down ? down : click);
        p.click = Ref<GameObject>(click);
        p.drag = Ref<GameObject>(FindHandler<IDragHandler>(h));
        p.eligibleForClick = true;
        if (down) Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& x) { x.OnPointerDown(e); });
        // A touch on a graphic stops here even when no handler was found, so it cannot reach the
        // world behind.
        return;
    }
    Vector3 wp;
    if (GameObject* w = WorldTarget(t.position, wp)) {
        p.world = Ref<GameObject>(w);
        p.worldPoint = wp;
        e.hitObject = w;
        e.worldPosition = wp;
        Execute<IWorldPointerHandler>(w, [&](IWorldPointerHandler& x) { x.OnWorldPointerDown(e); });
    }
}

void EventSystem::Held(Pointer& p, const Touch& t, PointerEventData& e) {
    // Only Began sets active. If the pointers are reset while a finger is down, the rest of that
    // touch is ignored until a new one begins.
    if (!p.active) return;
    e.pressPosition = p.pressPosition;
    e.delta = t.position - p.lastPosition;
    p.lastPosition = t.position;
    GameObject* drag = p.drag.Get();
    // Measured from the press and not from the last frame, so slow movement adds up: with a press
    // at x 100 and a threshold of 10, the drag starts at x 110. It then stays a drag even if the
    // finger comes back.
    if (drag && !p.dragging && Vector2::Distance(t.position, p.pressPosition) >= dragThreshold_) {
        p.dragging = true;
        Execute<IDragHandler>(drag, [&](IDragHandler& x) { x.OnBeginDrag(e); });
        GameObject* press = p.press.Get();
        if (press && press != drag) {
            // The drag takes the touch over: the pressed object is released without a click.
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& x) { x.OnPointerUp(e); });
            p.press.Reset();
            p.eligibleForClick = false;
        }
    }
    // Not an else branch: the frame that starts a drag sends OnBeginDrag and then OnDrag. The
    // target is fetched again because the calls above may have destroyed it.
    if (p.dragging)
        if (GameObject* d = p.drag.Get()) Execute<IDragHandler>(d, [&](IDragHandler& x) { x.OnDrag(e); });
}

void EventSystem::Released(Pointer& p, const Touch& t, PointerEventData& e) {
    if (!p.active) return;
    e.pressPosition = p.pressPosition;
    e.delta = t.position - p.lastPosition;
    // A cancelled touch still sends up and end of drag, so nothing is left pressed, but no click.
    const bool ended = t.phase == TouchPhase::Ended;
    if (GameObject* press = p.press.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& x) { x.OnPointerUp(e); });
        if (ended && p.eligibleForClick) {
            // Looked up from what lies under the finger now, so sliding off the button before
            // letting go gives another handler or null and no click. The last comparison below
            // drops the click if OnPointerUp destroyed the pressed object.
            GameObject* clickNow = FindHandler<IPointerClickHandler>(p.hit.Get());
            if (clickNow && clickNow == press && p.press.Get() == press)
                Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& x) { x.OnPointerClick(e); });
        }
    }
    if (p.dragging)
        if (GameObject* d = p.drag.Get()) Execute<IDragHandler>(d, [&](IDragHandler& x) { x.OnEndDrag(e); });
    if (GameObject* w = p.world.Get()) {
        e.hitObject = w;
        // Up reports the point where the touch began; the click below reports where it ended, and
        // needs the same object to be found there.
        e.worldPosition = p.worldPoint;
        Execute<IWorldPointerHandler>(w, [&](IWorldPointerHandler& x) { x.OnWorldPointerUp(e); });
        Vector3 wp;
        if (ended && p.world.Get() == w && WorldTarget(t.position, wp) == w) {
            e.worldPosition = wp;
            Execute<IWorldPointerHandler>(w, [&](IWorldPointerHandler& x) { x.OnWorldPointerClick(e); });
        }
    }
    const Ref<GameObject> hit = p.hit;
    const bool overUi = p.overUi;
    p = Pointer{};
    p.hit = hit;  // the release frame still reports what lies under the finger
    p.overUi = overUi;
}

GameObject* EventSystem::WorldTarget(Vector2 screen, Vector3& worldPoint) const {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Physics2D::SyncTransforms();
    worldPoint = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    worldPoint.z = 0;
    // At most 32 overlapping colliders are considered. One with no handler at or above it is
    // passed over and does not shield those beneath.
    constexpr int kMax = 32;
    Collider2D* found[kMax];
    const int n = Physics2D::OverlapPointNonAlloc({worldPoint.x, worldPoint.y}, found, kMax, worldLayerMask_);
    // The most recently enabled collider first: what was put on the field last lies on top.
    for (int i = n - 1; i >= 0; --i)
        if (GameObject* h = FindHandler<IWorldPointerHandler>(found[i]->gameObject())) return h;
    return nullptr;
}

bool EventSystem::ExecuteTap(GameObject* hit, Vector2 screenPosition) {
    if (!hit) return false;
    PointerEventData e;
    e.position = e.pressPosition = screenPosition;
    e.hitObject = hit;
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    GameObject* click = FindHandler<IPointerClickHandler>(hit);
    GameObject* press = down ? down : click;
    if (down) Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& x) { x.OnPointerDown(e); });
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& x) { x.OnPointerUp(e); });
    // Looked up again because the down and up handlers may have changed the components. A press
    // taken by a down handler that is not also the click handler ends here with false, as in
    // Released.
    if (!press || press != FindHandler<IPointerClickHandler>(hit)) return false;
    return Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& x) { x.OnPointerClick(e); }) > 0;
}

}  // namespace vex

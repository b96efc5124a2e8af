#pragma once
// Component: a piece of behaviour or data attached to a GameObject (the Component and Update
// Method patterns). The scene calls its lifecycle hooks in this order:
//   Awake        once, when its object is first active in the hierarchy (also while the
//                component itself is disabled); deferred to the end of a construction scope
//                (scene build, Instantiate) so fields wired by the builder are in place.
//   OnEnable     each time it becomes enabled on an active object (after Awake).
//   Start        once, before its first FixedUpdate/Update, only while enabled and active.
//   FixedUpdate  every fixed step; Update and LateUpdate every frame; only while enabled
//                and active.
//   OnDisable    when it is disabled, its object deactivated, or before OnDestroy.
//   OnDestroy    when it is destroyed (only if it was ever awoken).
//   OnApplicationPause(bool) / OnApplicationQuit  to every awoken component of active objects.
// The scene visits a component in a per-frame phase only while it is running and only if its
// type has that hook: the empty base FixedUpdate, Update and LateUpdate tell the scene, the
// first time they run, that the type has none (so an override never calls them).
// Routines started by a component are stopped when its object is deactivated or it is
// destroyed; disabling only the component leaves them running. Delayed calls (Invoke) run
// on scaled time until cancelled or the component is destroyed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace vex {

class GameObject;
class Transform;
class Routine;
struct RoutineHandle;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and awoken.
    bool isActiveAndEnabled() const { return running_; }
    // Its Start has run (components built this frame start at the beginning of the next).
    bool started() const { return started_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Routines (C++20 coroutines returning Routine): the body runs at once up to its first wait.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Calls fn after `delay` seconds of scaled time (repeating every `repeatRate` if > 0).
    void Invoke(std::function<void()> fn, float delay, float repeatRate = 0.0f, std::string tag = {});
    // Cancels every pending delayed call of this component, or only those with the tag.
    void CancelInvoke();
    void CancelInvoke(const std::string& tag);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& tag) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Lifecycle;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false;   // OnEnable called and OnDisable not yet
    bool started_ = false;
    bool destroyed_ = false;
    bool isTransform_ = false;
    int slot_ = -1;  // index in its scene's behaviour list
    // Creation order in its scene: the phases visit components in this order.
    unsigned long long order_ = 0;
    // The per-frame hooks its type turned out not to have (bits of Scene::Phase).
    unsigned char hookless_ = 0;
};

// A component seen as a T (null when it is none), as dynamic_cast answers. The answer
// depends only on the component's concrete type, so it is remembered per concrete type:
// lookups by type (GetComponent and the interface's walks over every object) ask it of
// every component many times a frame, and a dynamic_cast that misses walks the whole
// class tree comparing type names.
template <class T> T* ComponentCast(Component* c);
template <class T> const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

namespace castmemo {
inline constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
inline constexpr std::size_t kSlots = 32;
struct Entry {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = kNone;  // from the Component part to the T part; kNone: not a T
};
inline std::size_t Slot(const std::type_info* type) {
    const auto p = reinterpret_cast<std::uintptr_t>(type);
    return ((p >> 4) ^ (p >> 9)) & (kSlots - 1);
}
}  // namespace castmemo

template <class T> T* ComponentCast(Component* c) {
    using U = std::remove_const_t<T>;
    if (!c) return nullptr;
    // One small table per T and thread: a concrete type's answer, or a slot another type took.
    static thread_local castmemo::Entry memo[castmemo::kSlots];
    const std::type_info* type = &typeid(*c);
    castmemo::Entry& e = memo[castmemo::Slot(type)];
    if (e.type != type) {
        U* u = dynamic_cast<U*>(c);
        e.type = type;
        e.offset = u ? reinterpret_cast<char*>(u) - reinterpret_cast<char*>(c) : castmemo::kNone;
        return u;
    }
    if (e.offset == castmemo::kNone) return nullptr;
    return reinterpret_cast<U*>(reinterpret_cast<char*>(c) + e.offset);
}

}  // namespace vex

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
#include <functional>
#include <string>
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

}  // namespace vex

/*
 * Switches components on and off and hands routines and delayed calls to the services that run
 * them, naming the component as owner so they can be cancelled together.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/time/Routine.h"

namespace vex {

Component::~Component() = default;

// Reaching a base body shows the type does not override that hook, so its bit is set; a type
// lacking all three ends at 7.
void Component::FixedUpdate() { hookless_ |= 1u << 0; }
void Component::Update() { hookless_ |= 1u << 1; }
void Component::LateUpdate() { hookless_ |= 1u << 2; }

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

// On an inactive object, enabling only stores the flag. The false passed to Deactivate marks a
// component-only change; GameObject::RefreshActive passes true.
void Component::SetEnabled(bool value) {
    if (isTransform_ || enabled_ == value) return;
    enabled_ = value;
    if (destroyed_) return;
    if (value) {
        if (gameObject_->activeInHierarchy()) Lifecycle::Activate(this);
    } else {
        Lifecycle::Deactivate(this, false);
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) { return Routines::Start(this, std::move(routine)); }
void Component::StopCoroutine(RoutineHandle handle) { Routines::Stop(handle); }
void Component::StopAllCoroutines() { Routines::StopAllFor(this); }

void Component::Invoke(std::function<void()> fn, float delay, float repeatRate, std::string tag) {
    Invoker::Add(this, std::move(fn), delay, repeatRate, std::move(tag));
}
void Component::CancelInvoke() { Invoker::Cancel(this, nullptr); }
void Component::CancelInvoke(const std::string& tag) { Invoker::Cancel(this, &tag); }
bool Component::IsInvoking() const { return Invoker::IsInvoking(this, nullptr); }
bool Component::IsInvoking(const std::string& tag) const { return Invoker::IsInvoking(this, &tag); }

}  // namespace vex

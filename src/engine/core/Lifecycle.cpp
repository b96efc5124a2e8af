/*
 * Switches components on and off and runs their hooks. Activate wakes a component at once, or
 * queues it while a scope is open; the EndScope that closes the outermost scope then wakes the
 * queue in order. awoken_ and running_ are set before the hooks they guard, so a hook that leads
 * back here does not run twice.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Routine.h"

namespace vex {
namespace {
int g_scopeDepth = 0;
std::vector<Ref<Component>>& Pending() {
    static std::vector<Ref<Component>> pending;
    return pending;
}
}  // namespace

void Lifecycle::Activate(Component* c) {
    if (g_scopeDepth > 0) {
        Pending().emplace_back(c);
        return;
    }
    Wake(c);
}

void Lifecycle::Wake(Component* c) {
    if (c->destroyed_ || c->destroyRequested_) {
        if (c->destroyed_) return;
    }
    GameObject* go = c->gameObject_;
    if (!go->activeInHierarchy()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have switched the object off, and then OnEnable must wait for a later
        // Activate.
        if (c->destroyed_ || !go->activeInHierarchy()) return;
    }
    if (c->enabled_ && !c->running_) {
        c->running_ = true;
        if (Scene* scene = go->scene()) {
            scene->Enlist(c);
            if (!c->started_) scene->pendingStarts_ = true;
        }
        c->OnEnable();
    }
}

void Lifecycle::Deactivate(Component* c, bool objectWentInactive) {
    if (objectWentInactive) Routines::StopAllFor(c);
    if (!c->running_) return;
    c->running_ = false;
    if (Scene* scene = c->gameObject_ ? c->gameObject_->scene() : nullptr) scene->Unlist(c);
    c->OnDisable();
}

void Lifecycle::BeginScope() { ++g_scopeDepth; }

void Lifecycle::EndScope() {
    if (--g_scopeDepth > 0) return;
    // Components created by the hooks below are woken in the same pass.
    auto& pending = Pending();
    // Walked by index, because a hook that opens a scope can append to the queue and move its
    // storage.
    for (size_t i = 0; i < pending.size(); ++i) {
        if (Component* c = pending[i].Get()) Wake(c);
    }
    pending.clear();
}

bool Lifecycle::InScope() { return g_scopeDepth > 0; }

}  // namespace vex

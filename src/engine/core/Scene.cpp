/*
 * Owns a scene's game objects and drives their components through start, the update phases and
 * destruction. behaviours_ holds the registered components by slot_, while phases_ holds the
 * running ones for each hook, sorted by order_. Hooks may add, disable or destroy components in
 * the middle of a walk, so removal only leaves a null behind, and iterating_ and walking hold back
 * Compact and Squeeze until the walk is over. Destroy queues an object for FlushDestroys;
 * DestroyImmediate goes straight to the same teardown.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/time/Routine.h"

namespace vex {

namespace {
// The per-frame hooks each component type turned out not to have, so that later components
// of the type never join those phases.
std::unordered_map<std::type_index, unsigned char>& HooklessTypes() {
    static std::unordered_map<std::type_index, unsigned char> types;
    return types;
}
}  // namespace

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

// Runs the destroy hooks while the scene's lists still exist.
Scene::~Scene() { DestroyAll(); }

// objects_ owns the new object; the returned pointer is only borrowed and dies when
// DestroyObjectNow erases the object.
GameObject* Scene::NewObject(std::string name) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    go->SetName(std::move(name));
    go->scene_ = this;
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    return raw;
}

// Gives the component its index in behaviours_ and a rising order_, the key that Enlist and Unlist
// search by. Transforms stay out, as they take part in no phase.
void Scene::Register(Component* c) {
    if (c->isTransform_) return;
    c->slot_ = static_cast<int>(behaviours_.size());
    c->order_ = nextOrder_++;
    behaviours_.push_back(c);
    auto& types = HooklessTypes();
    if (auto it = types.find(std::type_index(typeid(*c))); it != types.end()) c->hookless_ |= it->second;
}

void Scene::Enlist(Component* c) {
    if (c->isTransform_) return;
    for (int p = 0; p < kPhaseCount; ++p) {
        // Each phase has one bit in hookless_; a set bit keeps the component out of that list.
        if (c->hookless_ & (1u << p)) continue;
        PhaseList& list = phases_[p];
        auto at = std::lower_bound(list.entries.begin(), list.entries.end(), c->order_,
                                   [](const PhaseEntry& e, unsigned long long order) { return e.order < order; });
        const size_t index = static_cast<size_t>(at - list.entries.begin());
        list.entries.insert(at, PhaseEntry{c, c->order_});
        // Joining behind the walk: the walk stays on the component it is at, and this one
        // waits for the next run, as it would have in creation order.
        if (list.walking && index <= list.cursor) ++list.cursor;
    }
}

void Scene::Unlist(Component* c) {
    if (c->isTransform_) return;
    for (int p = 0; p < kPhaseCount; ++p) {
        PhaseList& list = phases_[p];
        auto at = std::lower_bound(list.entries.begin(), list.entries.end(), c->order_,
                                   [](const PhaseEntry& e, unsigned long long order) { return e.order < order; });
        // Disabling and enabling again before a squeeze leaves a hole with the same order_ beside
        // the live entry, so the search runs over all entries of that order.
        for (; at != list.entries.end() && at->order == c->order_; ++at) {
            if (at->component != c) continue;
            at->component = nullptr;
            ++list.holes;
            break;
        }
        // Squeezes only when it pays: 40 holes among 70 entries are removed now, 40 among 100 stay
        // until the next run of the phase.
        if (!list.walking && list.holes > 32 && list.holes * 2 > list.entries.size()) Squeeze(list);
    }
}

void Scene::Squeeze(PhaseList& list) {
    if (list.holes == 0 || list.walking) return;
    std::erase_if(list.entries, [](const PhaseEntry& e) { return e.component == nullptr; });
    list.holes = 0;
}

// Calls one hook on the started components in creation order. The size is read again on each step
// because hooks can insert entries, and Enlist moves list.cursor to match, which is why the cursor
// lives in the list and not in a local.
template <class Call>
void Scene::RunPhase(Phase phase, Call call) {
    PhaseList& list = phases_[phase];
    Squeeze(list);
    ++iterating_;
    list.walking = true;
    const unsigned char bit = static_cast<unsigned char>(1u << phase);
    for (list.cursor = 0; list.cursor < list.entries.size(); ++list.cursor) {
        Component* c = list.entries[list.cursor].component;
        if (!c || !c->started_) continue;
        call(c);
        // Still listed (so still alive) and its type has no such hook: it leaves the phase.
        PhaseEntry& entry = list.entries[list.cursor];
        // The entry was fetched again through the cursor, since the call may have moved both the
        // storage and the component's place in it.
        if (entry.component == c && (c->hookless_ & bit)) {
            HooklessTypes()[std::type_index(typeid(*c))] |= bit;
            entry.component = nullptr;
            ++list.holes;
        }
    }
    // Both marks must be taken back before the two cleanups, which do nothing while a walk is
    // under way.
    list.walking = false;
    --iterating_;
    Squeeze(list);
    Compact();
}

void Scene::RunStarts() {
    if (!pendingStarts_) return;
    // Cleared before the loop, so that a component enabled by one of the Start calls can set it
    // again for the next pass.
    pendingStarts_ = false;
    ++iterating_;
    // The count is fixed here: components registered by a Start call wait for the next pass.
    // Compact is held back by iterating_, so the indexes stay valid meanwhile.
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (c && c->running_ && !c->started_) {
            // Set before the call, so Start runs once even if it leads back into this method.
            c->started_ = true;
            c->Start();
        }
    }
    --iterating_;
    Compact();
}

void Scene::RunFixedUpdate() {
    RunPhase(kFixedUpdate, [](Component* c) { c->FixedUpdate(); });
}

void Scene::RunUpdate() {
    RunPhase(kUpdate, [](Component* c) { c->Update(); });
}

void Scene::RunLateUpdate() {
    RunPhase(kLateUpdate, [](Component* c) { c->LateUpdate(); });
}

void Scene::BroadcastPause(bool paused) {
    ++iterating_;
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        // Asks for awoken_ and not running_, so disabled components on active objects are told
        // too.
        if (c && c->awoken_ && c->gameObject_->activeInHierarchy()) c->OnApplicationPause(paused);
    }
    --iterating_;
    Compact();
}

void Scene::BroadcastQuit() {
    ++iterating_;
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (c && c->awoken_ && c->gameObject_->activeInHierarchy()) c->OnApplicationQuit();
    }
    --iterating_;
    Compact();
}

// Closes the gaps and renumbers: with slots A, null, C, the component C moves from slot_ 2 to 1.
// During a walk that shift would make the loop skip components.
void Scene::Compact() {
    if (iterating_ > 0 || !needsCompact_) return;
    std::erase(behaviours_, nullptr);
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = static_cast<int>(i);
    needsCompact_ = false;
}

void Scene::FlushDestroys() {
    // Destroy hooks may ask for more destroys; keep going until the list is empty.
    while (!pendingDestroy_.empty()) {
        // Taken out by swap because hooks append to pendingDestroy_ while the batch is walked. A
        // Ref reads empty if its object went with an earlier entry, such as a child queued after
        // its parent.
        std::vector<Ref<Object>> batch;
        batch.swap(pendingDestroy_);
        for (auto& r : batch) {
            Object* o = r.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) DestroyObjectNow(go);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
        }
    }
}

void Scene::DestroyComponentNow(Component* c) {
    if (c->destroyed_ || c->isTransform_) return;
    // OnDisable comes before OnDestroy, and destroyed_ is set only in between, so OnDisable still
    // sees a component that is not marked.
    Lifecycle::Deactivate(c, true);
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    // Stopped a second time, as OnDisable or OnDestroy may have started new routines.
    Routines::StopAllFor(c);
    Invoker::Cancel(c, nullptr);
    // Comes after the hooks, so a Ref to the component still works inside them.
    c->Expire();
    if (c->slot_ >= 0 && c->slot_ < static_cast<int>(behaviours_.size()) && behaviours_[static_cast<size_t>(c->slot_)] == c) {
        behaviours_[static_cast<size_t>(c->slot_)] = nullptr;
        needsCompact_ = true;
    }
    GameObject* go = c->gameObject_;
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) {
        // Moved out first, so the component's destructor runs after the erase is complete and not
        // in the middle of it.
        std::unique_ptr<Component> keep = std::move(*it);
        comps.erase(it);
    }
    Compact();
}

namespace {
// Lists a parent before its children, which is also the order in which the hooks run on
// destruction.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) CollectSubtree(t->GetChild(i)->gameObject(), out);
}
}  // namespace

void Scene::DestroyObjectNow(GameObject* go) {
    // An object that has moved since it was queued is passed on to the scene that holds it now.
    if (!go || go->scene_ != this) {
        if (go && go->scene_) go->scene_->DestroyObjectNow(go);
        return;
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    // Held as Refs, so the later passes skip objects that a hook has destroyed in the meantime.
    std::vector<Ref<GameObject>> alive(subtree.begin(), subtree.end());
    // Detach from the hierarchy first, so the hooks below see it gone from its parent.
    Transform* t = go->transform_;
    if (t->parent_) std::erase(t->parent_->children_, t);
    else std::erase(roots_, go);
    t->parent_ = nullptr;
    // Three passes over the whole subtree: disable everything, then run OnDestroy, then expire.
    // Merging them would let one object's hook find a neighbour already gone.
    for (auto& r : alive) {
        GameObject* o = r.Get();
        if (!o) continue;
        // Makes Destroy ignore this object if a hook asks for it again.
        o->destroyRequested_ = true;
        // Walked by index, since a hook may add components and move the storage.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->isTransform_) Lifecycle::Deactivate(c, true);
        }
    }
    for (auto& r : alive) {
        GameObject* o = r.Get();
        if (!o) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->isTransform_ || c->destroyed_) continue;
            c->destroyed_ = true;
            // A component that never woke gets no OnDestroy, so the hook can rely on Awake having
            // run.
            if (c->awoken_) c->OnDestroy();
        }
    }
    for (auto& r : alive) {
        GameObject* o = r.Get();
        if (!o) continue;
        for (auto& c : o->components_) {
            Routines::StopAllFor(c.get());
            Invoker::Cancel(c.get(), nullptr);
            c->destroyed_ = true;
            c->Expire();
            if (c->slot_ >= 0 && c->slot_ < static_cast<int>(behaviours_.size()) &&
                behaviours_[static_cast<size_t>(c->slot_)] == c.get()) {
                behaviours_[static_cast<size_t>(c->slot_)] = nullptr;
                needsCompact_ = true;
            }
        }
        o->Expire();
    }
    // The objects are freed only here, once the whole subtree has expired.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return p->life()->ptr == nullptr; });
    Compact();
}

// Takes roots from the back, including any that hooks add on the way. The loop ends because
// DestroyObjectNow takes each one out of roots_.
void Scene::DestroyAll() {
    while (!roots_.empty()) DestroyObjectNow(roots_.back());
    pendingDestroy_.clear();
}

// Hands over a whole subtree without running any hooks: ownership, scene pointer and phase entries
// change, while awoken_, running_ and started_ stay as they are.
void Scene::MoveTo(GameObject* root, Scene& other) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* o : subtree) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [o](auto& p) { return p.get() == o; });
        if (it == objects_.end()) continue;
        other.objects_.push_back(std::move(*it));
        objects_.erase(it);
        o->scene_ = &other;
        for (auto& c : o->components_) {
            if (c->isTransform_) continue;
            if (c->slot_ >= 0 && c->slot_ < static_cast<int>(behaviours_.size()) &&
                behaviours_[static_cast<size_t>(c->slot_)] == c.get()) {
                behaviours_[static_cast<size_t>(c->slot_)] = nullptr;
                needsCompact_ = true;
            }
            // The old slot and the phase entries must be released before Register, which
            // overwrites the slot_ and order_ they are found by.
            if (c->running_) Unlist(c.get());
            other.Register(c.get());
            if (c->running_) other.Enlist(c.get());
            // Otherwise the new scene's RunStarts could return early and leave Start waiting.
            if (c->running_ && !c->started_) other.pendingStarts_ = true;
        }
    }
    if (!root->transform_->parent_) {
        std::erase(roots_, root);
        other.roots_.push_back(root);
    }
    Compact();
}

void Destroy(Object* obj) {
    // The flag also filters repeats, so an object is queued at most once through here.
    if (!obj || obj->destroyRequested_) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    Component* c = go ? nullptr : dynamic_cast<Component*>(obj);
    if (c && c->transform() == c) {
        Log::Error("Destroying the transform component is not allowed; destroy the object instead.");
        return;
    }
    Scene* scene = go ? go->scene() : (c && c->gameObject() ? c->gameObject()->scene() : nullptr);
    // Without a scene there is no queue to join, and the flag stays unset.
    if (!scene) return;
    obj->destroyRequested_ = true;
    scene->pendingDestroy_.emplace_back(obj);
}

// Does not look at destroyRequested_, so an object already queued can still be destroyed now; its
// queued Ref then reads empty in FlushDestroys.
void DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->scene()) go->scene()->DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->transform() == c) {
            Log::Error("Destroying the transform component is not allowed; destroy the object instead.");
            return;
        }
        if (c->gameObject() && c->gameObject()->scene()) c->gameObject()->scene()->DestroyComponentNow(c);
    }
}

}  // namespace vex

/*
 * Builds objects, attaches components and spreads active-state changes down the transform tree. A
 * component is registered with the scene, then activated through Lifecycle if its object is
 * active; otherwise RefreshActive does that later. Searches walk the same tree from the scene
 * roots.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace vex {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene_ : SceneManager::GetActiveScene();
    GameObject* go = scene->NewObject(std::move(name));
    // The Transform is wired by hand instead of through Attach, so it is never registered and gets
    // no hooks; its awoken and running flags are set directly.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = go;
    t->isTransform_ = true;
    t->awoken_ = true;
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    } else {
        scene->roots_.push_back(go);
        go->activeInHierarchy_ = true;
    }
    go->transform_->running_ = go->activeInHierarchy_;
    return go;
}

GameObject::~GameObject() = default;

// Owner and storage are set before activation, because hooks may look up the object or its
// components.
void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (scene_) scene_->Register(raw);
    if (activeInHierarchy_) Lifecycle::Activate(raw);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Transform* p = transform_->parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // A child depends only on its parent's state and its own flag, so an unchanged object ends the
    // descent.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    transform_->running_ = now;
    if (now) {
        // Indexed because a hook may add components and reallocate the vector; the loop stops if a
        // hook deactivates the object.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
            if (!components_[i]->isTransform_) Lifecycle::Activate(components_[i].get());
    } else {
        for (size_t i = 0; i < components_.size(); ++i)
            if (!components_[i]->isTransform_) Lifecycle::Deactivate(components_[i].get(), true);
    }
    // Children follow unless a hook above flipped this object back.
    bool mine = activeInHierarchy_;
    for (int i = 0; i < transform_->childCount(); ++i) transform_->GetChild(i)->gameObject()->RefreshActive(mine);
}

namespace {
// An inactive object hides its whole subtree, even a child whose name matches.
GameObject* FindIn(GameObject* go, std::string_view name, bool byTag) {
    if (!go->activeInHierarchy()) return nullptr;
    if (byTag ? go->tag() == name : go->name() == name) return go;
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (GameObject* f = FindIn(t->GetChild(i)->gameObject(), name, byTag)) return f;
    return nullptr;
}
GameObject* FindAny(std::string_view name, bool byTag) {
    // The loaded scenes in their order (the active one, then the kept one), without a list.
    Scene* scenes[] = {SceneManager::GetActiveScene(), SceneManager::PersistentIfAny()};
    for (Scene* s : scenes) {
        if (!s) continue;
        for (GameObject* root : s->roots())
            if (GameObject* f = FindIn(root, name, byTag)) return f;
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) { return FindAny(name, false); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return FindAny(tag, true); }

// The scope closes after the prefab returns its root, so waiting hooks run before the caller gets
// it, unless an outer scope is still open.
GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    ConstructionScope scope;
    return prefab(parent);
}

ConstructionScope::ConstructionScope() { Lifecycle::BeginScope(); }
ConstructionScope::~ConstructionScope() { Lifecycle::EndScope(); }

}  // namespace vex

#pragma once
// GameObject: a named thing in a scene that owns its Transform and its components. Objects
// are created in the active scene (or under a parent, in the parent's scene), destroyed at
// the end of the frame by Destroy, and found by name or by component type.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace vex {

class Scene;

class GameObject : public Object {
public:
    // Creates an object in the active scene, or under `parent` (in the parent's scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    // Depth first, this object first; inactive objects only when includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (int i = 0; i < transform_->childCount(); ++i)
            if (auto* t = transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents<T>(out);
        for (int i = 0; i < transform_->childCount(); ++i)
            transform_->GetChild(i)->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // The first active object with this name in any loaded scene (persistent scene last).
    static GameObject* Find(std::string_view name);
    // The first active object with this tag.
    static GameObject* FindWithTag(std::string_view tag);

private:
    friend class Scene;
    friend class Transform;
    friend class Lifecycle;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> c);
    // Recomputes activeInHierarchy for this subtree, firing enable/disable hooks on changes.
    void RefreshActive(bool parentActive);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

// Object templates ("prefabs"): a function that builds an object tree under a parent and
// returns its root. Instantiate runs it inside a construction scope, so the components'
// Awake/OnEnable see the fields the template wired.
using Prefab = std::function<GameObject*(Transform* parent)>;
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

// While one of these lives, Awake/OnEnable of newly built components wait; they run, in
// creation order, when the outermost scope closes.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

// The first component of type T on an active object in any loaded scene.
template <class T> T* FindObjectOfType();
template <class T> void FindObjectsOfType(std::vector<T*>& out);

}  // namespace vex

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace vex {
namespace detail {
// Depth first over the active objects from go down (go first): an inactive object hides its
// whole subtree, so nothing under it is visited. False once visit asked to stop.
template <class Visit> bool WalkActive(GameObject* go, Visit& visit) {
    if (!go->activeInHierarchy()) return true;
    if (!visit(go)) return false;
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (!WalkActive(t->GetChild(i)->gameObject(), visit)) return false;
    return true;
}
// Every active object of the loaded scenes (the active one, then the kept one), in order.
template <class Visit> void WalkActiveObjects(Visit visit) {
    Scene* scenes[] = {SceneManager::GetActiveScene(), SceneManager::PersistentIfAny()};
    for (Scene* s : scenes) {
        if (!s) continue;
        for (GameObject* root : s->roots())
            if (!WalkActive(root, visit)) return;
    }
}
}  // namespace detail

template <class T> T* FindObjectOfType() {
    T* found = nullptr;
    detail::WalkActiveObjects([&](GameObject* go) {
        found = go->GetComponent<T>();
        return found == nullptr;
    });
    return found;
}
template <class T> void FindObjectsOfType(std::vector<T*>& out) {
    detail::WalkActiveObjects([&](GameObject* go) {
        go->GetComponents<T>(out);
        return true;
    });
}
}  // namespace vex

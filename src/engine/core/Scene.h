#pragma once
// Scene: owns the game objects of one loaded level (or of the persistent set kept across
// loads) and runs their per-frame hooks. The SceneManager decides which scenes are loaded.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace vex {

class GameObject;
class Component;

class Scene {
public:
    explicit Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    int objectCount() const { return static_cast<int>(objects_.size()); }

    // Per-frame phases, called by the app.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    // Destroys what Destroy asked for this frame.
    void FlushDestroys();
    // Destroys everything (OnDisable/OnDestroy), as when the scene is unloaded.
    void DestroyAll();

    // The per-frame phases with a list of their own (the bit a component's hookless_ uses).
    enum Phase { kFixedUpdate = 0, kUpdate = 1, kLateUpdate = 2, kPhaseCount = 3 };

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Lifecycle;
    friend void Destroy(class Object*);
    friend void DestroyImmediate(class Object*);

    GameObject* NewObject(std::string name);
    void Register(Component* c);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    // Moves a root object and its subtree into another scene.
    void MoveTo(GameObject* root, Scene& other);
    void Compact();
    // Puts a component that began running into the lists of the phases its type has, in
    // creation order; takes one that stopped out of them.
    void Enlist(Component* c);
    void Unlist(Component* c);

    // One phase's running components that have its hook, in creation order. Leaving marks
    // the entry empty (squeezed out between runs); joining while the phase runs keeps the
    // walk on the component it is at.
    struct PhaseEntry {
        Component* component;
        unsigned long long order;
    };
    struct PhaseList {
        std::vector<PhaseEntry> entries;
        size_t cursor = 0;
        size_t holes = 0;
        bool walking = false;
    };
    template <class Call> void RunPhase(Phase phase, Call call);
    static void Squeeze(PhaseList& list);

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> behaviours_;  // every non-Transform component, creation order; nulls compacted
    std::vector<Ref<Object>> pendingDestroy_;
    PhaseList phases_[kPhaseCount];
    unsigned long long nextOrder_ = 1;
    bool needsCompact_ = false;
    bool pendingStarts_ = false;
    int iterating_ = 0;
};

}  // namespace vex

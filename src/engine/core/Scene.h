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

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> behaviours_;  // every non-Transform component, creation order; nulls compacted
    std::vector<Ref<Object>> pendingDestroy_;
    bool needsCompact_ = false;
    bool pendingStarts_ = false;
    int iterating_ = 0;
};

}  // namespace vex

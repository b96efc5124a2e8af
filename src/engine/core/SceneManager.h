#pragma once
// SceneManager: the registered scenes (by build index and name), which scene is active,
// the persistent scene of objects kept across loads, and scene loading. A load asked for
// during a frame happens at the end of that frame; an asynchronous load reports progress
// up to 0.9 and waits there until allowSceneActivation is set.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace vex {

class Scene;
class GameObject;

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return isDone_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool isDone_ = false;
    int target_ = -1;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    // Scenes get build indices in registration order.
    static int RegisterScene(std::string name, Builder build);
    static int sceneCountInBuildSettings();
    static int BuildIndexOf(std::string_view name);

    // Loads at the end of the current frame (or at once with LoadSceneNow, for tests and start-up).
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    static void LoadSceneNow(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    // The active scene (an empty "Untitled" scene exists until a registered one is loaded).
    static Scene* GetActiveScene();
    static Scene& Persistent();
    // The persistent scene if anything was ever kept across loads, else null.
    static Scene* PersistentIfAny();
    // Moves a root object (and its children) into the persistent scene.
    static void DontDestroyOnLoad(GameObject* go);

    static void GetRootObjects(std::vector<GameObject*>& out);
    // Visits every object of every loaded scene, depth first in hierarchy order (active scene
    // first, then the persistent one) until fn returns false.
    static void ForEachObject(const std::function<bool(GameObject*)>& fn);
    static int ObjectCount();

    // Raised after a scene was built and its objects awoken.
    static Event<Scene*>& sceneLoaded();
    // Raised when a scene's objects are gone and before the next one is built (tweens and
    // other per-scene work are dropped here).
    static Event<>& sceneUnloaded();

    // End of frame: advance asynchronous loads and carry out a requested load.
    static void ProcessPendingLoad();
    static bool HasPendingLoad();
    // Unloads every scene (persistent included) and forgets the registrations; for tests.
    static void Reset();

    // Used by the frame loop: the loaded scenes, active first.
    static void GetLoadedScenes(std::vector<Scene*>& out);
};

}  // namespace vex

/*
 * Keeps the registered scenes, the active and persistent scenes and the waiting load requests in
 * one shared State, reached through S(). LoadScene and LoadSceneAsync just record a request;
 * ProcessPendingLoad later hands it to LoadSceneNow, which swaps the active scene, tears down the
 * old one and runs the new scene's builder. A load leaves the persistent scene alone. Scenes must
 * be registered first, because a requested index is checked against that list.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace vex {
namespace {
struct Registered {
    std::string name;
    SceneManager::Builder build;
};
// In pendingLoad -1 means nothing is waiting, as null does in pendingAsync. Each holds one
// request, so a later one replaces the earlier.
struct State {
    std::vector<Registered> scenes;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    int pendingLoad = -1;
    std::shared_ptr<AsyncOperation> pendingAsync;
    Event<Scene*> loaded;
    Event<> unloaded;
};
// Built on the first call, so static initialisers in other files can register scenes whatever
// order they run in.
State& S() {
    static State s;
    return s;
}
void EnsureActive() {
    if (!S().active) S().active = std::make_unique<Scene>("Untitled", -1);
}
bool ValidIndex(int i) { return i >= 0 && i < static_cast<int>(S().scenes.size()); }

// Calls fn on an object before its children. The whole recursion shares go_on, so one false from
// fn ends every level; childCount is read anew each step because fn may add children.
void Visit(GameObject* go, const std::function<bool(GameObject*)>& fn, bool& go_on) {
    if (!go_on) return;
    if (!fn(go)) { go_on = false; return; }
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount() && go_on; ++i) Visit(t->GetChild(i)->gameObject(), fn, go_on);
}
}  // namespace

int SceneManager::RegisterScene(std::string name, Builder build) {
    S().scenes.push_back({std::move(name), std::move(build)});
    return static_cast<int>(S().scenes.size()) - 1;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().scenes.size()); }

int SceneManager::BuildIndexOf(std::string_view name) {
    for (size_t i = 0; i < S().scenes.size(); ++i)
        if (S().scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::LoadScene(int buildIndex) {
    if (!ValidIndex(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
        return;
    }
    S().pendingLoad = buildIndex;
}

void SceneManager::LoadScene(std::string_view name) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Error("Scene '" + std::string(name) + "' is not registered.");
        return;
    }
    LoadScene(i);
}

void SceneManager::LoadSceneNow(int buildIndex) {
    if (!ValidIndex(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
        return;
    }
    State& s = S();
    // The old scene's objects get OnDisable/OnDestroy before the new scene is built.
    if (s.active) {
        std::unique_ptr<Scene> old = std::move(s.active);
        // The new scene becomes active before the old one is torn down, so an OnDestroy hook that
        // calls GetActiveScene gets the new scene, not the dying one.
        s.active = std::make_unique<Scene>(s.scenes[static_cast<size_t>(buildIndex)].name, buildIndex);
        old->DestroyAll();
        old.reset();
        s.unloaded.Invoke();
    } else {
        s.active = std::make_unique<Scene>(s.scenes[static_cast<size_t>(buildIndex)].name, buildIndex);
    }
    Time::OnSceneLoaded();
    {
        ConstructionScope scope;
        // Runs a copy, because a builder that registers more scenes can make the vector
        // reallocate, which would destroy the stored function while it runs.
        Builder build = s.scenes[static_cast<size_t>(buildIndex)].build;
        if (build) build();
    }
    s.loaded.Invoke(s.active.get());
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (!ValidIndex(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
        // An unknown index yields a finished operation with no load behind it, so code waiting on
        // isDone is not left hanging. The name overload relies on this when it passes on -1.
        op->isDone_ = true;
        op->progress_ = 1;
        return op;
    }
    op->target_ = buildIndex;
    S().pendingAsync = op;
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int i = BuildIndexOf(name);
    if (i < 0) Log::Error("Scene '" + std::string(name) + "' is not registered.");
    return LoadSceneAsync(i);
}

Scene* SceneManager::GetActiveScene() {
    EnsureActive();
    return S().active.get();
}

Scene* SceneManager::PersistentIfAny() { return S().persistent.get(); }

Scene& SceneManager::Persistent() {
    if (!S().persistent) S().persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return *S().persistent;
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    Transform* root = go->transform()->root();
    GameObject* r = root->gameObject();
    if (r != go) Log::Warning("DontDestroyOnLoad only works for root objects; keeping the whole tree of '" + r->name() + "'.");
    Scene& p = Persistent();
    if (r->scene() == &p) return;
    r->scene()->MoveTo(r, p);
}

void SceneManager::GetLoadedScenes(std::vector<Scene*>& out) {
    EnsureActive();
    out.push_back(S().active.get());
    if (S().persistent) out.push_back(S().persistent.get());
}

void SceneManager::GetRootObjects(std::vector<GameObject*>& out) {
    EnsureActive();
    if (S().persistent)
        for (GameObject* g : S().persistent->roots()) out.push_back(g);
    for (GameObject* g : S().active->roots()) out.push_back(g);
}

void SceneManager::ForEachObject(const std::function<bool(GameObject*)>& fn) {
    std::vector<Scene*> scenes;
    GetLoadedScenes(scenes);
    bool go_on = true;
    for (Scene* s : scenes) {
        // Walks a copy, since fn may create or reparent objects and so change the scene's own
        // list.
        std::vector<GameObject*> roots = s->roots();
        for (GameObject* r : roots) {
            Visit(r, fn, go_on);
            if (!go_on) return;
        }
    }
}

int SceneManager::ObjectCount() {
    int n = GetActiveScene()->objectCount();
    if (S().persistent) n += S().persistent->objectCount();
    return n;
}

Event<Scene*>& SceneManager::sceneLoaded() { return S().loaded; }
Event<>& SceneManager::sceneUnloaded() { return S().unloaded; }

void SceneManager::ProcessPendingLoad() {
    State& s = S();
    if (s.pendingAsync) {
        auto op = s.pendingAsync;
        // Loading is near instant here; progress climbs over a few frames and holds at 0.9.
        op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
        // With activation allowed, progress goes 0.3, 0.6, 0.9 and the load runs on the third
        // call. While activation is held back, control falls through and a plain LoadScene can
        // still go ahead.
        if (op->progress_ >= 0.9f && op->allowSceneActivation) {
            s.pendingAsync.reset();
            // Both requests are cleared before loading, so a LoadScene made by a hook or builder
            // during the load survives until the next call.
            s.pendingLoad = -1;
            LoadSceneNow(op->target_);
            op->progress_ = 1.0f;
            op->isDone_ = true;
            return;
        }
    }
    if (s.pendingLoad >= 0) {
        int i = s.pendingLoad;
        s.pendingLoad = -1;
        LoadSceneNow(i);
    }
}

bool SceneManager::HasPendingLoad() { return S().pendingLoad >= 0 || S().pendingAsync != nullptr; }

void SceneManager::Reset() {
    State& s = S();
    if (s.active) { auto a = std::move(s.active); a->DestroyAll(); }
    if (s.persistent) { auto p = std::move(s.persistent); p->DestroyAll(); }
    // Registrations and listeners go after the scenes, so hooks run by DestroyAll still find them.
    s.scenes.clear();
    s.pendingLoad = -1;
    s.pendingAsync.reset();
    s.loaded.Clear();
    s.unloaded.Clear();
}

}  // namespace vex

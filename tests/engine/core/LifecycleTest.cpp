#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "support/EngineFixture.h"

using namespace vex;

namespace {

std::vector<std::string> g_calls;

// Records every hook it receives as "<name>.<Hook>".
class Probe : public Component {
public:
    std::string tag = "p";
    std::string seenAtAwake;

protected:
    void Awake() override { seenAtAwake = tag; Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void FixedUpdate() override { Rec("FixedUpdate"); }
    void Update() override { Rec("Update"); }
    void LateUpdate() override { Rec("LateUpdate"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
    void OnApplicationPause(bool p) override { Rec(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Rec("Quit"); }

private:
    void Rec(const char* hook) { g_calls.push_back(tag + "." + hook); }
};

using Steps = std::vector<std::string>;

struct LifecycleCase {
    const char* name;
    void (*act)();
    Steps expected;
};

class LifecycleOrder : public vextest::EngineTest, public ::testing::WithParamInterface<LifecycleCase> {};

// One frame at exactly one fixed step, so each per-frame hook shows once.
void Frame() { App::Get().Frame(0.02f, false); }

const LifecycleCase kCases[] = {
    {"ActiveObjectFirstFrame",
     [] {
         GameObject::Create("a")->AddComponent<Probe>();
         Frame();
     },
     {"p.Awake", "p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}},
    {"InactiveObjectIsNotAwokenUntilActivated",
     [] {
         auto* go = GameObject::Create("a");
         go->SetActive(false);
         go->AddComponent<Probe>();
         Frame();
         g_calls.push_back("--");
         go->SetActive(true);
         Frame();
     },
     {"--", "p.Awake", "p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}},
    {"InactiveParentKeepsChildAsleep",
     [] {
         auto* parent = GameObject::Create("parent");
         parent->SetActive(false);
         GameObject::Create("child", parent->transform())->AddComponent<Probe>();
         Frame();
         g_calls.push_back("--");
         parent->SetActive(true);
     },
     {"--", "p.Awake", "p.OnEnable"}},
    {"DisabledComponentIsAwokenButNotEnabledOrStarted",
     [] {
         auto* go = GameObject::Create("a");
         ConstructionScope scope;
         go->AddComponent<Probe>()->SetEnabled(false);
     },
     {"p.Awake"}},
    {"EnablingLaterStartsOnTheNextFrame",
     [] {
         auto* go = GameObject::Create("a");
         Probe* p;
         {
             ConstructionScope scope;
             p = go->AddComponent<Probe>();
             p->SetEnabled(false);
         }
         Frame();
         g_calls.push_back("--");
         p->SetEnabled(true);
         Frame();
     },
     {"p.Awake", "--", "p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}},
    {"DisablingCallsOnDisableAndStopsUpdates",
     [] {
         auto* p = GameObject::Create("a")->AddComponent<Probe>();
         Frame();
         g_calls.clear();
         p->SetEnabled(false);
         Frame();
     },
     {"p.OnDisable"}},
    {"DeactivatingTheObjectCallsOnDisable",
     [] {
         auto* go = GameObject::Create("a");
         go->AddComponent<Probe>();
         Frame();
         g_calls.clear();
         go->SetActive(false);
         Frame();
         go->SetActive(true);
     },
     {"p.OnDisable", "p.OnEnable"}},
    {"DestroyWaitsForTheEndOfTheFrame",
     [] {
         auto* go = GameObject::Create("a");
         go->AddComponent<Probe>();
         Frame();
         g_calls.clear();
         Destroy(go);
         g_calls.push_back("--");
         Frame();
     },
     {"--", "p.FixedUpdate", "p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}},
    {"DestroyingAnInactiveNeverAwokenObjectCallsNothing",
     [] {
         auto* go = GameObject::Create("a");
         go->SetActive(false);
         go->AddComponent<Probe>();
         DestroyImmediate(go);
     },
     {}},
    {"DestroyingAnAwokenInactiveObjectCallsOnlyOnDestroy",
     [] {
         auto* go = GameObject::Create("a");
         go->AddComponent<Probe>();
         go->SetActive(false);
         g_calls.clear();
         DestroyImmediate(go);
     },
     {"p.OnDestroy"}},
    {"StartRunsOnceBeforeTheFirstUpdateOnly",
     [] {
         GameObject::Create("a")->AddComponent<Probe>();
         Frame();
         g_calls.clear();
         Frame();
     },
     {"p.FixedUpdate", "p.Update", "p.LateUpdate"}},
    {"PauseAndQuitReachAwokenComponentsOfActiveObjects",
     [] {
         GameObject::Create("a")->AddComponent<Probe>();
         auto* off = GameObject::Create("off");
         off->SetActive(false);
         off->AddComponent<Probe>()->tag = "q";
         App::Get().Pause(true);
         App::Get().Pause(false);
         App::Get().Quit();
     },
     {"p.Awake", "p.OnEnable", "p.Pause", "p.Resume", "p.Quit"}},
};

TEST_P(LifecycleOrder, HooksRunInOrder) {
    g_calls.clear();
    GetParam().act();
    EXPECT_EQ(g_calls, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LifecycleOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class CoreObjects : public vextest::EngineTest {};

TEST_F(CoreObjects, ConstructionScopeDelaysAwakeUntilFieldsAreWired) {
    g_calls.clear();
    Probe* p;
    {
        ConstructionScope scope;
        p = GameObject::Create("a")->AddComponent<Probe>();
        p->tag = "wired";
        EXPECT_TRUE(g_calls.empty());
    }
    EXPECT_EQ(p->seenAtAwake, "wired");
    EXPECT_EQ(g_calls, (Steps{"wired.Awake", "wired.OnEnable"}));
}

TEST_F(CoreObjects, InstantiateRunsThePrefabInsideAScope) {
    g_calls.clear();
    Prefab prefab = [](Transform* parent) {
        auto* go = GameObject::Create("Enemy", parent);
        go->AddComponent<Probe>()->tag = "enemy";
        GameObject::Create("HealthBar", go->transform());
        return go;
    };
    auto* root = GameObject::Create("Pool");
    GameObject* e = Instantiate(prefab, root->transform());
    EXPECT_EQ(e->GetComponent<Probe>()->seenAtAwake, "enemy");
    EXPECT_EQ(e->transform()->parent(), root->transform());
    EXPECT_NE(root->transform()->Find("Enemy/HealthBar"), nullptr);
}

TEST_F(CoreObjects, RefReadsEmptyOnceItsObjectIsDestroyed) {
    auto* go = GameObject::Create("target");
    auto* p = go->AddComponent<Probe>();
    Ref<GameObject> goRef(go);
    Ref<Probe> pRef(p);
    Ref<Probe> copy = pRef;
    Destroy(go);
    EXPECT_TRUE(goRef) << "still alive until the end of the frame";
    Step();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(pRef);
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.Get(), nullptr);

    auto* other = GameObject::Create("other");
    Ref<GameObject> o(other);
    DestroyImmediate(other);
    EXPECT_FALSE(o);
    EXPECT_EQ(GameObject::Find("other"), nullptr);
}

TEST_F(CoreObjects, DestroyingAComponentLeavesTheObject) {
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    Ref<Probe> r(p);
    Destroy(p);
    Step();
    EXPECT_FALSE(r);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_NE(GameObject::Find("a"), nullptr);
}

TEST_F(CoreObjects, DestroyingAParentTakesItsChildren) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    Ref<GameObject> c(child);
    Destroy(parent);
    Step();
    EXPECT_FALSE(c);
    EXPECT_EQ(SceneManager::ObjectCount(), 0);
}

TEST_F(CoreObjects, FindSkipsInactiveObjectsAndGetComponentInChildrenRespectsInclusion) {
    auto* root = GameObject::Create("root");
    auto* hidden = GameObject::Create("hidden", root->transform());
    hidden->AddComponent<Probe>();
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
    EXPECT_EQ(hidden->GetComponentInParent<Transform>(), hidden->transform());
}

TEST_F(CoreObjects, FindObjectOfTypeSearchesActiveObjects) {
    auto* a = GameObject::Create("a");
    a->SetActive(false);
    a->AddComponent<Probe>();
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    auto* b = GameObject::Create("b")->AddComponent<Probe>();
    EXPECT_EQ(FindObjectOfType<Probe>(), b);
}

}  // namespace

/*
 * Checks when a component's hooks fire, in which order the update phases visit components, and how
 * objects are created, found and destroyed. The test components append tagged strings to one
 * shared list; a test drives the engine by frames or direct calls and compares the list with the
 * sequence it expects. The lifecycle and mid-phase checks are tables whose entries run through one
 * parameterised body each, while the others are separate tests. The list outlives a single test,
 * so it has to be emptied before the part that is measured.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "support/EngineFixture.h"

using namespace vex;

namespace {

// Written by the test components and also by the table entries, which push "--" to mark the border
// between two stages. A hook on the wrong side of the marker therefore fails the comparison.
std::vector<std::string> g_calls;

// Records every hook it receives as "<name>.<Hook>".
class Probe : public Component {
public:
    // Read each time a hook is recorded, so a tag assigned after AddComponent comes too late for
    // an Awake that has already run.
    std::string tag = "p";
    // The tag as Awake found it, which tells whether the fields were set before or after Awake
    // ran.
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

// act is a plain function pointer, so an entry's lambda can capture nothing and has to build its
// own objects. expected is the full content of g_calls once act has returned, markers included.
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
         // On an active object AddComponent runs Awake and OnEnable at once. Start waits for the
         // frame, where it comes ahead of FixedUpdate.
         GameObject::Create("a")->AddComponent<Probe>();
         Frame();
     },
     {"p.Awake", "p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}},
    {"InactiveObjectIsNotAwokenUntilActivated",
     [] {
         auto* go = GameObject::Create("a");
         // Switched off before the component is added, so that adding it cannot awaken it. The
         // marker comes first in the expected list, which shows that the whole frame called
         // nothing.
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
         // The child itself is active and only its parent is off. No frame follows the parent's
         // activation, so Awake and OnEnable must come out of SetActive itself, and Start stays
         // out of the list.
         GameObject::Create("child", parent->transform())->AddComponent<Probe>();
         Frame();
         g_calls.push_back("--");
         parent->SetActive(true);
     },
     {"--", "p.Awake", "p.OnEnable"}},
    {"DisabledComponentIsAwokenButNotEnabledOrStarted",
     [] {
         auto* go = GameObject::Create("a");
         // Holds Awake back until SetEnabled(false) has been applied; without it AddComponent
         // would already have called OnEnable. The scope closes when the lambda returns, and that
         // is when Awake is recorded.
         ConstructionScope scope;
         go->AddComponent<Probe>()->SetEnabled(false);
     },
     {"p.Awake"}},
    {"EnablingLaterStartsOnTheNextFrame",
     [] {
         auto* go = GameObject::Create("a");
         Probe* p;
         {
             // The inner block closes the scope before the frame runs, which puts Awake ahead of
             // the marker.
             ConstructionScope scope;
             p = go->AddComponent<Probe>();
             p->SetEnabled(false);
         }
         Frame();
         g_calls.push_back("--");
         // Awake is not repeated: the first enabling brings OnEnable, and the frame after it
         // brings the Start that was still owed.
         p->SetEnabled(true);
         Frame();
     },
     {"p.Awake", "--", "p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}},
    {"DisablingCallsOnDisableAndStopsUpdates",
     [] {
         auto* p = GameObject::Create("a")->AddComponent<Probe>();
         Frame();
         // Drops the hooks of the first frame. What remains is the effect of disabling, and the
         // second frame must add nothing to it.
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
         // Coming back gives OnEnable alone, since Awake and Start have already run for this
         // component.
         go->SetActive(true);
     },
     {"p.OnDisable", "p.OnEnable"}},
    {"DestroyWaitsForTheEndOfTheFrame",
     [] {
         auto* go = GameObject::Create("a");
         go->AddComponent<Probe>();
         Frame();
         g_calls.clear();
         // Only marks the object. It still gets all three phases of the next frame, and OnDisable
         // and OnDestroy follow after LateUpdate.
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
         // OnDestroy is the counterpart of Awake: a component that was never awoken gets neither.
         DestroyImmediate(go);
     },
     {}},
    {"DestroyingAnAwokenInactiveObjectCallsOnlyOnDestroy",
     [] {
         auto* go = GameObject::Create("a");
         go->AddComponent<Probe>();
         // OnDisable is recorded here and cleared on the next line, so only OnDestroy is left for
         // the destruction to call.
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
         // Never awoken, because its object is off. It has a tag of its own so that a pause or
         // quit that reached it would show up as a "q." line.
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

// The case name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, LifecycleOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A component that runs a deed of the test in its Update, once.
class Actor : public Probe {
public:
    std::function<void()> deed;

protected:
    void Update() override {
        Probe::Update();
        // Runs after Probe::Update, so b's own line is recorded before anything the deed causes.
        // The deed is called from a local, so the call does not lean on the member while the deed
        // switches this very component off and on. An empty deed is skipped.
        if (auto d = std::move(deed)) d();
    }
};

// Only a LateUpdate, and nothing at all: neither shows in the phases it has no hook for.
class LateOnly : public Component {
public:
    std::string tag = "late";

protected:
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
};
class Inert : public Component {
public:
    // Never recorded, but Make assigns a tag to whatever type it builds, so the member has to
    // exist.
    std::string tag;
};

class PhaseOrder : public vextest::EngineTest {
protected:
    // Names the Update and LateUpdate calls of one frame, the fixed steps left out.
    static Steps UpdatesOfOneFrame() {
        g_calls.clear();
        // A twentieth of the 0.02 s step used above, so whether a fixed step falls into this frame
        // depends on the time gathered so far. The filter below gives the same answer either way.
        App::Get().Frame(0.001f, false);
        Steps out;
        for (const std::string& c : g_calls)
            if (c.ends_with(".Update") || c.ends_with(".LateUpdate")) out.push_back(c);
        return out;
    }
    // The tag is set after AddComponent, so a Probe's Awake and OnEnable are recorded under the
    // default tag. Frames measured later show the new one.
    template <class T> static T* Make(const std::string& tag) {
        auto* c = GameObject::Create(tag)->AddComponent<T>();
        c->tag = tag;
        return c;
    }
};

TEST_F(PhaseOrder, ComponentsRunInCreationOrderWhateverOrderTheyWereEnabledIn) {
    Probe* a = Make<Probe>("a");
    // Stands between two probes to show that a component without hooks neither appears nor upsets
    // the order.
    Make<Inert>("inert");
    Probe* b = Make<Probe>("b");
    LateOnly* l = Make<LateOnly>("l");
    Probe* c = Make<Probe>("c");
    Step();
    c->SetEnabled(false);
    a->SetEnabled(false);
    b->SetEnabled(false);
    EXPECT_EQ(UpdatesOfOneFrame(), (Steps{"l.LateUpdate"}));
    // Enabled as b, c, a but expected as a, b, c: the place in a phase comes from creation, not
    // from the moment of enabling. l was never disabled and keeps its place between b and c.
    b->SetEnabled(true);
    c->SetEnabled(true);
    a->SetEnabled(true);
    EXPECT_EQ(UpdatesOfOneFrame(), (Steps{"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                          "l.LateUpdate", "c.LateUpdate"}));
    // The same after the object round trip and again a frame later.
    a->gameObject()->SetActive(false);
    l->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    l->gameObject()->SetActive(true);
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_EQ(UpdatesOfOneFrame(), (Steps{"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                              "l.LateUpdate", "c.LateUpdate"}));
}

struct MidPhaseCase {
    const char* name;
    // What b does in its Update, to a (made before it), itself and c (made after it).
    void (*deed)(Probe* a, Probe* b, Probe* c);
    // The Update calls of the frame in which the deed runs, then those of the frame after it. a
    // and c start out disabled, so a deed without effect would give b alone in both.
    Steps sameFrame;
    Steps nextFrame;
};

class MidPhase : public PhaseOrder, public ::testing::WithParamInterface<MidPhaseCase> {};

// The deed runs while the phase stands at b. c still lies ahead, so enabling it counts in the same
// frame; a's turn has gone by, so enabling it counts from the next one.
const MidPhaseCase kMidPhase[] = {
    {"EnablingALaterOneRunsItThisFrame", [](Probe*, Probe*, Probe* c) { c->SetEnabled(true); },
     {"b.Update", "c.Update"}, {"b.Update", "c.Update"}},
    {"EnablingAnEarlierOneWaitsForTheNextFrame", [](Probe* a, Probe*, Probe*) { a->SetEnabled(true); },
     {"b.Update"}, {"a.Update", "b.Update"}},
    {"DisablingALaterOneSkipsIt", [](Probe*, Probe*, Probe* c) { c->gameObject()->SetActive(false); },
     {"b.Update"}, {"b.Update"}},
    {"DestroyingALaterOneAtOnceSkipsIt", [](Probe*, Probe*, Probe* c) { DestroyImmediate(c->gameObject()); },
     {"b.Update"}, {"b.Update"}},
    {"DisablingAndEnablingItselfKeepsItsPlace",
     [](Probe* a, Probe* b, Probe* c) {
         // Both neighbours are switched on first. If b lost its place by going off and on, it
         // could run twice in this frame or come after c in the next.
         a->SetEnabled(true);
         c->SetEnabled(true);
         b->gameObject()->SetActive(false);
         b->gameObject()->SetActive(true);
     },
     {"b.Update", "c.Update"}, {"a.Update", "b.Update", "c.Update"}},
};

TEST_P(MidPhase, ChangesDuringAnUpdateFollowCreationOrder) {
    Probe* a = Make<Probe>("a");
    Actor* b = Make<Actor>("b");
    Probe* c = Make<Probe>("c");
    Step();
    a->SetEnabled(false);
    c->SetEnabled(false);
    // The inner deed is the case's function pointer, copied into the closure; the wrapper binds it
    // to the three objects, which a captureless table entry cannot know.
    b->deed = [a, b, c, deed = GetParam().deed] { deed(a, b, c); };
    auto updatesOnly = [](Steps s) {
        std::erase_if(s, [](const std::string& x) { return !x.ends_with(".Update"); });
        return s;
    };
    // The first call runs the deed and the second shows the frame after it, so these two must stay
    // in this order.
    EXPECT_EQ(updatesOnly(UpdatesOfOneFrame()), GetParam().sameFrame);
    EXPECT_EQ(updatesOnly(UpdatesOfOneFrame()), GetParam().nextFrame);
}

INSTANTIATE_TEST_SUITE_P(Cases, MidPhase, ::testing::ValuesIn(kMidPhase),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhaseOrder, AComponentMovedToTheKeptSceneGoesOnRunningAfterTheOthers) {
    Probe* a = Make<Probe>("a");
    Make<Probe>("b");
    Step();
    // a is moved while it is already running. The checks below count its calls: exactly one per
    // frame after the move, and none once it is disabled.
    SceneManager::DontDestroyOnLoad(a->gameObject());
    // Created after the move, so the frame holds components from both scenes.
    Make<Probe>("c");
    Step();
    const Steps frame = UpdatesOfOneFrame();
    ASSERT_EQ(std::count(frame.begin(), frame.end(), "a.Update"), 1) << ::testing::PrintToString(frame);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "c.Update"), 1);
    a->SetEnabled(false);
    const Steps after = UpdatesOfOneFrame();
    EXPECT_EQ(std::count(after.begin(), after.end(), "a.Update"), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), "c.Update"), 1);
}

class CoreObjects : public vextest::EngineTest {};

TEST_F(CoreObjects, ConstructionScopeDelaysAwakeUntilFieldsAreWired) {
    g_calls.clear();
    Probe* p;
    {
        // Without the scope Awake would run inside AddComponent and see the default tag "p".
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
    // The prefab opens no scope of its own and sets the tag after AddComponent, so Awake can see
    // "enemy" only if Instantiate holds it back for the whole call.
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
    // Not linked to pRef in the test: the copy has to read empty because its target is gone.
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
    // No Step follows, so the reference and the search by name must both change at once.
    DestroyImmediate(other);
    EXPECT_FALSE(o);
    EXPECT_EQ(GameObject::Find("other"), nullptr);
}

TEST_F(CoreObjects, DestroyingAComponentLeavesTheObject) {
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    Ref<Probe> r(p);
    // Deferred like the destruction of an object, hence the Step before the checks.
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
    // Holds only if the scene contained nothing but these two objects.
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
    // The upward search begins at the object itself and finds its Transform although the object is
    // inactive.
    EXPECT_EQ(hidden->GetComponentInParent<Transform>(), hidden->transform());
}

TEST_F(CoreObjects, FindObjectsOfTypeListsActiveObjectsDepthFirstWithTheKeptSceneLast) {
    auto make = [](const char* name, Transform* parent) {
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<Probe>()->tag = name;
        return go->transform();
    };
    Transform* kept = make("kept", nullptr);
    // Created first and yet expected last, because the kept scene is listed after the active one.
    SceneManager::DontDestroyOnLoad(kept->gameObject());
    Transform* a = make("a", nullptr);
    Transform* a1 = make("a1", a);
    make("a1x", a1);
    Transform* hidden = make("hidden", a);
    make("underHidden", hidden);
    make("a2", a);
    make("b", nullptr);
    // underHidden stays active itself but has an inactive parent, so both drop out of the list.
    hidden->gameObject()->SetActive(false);
    std::vector<Probe*> found;
    FindObjectsOfType(found);
    std::vector<std::string> names;
    for (Probe* p : found) names.push_back(p->tag);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "a1x", "a2", "b", "kept"}));
    EXPECT_EQ(FindObjectOfType<Probe>()->tag, "a");
    // Takes a's whole subtree out of the search. The next match is b, still ahead of kept.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Probe>()->tag, "b");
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

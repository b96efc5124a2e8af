/*
 * Checks loading scenes at once, at the end of a frame and asynchronously, and the arithmetic and
 * ordering of transforms. The scene tests register two small scenes, one with a component that
 * moves itself to the kept scene, and use Step to reach the end of a frame, where requested loads
 * and destructions take effect. The transform tests use no fixture, so each resets the engine
 * itself before and after.
 */
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/EngineFixture.h"

using namespace vex;

namespace {

// A keeper that survives scene loads; the copy a reload builds destroys itself.
class Keeper : public Component {
public:
    // Static, so both values outlive scene loads and also tests; SetUp sets them back.
    static inline Keeper* instance = nullptr;
    static inline int awakeCount = 0;

protected:
    void Awake() override {
        ++awakeCount;
        if (instance && instance != this) {
            // The destruction is deferred, so the duplicate lives on until the end of a frame. The
            // return keeps it from taking over instance or moving itself to the kept scene.
            Destroy(gameObject());
            return;
        }
        instance = this;
        SceneManager::DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override {
        // The duplicate is destroyed too and must leave the survivor's pointer alone.
        if (instance == this) instance = nullptr;
    }
};

class Scenes : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Keeper::instance = nullptr;
        Keeper::awakeCount = 0;
        // The order of registration gives the build index: Splash is 0 and GameScene is 1, the
        // numbers the tests load by.
        SceneManager::RegisterScene("Splash", [] { GameObject::Create("Logo"); });
        SceneManager::RegisterScene("GameScene", [] {
            GameObject::Create("Battlefield");
            GameObject::Create("Music")->AddComponent<Keeper>();
        });
    }
    static int CountNamed(const char* name) {
        int n = 0;
        SceneManager::ForEachObject([&](GameObject* go) {
            // The comparison adds 1 or 0, and returning true lets the walk go on to the remaining
            // objects.
            n += go->name() == name;
            return true;
        });
        return n;
    }
};

TEST_F(Scenes, ReloadKeepsThePersistentObjectAndDropsTheDuplicate) {
    SceneManager::LoadSceneNow(1);
    Keeper* first = Keeper::instance;
    ASSERT_NE(first, nullptr);
    Ref<Keeper> firstRef(first);
    Ref<GameObject> field(GameObject::Find("Battlefield"));

    SceneManager::LoadScene("GameScene");
    EXPECT_TRUE(field) << "a load asked for mid-frame waits for the end of the frame";
    Step();  // the reload happens at the end of this frame
    Step();  // the duplicate's Destroy lands at the end of the next
    EXPECT_FALSE(field);
    EXPECT_TRUE(firstRef);
    EXPECT_EQ(Keeper::instance, first);
    // The second Awake is the duplicate's, which shows that the reload did build one before it was
    // removed.
    EXPECT_EQ(Keeper::awakeCount, 2);
    EXPECT_EQ(CountNamed("Music"), 1);
    // The old Battlefield is gone, as field shows, so the one counted here was built by the
    // reload.
    EXPECT_EQ(CountNamed("Battlefield"), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GameScene");
}

TEST_F(Scenes, LoadByIndexAndUnknownNamesAreRefused) {
    SceneManager::LoadSceneNow(0);
    EXPECT_NE(GameObject::Find("Logo"), nullptr);
    SceneManager::LoadScene("Nowhere");
    EXPECT_TRUE(Log::Contains("Nowhere"));
    EXPECT_FALSE(SceneManager::HasPendingLoad());
    // Past the two registered scenes. It must leave no load pending, just like the unknown name.
    SceneManager::LoadScene(7);
    EXPECT_FALSE(SceneManager::HasPendingLoad());
    SceneManager::LoadScene(1);
    Step();
    EXPECT_EQ(GameObject::Find("Logo"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
}

TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    SceneManager::LoadSceneNow(0);
    auto op = SceneManager::LoadSceneAsync("GameScene");
    op->allowSceneActivation = false;
    // Twenty frames give the load ample time, so it is the flag that holds it back and the old
    // scene stays in place.
    Step(20);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(GameObject::Find("Logo"), nullptr);
    op->allowSceneActivation = true;
    // A single frame after the permission must finish the load and swap the scenes.
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(GameObject::Find("Logo"), nullptr);
    EXPECT_NE(GameObject::Find("Battlefield"), nullptr);
}

TEST_F(Scenes, TimeSinceLevelLoadRestartsOnLoad) {
    SceneManager::LoadSceneNow(0);
    StepSeconds(1.0f);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.0f, 1e-3f);
    SceneManager::LoadScene(1);
    // The load lands at the end of this frame, so the frame's own time must not count towards the
    // new scene.
    Step();
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6f);
}

TEST(Transforms, SetParentKeepsWorldPlacementOrLocalValues) {
    vextest::ResetEngine();
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({2, 3, 0});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    parent->transform()->SetLocalScale({2, 2, 1});
    auto* a = GameObject::Create("a");
    a->transform()->SetPosition({4, 3, 0});
    // With true the world placement stays and the local values are worked out anew.
    a->transform()->SetParent(parent->transform(), true);
    Vector3 p = a->transform()->position();
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.y, 3, 1e-4);
    Vector3 lp = a->transform()->localPosition();
    EXPECT_NEAR(lp.x, 0, 1e-4);
    EXPECT_NEAR(lp.y, -1, 1e-4);  // (2, 0) in world is (0, -1) in the turned, doubled parent
    // The parent doubles, so a world scale of 1 means that the local scale was halved.
    EXPECT_NEAR(a->transform()->lossyScale().x, 1, 1e-5);

    auto* b = GameObject::Create("b");
    b->transform()->SetLocalPosition({1, 0, 0});
    // With false the local values stay. (1, 0) is doubled to (2, 0), turned by 90 degrees to (0,
    // 2) and moved by (2, 3), which gives (2, 5).
    b->transform()->SetParent(parent->transform(), false);
    Vector3 bp = b->transform()->position();
    EXPECT_NEAR(bp.x, 2, 1e-4);
    EXPECT_NEAR(bp.y, 5, 1e-4);
    EXPECT_NEAR(b->transform()->eulerAngles().z, 90, 1e-3);

    // There and back through the parent's move, turn and scale must give the same point.
    Vector3 back = parent->transform()->InverseTransformPoint(parent->transform()->TransformPoint({0.5f, -2, 0}));
    EXPECT_NEAR(back.x, 0.5f, 1e-4);
    EXPECT_NEAR(back.y, -2, 1e-4);
    vextest::ResetEngine();
}

// Moves that come while the chain is still waiting to be recomputed, reads in between at
// different depths, a reparented subtree: every placement and version follows every move.
TEST(Transforms, EveryMoveReachesTheWholeSubtreeWhateverWasReadInBetween) {
    vextest::ResetEngine();
    Transform* root = GameObject::Create("root")->transform();
    Transform* mid = GameObject::Create("mid", root)->transform();
    Transform* leaf = GameObject::Create("leaf", mid)->transform();
    Transform* other = GameObject::Create("other")->transform();
    mid->SetLocalPosition({1, 0, 0});
    leaf->SetLocalPosition({0, 1, 0});
    EXPECT_EQ(leaf->position(), (Vector3{1, 1, 0}));

    uint32_t seen = leaf->version();
    root->SetLocalPosition({10, 0, 0});
    root->SetLocalPosition({20, 0, 0});  // the chain is still waiting
    // The version has to change on a move that nobody has yet followed with a read of the
    // position.
    EXPECT_NE(leaf->version(), seen);
    EXPECT_EQ(mid->position(), (Vector3{21, 0, 0}));  // a read half way down
    seen = leaf->version();
    root->SetLocalPosition({30, 0, 0});
    EXPECT_NE(leaf->version(), seen) << "the leaf was never read, but it moved again";
    EXPECT_EQ(leaf->position(), (Vector3{31, 1, 0}));

    other->SetLocalPosition({0, 100, 0});
    EXPECT_EQ(other->position(), (Vector3{0, 100, 0}));
    mid->SetParent(other, false);  // local values kept under the new parent
    // The leaf's (0, 1) and mid's (1, 0) add up to (1, 1), now counted from other at (0, 100).
    EXPECT_EQ(leaf->position(), (Vector3{1, 101, 0}));
    other->SetLocalScale({2, 2, 1});
    other->SetLocalScale({3, 3, 1});
    // Only the last scale counts: (1, 1) times 3, moved by (0, 100), is (3, 103).
    EXPECT_EQ(leaf->position(), (Vector3{3, 103, 0}));

    seen = leaf->version();
    root->SetLocalPosition({0, 0, 0});  // no longer its ancestor
    mid->SetLocalPosition({1, 0, 0});   // where it already is
    // Neither call changes where the leaf stands, so its version must stay too.
    EXPECT_EQ(leaf->version(), seen);
    vextest::ResetEngine();
}

// World-to-local answers follow every move of the transform and of any parent above it,
// also after it was asked once and kept.
TEST(Transforms, WorldToLocalFollowsEveryMoveAbove) {
    vextest::ResetEngine();
    Transform* root = GameObject::Create("root")->transform();
    Transform* mid = GameObject::Create("mid", root)->transform();
    Transform* leaf = GameObject::Create("leaf", mid)->transform();
    mid->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(mid->InverseTransformPoint({3, 2, 0}), (Vector3{2, 2, 0}));
    leaf->SetPosition({3, 2, 0});
    EXPECT_EQ(leaf->localPosition(), (Vector3{2, 2, 0}));

    root->SetLocalPosition({10, 0, 0});  // mid itself untouched
    // mid now stands at 11 in the world, and 13 - 11 = 2. An answer kept from before root moved
    // would give 12.
    EXPECT_EQ(mid->InverseTransformPoint({13, 2, 0}), (Vector3{2, 2, 0}));
    root->SetLocalScale({2, 2, 1});
    leaf->SetPosition({15, 4, 0});  // mid stands at 12 and is scaled twice: 3 / 2 across, 4 / 2 up
    EXPECT_EQ(leaf->localPosition(), (Vector3{1.5f, 2, 0}));
    mid->SetLocalEulerAngles({0, 0, 90});
    const Vector3 local = mid->InverseTransformPoint({12, 4, 0});  // 2 above mid, turned a quarter
    EXPECT_NEAR(local.x, 2, 1e-5);
    EXPECT_NEAR(local.y, 0, 1e-5);
    // A vector ignores the position: (0, 2) is halved to (0, 1) and turned back a quarter to (1,
    // 0).
    EXPECT_NEAR(mid->InverseTransformVector({0, 2, 0}).x, 1, 1e-5);
    mid->SetParent(nullptr, true);  // where it stands in the world, without a parent
    const Vector3 origin = mid->InverseTransformPoint(mid->position() + Vector3{0, 2, 0});
    // mid keeps its turn and its doubled scale without the parent, so 2 up in the world is still 1
    // along its own x.
    EXPECT_NEAR(origin.x, 1, 1e-5);
    EXPECT_NEAR(origin.y, 0, 1e-5);
    vextest::ResetEngine();
}

TEST(Transforms, SiblingOrderAndPathLookUp) {
    vextest::ResetEngine();
    auto* ui = GameObject::Create("UICanvas");
    auto* panel = GameObject::Create("Panel", ui->transform());
    auto* b0 = GameObject::Create("B0", panel->transform());
    auto* b1 = GameObject::Create("B1", panel->transform());
    auto* b2 = GameObject::Create("B2", panel->transform());
    EXPECT_EQ(ui->transform()->Find("Panel/B1"), b1->transform());
    EXPECT_EQ(ui->transform()->Find("Panel/B9"), nullptr);
    b2->transform()->SetAsFirstSibling();
    EXPECT_EQ(panel->transform()->GetChild(0), b2->transform());
    // The order is now B2, B0, B1.
    EXPECT_EQ(b0->transform()->GetSiblingIndex(), 1);
    b2->transform()->SetAsLastSibling();
    EXPECT_EQ(b2->transform()->GetSiblingIndex(), 2);
    // From B0, B1, B2 this gives B1, B0, B2: the index is the place held after the move.
    b0->transform()->SetSiblingIndex(1);
    EXPECT_EQ(panel->transform()->GetChild(1), b0->transform());
    EXPECT_EQ(panel->transform()->childCount(), 3);
    // A cycle is refused.
    ui->transform()->SetParent(b0->transform());
    // The refused call leaves the canvas a root, as it was.
    EXPECT_EQ(ui->transform()->parent(), nullptr);
    vextest::ResetEngine();
}

TEST(Transforms, MirroringTurnAboutYFlipsX) {
    vextest::ResetEngine();
    auto* go = GameObject::Create("soldier");
    go->transform()->SetLocalEulerAngles({0, 180, 0});
    // Half a turn about y negates x and leaves y alone, so (1, 1) becomes (-1, 1).
    Vector3 p = go->transform()->TransformPoint({1, 1, 0});
    EXPECT_NEAR(p.x, -1, 1e-5);
    EXPECT_NEAR(p.y, 1, 1e-5);
    // Half turns about x and z together give the same rotation, so this also checks that the angle
    // is read back on y.
    EXPECT_NEAR(go->transform()->eulerAngles().y, 180, 1e-3);
    vextest::ResetEngine();
}

}  // namespace

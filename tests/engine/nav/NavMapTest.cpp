// The map as a scene component: which obstacles count, how shapes follow their objects,
// which map is current, versions, and a barrier breaking open.
#include <gtest/gtest.h>

#include <functional>

#include "NavTestScene.h"
#include "support/EngineFixture.h"

using namespace vex;
using namespace navtest;

namespace {

// Builds small scenes of map and obstacle components and asks the map which points are walkable,
// which map is current, how its version moves and how a path changes. A map reads its obstacles
// when it is built, so a test changes objects first, rebuilds, and then probes. The shape tests
// share one body and take their scenes from a table; the barrier test uses a full battlefield and
// checks its paths with the geometry helpers, which measure against the ungrown polygons.
class NavMapTest : public vextest::EngineTest {};

// Leaves the shape field alone, so these tests rely on a new obstacle being a box; the circle and
// polygon cases set it themselves.
NavObstacle* MakeBox(const char* name, Vector2 at, Vector2 size, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* o = go->AddComponent<NavObstacle>();
    o->size = size;
    return o;
}

TEST_F(NavMapTest, OnlyEnabledObstaclesOnActiveObjectsCountAfterARebuild) {
    auto* map = GameObject::Create("Map")->AddComponent<NavMap>();
    map->agentRadius = 0.1f;
    NavObstacle* active = MakeBox("Active", {-3, 0}, {1, 1});
    NavObstacle* deactivated = MakeBox("Deactivated", {0, 0}, {1, 1});
    deactivated->gameObject()->SetActive(false);
    NavObstacle* disabled = MakeBox("Disabled", {3, 0}, {1, 1});
    disabled->SetEnabled(false);
    auto* parent = GameObject::Create("Parent");
    NavObstacle* underInactive = MakeBox("Child", {0, 3}, {1, 1}, parent->transform());
    // The child's own flags stay on here; only its parent is off, which must be enough to leave it
    // out.
    parent->SetActive(false);

    map->Rebuild();
    EXPECT_FALSE(map->IsWalkable({-3, 0}));
    EXPECT_TRUE(map->IsWalkable({0, 0}));
    EXPECT_TRUE(map->IsWalkable({3, 0}));
    EXPECT_TRUE(map->IsWalkable({0, 3}));

    // Flips all four states at once, so the next rebuild must add three obstacles and drop one.
    deactivated->gameObject()->SetActive(true);
    disabled->SetEnabled(true);
    parent->SetActive(true);
    active->gameObject()->SetActive(false);
    // Nothing changes until the map is rebuilt.
    EXPECT_FALSE(map->IsWalkable({-3, 0}));
    EXPECT_TRUE(map->IsWalkable({0, 0}));
    map->Rebuild();
    EXPECT_TRUE(map->IsWalkable({-3, 0}));
    EXPECT_FALSE(map->IsWalkable({0, 0}));
    EXPECT_FALSE(map->IsWalkable({3, 0}));
    EXPECT_FALSE(map->IsWalkable({0, 3}));

    // A destroyed obstacle is gone from the next rebuild.
    DestroyImmediate(underInactive->gameObject());
    map->Rebuild();
    EXPECT_TRUE(map->IsWalkable({0, 3}));
}

// The scene is built by a stored function because the table is created before any test runs; the
// objects must come into being inside the test body.
struct ShapeCase {
    const char* name;
    std::function<void()> build;
    std::vector<Vector2> blocked, open;
};

class ObstacleShape : public NavMapTest, public ::testing::WithParamInterface<ShapeCase> {};

// In each case some probe would give the other answer if part of the transform were ignored: (3.8,
// 0) lies in the unturned box, and (0, -3) is the circle's object without its centre offset. The
// last argument names the tests, so each name must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObstacleShape,
    ::testing::Values(
        ShapeCase{"TurnedBox",
                  [] {
                      NavObstacle* o = MakeBox("Box", {3, 0}, {2, 0.4f});
                      o->transform()->SetEulerAngles({0, 0, 90});
                  },
                  {{3, 0.8f}, {3, -0.9f}},
                  {{3.8f, 0}, {2.2f, 0}}},
        ShapeCase{"BoxUnderAStretchedParent",
                  [] {
                      auto* parent = GameObject::Create("Parent");
                      parent->transform()->SetLocalScale({2, 1, 1});
                      NavObstacle* o = MakeBox("Box", {0, 0}, {1, 1}, parent->transform());
                      o->transform()->SetLocalPosition({1, 0, 0});  // world centre (2, 0), 2 wide
                  },
                  {{2.9f, 0}, {1.1f, 0.4f}},
                  {{2, 0.6f}, {3.2f, 0}, {0.8f, 0}}},
        ShapeCase{"OffsetCircle",
                  [] {
                      auto* go = GameObject::Create("Tree");
                      go->transform()->SetPosition({0, -3, 0});
                      auto* o = go->AddComponent<NavObstacle>();
                      o->shape = NavObstacleShape::Circle;
                      o->center = {1, 0};
                      o->circleRadius = 0.5f;
                  },
                  {{1, -3}, {1.45f, -3}, {1, -2.55f}, {0.68f, -3.32f}},
                  {{1.6f, -3}, {0, -3}, {1, -2.35f}}},
        ShapeCase{"TurnedPolygon",
                  [] {
                      auto* go = GameObject::Create("Stone");
                      go->transform()->SetPosition({-3, -3, 0});
                      go->transform()->SetEulerAngles({0, 0, 180});
                      auto* o = go->AddComponent<NavObstacle>();
                      o->shape = NavObstacleShape::Polygon;
                      // Half a turn negates both offsets. The probe (-3.6, -3.6) is 0.6 + 0.6 =
                      // 1.2 along the two legs, past the long side at 1, so it is open.
                      o->points = {{0, 0}, {1, 0}, {0, 1}};  // world (-3,-3), (-4,-3), (-3,-4)
                  },
                  {{-3.2f, -3.2f}, {-3.8f, -3.05f}},
                  {{-2.8f, -2.8f}, {-3.6f, -3.6f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(ObstacleShape, BlocksWhereItsObjectPutsIt) {
    const ShapeCase& c = GetParam();
    auto* map = GameObject::Create("Map")->AddComponent<NavMap>();
    // Obstacles grow by the agent radius, so it must stay well under 0.1: the open probe (2, 0.6)
    // is only 0.1 above the stretched box's edge at 0.5.
    map->agentRadius = 0.02f;
    c.build();
    map->Rebuild();
    for (Vector2 p : c.blocked) EXPECT_FALSE(map->IsWalkable(p)) << p.x << ", " << p.y;
    for (Vector2 p : c.open) EXPECT_TRUE(map->IsWalkable(p)) << p.x << ", " << p.y;
}

// Maps behave like a stack ordered by when they were enabled: enabling puts a map on top, while
// disabling, destroying or deactivating it hands the role back to the one below, or to null when
// none is left.
TEST_F(NavMapTest, CurrentIsTheLastEnabledMap) {
    EXPECT_EQ(NavMap::Current(), nullptr);
    auto* a = GameObject::Create("A")->AddComponent<NavMap>();
    auto* b = GameObject::Create("B")->AddComponent<NavMap>();
    EXPECT_EQ(NavMap::Current(), b);
    b->SetEnabled(false);
    EXPECT_EQ(NavMap::Current(), a);
    b->SetEnabled(true);
    EXPECT_EQ(NavMap::Current(), b);
    DestroyImmediate(b->gameObject());
    EXPECT_EQ(NavMap::Current(), a);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(NavMap::Current(), nullptr);
}

// Version 0 means not built yet. Versions must also differ between maps: with a counter per map,
// b's first build could repeat the number of a's first.
TEST_F(NavMapTest, BuiltAtStartAndANewVersionOnEveryRebuild) {
    auto* a = GameObject::Create("A")->AddComponent<NavMap>();
    EXPECT_FALSE(a->built());
    EXPECT_EQ(a->version(), 0u);
    Step();
    ASSERT_TRUE(a->built());
    uint32_t first = a->version();
    EXPECT_NE(first, 0u);
    Step(3);
    EXPECT_EQ(a->version(), first) << "frames alone do not rebuild";
    a->Rebuild();
    EXPECT_NE(a->version(), first);
    auto* b = GameObject::Create("B")->AddComponent<NavMap>();
    b->Rebuild();
    EXPECT_NE(b->version(), a->version());
    EXPECT_NE(b->version(), first);
}

TEST_F(NavMapTest, ABarrierBreakingOpenGivesAShorterPathThroughItsGap) {
    Map m = Battlefield();
    auto* map = GameObject::Create("Map")->AddComponent<NavMap>();
    map->outline = m.outline;
    map->agentRadius = 0.25f;
    // Each rock is the inner "RockCollider" of a barrier object, as in the game.
    std::vector<GameObject*> rocks;
    // The holders stay at the origin, so the authored points are already world positions. Keeping
    // the order of m.obstacles lets index 1 mean the same rock in the scene and in PathClearance.
    for (size_t i = 0; i < m.obstacles.size(); ++i) {
        auto* holder = GameObject::Create(i < 3 ? "Barrier" : "Tree");
        auto* inner = GameObject::Create(i < 3 ? "RockCollider" : "Trunk", holder->transform());
        auto* o = inner->AddComponent<NavObstacle>();
        o->shape = NavObstacleShape::Polygon;
        o->points = m.obstacles[i];
        rocks.push_back(inner);
    }
    // The first step builds the map, so the obstacles have to exist before it.
    Step();
    std::vector<Vector2> before, after;
    ASSERT_EQ(map->FindPath(kEntry, kCastle, before), NavPathStatus::Complete);
    // Rocks 0.2 apart leave no room for an agent 0.5 wide. Without the middle one the gap runs
    // from x = -0.9 to 0.9, which is 1.3 wide once 0.25 is taken off each side.
    rocks[1]->SetActive(false);
    map->Rebuild();
    ASSERT_EQ(map->FindPath(kEntry, kCastle, after), NavPathStatus::Complete);
    EXPECT_LT(PathLength(after), PathLength(before) - 0.3);
    // Skips the removed rock and allows a little rounding, since a shortest path may touch the
    // grown corners exactly.
    EXPECT_GE(PathClearance(after, m, 1), 0.25 - 1e-4);
    EXPECT_EQ(PathClearance(after, m), 0) << "the path now runs where the rock stood";
}

}  // namespace

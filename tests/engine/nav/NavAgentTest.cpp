// Agents walking through the frame loop: arrival and events, speed on scaled time,
// stopping, repathing after rebuilds, moved and unreachable destinations.
#include <gtest/gtest.h>

#include <cmath>

#include "NavTestScene.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

using namespace vex;
using namespace navtest;

namespace {

// Agents are driven frame by frame through the engine fixture on small maps, and their position,
// path, events and log lines are checked. A test builds a scene, creates a counted agent, sets a
// destination and then steps; the path is there right after SetDestination, while movement and
// events come with the steps. Tests that change the map switch obstacles on or off and then call
// Rebuild, after which the agent finds its new path by itself. Walks are recorded as trails, so
// that clearance can be measured on the way really taken and not just on the planned path.
constexpr float kRadius = 0.25f;
constexpr float kDt = 1.0f / 60.0f;
const Polygon kField = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};

class NavAgentTest : public vextest::EngineTest {
protected:
    // Runs frames until the agent arrives (or the limit), recording where it stood after each.
    int WalkUntilArrived(CountedAgent& a, std::vector<Vector2>& trail, int limit = 2000) {
        // The start is recorded too, so a walk of n frames gives n + 1 points and the first step
        // is part of any clearance check.
        trail.push_back(a.position());
        for (int i = 1; i <= limit; ++i) {
            Step(1, kDt);
            trail.push_back(a.position());
            if (a.agent->hasArrived()) return i;
        }
        // The limit was reached first. Callers test for a result above 0, so an agent that never
        // arrives fails the test instead of looping forever.
        return -1;
    }
};

TEST_F(NavAgentTest, WalksTheBattlefieldAtItsSpeedAndRaisesEachEventOnce) {
    Map m = Battlefield();
    NavScene s = BuildScene(m, kRadius);
    CountedAgent a(kEntry, 3.0f, kRadius);
    a.agent->SetDestination(kCastle);
    ASSERT_TRUE(a.agent->hasPath());
    // Measured before the walk, because the agent has no path left once it has arrived.
    double length = PathLength(a.agent->path());
    EXPECT_EQ(a.started, 0) << "raised when the walk begins, on the next update";

    std::vector<Vector2> trail;
    int frames = WalkUntilArrived(a, trail);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(a.started, 1);
    EXPECT_EQ(a.reached, 1);
    EXPECT_LE(Vector2::Distance(a.position(), kCastle), 1e-4f);
    // At speed 3 the agent covers 0.05 units a frame, so a path of 10.02 units takes ceil(200.4) =
    // 201 frames. An agent that lost the rest of a frame's movement at corners could need more.
    // The small subtraction keeps rounding from adding a frame when the length is an exact
    // multiple.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(length / (3.0 * kDt) - 1e-3)));
    EXPECT_GE(PathClearance(trail, m), kRadius - 1e-3);
    EXPECT_FALSE(a.agent->hasPath());
    EXPECT_EQ(a.agent->remainingDistance(), 0.0f);
    EXPECT_EQ(a.agent->NextPathPoint(), a.position());

    // Two more seconds after arrival: the agent must neither drift nor raise its events again.
    Step(120, kDt);
    EXPECT_EQ(a.started, 1);
    EXPECT_EQ(a.reached, 1);
    EXPECT_LE(Vector2::Distance(a.position(), kCastle), 1e-4f);
}

struct SpeedCase {
    float timeScale;
    float maxSpeed;
    float expected;  // distance after 10 frames of 0.05 s
};

class AgentSpeed : public NavAgentTest, public ::testing::WithParamInterface<SpeedCase> {};

// The ten frames last 0.5 s unscaled, so the expected distance is speed * scale * 0.5: 3 * 0.5 *
// 0.5 = 0.75 in the third case. Scale 0 freezes the agent.
INSTANTIATE_TEST_SUITE_P(Cases, AgentSpeed,
                         ::testing::Values(SpeedCase{1, 2, 1.0f}, SpeedCase{2, 2, 2.0f}, SpeedCase{0.5f, 3, 0.75f},
                                           SpeedCase{0, 2, 0.0f}));

TEST_P(AgentSpeed, CoversMaxSpeedTimesScaledTime) {
    const SpeedCase& c = GetParam();
    // An empty map has no outline and no obstacles, so the way to (10, 0) is a straight line and
    // distance can be read from x alone.
    BuildScene(Map{}, kRadius);
    CountedAgent a({0, 0}, c.maxSpeed, kRadius);
    a.agent->SetDestination({10, 0});
    Time::SetTimeScale(c.timeScale);
    Step(10, 0.05f);
    EXPECT_NEAR(a.position().x, c.expected, 1e-4f);
    EXPECT_NEAR(a.position().y, 0, 1e-6f);
    EXPECT_NEAR(a.agent->remainingDistance(), 10 - c.expected, 1e-4f);
}

TEST_F(NavAgentTest, StopsWithinTheStoppingDistance) {
    BuildScene(Map{kField, {}}, kRadius);
    CountedAgent a({0, 0}, 2.0f, kRadius);
    a.agent->stoppingDistance = 0.5f;
    a.agent->SetDestination({3, 0});
    std::vector<Vector2> trail;
    ASSERT_GT(WalkUntilArrived(a, trail), 0);
    EXPECT_NEAR(a.position().x, 2.5f, 1e-4f);
    // The remaining distance keeps the gap to the destination, 3 - 2.5 = 0.5, and is not set to 0
    // because the agent counts as arrived.
    EXPECT_NEAR(a.agent->remainingDistance(), 0.5f, 1e-4f);
    EXPECT_EQ(a.reached, 1);
}

TEST_F(NavAgentTest, StopHoldsItUntilResumeOrANewDestination) {
    BuildScene(Map{kField, {}}, kRadius);
    CountedAgent a({0, 0}, 2.0f, kRadius);
    a.agent->SetDestination({4, 0});
    Step(30, kDt);
    a.agent->Stop();
    Vector2 held = a.position();
    Step(30, kDt);
    EXPECT_EQ(a.position(), held);
    EXPECT_TRUE(a.agent->isStopped());
    EXPECT_TRUE(a.agent->hasPath());
    a.agent->Resume();
    Step(1, kDt);
    EXPECT_GT(a.position().x, held.x);

    a.agent->Stop();
    // A new destination lifts the stop by itself; no Resume is needed.
    a.agent->SetDestination({-4, 0});
    EXPECT_FALSE(a.agent->isStopped());
    std::vector<Vector2> trail;
    ASSERT_GT(WalkUntilArrived(a, trail), 0);
    EXPECT_LE(Vector2::Distance(a.position(), {-4, 0}), 1e-4f);
    // One start for each destination. Resuming the first walk did not raise the event again.
    EXPECT_EQ(a.started, 2);
    EXPECT_EQ(a.reached, 1) << "the first destination was left before it was reached";
}

TEST_F(NavAgentTest, StoppingFromTheStartedEventKeepsItInPlace) {
    BuildScene(Map{kField, {}}, kRadius);
    CountedAgent a({0, 0}, 2.0f, kRadius);
    Connection c = a.agent->OnNavigationStarted.Connect([&] { a.agent->Stop(); });
    a.agent->SetDestination({3, 0});
    Step(30, kDt);
    // The event comes before the first movement, and the stop made in its handler holds for that
    // same frame. Otherwise the agent would be one step, about 0.033 units, away from the start.
    EXPECT_EQ(a.position(), Vector2(0, 0));
    EXPECT_EQ(a.started, 1);
    EXPECT_EQ(a.reached, 0);
}

TEST_F(NavAgentTest, RepathsAroundAnObstacleAddedByARebuild) {
    Map m{kField, {Box({0, 0}, {3, 0.4f})}};
    NavScene s = BuildScene(m, kRadius);
    // The wall is built with the scene and then taken out, so the first path runs straight through
    // its place and the later rebuild can bring it back.
    s.obstacles[0]->SetActive(false);
    s.map->Rebuild();
    CountedAgent a({0, -4}, 2.0f, kRadius);
    a.agent->SetDestination({0, 4});
    Step(30, kDt);  // one unit up the straight line
    ASSERT_NEAR(a.position().y, -3.0f, 1e-3f);
    EXPECT_EQ(a.agent->path().size(), 2u);

    s.obstacles[0]->SetActive(true);
    s.map->Rebuild();
    std::vector<Vector2> trail;
    ASSERT_GT(WalkUntilArrived(a, trail), 0);
    EXPECT_GE(PathClearance(trail, m), kRadius - 1e-3) << "the walk after the rebuild goes around the wall";
    EXPECT_LE(Vector2::Distance(a.position(), {0, 4}), 1e-4f);
    EXPECT_EQ(a.started, 1) << "a new path to the same destination is not a new walk";
    EXPECT_EQ(a.reached, 1);
}

TEST_F(NavAgentTest, TakesTheShorterWayOnceABarrierIsRemoved) {
    // A row of two rocks with a way round its left end only.
    Map m{kField, {Box({-1, 0}, {6, 0.4f}), Box({3.5f, 0}, {3, 0.4f})}};
    // The rocks span x from -4 to 2 and from 2 to 5, closing the right side. On the left a gap 1
    // unit wide remains, enough for an agent 0.5 wide.
    NavScene s = BuildScene(m, kRadius);
    CountedAgent a({3.5f, -3}, 1.0f, kRadius);
    a.agent->SetDestination({3.5f, 3});
    Step(1, kDt);
    ASSERT_GT(a.agent->remainingDistance(), 15.0f);
    // Taken after the first step, which has already moved the agent off x = 3.5, so the direct
    // distance must be measured from here.
    Vector2 before = a.position();
    s.obstacles[1]->SetActive(false);
    s.map->Rebuild();
    Step(1, kDt);
    // The new path is taken up and walked in the same frame: what remains is the direct distance
    // less one frame at speed 1.
    EXPECT_NEAR(a.agent->remainingDistance(), Vector2::Distance(before, {3.5f, 3}) - kDt, 1e-4f) << "straight through the gap";
    EXPECT_EQ(a.agent->path().size(), 2u);
    EXPECT_EQ(Log::Count("cannot be reached"), 0);
}

TEST_F(NavAgentTest, ADestinationInsideAnObstacleEndsAtItsNearestReachablePoint) {
    Map m{kField, {Box({0, 3}, {2, 0.5f})}};
    BuildScene(m, kRadius);
    CountedAgent a({0, 0}, 2.0f, kRadius);
    a.agent->SetDestination({0, 3});
    EXPECT_EQ(a.agent->pathStatus(), NavPathStatus::Partial);
    // The agent goes on reporting the point that was asked for, even though its path ends
    // elsewhere.
    EXPECT_EQ(a.agent->destination(), Vector2(0, 3));
    std::vector<Vector2> trail;
    ASSERT_GT(WalkUntilArrived(a, trail), 0);
    // The box covers y from 2.75 to 3.25, or 2.5 to 3.5 with the radius added. Coming from below,
    // the agent ends at the lower side, and that counts as reached.
    EXPECT_LE(Vector2::Distance(a.position(), {0, 2.5f}), 3e-3f);
    EXPECT_EQ(a.reached, 1);
}

TEST_F(NavAgentTest, AnUnreachableDestinationLeavesItStandingAndIsLoggedOnce) {
    Map m = WalledField();
    NavScene s = BuildScene(m, kRadius);
    CountedAgent a({0, -3}, 2.0f, kRadius);
    a.agent->SetDestination({0, 3});
    Step(120, kDt);
    EXPECT_EQ(a.position(), Vector2(0, -3));
    EXPECT_FALSE(a.agent->hasPath());
    EXPECT_EQ(a.agent->pathStatus(), NavPathStatus::Unreachable);
    EXPECT_TRUE(std::isinf(a.agent->remainingDistance()));
    EXPECT_EQ(a.started, 0);
    EXPECT_EQ(a.reached, 0);
    EXPECT_EQ(Log::Count("cannot be reached"), 1);

    // The rebuild changes nothing for the agent, so the failure must not be logged a second time.
    s.map->Rebuild();  // still walled
    Step(60, kDt);
    EXPECT_EQ(a.position(), Vector2(0, -3));
    EXPECT_EQ(Log::Count("cannot be reached"), 1);

    // The agent has kept its destination while it could not get there. The rebuild alone sets it
    // walking, without another SetDestination.
    s.obstacles[0]->SetActive(false);  // the wall falls
    s.map->Rebuild();
    std::vector<Vector2> trail;
    ASSERT_GT(WalkUntilArrived(a, trail), 0);
    EXPECT_LE(Vector2::Distance(a.position(), {0, 3}), 1e-4f);
    EXPECT_EQ(a.started, 1);
    EXPECT_EQ(a.reached, 1);
    EXPECT_EQ(Log::Count("cannot be reached"), 1);
}

TEST_F(NavAgentTest, NextPathPointIsTheCornerAhead) {
    Map m{kField, {Box({0, 0}, {2, 2})}};
    BuildScene(m, kRadius);
    CountedAgent a({0, -3}, 2.0f, kRadius);
    EXPECT_EQ(a.agent->NextPathPoint(), Vector2(0, -3)) << "no path yet";
    a.agent->SetDestination({0, 3});
    // A reference to the agent's own path, not a copy. It serves for the later checks because the
    // map is not rebuilt and the agent does not arrive in between.
    const std::vector<Vector2>& path = a.agent->path();
    ASSERT_GE(path.size(), 4u);
    EXPECT_EQ(a.agent->NextPathPoint(), path[1]);
    // Walk to just past the first corner: the next point is the second corner.
    float toFirst = Vector2::Distance(path[0], path[1]);
    // Rounds up to the frame that gets to the corner and adds one to be past it. A first leg of
    // 2.15 units at 1/30 unit a frame gives 65 + 1 = 66 frames, or 2.2 units.
    Step(static_cast<int>(std::ceil(toFirst / (2.0f * kDt))) + 1, kDt);
    EXPECT_EQ(a.agent->NextPathPoint(), path[2]);
}

}  // namespace

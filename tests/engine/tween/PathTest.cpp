/*
 * Tests paths at two levels. The geometry tests build a TweenPath directly and check its points,
 * its measured length, its even spacing and its headings. The tween tests then move a boxed vector
 * along a path and record the waypoint callbacks, which depend on where the box starts, whether
 * the path is closed and how it loops. Because a path tween takes its starting point from the box,
 * several tests step once with zero time before they read its length or duration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "TweenTestSupport.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/Tweens.h"

using namespace vex;
using tweentest::TweenTest;
using tweentest::Vector3Box;

namespace {

// Compares each component separately, so a failure shows which axis is off; what labels the check.
void ExpectNear(Vector3 a, Vector3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// An orbit of corners like the base tower's, and a bent three-point shot.
const std::vector<Vector3> kOrbit = {{-2, 1, 0}, {0, 2.5f, 0}, {2, 1, 0}, {0, -0.5f, 0}};
const std::vector<Vector3> kShot = {{0, 0, 0}, {3, 4, 0}, {7, 1, 0}};

}  // namespace

TEST(TweenPathGeometry, CatmullRomPassesThroughEveryPoint) {
    struct Case {
        const std::vector<Vector3>* points;
        bool closed;
        int resolution;
    };
    // The points are borrowed by pointer from the constants above. Resolutions go down to 1
    // because the curve must pass through its points however coarsely its length is measured.
    const Case cases[] = {{&kOrbit, false, 10}, {&kOrbit, true, 10}, {&kShot, false, 3}, {&kShot, false, 1}};
    for (const Case& c : cases) {
        TweenPath path;
        path.Build(*c.points, PathType::CatmullRom, c.closed, c.resolution);
        const int n = static_cast<int>(c.points->size());
        // Closing a path adds the return to the first point as one more waypoint, so four points
        // give five.
        ASSERT_EQ(path.WaypointCount(), c.closed ? n + 1 : n);
        for (int i = 0; i < n; ++i) {
            const Vector3 p = (*c.points)[static_cast<size_t>(i)];
            // Point i is the start of segment i. The last point of an open path starts no segment,
            // so it is read as the end of the last one: with three points, i = 2 reads segment 1
            // at t = 1.
            EXPECT_EQ(path.SegmentPoint(std::min(i, path.SegmentCount() - 1), i < path.SegmentCount() ? 0.0f : 1.0f), p);
            // This goes from waypoint to percentage and back to a position, which passes through
            // the length measurement, so it gets a tolerance where the direct lookup above must
            // match exactly.
            ExpectNear(path.Evaluate(path.WaypointPercentage(i)), p, 1e-4f, "point on the curve");
        }
        EXPECT_EQ(path.Evaluate(0.0f), (*c.points)[0]);
        EXPECT_EQ(path.Evaluate(1.0f), c.closed ? (*c.points)[0] : c.points->back());
        // Between the points the curve bends away from the straight chords.
        Vector3 mid = path.SegmentPoint(0, 0.5f);
        Vector3 chord = Vector3::Lerp((*c.points)[0], (*c.points)[1], 0.5f);
        EXPECT_GT(Vector3::Distance(mid, chord), 0.01f);
    }
}

TEST(TweenPathGeometry, LinearPathIsMeasuredExactly) {
    TweenPath path;
    const std::vector<Vector3> l = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
    path.Build(l, PathType::Linear, false, 10);
    // The legs are 4 and 3 long. Half of 7 is 3.5, still on the first leg, while 5.5 is 1.5 up the
    // second.
    EXPECT_FLOAT_EQ(path.Length(), 7.0f);
    ExpectNear(path.Evaluate(0.5f), {3.5f, 0, 0}, 1e-5f, "halfway by length");
    ExpectNear(path.Evaluate(5.5f / 7.0f), {4, 1.5f, 0}, 1e-5f, "on the second leg");
    EXPECT_NEAR(path.WaypointPercentage(1), 4.0f / 7.0f, 1e-6f);
}

TEST(TweenPathGeometry, EqualPercentagesCoverEqualLengthsOfACurve) {
    TweenPath path;
    path.Build(kShot, PathType::CatmullRom, false, 20);
    const int samples = 40;
    float total = 0;
    std::vector<float> steps;
    for (int i = 0; i < samples; ++i) {
        // Measures the straight distance between neighbouring samples 1/40 of the path apart. If
        // percentages followed the raw curve parameter, these distances would vary with the
        // spacing of the points.
        float d = Vector3::Distance(path.Evaluate(i / float(samples)), path.Evaluate((i + 1) / float(samples)));
        steps.push_back(d);
        total += d;
    }
    const float mean = total / samples;
    for (float d : steps) EXPECT_NEAR(d, mean, mean * 0.05f);
    // Chords cut the bends slightly, so their sum is only close to the path's length.
    EXPECT_NEAR(total, path.Length(), path.Length() * 0.01f);
}

TEST(TweenPathGeometry, OrientationFollowsTheModes) {
    struct Case {
        Vector3 to;
        PathMode mode;
        Vector3 euler;
    };
    // The same upward direction gives different angles by mode: SideView2D measures z from the x
    // axis and gives 90, while TopDown2D measures it from the y axis and gives 0. Full3D turns
    // about y for a sideways heading and about x for an upward one.
    const Case cases[] = {
        {{0, 5, 0}, PathMode::SideView2D, {0, 0, 90}},
        {{0, 5, 0}, PathMode::TopDown2D, {0, 0, 0}},
        {{-3, 0, 0}, PathMode::SideView2D, {0, 0, 180}},
        {{2, 2, 0}, PathMode::SideView2D, {0, 0, 45}},
        {{4, 0, 0}, PathMode::Full3D, {0, 90, 0}},
        {{0, 3, 0}, PathMode::Full3D, {-90, 0, 0}},
    };
    for (const Case& c : cases) {
        TweenPath path;
        const std::vector<Vector3> pts = {{0, 0, 0}, c.to};
        path.Build(pts, PathType::Linear, false, 1);
        Vector3 euler;
        ASSERT_TRUE(path.Orientation(0.3f, 0.0f, c.mode, euler));
        ExpectNear(euler, c.euler, 1e-3f, "facing");
        // At the very end it keeps facing the way it came.
        ASSERT_TRUE(path.Orientation(1.0f, 0.1f, c.mode, euler));
        ExpectNear(euler, c.euler, 1e-3f, "facing at the end");
    }
}

using PathTweens = TweenTest;

TEST_F(PathTweens, EveryWaypointFiresOnceInOrderAsTheObjectReachesIt) {
    for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
        // Each pass starts with no live tweens, so only the new path can report waypoints.
        Tweens::KillAll();
        Vector3Box box;
        const std::vector<Vector3> square = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
        std::vector<std::pair<int, Vector3>> reached;
        PathOptions options;
        options.type = type;
        // The box already stands on the first point, so no extra waypoint is put in front and the
        // indices match those of square.
        Tween t = Tweens::Path(box.Get(), box.Set(), square, 3.0f, options)
                      .SetEase(Ease::Linear)
                      .OnWaypoint([&](int i) { reached.emplace_back(i, box.value); });
        Run(4.0f);
        // Must stop here on a wrong count, since the loop below indexes reached up to 3.
        ASSERT_EQ(reached.size(), 4u) << "type " << int(type);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(reached[size_t(i)].first, i);
            // Reported on the first frame at or past the point: at most one frame's travel away.
            EXPECT_LE(Vector3::Distance(reached[size_t(i)].second, square[size_t(i)]), 0.2f) << "waypoint " << i;
        }
        EXPECT_EQ(box.value, square.back());
        EXPECT_FALSE(t.IsActive());
    }
}

// The start at -1 is put in front of the two given points, which gives three waypoints and a
// length of 1 + 1 = 2.
TEST_F(PathTweens, AStartAwayFromTheFirstPointIsWaypointZero) {
    Vector3Box box;
    box.value = {-1, 0, 0};
    std::vector<int> reached;
    Tween t = Tweens::Path(box.Get(), box.Set(), {{0, 0, 0}, {1, 0, 0}}, 1.0f)
                  .OnWaypoint([&](int i) { reached.push_back(i); });
    // Starts the tween without moving time on, so that the path has been built from the box's
    // position before its length is read.
    Step(1, 0.0f);
    EXPECT_NEAR(t.PathLength(), 2.0f, 1e-4f);
    Run(1.0f);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
}

// The start at the origin is waypoint 0, the three given points are 1 to 3, and the return to the
// origin is 4.
TEST_F(PathTweens, ClosedPathReturnsToTheStartAndReportsTheReturn) {
    Vector3Box box;
    std::vector<int> reached;
    PathOptions options;
    options.closed = true;
    // Set when the box comes close to the middle point. Without it, a box that never left the
    // origin would still pass the check on the final position.
    bool passedCorner = false;
    Tweens::Path(box.Get(), box.Set(), {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 2.0f, options)
        .SetEase(Ease::Linear)
        .OnWaypoint([&](int i) { reached.push_back(i); })
        .OnUpdate([&] { passedCorner |= Vector3::Distance(box.value, {1, 1, 0}) < 0.1f; });
    // A step of 1/64 s is exact in binary, so 128 of them add up to exactly 2 s and the tween
    // completes within the run.
    Run(2.0f, 0.015625f);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(box.value, (Vector3{0, 0, 0}));
    EXPECT_TRUE(passedCorner);
}

TEST_F(PathTweens, LoopedPathsReportWaypointsOncePerPass) {
    struct Case {
        LoopType type;
        std::vector<int> expected;
        Vector3 end;
    };
    const std::vector<Vector3> line = {{1, 0, 0}, {2, 0, 0}};
    // Yoyo reports the turning point once and then counts down. Incremental numbers its waypoints
    // afresh but begins the second pass where the first ended, so it covers 0 to 2 and then 2 to
    // 4.
    const Case cases[] = {
        {LoopType::Restart, {0, 1, 2, 0, 1, 2}, {2, 0, 0}},
        {LoopType::Yoyo, {0, 1, 2, 1, 0}, {0, 0, 0}},
        {LoopType::Incremental, {0, 1, 2, 0, 1, 2}, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        Tweens::KillAll();
        Vector3Box box;
        std::vector<int> reached;
        Tweens::Path(box.Get(), box.Set(), line, 1.0f, PathOptions{PathType::Linear})
            .SetLoops(2, c.type)
            .OnWaypoint([&](int i) { reached.push_back(i); });
        Run(2.5f);
        EXPECT_EQ(reached, c.expected) << "loop type " << int(c.type);
        EXPECT_EQ(box.value, c.end) << "loop type " << int(c.type);
    }
}

TEST_F(PathTweens, SpeedBasedPathTakesLengthOverSpeed) {
    Vector3Box box;
    bool done = false;
    // With SetSpeedBased the 7.0f is read as units per second, not as a duration. The legs are 3
    // and 4 long, so the trip takes 7 / 7 = 1 s.
    Tween t = Tweens::Path(box.Get(), box.Set(), {{3, 0, 0}, {3, 4, 0}}, 7.0f, PathOptions{PathType::Linear})
                  .SetSpeedBased()
                  .OnComplete([&] { done = true; });
    // The length depends on where the box starts, so the duration is read only after this first
    // step.
    Step(1, 0.0f);
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    Run(0.9375f);
    EXPECT_FALSE(done);
    Run(0.0625f);
    EXPECT_TRUE(done);
}

TEST_F(PathTweens, RelativePointsAreOffsetsFromTheStart) {
    Vector3Box box;
    box.value = {10, 10, 0};
    // Both points are offsets from the start, not from each other: the end is (11, 11), where
    // chained offsets would give (12, 11).
    Tweens::Path(box.Get(), box.Set(), {{1, 0, 0}, {1, 1, 0}}, 1.0f).SetRelative();
    Run(1.0f);
    EXPECT_EQ(box.value, (Vector3{11, 11, 0}));
}

TEST_F(PathTweens, OrientedPathWritesTheHeadingAndSamplesAreReadyAtStart) {
    Vector3Box box;
    // Starts negative so that the check for a rising heading fails if the setter is never called.
    Vector3 heading{0, 0, -1};
    std::vector<Vector3> samples;
    PathOptions options;
    options.mode = PathMode::SideView2D;
    options.resolution = 3;
    options.orient = true;
    // Declared before it is assigned because the OnStart callback captures it by reference. The
    // callback runs in the first Step, when t already holds the tween.
    Tween t;
    t = Tweens::Path(box.Get(), box.Set(), kShot, 2.0f, options, [&](Vector3 e) { heading = e; })
            .SetEase(Ease::Linear)
            .OnStart([&] {
                // Dividing by 23 makes the 24 samples run from exactly 0 to exactly 1, so both end
                // points are included.
                for (int i = 0; i < 24; ++i) samples.push_back(t.PathPoint(i / 23.0f));
            });
    Step(1, 0.0625f);
    ASSERT_EQ(samples.size(), 24u);
    EXPECT_EQ(samples.front(), kShot.front());
    EXPECT_EQ(samples.back(), kShot.back());
    // Rising toward the second point at first: heading between straight right and straight up.
    EXPECT_GT(heading.z, 0.0f);
    EXPECT_LT(heading.z, 90.0f);
    // Together with the first step this makes up the full 2 s.
    Run(1.9375f);
    // Coming down to the last point.
    EXPECT_LT(heading.z, 0.0f);
    EXPECT_GT(heading.z, -90.0f);
}

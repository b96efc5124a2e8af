/*
 * Tests punch and shake tweens, which push a value away from its start and bring it back. Each
 * test runs the tween in small steps and then examines the history of values written to the box:
 * how far they went, in which direction, how they faded and whether the last one is the start
 * again. Where exact offsets are random, the tests check bounds and angles instead, or reseed the
 * generator to compare whole runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TweenTestSupport.h"
#include "engine/tween/Tweens.h"

using namespace vex;
using tweentest::TweenTest;
using tweentest::Vector3Box;

using PunchAndShake = TweenTest;

namespace {

// The offset of every written value from `origin`, measured along `axis` (unit length).
std::vector<float> Along(const std::vector<Vector3>& history, Vector3 origin, Vector3 axis) {
    // Projects each offset onto the axis with a dot product. The result is signed: positive toward
    // the axis, negative on the far side of the origin.
    std::vector<float> out;
    for (const Vector3& v : history) {
        Vector3 d = v - origin;
        out.push_back(d.x * axis.x + d.y * axis.y + d.z * axis.z);
    }
    return out;
}

}  // namespace

TEST_F(PunchAndShake, PunchSwingsTowardTheStrengthFirstAndSettlesOnTheStart) {
    Vector3Box camera;
    camera.value = {0, 0, -10};
    const Vector3 strength{0.1f, 0.1f, 0};
    bool done = false;
    Tweens::Punch(camera.Get(), camera.Set(), strength, 0.3f, 10.0f, 1.0f).OnComplete([&] { done = true; });
    // Steps of 1/256 s give about 77 samples over 0.3 s, enough to see each swing and its change
    // of sign.
    Run(0.3f, 0.00390625f);
    ASSERT_TRUE(done);
    EXPECT_EQ(camera.value, (Vector3{0, 0, -10}));
    const std::vector<float> along = Along(camera.history, {0, 0, -10}, strength.Normalized());
    const float reach = strength.Magnitude();
    float firstMove = 0, lowest = 0, highest = 0, lateMax = 0;
    int crossings = 0;
    for (size_t i = 0; i < along.size(); ++i) {
        // Keeps the first offset above 1e-4, so that writes at the start value and rounding noise
        // don't decide the direction.
        if (firstMove == 0 && std::fabs(along[i]) > 1e-4f) firstMove = along[i];
        lowest = std::min(lowest, along[i]);
        highest = std::max(highest, along[i]);
        // A sample at exactly the start counts with the negative side, so resting there isn't
        // counted as repeated crossings.
        if (i > 0 && (along[i - 1] > 0) != (along[i] > 0)) ++crossings;
        // Looks only at the last fifth of the samples, where the swings should have nearly died
        // out.
        if (i > along.size() * 4 / 5) lateMax = std::max(lateMax, std::fabs(along[i]));
    }
    EXPECT_GT(firstMove, 0.0f);
    EXPECT_LE(highest, reach + 1e-5f);
    EXPECT_GT(highest, reach * 0.5f);
    EXPECT_LT(lowest, -reach * 0.3f);         // full elasticity swings past the start
    EXPECT_GE(crossings, 4);                  // vibrato 10 over 0.3 s: three swings each way
    EXPECT_LT(lateMax, highest * 0.3f);       // and it dies out
}

TEST_F(PunchAndShake, PunchWithoutElasticityNeverCrossesTheStart) {
    Vector3Box scale;
    scale.value = {1, 1, 1};
    Tweens::Punch(scale.Get(), scale.Set(), {0.2f, 0.2f, 0}, 0.5f, 6.0f, 0.0f);
    Run(0.5f, 0.0078125f);
    // The small negative bound only absorbs rounding from the projection.
    for (float a : Along(scale.history, {1, 1, 1}, Vector3{1, 1, 0}.Normalized())) EXPECT_GE(a, -1e-5f);
    EXPECT_EQ(scale.value, (Vector3{1, 1, 1}));
}

TEST_F(PunchAndShake, ShakeStaysWithinItsStrengthFadesOutAndEndsAtTheStart) {
    Vector3Box camera;
    camera.value = {0, 0, -10};
    bool done = false;
    Tweens::Shake(camera.Get(), camera.Set(), 1.5f, {0.5f, 0.5f, 0}, 10.0f, 90.0f, true).OnComplete([&] { done = true; });
    Run(1.5f, 0.0078125f);
    ASSERT_TRUE(done);
    EXPECT_EQ(camera.value, (Vector3{0, 0, -10}));
    float early = 0, late = 0;
    const size_t n = camera.history.size();
    for (size_t i = 0; i < n; ++i) {
        Vector3 d = camera.history[i] - Vector3{0, 0, -10};
        // The limit applies to the length of the offset, not to each axis: with 0.5 on x and y, a
        // corner at (0.5, 0.5) would be 0.707 away and fail.
        EXPECT_LE(d.Magnitude(), 0.5f + 1e-5f);
        EXPECT_EQ(d.z, 0.0f);
        // Compares the peaks of the first and last quarters, since a single sample may happen to
        // lie near the start.
        if (i < n / 4) early = std::max(early, d.Magnitude());
        if (i > n * 3 / 4) late = std::max(late, d.Magnitude());
    }
    EXPECT_GT(early, 0.2f);
    EXPECT_LT(late, early * 0.4f);
}

TEST_F(PunchAndShake, ShakeWithoutFadeKeepsItsSizeAndStillEndsAtTheStart) {
    Vector3Box box;
    Tweens::Shake(box.Get(), box.Set(), 1.0f, {1, 1, 0}, 10.0f, 90.0f, false);
    Run(1.0f, 0.0078125f);
    EXPECT_EQ(box.value, (Vector3{0, 0, 0}));
    float late = 0;
    // The last quarter must still reach more than half the strength, although the final value is
    // back at the start.
    for (size_t i = box.history.size() * 3 / 4; i < box.history.size(); ++i)
        late = std::max(late, box.history[i].Magnitude());
    EXPECT_GT(late, 0.5f);
}

TEST_F(PunchAndShake, RotationShakeMovesOnlyTheAxisWithStrengthAndSnapsWhenAsked) {
    Vector3Box euler;
    euler.value = {0, 0, 30};
    Tweens::Shake(euler.Get(), euler.Set(), 0.7f, {0, 0, 10}, 10.0f, 90.0f, true).SetSnapping();
    Run(0.7f, 0.0078125f);
    bool moved = false;
    for (const Vector3& v : euler.history) {
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.y, 0.0f);
        // Snapping writes whole numbers. The start of 30 is whole too, so the entire history can
        // be checked this way.
        EXPECT_EQ(v.z, std::round(v.z));
        EXPECT_LE(std::fabs(v.z - 30.0f), 10.0f);
        // The other checks would all pass on a value that never left 30, so at least one real
        // movement is required.
        moved |= v.z != 30.0f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(euler.value, (Vector3{0, 0, 30}));
}

TEST_F(PunchAndShake, TheSameSeedReplaysTheSameShake) {
    auto shake = [this](uint64_t seed) {
        // Seeded before the shake is created, so that the random draws for this shake come from
        // the given seed.
        Tweens::SetRandomSeed(seed);
        Vector3Box box;
        Tweens::Shake(box.Get(), box.Set(), 0.5f, {1, 1, 0});
        // Runs the full half second, so the shake is finished before the local box goes out of
        // scope.
        Run(0.5f);
        return box.history;
    };
    const std::vector<Vector3> a = shake(7), b = shake(7), c = shake(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(PunchAndShake, EndlessShakeRepeatsFromTheStart) {
    Vector3Box box;
    int loops = 0;
    Tween t = Tweens::Shake(box.Get(), box.Set(), 0.5f, {0, 0, 10}).SetLoops(-1).OnStepComplete([&] { ++loops; });
    // Four whole loops of 0.5 s, which ends on a loop boundary. The extra 0.125 s below lands
    // inside the fifth loop, away from the start.
    Run(2.0f);
    EXPECT_EQ(loops, 4);
    EXPECT_EQ(box.value, (Vector3{0, 0, 0}));  // every loop starts from the start value
    Run(0.125f);
    EXPECT_NE(box.value, (Vector3{0, 0, 0}));
    EXPECT_TRUE(t.IsActive());
}

TEST_F(PunchAndShake, EachOffsetTurnsAwayFromTheOneBefore) {
    // Without randomness the shake goes straight back and forth along x.
    Vector3Box line;
    // A vibrato of 8 over one second places the offsets 0.125 s apart, so each Run below ends on
    // one of them.
    Tweens::Shake(line.Get(), line.Set(), 1.0f, {1, 1, 0}, 8.0f, 0.0f, false);
    std::vector<float> xs;
    // Stops at seven because the eighth point, at 1 s, is the return to the start.
    for (int i = 0; i < 7; ++i) {
        Run(0.125f);
        xs.push_back(line.value.x);
        EXPECT_NEAR(line.value.y, 0.0f, 1e-5f);
    }
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], i % 2 == 0 ? 1.0f : -1.0f, 1e-5f) << "offset " << i;

    // With 90 degrees of randomness consecutive offsets still point at least 90 degrees apart.
    Vector3Box box;
    // Two seconds at 8 per second make 16 points, and the last is again the return, so 15 are
    // sampled.
    Tweens::Shake(box.Get(), box.Set(), 2.0f, {1, 1, 0}, 8.0f, 90.0f, false);
    std::vector<Vector3> points;
    for (int i = 0; i < 15; ++i) {
        Run(0.125f);
        points.push_back(box.value);
    }
    // A dot product of zero or less means the two offsets are at least 90 degrees apart. A
    // straight reversal is 180 degrees, and turning up to 90 away from it leaves 90 at the least.
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_LE(points[i - 1].x * points[i].x + points[i - 1].y * points[i].y, 1e-5f) << "offset " << i;
}

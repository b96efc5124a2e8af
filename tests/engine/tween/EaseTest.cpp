/*
 * Checks the easing curves as pure functions of a time from 0 to 1. A table pins single points of
 * many curves, and further tests check properties shared by whole families: fixed ends, a midpoint
 * of one half, and Out being In turned around. The last two tests pass the optional shape
 * parameters of the back and elastic curves and compare them with the defaults.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace vex;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from each curve's closed form.
const EaseCase kCases[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InCirc, 0.6f, 0.2f},
    {Ease::OutCirc, 0.4f, 0.8f},
    // 2.70158 * 0.125 - 1.70158 * 0.25
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InBounce, 0.5f, 0.234375f},
    // Period 0.3 and amplitude 1: 2^-5 * sin(5 pi / 6) above and below the ends.
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InElastic, 0.5f, -0.015625f},
};

}  // namespace

TEST(Ease, KnownPoints) {
    for (const EaseCase& c : kCases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by its integer values, so it relies on Linear being the first curve,
    // InOutBounce the last, and no gaps between them. A curve added after InOutBounce would not be
    // covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f, 1e-6f) << "ease " << e;
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6f) << "ease " << e;
    }
}

TEST(Ease, InOutCurvesAreHalfwayAtHalfTimeAndOutMirrorsIn) {
    // Each row must be in the order In, Out, InOut, since the checks below pick the curves by
    // column.
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},       {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    // Out(t) must equal 1 - In(1 - t). For the quadratic pair at t = 0.1, In(0.9) is 0.81, so
    // Out(0.1) is 0.19.
    for (const auto& f : families) {
        EXPECT_NEAR(EaseValue(f[2], 0.5f), 0.5f, 1e-5f) << "family " << static_cast<int>(f[0]);
        for (float t : {0.1f, 0.35f, 0.8f})
            EXPECT_NEAR(EaseValue(f[1], t), 1.0f - EaseValue(f[0], 1.0f - t), 1e-5f)
                << "family " << static_cast<int>(f[0]) << " at " << t;
    }
}

// The third argument is the overshoot s in (s + 1)t^3 - s t^2, which leaves t^3 when s is 0. For
// OutBack at 0.6 the default 1.70158 gives about 1.099, and an overshoot of 3 gives 1.224.
TEST(Ease, BackOvershootIsAdjustable) {
    // Without overshoot the back curve is a plain cubic.
    for (float t : {0.2f, 0.5f, 0.9f}) EXPECT_NEAR(EaseValue(Ease::OutBack, t, 0.0f, 0.0f), EaseValue(Ease::OutCubic, t), 1e-6f);
    // A larger overshoot swings further past the end.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.6f, 3.0f, 0.0f), EaseValue(Ease::OutBack, 0.6f));
    EXPECT_GT(EaseValue(Ease::OutBack, 0.6f), 1.0f);
}

TEST(Ease, ElasticAmplitudeAndPeriod) {
    // A bigger amplitude swings further; the default (1) matches the two-argument form.
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutElastic, 0.3f, 1.0f, 0.3f), EaseValue(Ease::OutElastic, 0.3f));
    float wide = 0, narrow = 0;
    // Compares the peaks over the whole curve, because at a single time either wave could be in a
    // trough. The ends are skipped, as they are fixed at 0 and 1.
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.0f;
        wide = std::max(wide, EaseValue(Ease::OutElastic, t, 2.0f, 0.3f));
        narrow = std::max(narrow, EaseValue(Ease::OutElastic, t));
    }
    EXPECT_GT(wide, narrow);
}

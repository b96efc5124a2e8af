/*
 * Maps a time fraction to an eased fraction by closed formulas, with no state kept between calls.
 * The short EaseValue fills in defaults and calls the long one, whose switch computes the plain
 * curves itself and leaves bounce and elastic to helpers. Out curves mirror their In curves as 1 -
 * f(1 - t), and InOut curves join a half-size In to a half-size Out at t = 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace vex {
namespace {

constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

float BounceOut(float t) {
    // Four parabolic hops of shrinking height, the last one landing at t = 1.
    constexpr float k = 7.5625f;
    // k is w squared, so the first arc reaches 1 at t = 1 / w, where the next begins. At t = 1 the
    // last arc gives 0.015625 + 0.984375 = 1.
    constexpr float w = 2.75f;
    if (t < 1.0f / w) return k * t * t;
    if (t < 2.0f / w) {
        t -= 1.5f / w;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / w) {
        t -= 2.25f / w;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / w;
    return k * t * t + 0.984375f;
}

// The decaying sine of the elastic family, for the "out" direction.
float ElasticOut(float t, float amplitude, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float shift;
    // Below 1, the asin in the other branch would get an argument above 1 and return NaN.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        shift = period / 4.0f;
    } else {
        // Makes the sine -1 / amplitude at t = 0, so the curve starts at 0. With amplitude 1 and
        // period 0.3 the shift is 0.075, a quarter period.
        shift = period / kTwoPi * std::asin(1.0f / amplitude);
    }
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / period) + 1.0f;
}

float ElasticIn(float t, float amplitude, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return 1.0f - ElasticOut(1.0f - t, amplitude, period);
}

}  // namespace

float EaseValue(Ease ease, float t) {
    bool elastic = ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
    // The third argument means amplitude for elastic eases and overshoot for back eases, so the
    // default depends on the family.
    return EaseValue(ease, t, elastic ? 1.0f : kDefaultOvershoot, 0.0f);
}

float EaseValue(Ease ease, float t, float param, float period) {
    if (period <= 0.0f) period = kDefaultElasticPeriod;
    switch (ease) {
    case Ease::Linear: return t;

    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(kPi * t));

    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);

    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = 1.0f - t; return 1.0f - u * u * u; }
    case Ease::InOutCubic: {
        // The factor 4 makes both halves meet at 0.5: 4 * 0.125. The quartic and quintic need 8
        // and 16 for the same reason.
        if (t < 0.5f) return 4.0f * t * t * t;
        float u = 1.0f - t;
        return 1.0f - 4.0f * u * u * u;
    }

    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { float u = 1.0f - t; return 1.0f - u * u * u * u; }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8.0f * t * t * t * t;
        float u = 1.0f - t;
        return 1.0f - 8.0f * u * u * u * u;
    }

    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { float u = 1.0f - t; return 1.0f - u * u * u * u * u; }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16.0f * t * t * t * t * t;
        float u = 1.0f - t;
        return 1.0f - 16.0f * u * u * u * u * u;
    }

    // The power is still about 0.001 at t = 0, hence the exact end value.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                        : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);

    // The max keeps rounding or a t just past 1 from giving sqrt a negative number.
    case Ease::InCirc: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::OutCirc: { float u = t - 1.0f; return std::sqrt(std::max(0.0f, 1.0f - u * u)); }
    case Ease::InOutCirc: {
        if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t)));
        float u = 2.0f * t - 2.0f;
        return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f);
    }

    case Ease::InBack: return t * t * ((param + 1.0f) * t - param);
    case Ease::OutBack: { float u = t - 1.0f; return u * u * ((param + 1.0f) * u + param) + 1.0f; }
    case Ease::InOutBack: {
        // Each half is drawn at half height, and the larger s makes up for the smaller swing: with
        // 1.70158, t = 0.25 gives about -0.0997.
        float s = param * 1.525f;
        if (t < 0.5f) {
            float u = 2.0f * t;
            return 0.5f * u * u * ((s + 1.0f) * u - s);
        }
        float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }

    case Ease::InElastic: return ElasticIn(t, param, period);
    case Ease::OutElastic: return ElasticOut(t, param, period);
    case Ease::InOutElastic:
        // Each half runs on doubled time, so a period of 0.3 covers 0.15 of the whole tween.
        if (t < 0.5f) return 0.5f * ElasticIn(2.0f * t, param, period);
        return 0.5f + 0.5f * ElasticOut(2.0f * t - 1.0f, param, period);

    case Ease::InBounce: return 1.0f - BounceOut(1.0f - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - BounceOut(1.0f - 2.0f * t)) : 0.5f + 0.5f * BounceOut(2.0f * t - 1.0f);
    }
    return t;
}

}  // namespace vex

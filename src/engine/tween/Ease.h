#pragma once
// Ease: the shapes a tween can follow between its start and end (how the fraction of
// elapsed time maps to the fraction of the change). Every tween, path, punch, shake and
// sequence picks one; EaseValue evaluates it. All curves give 0 at t = 0 and 1 at t = 1;
// the back and elastic families overshoot in between.
namespace vex {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// How far the back eases swing past their ends unless told otherwise (about 10%).
constexpr float kDefaultOvershoot = 1.70158f;
// The elastic eases' default period, as a fraction of the tween's duration.
constexpr float kDefaultElasticPeriod = 0.3f;

// The eased fraction for time fraction t (not clamped: callers pass 0..1).
float EaseValue(Ease ease, float t);
// Same, with the back eases' overshoot (default kDefaultOvershoot) or the elastic eases'
// amplitude (default 1; below 1 counts as 1) given; a period of 0 or less means
// kDefaultElasticPeriod. Other eases ignore both.
float EaseValue(Ease ease, float t, float overshootOrAmplitude, float period);

}  // namespace vex

#pragma once
// Tween shortcuts for audio sources, built on the tween manager's generic value tweens. The
// tween's target is the source, so Tweens::KillAll(source) stops its fades ("stop the volume
// tweens, then fade"), and it is linked to the source, so it dies with it.
#include "engine/tween/Tween.h"

namespace vex {

class AudioSource;

class AudioTweens {
public:
    // Fades the source's volume from where it stands to `endVolume` over `duration` seconds
    // of game time (SetUnscaled on the result for real time).
    static Tween FadeVolume(AudioSource* source, float endVolume, float duration);
};

}  // namespace vex

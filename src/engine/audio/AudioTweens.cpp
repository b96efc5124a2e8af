#include "engine/audio/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"

namespace vex {

Tween AudioTweens::FadeVolume(AudioSource* source, float endVolume, float duration) {
    // The link kills the tween before it would touch a destroyed source, so a plain pointer is safe.
    return Tweens::To([source] { return source->volume(); }, [source](float v) { source->SetVolume(v); }, endVolume,
                      duration)
        .SetTarget(source)
        .SetLink(source);
}

}  // namespace vex

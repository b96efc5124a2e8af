#pragma once
// SoundManager: the plain sound-effect player of the audio facade (SoundAndMusic): the base
// tower's fall, explosion and hits and the wave-completed fanfare, by index into `sounds`.
// It plays only while the player's sound switch ("Sound" = 1) is on; turning the switch off
// does not cut what already plays.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vex {
class AudioClip;
class AudioSource;
}  // namespace vex

namespace vexgame {

class SoundManager : public vex::Component {
public:
    std::vector<std::shared_ptr<vex::AudioClip>> sounds;
    vex::Ref<vex::AudioSource> audioSource;
    // Sound switched on.
    bool isActive = false;

    // Re-reads the sound switch.
    void CheckSoundSettings();
    // Replaces whatever this player plays with clip soundId.
    void PlaySound(int soundId);
    // Plays clip soundId once over whatever plays, at `volume`.
    void PlaySoundEffectOneShot(int soundId, float volume);

protected:
    void Awake() override;

private:
    const std::shared_ptr<vex::AudioClip>* Clip(int soundId) const;
};

}  // namespace vexgame

#pragma once
// OtherSounds: the multi-purpose sound player of the audio facade (SoundAndMusic). The facade
// has three: the general one (coin sounds 0-4, enemy death sounds 5-11), the power-up one
// (arrows 0-2, tower boost 3, the long thunder 4, the meteor 5) and the tutorial character's
// voice (every clip, spoken in turn). Like the other effect players it follows the sound
// switch ("Sound" = 1); turning it off does not cut what already plays.
//
// The talk sequence: while the character talks, each time its voice falls silent the player
// waits one second and speaks the next clip, cycling 1, 2, ..., last, 0, 1, ... across every
// talk. A talk's end fades the voice out over 0.2 s instead of cutting it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace vex {
class AudioClip;
class AudioSource;
}  // namespace vex

namespace vexgame {

class OtherSounds : public vex::Component {
public:
    std::vector<std::shared_ptr<vex::AudioClip>> sounds;
    // Sound switched on.
    bool isActive = false;
    // The tutorial character is talking (the talk sequence runs).
    bool characterTalking = false;
    // The next talk clip.
    int tutorialSoundIndex = 1;

    // Re-reads the sound switch.
    void CheckSoundSettings();
    // Replaces whatever this player plays with clip soundId.
    void PlaySound(int soundId);
    // Fades what plays to silence over 0.5 s, then forgets the clip and restores the volume.
    void Stop();
    // One of the coin clips 0-4, once, at `volume`.
    void PlayRandomCoinSound(float volume);
    // One of the death clips 5-11, once, at `volume`.
    void PlayRandomDeathSound(float volume);
    // One of the arrow clips 0-2, once, at a random volume between 0.5 and 1; `volume` is unused.
    void PlayRandomArrowSound(float volume);
    // Clip id once at `volume`.
    void PlayPowerUpSoundOneShot(int id, float volume);
    // The character starts talking: the next clip in turn plays now (soundID is unused).
    void PlayTutorialSounds(int soundID);
    // The character stops talking: the voice fades out over 0.2 s.
    void StopTutorialSounds();

    // The source, found on first use.
    vex::AudioSource* audioSource();
    bool talkSequenceRunning() const;

protected:
    void Awake() override;

private:
    vex::Routine TalkSequence();
    void PlayOneShot(int soundId, float volume);
    // Plays the clip in turn and moves the turn on.
    void SpeakNext();
    const std::shared_ptr<vex::AudioClip>* Clip(int soundId) const;

    vex::Ref<vex::AudioSource> _audioSource;
    vex::RoutineHandle talkRoutine_;
};

}  // namespace vexgame

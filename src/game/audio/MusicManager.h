#pragma once
// MusicManager: the music player of the audio facade (SoundAndMusic), on its child "Music".
// Its own audio source plays the main music (clip 0 of `musics`); the source of its first
// child plays the wave music (clip 1) under it while a wave runs, when the main music is
// turned down to a quarter. It follows the player's music switch ("Music" = 1 means on).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vex {
class AudioClip;
class AudioSource;
}  // namespace vex

namespace vexgame {

class MusicManager : public vex::Component {
public:
    // 0 the main music, 1 the wave music.
    std::vector<std::shared_ptr<vex::AudioClip>> musics;
    // The main music's source (on this object) and the wave music's (on the first child).
    vex::Ref<vex::AudioSource> audioSource;
    vex::Ref<vex::AudioSource> otherAudioSource;
    // Music switched on.
    bool isActive = false;

    // Re-reads the switch: off silences both sources, on starts the main music if it is quiet.
    void CheckMusicState();
    // Plays clip soundId on the main source while the music is on; -1 silences both sources
    // and puts the main volume back to 1, whatever the switch.
    void PlaySound(int soundId);
    // Plays clip soundId on the wave-music source while the music is on.
    void PlayOtherSound(int soundId);
    // A wave starts (main music down to 0.25 over 1 s, wave music on) or ends (back to 1, wave music off).
    void SetMusicsState(bool waveIsActive);
    // Fades the main music to `volume` over 0.5 s.
    void SetMusicVolume(float volume);

protected:
    void Awake() override;

private:
    bool ValidClip(int soundId) const;
};

}  // namespace vexgame

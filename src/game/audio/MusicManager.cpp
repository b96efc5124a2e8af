/*
 * Plays the main and wave music on two separate sources and fades only the main one. The stored
 * switch is cached in isActive by CheckMusicState, and both play methods test it, so a changed
 * setting has no effect until that method runs again. The volume methods first kill the main
 * source's tweens, so the latest call decides where the volume ends.
 */
#include "game/audio/MusicManager.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/run/Constants.h"

namespace vexgame {

void MusicManager::Awake() {
    audioSource = GetComponent<vex::AudioSource>();
    // With no child the second source stays unset, and the wave music is then skipped.
    if (transform()->childCount() > 0) otherAudioSource = transform()->GetChild(0)->gameObject()->GetComponent<vex::AudioSource>();
    CheckMusicState();
}

bool MusicManager::ValidClip(int soundId) const {
    if (soundId >= 0 && soundId < static_cast<int>(musics.size()) && musics[static_cast<size_t>(soundId)]) return true;
    vex::Log::Warning("MusicManager: no music clip " + std::to_string(soundId));
    return false;
}

void MusicManager::CheckMusicState() {
    isActive = vex::Prefs::GetInt(Constants::music) == 1;
    if (!audioSource) return;
    if (!isActive) {
        // Both sources fall silent, the wave music too even if the main music had run out.
        if (audioSource->isPlaying() || (otherAudioSource && otherAudioSource->isPlaying())) {
            audioSource->Stop();
            if (otherAudioSource) otherAudioSource->Stop();
        }
    } else if (!audioSource->isPlaying() && !musics.empty()) {
        // Reached only when the main source is quiet, so reading the switch again does not restart
        // a playing track. isActive is already true, as PlaySound requires.
        PlaySound(0);
    }
}

void MusicManager::PlaySound(int soundId) {
    if (!audioSource) return;
    if (soundId == -1) {
        // Fades under way would pull the volume away from 1 again.
        vex::Tweens::KillAll(audioSource.Get());
        audioSource->Stop();
        if (otherAudioSource) otherAudioSource->Stop();
        audioSource->SetVolume(1.0f);
        return;
    }
    // The switch is tested first, so a bad index logs no warning while music is off.
    if (!isActive || !ValidClip(soundId)) return;
    audioSource->Stop();
    audioSource->SetClip(musics[static_cast<size_t>(soundId)]);
    audioSource->Play();
}

void MusicManager::PlayOtherSound(int soundId) {
    if (!isActive || !otherAudioSource || !ValidClip(soundId)) return;
    otherAudioSource->Stop();
    otherAudioSource->SetClip(musics[static_cast<size_t>(soundId)]);
    otherAudioSource->Play();
}

void MusicManager::SetMusicsState(bool waveIsActive) {
    if (!audioSource) return;
    // A wave may end during the one-second fade down; without this the old fade to 0.25 and the
    // new one to 1 would both drive the volume.
    vex::Tweens::KillAll(audioSource.Get());
    if (waveIsActive) {
        vex::AudioTweens::FadeVolume(audioSource.Get(), 0.25f, 1.0f);
        PlayOtherSound(1);
    } else {
        vex::AudioTweens::FadeVolume(audioSource.Get(), 1.0f, 1.0f);
        // The wave music stops at once, while the main music takes a second to rise.
        if (otherAudioSource) otherAudioSource->Stop();
    }
}

void MusicManager::SetMusicVolume(float volume) {
    if (!audioSource) return;
    vex::Tweens::KillAll(audioSource.Get());
    vex::AudioTweens::FadeVolume(audioSource.Get(), volume, 0.5f);
}

}  // namespace vexgame

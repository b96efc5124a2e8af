/*
 * Plays clips from a numbered list through one audio source, as long as the sound switch was on
 * when last read. Both play calls test that stored switch and the source before they ask Clip for
 * the entry.
 */
#include "game/audio/SoundManager.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "game/run/Constants.h"

namespace vexgame {

void SoundManager::Awake() {
    audioSource = GetComponent<vex::AudioSource>();
    CheckSoundSettings();
}

// Any stored value other than 1 counts as off.
void SoundManager::CheckSoundSettings() { isActive = vex::Prefs::GetInt(Constants::sound) == 1; }

// Points into `sounds`, so use the result before the list changes. An empty slot is treated like a
// bad index, such as 5 in a list of five.
const std::shared_ptr<vex::AudioClip>* SoundManager::Clip(int soundId) const {
    if (soundId >= 0 && soundId < static_cast<int>(sounds.size()) && sounds[static_cast<size_t>(soundId)])
        return &sounds[static_cast<size_t>(soundId)];
    vex::Log::Warning("SoundManager: no sound clip " + std::to_string(soundId));
    return nullptr;
}

void SoundManager::PlaySound(int soundId) {
    if (!isActive || !audioSource) return;
    const auto* clip = Clip(soundId);
    if (!clip) return;
    audioSource->Stop();
    audioSource->SetClip(*clip);
    audioSource->Play();
}

void SoundManager::PlaySoundEffectOneShot(int soundId, float volume) {
    if (!isActive || !audioSource) return;
    if (const auto* clip = Clip(soundId)) audioSource->PlayOneShot(*clip, volume);
}

}  // namespace vexgame

/*
 * Plays indexed clips on one audio source, either replacing the current clip or as one-shots, and
 * runs the tutorial voice as a coroutine. Playback goes through PlaySound or PlayOneShot, which
 * test the cached switch and let Clip reject bad indexes. Fades and speech share the source's
 * volume, so a new talk must cancel old fades first.
 */
#include "game/audio/OtherSounds.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/run/Constants.h"

namespace vexgame {

void OtherSounds::Awake() { CheckSoundSettings(); }

void OtherSounds::CheckSoundSettings() { isActive = vex::Prefs::GetInt(Constants::sound) == 1; }

vex::AudioSource* OtherSounds::audioSource() {
    if (!_audioSource) _audioSource = GetComponent<vex::AudioSource>();
    return _audioSource.Get();
}

bool OtherSounds::talkSequenceRunning() const { return vex::Routines::IsRunning(talkRoutine_); }

// Returns a pointer into sounds, so it holds only until that vector changes; a bad index or an
// empty slot gives null and a warning.
const std::shared_ptr<vex::AudioClip>* OtherSounds::Clip(int soundId) const {
    if (soundId >= 0 && soundId < static_cast<int>(sounds.size()) && sounds[static_cast<size_t>(soundId)])
        return &sounds[static_cast<size_t>(soundId)];
    vex::Log::Warning("OtherSounds on '" + gameObject()->name() + "': no sound clip " + std::to_string(soundId));
    return nullptr;
}

void OtherSounds::PlaySound(int soundId) {
    if (!isActive) return;
    vex::AudioSource* source = audioSource();
    const auto* clip = source ? Clip(soundId) : nullptr;
    if (!clip) return;
    source->Stop();
    source->SetClip(*clip);
    source->Play();
}

void OtherSounds::PlayOneShot(int soundId, float volume) {
    if (!isActive) return;
    vex::AudioSource* source = audioSource();
    if (!source) return;
    if (const auto* clip = Clip(soundId)) source->PlayOneShot(*clip, volume);
}

void OtherSounds::Stop() {
    vex::AudioSource* source = audioSource();
    if (!source || !source->isPlaying()) return;
    vex::Tweens::KillAll(source);
    // The clip and volume are reset only once the fade completes, so the sound is not cut and the
    // next one is not left silent.
    vex::AudioTweens::FadeVolume(source, 0.0f, 0.5f).OnComplete([source] {
        source->SetClip(nullptr);
        source->SetVolume(1.0f);
    });
}

void OtherSounds::PlayRandomCoinSound(float volume) {
    if (!isActive) return;
    // The integer Range leaves out its upper bound, so this picks 0 to 4.
    PlayOneShot(vex::Random::Range(0, 5), volume);
}

void OtherSounds::PlayRandomDeathSound(float volume) {
    if (!isActive) return;
    PlayOneShot(vex::Random::Range(5, 12), volume);
}

void OtherSounds::PlayRandomArrowSound(float /*volume*/) {
    vex::Log::Info("Play Arrow Sound");
    if (!isActive) return;
    vex::Log::Info("Play Arrow Sound One Shot");
    PlayOneShot(vex::Random::Range(0, 3), vex::Random::Range(0.5f, 1.0f));
}

void OtherSounds::PlayPowerUpSoundOneShot(int id, float volume) { PlayOneShot(id, volume); }

void OtherSounds::SpeakNext() {
    PlaySound(tutorialSoundIndex);
    // With four clips the turn runs 1, 2, 3, 0, 1. It advances even when the switch keeps the clip
    // silent, and an empty list gives 0 rather than a division by zero.
    tutorialSoundIndex = sounds.empty() ? 0 : (tutorialSoundIndex + 1) % static_cast<int>(sounds.size());
}

void OtherSounds::PlayTutorialSounds(int /*soundID*/) {
    if (vex::AudioSource* source = audioSource()) {
        // StopTutorialSounds leaves the volume at 0 or still fading, so the fade is killed and the
        // volume restored before the character speaks.
        vex::Tweens::KillAll(source);
        source->SetVolume(1.0f);
    }
    characterTalking = true;
    SpeakNext();
    // A second call during a talk would otherwise leave two loops, each advancing the turn.
    if (talkRoutine_) StopCoroutine(talkRoutine_);
    talkRoutine_ = StartCoroutine(TalkSequence());
}

void OtherSounds::StopTutorialSounds() {
    characterTalking = false;
    if (vex::AudioSource* source = audioSource()) {
        vex::Tweens::KillAll(source);
        vex::AudioTweens::FadeVolume(source, 0.0f, 0.2f);
    }
    if (talkRoutine_) StopCoroutine(talkRoutine_);
    talkRoutine_ = {};
}

vex::Routine OtherSounds::TalkSequence() {
    while (characterTalking) {
        vex::AudioSource* source = audioSource();
        if (source && source->isPlaying()) {
            co_await vex::NextFrame();
            continue;
        }
        co_await vex::WaitForSeconds(1.0f);
        // The talk may have ended or another clip started during the second's wait, so both are
        // checked again before speaking.
        source = audioSource();
        if (characterTalking && !(source && source->isPlaying())) SpeakNext();
    }
}

}  // namespace vexgame

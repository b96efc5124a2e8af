/*
 * Drives one backend voice through an integer id that is obtained lazily, on the first Play or
 * PlayOneShot. The id counts only while the stored generation matches Audio's current one, so the
 * setters, queries and stop calls check Registered first and otherwise leave the backend alone.
 * Volume, mute and loop live here and reach the backend at registration, on a change or at Play.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace vex {

AudioSource::~AudioSource() { Release(); }

// An id of 7 taken in generation 2 no longer counts in generation 3, so it is not sent to a
// backend that did not issue it.
bool AudioSource::Registered() const { return sourceId_ != 0 && generation_ == Audio::generation(); }

int AudioSource::SourceId() {
    if (!Registered()) {
        AudioBackend& backend = Audio::backend();
        sourceId_ = backend.RegisterSource(gameObject() ? gameObject()->name() : name(), EffectiveVolume());
        generation_ = Audio::generation();
    }
    return sourceId_;
}

// Resetting both fields makes a second call harmless, as when OnDestroy is followed by the
// destructor.
void AudioSource::Release() {
    if (Registered()) Audio::backend().ReleaseSource(sourceId_);
    sourceId_ = 0;
    generation_ = -1;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again must not cut off its playback.
    if (clip == clip_) return;
    if (Registered()) Audio::backend().Stop(sourceId_);
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (Registered()) Audio::backend().SetVolume(sourceId_, EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (Registered()) Audio::backend().SetVolume(sourceId_, EffectiveVolume());
}

bool AudioSource::isPlaying() const { return Registered() && Audio::backend().IsPlaying(sourceId_); }

bool AudioSource::isPaused() const { return Registered() && Audio::backend().IsPaused(sourceId_); }

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + (gameObject() ? gameObject()->name() : name()) + "' cannot play while disabled");
        return;
    }
    if (!clip_) return;
    const int id = SourceId();
    Audio::backend().Play(id, clip_, loop_);
}

void AudioSource::Stop() {
    if (Registered()) Audio::backend().Stop(sourceId_);
}

void AudioSource::Pause() {
    if (Registered()) Audio::backend().Pause(sourceId_);
}

void AudioSource::UnPause() {
    if (Registered() && isActiveAndEnabled()) Audio::backend().Resume(sourceId_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + (gameObject() ? gameObject()->name() : name()) + "' cannot play while disabled");
        return;
    }
    if (!clip) return;
    const int id = SourceId();
    Audio::backend().PlayOneShot(id, clip, std::max(0.0f, volumeScale));
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    // StopAll, unlike Stop, is meant to silence one-shots too; the id is kept for the next enable.
    if (Registered()) Audio::backend().StopAll(sourceId_);
}

void AudioSource::OnDestroy() { Release(); }

}  // namespace vex

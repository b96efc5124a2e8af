#pragma once
// AudioSource: the component that plays sound for its object. It holds one main clip (played
// once or looping, pausable) and can fire one-shots over it; its volume and mute apply to
// both. The music player, the effect players and anything else that sounds use it. It plays
// only while enabled on an active object and falls silent when disabled or destroyed.
// With playOnAwake (the default) it starts its clip each time it is enabled; set the clip and
// the flag before it wakes (inside a scene build or an object template) for that to happen.
// Volume fades are tweens: see FadeVolume in engine/audio/AudioTweens.h.
#include <memory>

#include "engine/core/Component.h"

namespace vex {

class AudioClip;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Giving a new clip stops the main clip that was playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to [0, 1]; applies at once to everything the source plays.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    // Applies from the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

    // True while the main clip sounds (not when paused, stopped or run out).
    bool isPlaying() const;
    bool isPaused() const;

    // Starts the clip from its beginning (a warning, and nothing, while disabled).
    void Play();
    void Stop();
    void Pause();
    // Continues a paused clip where it stood.
    void UnPause();
    // Plays `clip` once over whatever plays, at volume times `volumeScale`; Stop leaves it ringing.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The id of this source in the active backend, registering it first if needed.
    int SourceId();
    bool Registered() const;
    void Release();
    float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    int sourceId_ = 0;
    int generation_ = -1;
};

}  // namespace vex

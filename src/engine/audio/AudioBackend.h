#pragma once
// What an audio device must offer the engine: sources that each play one main clip (once or
// looping, pausable, with a volume) plus any number of fire-and-forget one-shots, and a master
// mute. Audio sources talk to the active backend through this interface; the SDL mixer backend
// makes sound, the null backend only records (tests, headless runs, machines without a device).
#include <memory>
#include <string_view>

namespace vex {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // "sdl_mixer" or "null".
    virtual const char* name() const = 0;

    // A new, silent source at `volume`; `label` names it in records and logs. Ids start at 1.
    virtual int RegisterSource(std::string_view label, float volume = 1.0f) = 0;
    // Stops everything the source plays and forgets it.
    virtual void ReleaseSource(int source) = 0;

    // Starts `clip` from its beginning as the source's main clip, replacing the one before.
    virtual void Play(int source, const std::shared_ptr<AudioClip>& clip, bool loop) = 0;
    // Plays `clip` once over whatever the source plays, at the source's volume times `volumeScale`.
    virtual void PlayOneShot(int source, const std::shared_ptr<AudioClip>& clip, float volumeScale) = 0;
    // Stops the main clip; one-shots ring out.
    virtual void Stop(int source) = 0;
    // Stops the main clip and every one-shot of the source.
    virtual void StopAll(int source) = 0;
    virtual void Pause(int source) = 0;
    virtual void Resume(int source) = 0;
    // The source's volume in [0, 1]; applies at once to its main clip and its one-shots.
    virtual void SetVolume(int source, float volume) = 0;
    // True while the main clip sounds: started, not stopped, not paused, not run out.
    virtual bool IsPlaying(int source) const = 0;
    virtual bool IsPaused(int source) const = 0;

    virtual void SetMasterMute(bool mute) = 0;
};

}  // namespace vex

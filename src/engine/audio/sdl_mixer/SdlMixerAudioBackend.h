#pragma once
// The backend that makes sound, on SDL2_mixer: clips become mixer chunks (converted once, from
// memory, to the device's format), every clip plays on a mixer channel whose volume follows
// its source, and looping clips (music, long rumbles) prefer a few channels kept for them so
// a burst of effects cannot take their place.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace vex {

class SdlMixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 48;
    static constexpr int kLoopChannels = 6;  // the first channels, kept for looping clips

    SdlMixerAudioBackend() = default;
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    // Opens the default sound device; false, with SDL's reason in `error`, when none opens.
    bool Open(std::string& error);
    void Close();
    bool isOpen() const { return open_; }

    const char* name() const override { return "sdl_mixer"; }
    int RegisterSource(std::string_view label, float volume = 1.0f) override;
    void ReleaseSource(int source) override;
    void Play(int source, const std::shared_ptr<AudioClip>& clip, bool loop) override;
    void PlayOneShot(int source, const std::shared_ptr<AudioClip>& clip, float volumeScale) override;
    void Stop(int source) override;
    void StopAll(int source) override;
    void Pause(int source) override;
    void Resume(int source) override;
    void SetVolume(int source, float volume) override;
    bool IsPlaying(int source) const override;
    bool IsPaused(int source) const override;
    void SetMasterMute(bool mute) override;

    // How many clips have a converted chunk (tests).
    int chunkCount() const { return static_cast<int>(chunks_.size()); }

private:
    struct Source {
        std::string label;
        float volume = 1;
        int mainChannel = -1;
    };
    struct ChannelUse {
        int source = 0;
        bool oneShot = false;
        float scale = 1;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    // A channel that plays nothing, or -1; looping clips look among the kept ones first.
    int FreeChannel(bool loop) const;
    int Start(int source, Mix_Chunk* chunk, bool loop, bool oneShot, float scale, float volume);
    // The channel that still plays this source's main clip, or -1.
    int MainChannel(int source) const;
    void FreeExpiredChunks();

    bool open_ = false;
    bool warnedBusy_ = false;
    int nextId_ = 1;
    std::unordered_map<int, Source> sources_;
    std::vector<ChannelUse> channels_;
    std::map<std::weak_ptr<AudioClip>, Mix_Chunk*, std::owner_less<std::weak_ptr<AudioClip>>> chunks_;
};

}  // namespace vex

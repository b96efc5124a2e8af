#pragma once
// The silent backend: keeps the full state of every source and records each play, one-shot,
// stop, pause, resume and volume change with the clip's name and the time, so tests and
// headless runs can read back what would have played. Clips "run out" by that same clock: a
// clip started at t and not looping stops sounding at t + its length.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace vex {

enum class AudioEventKind { Play, PlayOneShot, Stop, Pause, Resume, Volume, MasterMute };

struct AudioEvent {
    AudioEventKind kind;
    double time;
    int source;               // 0 for master mute
    std::string sourceLabel;
    std::string clip;         // empty for volume and mute records
    float volume;             // what the clip plays at (source volume, times the one-shot's scale); 1/0 for mute
    bool loop;
};

class NullAudioBackend : public AudioBackend {
public:
    // The clock that stamps records and runs clips out, in seconds: the engine's unscaled time
    // (the virtual clock in headless runs and tests) unless another is set; an empty one restores it.
    void SetClock(std::function<double()> clock);
    double now() const;

    const char* name() const override { return "null"; }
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

    // Every record so far, oldest first (the oldest half is dropped past kMaxEvents).
    const std::vector<AudioEvent>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // How many records are of `kind` (and of `clip`, when given).
    int CountEvents(AudioEventKind kind, std::string_view clip = {}) const;

    // What a source holds now; nullptr for an unknown or released id.
    struct SourceState {
        std::string label;
        float volume = 1;
        std::shared_ptr<AudioClip> clip;  // the main clip last started
        bool loop = false;
        bool started = false;             // started and neither stopped nor released since
        bool paused = false;
        double startedAt = 0;
        double pausedElapsed = 0;
    };
    const SourceState* source(int id) const;
    // The names of the clips sounding on a source now: the main clip first, then one-shots.
    std::vector<std::string> Sounding(int source) const;
    bool masterMute() const { return masterMute_; }
    int sourceCount() const { return static_cast<int>(sources_.size()); }

    static constexpr std::size_t kMaxEvents = 100000;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double startedAt;
        float scale;
    };
    struct Source : SourceState {
        std::vector<OneShot> oneShots;
    };
    bool MainSounding(const Source& s) const;
    bool OneShotSounding(const OneShot& o) const;
    void Record(AudioEventKind kind, int source, const Source* s, const AudioClip* clip, float volume, bool loop);
    Source* Find(int id);
    const Source* Find(int id) const;

    std::function<double()> clock_;
    int nextId_ = 1;
    bool masterMute_ = false;
    std::unordered_map<int, Source> sources_;
    std::vector<AudioEvent> events_;
};

}  // namespace vex

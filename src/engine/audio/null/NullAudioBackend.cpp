/*
 * Calls only update per-source state and append event records; no sound is produced. Nothing marks
 * a clip as ended: whether it sounds is worked out on demand by comparing the clock with its start
 * time and length, so a finished clip still has its started flag set. Calls with an unknown source
 * id do nothing, and queries on one report nothing playing.
 */
#include "engine/audio/null/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/time/Time.h"

namespace vex {

// Start times already stored are not converted, so a new clock belongs before the first clip is
// played.
void NullAudioBackend::SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

double NullAudioBackend::now() const { return clock_ ? clock_() : static_cast<double>(Time::unscaledTime()); }

NullAudioBackend::Source* NullAudioBackend::Find(int id) {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

const NullAudioBackend::Source* NullAudioBackend::Find(int id) const {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

const NullAudioBackend::SourceState* NullAudioBackend::source(int id) const { return Find(id); }

// A paused clip still counts as sounding here, measured by its frozen elapsed time; callers that
// mean audible check the paused flag as well.
bool NullAudioBackend::MainSounding(const Source& s) const {
    if (!s.started || !s.clip) return false;
    if (s.loop) return true;
    const double elapsed = s.paused ? s.pausedElapsed : now() - s.startedAt;
    return elapsed < static_cast<double>(s.clip->length());
}

bool NullAudioBackend::OneShotSounding(const OneShot& o) const {
    return now() - o.startedAt < static_cast<double>(o.clip->length());
}

void NullAudioBackend::Record(AudioEventKind kind, int source, const Source* s, const AudioClip* clip, float volume,
                              bool loop) {
    // Dropping half at once keeps the costly shift of the vector rare. Indexes and counts taken
    // earlier no longer match after it.
    if (events_.size() >= kMaxEvents)
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kMaxEvents / 2));
    events_.push_back({kind, now(), source, s ? s->label : std::string(), clip ? clip->name() : std::string(), volume, loop});
}

int NullAudioBackend::RegisterSource(std::string_view label, float volume) {
    // Ids start at 1 and are not reused after a release, which leaves 0 free for master mute
    // records.
    const int id = nextId_++;
    Source& s = sources_[id];
    s.label = std::string(label);
    s.volume = std::clamp(volume, 0.0f, 1.0f);
    return id;
}

void NullAudioBackend::ReleaseSource(int source) {
    if (!Find(source)) return;
    // The stops are recorded while the source still exists, because each record takes its label
    // from it.
    StopAll(source);
    sources_.erase(source);
}

void NullAudioBackend::Play(int source, const std::shared_ptr<AudioClip>& clip, bool loop) {
    Source* s = Find(source);
    if (!s || !clip) return;
    // A main clip that is still sounding is replaced without a Stop record, and one-shots carry
    // on.
    s->clip = clip;
    s->loop = loop;
    s->started = true;
    s->paused = false;
    s->startedAt = now();
    s->pausedElapsed = 0;
    Record(AudioEventKind::Play, source, s, clip.get(), s->volume, loop);
}

void NullAudioBackend::PlayOneShot(int source, const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    Source* s = Find(source);
    if (!s || !clip) return;
    // Finished one-shots are cleared here so that the list does not grow with every shot.
    std::erase_if(s->oneShots, [this](const OneShot& o) { return !OneShotSounding(o); });
    s->oneShots.push_back({clip, now(), volumeScale});
    Record(AudioEventKind::PlayOneShot, source, s, clip.get(), s->volume * volumeScale, false);
}

void NullAudioBackend::Stop(int source) {
    Source* s = Find(source);
    if (!s) return;
    // Only a clip that has not run out leaves a record: stopping a 2 s clip after 3 s just clears
    // the flags. A paused clip does leave one.
    if (MainSounding(*s)) Record(AudioEventKind::Stop, source, s, s->clip.get(), s->volume, s->loop);
    s->started = false;
    s->paused = false;
}

void NullAudioBackend::StopAll(int source) {
    Source* s = Find(source);
    if (!s) return;
    Stop(source);
    for (const OneShot& o : s->oneShots)
        if (OneShotSounding(o)) Record(AudioEventKind::Stop, source, s, o.clip.get(), s->volume * o.scale, false);
    s->oneShots.clear();
}

void NullAudioBackend::Pause(int source) {
    Source* s = Find(source);
    if (!s || s->paused || !MainSounding(*s)) return;
    // Only the main clip is frozen; one-shots keep running out by the clock.
    s->pausedElapsed = now() - s->startedAt;
    s->paused = true;
    Record(AudioEventKind::Pause, source, s, s->clip.get(), s->volume, s->loop);
}

void NullAudioBackend::Resume(int source) {
    Source* s = Find(source);
    if (!s || !s->paused) return;
    s->paused = false;
    // The start is moved forward by the time spent paused. A 5 s clip started at 10, paused at 12
    // and resumed at 20 gets a start of 18 and ends at 23.
    s->startedAt = now() - s->pausedElapsed;
    Record(AudioEventKind::Resume, source, s, s->clip.get(), s->volume, s->loop);
}

void NullAudioBackend::SetVolume(int source, float volume) {
    Source* s = Find(source);
    if (!s) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    // The comparison follows the clamp, so asking for 1.5 on a source already at 1 records
    // nothing.
    if (std::fabs(volume - s->volume) < 1e-6f) return;
    s->volume = volume;
    Record(AudioEventKind::Volume, source, s, nullptr, volume, false);
}

bool NullAudioBackend::IsPlaying(int source) const {
    const Source* s = Find(source);
    return s && !s->paused && MainSounding(*s);
}

bool NullAudioBackend::IsPaused(int source) const {
    const Source* s = Find(source);
    return s && s->started && s->paused;
}

void NullAudioBackend::SetMasterMute(bool mute) {
    if (mute == masterMute_) return;
    // The flag does not affect IsPlaying or Sounding, which go on reporting clips while muted.
    masterMute_ = mute;
    Record(AudioEventKind::MasterMute, 0, nullptr, nullptr, mute ? 0.0f : 1.0f, false);
}

int NullAudioBackend::CountEvents(AudioEventKind kind, std::string_view clip) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) {
        return e.kind == kind && (clip.empty() || e.clip == clip);
    }));
}

std::vector<std::string> NullAudioBackend::Sounding(int source) const {
    std::vector<std::string> out;
    const Source* s = Find(source);
    if (!s) return out;
    // A pause hides the main clip but not the one-shots, and a clip fired twice is listed twice.
    if (MainSounding(*s) && !s->paused) out.push_back(s->clip->name());
    for (const OneShot& o : s->oneShots)
        if (OneShotSounding(o)) out.push_back(o.clip->name());
    return out;
}

}  // namespace vex

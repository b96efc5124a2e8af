/*
 * Plays clips on a fixed set of mixer channels for numbered sources. A play call looks up its
 * source, takes the clip's chunk from a cache that converts it on first use, then claims an idle
 * channel and records in channels_ who uses it and at what scale. No callback reports the end of a
 * sound, so a record may be stale and is checked against Mix_Playing before its channel is
 * touched. Sources may be registered before Open, but nothing plays until it succeeds, and Close
 * forgets them.
 */
#include "engine/audio/sdl_mixer/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace vex {
namespace {

// Holds back what the system's sound libraries print straight to stderr while a device is
// probed (a machine without one gets a page of their complaints); SDL's own reason is still
// read through SDL_GetError and logged as one line.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        // Redirects the descriptor itself, which also catches libraries that bypass C stdio.
        // Without a saved copy the original could not be restored, so then nothing is redirected.
        if (saved_ >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
        if (devNull >= 0) close(devNull);
    }
    ~QuietStderr() {
        // Flushed while the descriptor still points at /dev/null, so text buffered meanwhile is
        // dropped instead of appearing after the restore.
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// Maps 0..1 onto 0..MIX_MAX_VOLUME (128), so 0.5 gives 64. The clamp matters because a one-shot's
// scale can push the product above 1, and Mix_Volume treats a negative value as a query.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Lowest byte first, as RIFF requires, whatever the host's byte order: 36 becomes 24 00 00 00 in
// hex.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The clip as a 16-bit PCM RIFF/WAVE image, which the mixer converts to the device's format.
std::vector<std::uint8_t> WaveImage(const AudioClip& clip) {
    const std::vector<std::int16_t> pcm = clip.ToInt16();
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    const auto channels = static_cast<std::uint16_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.frequency());
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36: 1000
    // samples give 2000 data bytes and a size of 2036.
    PutU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, channels);
    PutU32(out, rate);
    // Bytes per second, then bytes per frame: stereo at 44100 Hz gives 176400 and 4.
    PutU32(out, rate * channels * 2);
    PutU16(out, static_cast<std::uint16_t>(channels * 2));
    PutU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutU32(out, dataBytes);
    for (std::int16_t s : pcm) PutU16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace

SdlMixerAudioBackend::~SdlMixerAudioBackend() { Close(); }

bool SdlMixerAudioBackend::Open(std::string& error) {
    if (open_) return true;
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(AudioClip::kDefaultFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        // Copied before the subsystem is shut down, since later SDL calls may replace the message.
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    // Reserving only affects requests for any free channel; Start always names one, so FreeChannel
    // applies the same split itself.
    Mix_ReserveChannels(kLoopChannels);
    channels_.assign(kChannels, ChannelUse{});
    open_ = true;
    return true;
}

// Channels halt before their chunks are freed, and chunks are freed while the mixer is still open.
// nextId_ is not reset, so an id from before Close cannot match a source registered later.
void SdlMixerAudioBackend::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    sources_.clear();
    channels_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

// The weak keys do not keep clips alive, so a caller must hold a clip for as long as it should be
// heard. owner_less still orders expired keys, which keeps the map valid until they are erased
// here.
void SdlMixerAudioBackend::FreeExpiredChunks() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->first.expired()) {
            Mix_FreeChunk(it->second);  // also halts any channel still playing it
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

// Lookup goes by ownership, not address, so a new clip at a dead clip's address cannot get the old
// chunk. A failed conversion is not cached; the next play tries again.
Mix_Chunk* SdlMixerAudioBackend::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    FreeExpiredChunks();
    const std::vector<std::uint8_t> image = WaveImage(*clip);
    // The mixer decodes into its own buffer and the final 1 closes the reader, so image may die on
    // return.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(image.data(), static_cast<int>(image.size())), 1);
    if (!chunk) {
        Log::Error("Audio: cannot prepare clip '" + clip->name() + "': " + Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(clip, chunk);
    return chunk;
}

// Loops try channels 0 to 5, then spill into 6 to 47; other sounds see only 6 to 47. A paused
// channel still counts as playing, so it is not taken.
int SdlMixerAudioBackend::FreeChannel(bool loop) const {
    if (loop)
        for (int ch = 0; ch < kLoopChannels; ++ch)
            if (!Mix_Playing(ch)) return ch;
    for (int ch = kLoopChannels; ch < kChannels; ++ch)
        if (!Mix_Playing(ch)) return ch;
    return -1;
}

int SdlMixerAudioBackend::Start(int source, Mix_Chunk* chunk, bool loop, bool oneShot, float scale, float volume) {
    const int ch = FreeChannel(loop);
    if (ch < 0) {
        if (!warnedBusy_) Log::Warning("Audio: all mixer channels busy; a sound was dropped");
        warnedBusy_ = true;
        return -1;
    }
    // Set before playback so the first samples already have the right level: volume 0.8 with scale
    // 0.5 gives 51.
    Mix_Volume(ch, MixVolume(volume * scale));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return -1;
    channels_[static_cast<std::size_t>(ch)] = ChannelUse{source, oneShot, scale};
    return ch;
}

// The stored channel may have finished and been reused. If source 3 ended on channel 7 and source
// 5 took it, the owner check fails and the answer is -1; the oneShot check covers reuse by the
// source's own effects.
int SdlMixerAudioBackend::MainChannel(int source) const {
    auto it = sources_.find(source);
    if (it == sources_.end() || it->second.mainChannel < 0) return -1;
    const int ch = it->second.mainChannel;
    const ChannelUse& use = channels_[static_cast<std::size_t>(ch)];
    if (use.source != source || use.oneShot || !Mix_Playing(ch)) return -1;
    return ch;
}

int SdlMixerAudioBackend::RegisterSource(std::string_view label, float volume) {
    const int id = nextId_++;
    Source& s = sources_[id];
    s.label = std::string(label);
    s.volume = std::clamp(volume, 0.0f, 1.0f);
    return id;
}

void SdlMixerAudioBackend::ReleaseSource(int source) {
    StopAll(source);
    sources_.erase(source);
}

// Replaces the source's main clip but leaves its one-shots sounding. The old clip stops before
// conversion, so a failure leaves the main clip silent.
void SdlMixerAudioBackend::Play(int source, const std::shared_ptr<AudioClip>& clip, bool loop) {
    auto it = sources_.find(source);
    if (!open_ || it == sources_.end() || !clip) return;
    Stop(source);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    it->second.mainChannel = Start(source, chunk, loop, false, 1.0f, it->second.volume);
}

// mainChannel stays untouched, so one-shots can overlap and Stop, Pause and IsPlaying ignore them.
void SdlMixerAudioBackend::PlayOneShot(int source, const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    auto it = sources_.find(source);
    if (!open_ || it == sources_.end() || !clip) return;
    if (Mix_Chunk* chunk = ChunkFor(clip)) Start(source, chunk, false, true, volumeScale, it->second.volume);
}

void SdlMixerAudioBackend::Stop(int source) {
    const int ch = MainChannel(source);
    if (ch >= 0) Mix_HaltChannel(ch);
    auto it = sources_.find(source);
    if (it != sources_.end()) it->second.mainChannel = -1;
}

void SdlMixerAudioBackend::StopAll(int source) {
    Stop(source);
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
        ChannelUse& use = channels_[static_cast<std::size_t>(ch)];
        if (use.source == source && Mix_Playing(ch)) Mix_HaltChannel(ch);
        // Resets the owner to 0, an id no source gets because numbering starts at 1.
        if (use.source == source) use = ChannelUse{};
    }
}

void SdlMixerAudioBackend::Pause(int source) {
    const int ch = MainChannel(source);
    if (ch >= 0) Mix_Pause(ch);
}

void SdlMixerAudioBackend::Resume(int source) {
    const int ch = MainChannel(source);
    if (ch >= 0) Mix_Resume(ch);
}

// Keeps each sound's own scale: volume 0.5 on a one-shot scaled 0.5 gives 32. While closed,
// channels_ is empty and only the stored value changes.
void SdlMixerAudioBackend::SetVolume(int source, float volume) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
        const ChannelUse& use = channels_[static_cast<std::size_t>(ch)];
        if (use.source == source && Mix_Playing(ch)) Mix_Volume(ch, MixVolume(it->second.volume * use.scale));
    }
}

// A paused clip still has a main channel, hence the extra check; a finished one is neither playing
// nor paused.
bool SdlMixerAudioBackend::IsPlaying(int source) const {
    const int ch = MainChannel(source);
    return ch >= 0 && !Mix_Paused(ch);
}

bool SdlMixerAudioBackend::IsPaused(int source) const {
    const int ch = MainChannel(source);
    return ch >= 0 && Mix_Paused(ch);
}

void SdlMixerAudioBackend::SetMasterMute(bool mute) {
    if (open_) Mix_MasterVolume(mute ? 0 : MIX_MAX_VOLUME);
}

}  // namespace vex

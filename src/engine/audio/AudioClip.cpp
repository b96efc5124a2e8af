/*
 * Builds clips, converts them to and from 16-bit samples and measures their loudness. A lazy clip
 * starts as an empty shell holding a recipe; the first reader that goes through Made() runs
 * MakeNow, which moves the recipe's result into the shell.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace vex {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, std::vector<float> samples, int frequency,
                                             bool loopable) {
    if (channels != 1 && channels != 2) {
        Log::Error("AudioClip '" + name + "': " + std::to_string(channels) + " channels; only mono or stereo");
        return nullptr;
    }
    if (frequency <= 0) {
        Log::Error("AudioClip '" + name + "': frequency must be positive");
        return nullptr;
    }
    // Drops a trailing partial frame: 7 stereo samples become 6, so frames() divides evenly.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return std::make_shared<AudioClip>(std::move(name), channels, std::move(samples), frequency, loopable);
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, int channels, const std::vector<std::int16_t>& samples,
                                                int frequency, bool loopable) {
    std::vector<float> f(samples.size());
    // -32768 / 32767 falls just below -1, so the low end is held to -1.
    for (std::size_t i = 0; i < samples.size(); ++i) f[i] = std::max(-1.0f, static_cast<float>(samples[i]) / 32767.0f);
    return Create(std::move(name), channels, std::move(f), frequency, loopable);
}

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, int frequency, bool loopable)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), loopable_(loopable), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Lazy(std::string name, std::function<std::shared_ptr<AudioClip>()> make) {
    // These placeholders stay if the recipe yields nothing; one channel and a positive frequency
    // keep the divisions in frames() and length() valid.
    auto clip = std::make_shared<AudioClip>(std::move(name), 1, std::vector<float>{}, kDefaultFrequency, false);
    clip->make_ = std::move(make);
    return clip;
}

void AudioClip::MakeNow() const {
    // If the recipe throws, the flag stays unset and make_ is kept, so the next use tries again.
    std::call_once(made_, [this] {
        std::shared_ptr<AudioClip> made = make_ ? make_() : nullptr;
        if (made) {
            channels_ = made->channels();
            frequency_ = made->frequency();
            loopable_ = made->loopable();
            // Empties the clip the recipe returned, so a recipe must hand over a fresh clip, not
            // one used elsewhere. The shell keeps its own name.
            samples_ = std::move(made->samples_);
        }
        // Marks the clip as made, even after a null result, and frees whatever the recipe
        // captured.
        make_ = nullptr;
    });
}

std::vector<std::int16_t> AudioClip::ToInt16() const {
    Made();
    std::vector<std::int16_t> out(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        // Clamping first keeps 1.5 from overflowing: it becomes 32767. -1 becomes -32767, so
        // -32768 is not produced.
        float v = std::clamp(samples_[i], -1.0f, 1.0f) * 32767.0f;
        out[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return out;
}

float AudioClip::Peak() const {
    Made();
    float peak = 0;
    for (float s : samples_) peak = std::max(peak, std::fabs(s));
    return peak;
}

float AudioClip::Rms() const {
    Made();
    // An empty clip would otherwise divide by zero below.
    if (samples_.empty()) return 0;
    double sum = 0;
    for (float s : samples_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

}  // namespace vex

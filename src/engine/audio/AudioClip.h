#pragma once
// A named, immutable buffer of sound: interleaved float samples in [-1, 1], mono or stereo,
// usually at 44100 Hz. Clips are shared (std::shared_ptr) between the library that made them,
// the audio sources that play them and the backend that turns them into device buffers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vex {

class AudioClip {
public:
    static constexpr int kDefaultFrequency = 44100;

    // Makes a clip from interleaved float samples; a sample count that is not a whole number
    // of frames is cut to one, channels other than 1 or 2 are refused (nullptr, logged).
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, std::vector<float> samples,
                                             int frequency = kDefaultFrequency, bool loopable = false);
    // The same from 16-bit samples (full scale 32767 reads as 1).
    static std::shared_ptr<AudioClip> FromInt16(std::string name, int channels, const std::vector<std::int16_t>& samples,
                                                int frequency = kDefaultFrequency, bool loopable = false);

    AudioClip(std::string name, int channels, std::vector<float> samples, int frequency, bool loopable);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int frames() const { return static_cast<int>(samples_.size()) / channels_; }
    // Length in seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(frequency_); }
    // True when the clip was made to repeat without a seam (its end flows into its start).
    bool loopable() const { return loopable_; }
    const std::vector<float>& samples() const { return samples_; }
    // Sample of one channel at one frame.
    float Sample(int frame, int channel = 0) const { return samples_[static_cast<std::size_t>(frame * channels_ + channel)]; }

    // The samples as interleaved 16-bit integers (clamped, rounded).
    std::vector<std::int16_t> ToInt16() const;
    float Peak() const;
    float Rms() const;

private:
    std::string name_;
    int channels_;
    int frequency_;
    bool loopable_;
    std::vector<float> samples_;
};

}  // namespace vex

#pragma once
// A named, immutable buffer of sound: interleaved float samples in [-1, 1], mono or stereo,
// usually at 44100 Hz. Clips are shared (std::shared_ptr) between the library that made them,
// the audio sources that play them and the backend that turns them into device buffers.
// A clip may be made lazily: its samples are synthesised the first time anything about them
// (length included) is asked, once, so a sound nobody plays costs nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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

    // A clip named `name` whose samples `make` synthesises on first use (a clip it returns
    // empty-handed leaves a silent mono clip, logged by whoever made it).
    static std::shared_ptr<AudioClip> Lazy(std::string name, std::function<std::shared_ptr<AudioClip>()> make);

    AudioClip(std::string name, int channels, std::vector<float> samples, int frequency, bool loopable);

    const std::string& name() const { return name_; }
    int channels() const { return Made().channels_; }
    int frequency() const { return Made().frequency_; }
    int frames() const {
        const AudioClip& made = Made();
        return static_cast<int>(made.samples_.size()) / made.channels_;
    }
    // Length in seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(frequency_); }
    // True when the clip was made to repeat without a seam (its end flows into its start).
    bool loopable() const { return Made().loopable_; }
    const std::vector<float>& samples() const { return Made().samples_; }
    // Sample of one channel at one frame.
    float Sample(int frame, int channel = 0) const {
        const AudioClip& made = Made();
        return made.samples_[static_cast<std::size_t>(frame * made.channels_ + channel)];
    }
    // Whether the samples exist yet (a lazy clip nobody has used has none).
    bool synthesised() const { return !make_; }

    // The samples as interleaved 16-bit integers (clamped, rounded).
    std::vector<std::int16_t> ToInt16() const;
    float Peak() const;
    float Rms() const;

private:
    // This clip with its samples made.
    const AudioClip& Made() const {
        if (make_) MakeNow();
        return *this;
    }
    void MakeNow() const;

    std::string name_;
    mutable int channels_;
    mutable int frequency_;
    mutable bool loopable_;
    mutable std::vector<float> samples_;
    // The recipe of a lazy clip until it has run.
    mutable std::function<std::shared_ptr<AudioClip>()> make_;
    mutable std::once_flag made_;
};

}  // namespace vex

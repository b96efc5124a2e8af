#pragma once
// A small additive synthesiser that draws notes, noise and voiced syllables onto a sample
// buffer ("tape"), then levels it and hands it over as an AudioClip. The sound library builds
// every clip of the game with it at start-up. Its noise comes from a fixed-seed generator of its
// own, so the same recipe always gives the same samples, whatever the run's random seed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vex {

class AudioClip;

enum class Waveform { Sine, Triangle, Square, Saw };
enum class FilterMode { None, Lowpass, Highpass, Bandpass };

// Amplitude over a note's life; times in seconds. The gate is the note's held length; the
// release follows it, so a note sounds for gate + release.
struct Envelope {
    float attack = 0.004f;
    float decay = 0.1f;
    float sustain = 0.0f;  // level held from attack + decay until the gate closes
    float release = 0.03f;
};

struct ToneParams {
    Waveform wave = Waveform::Sine;
    float hz = 440;
    float hzEnd = 0;            // glides exponentially to this over the note (0: no glide)
    float duty = 0.5f;          // pulse width of the square
    float amp = 0.5f;
    float pan = 0;              // -1 left .. 1 right (stereo tapes only)
    float vibratoHz = 0;
    float vibratoSemitones = 0;
    float lowpassHz = 0;        // 0: no filter
    Envelope env;
};

struct NoiseParams {
    FilterMode filter = FilterMode::Lowpass;
    float cutoffHz = 4000;
    float cutoffEndHz = 0;      // sweeps exponentially to this over the note (0: fixed)
    float q = 0.707f;
    float density = 1;          // below 1: sparse crackle (share of samples that carry an impulse)
    float amp = 0.5f;
    float pan = 0;
    Envelope env;
};

// A voiced syllable: a buzzing source shaped by three formant resonances that glide from the
// first vowel to the second.
struct VoiceParams {
    float pitchHz = 220;
    float pitchEndHz = 0;
    float formantsFrom[3] = {800, 1200, 2500};
    float formantsTo[3] = {800, 1200, 2500};
    float bandwidthHz = 90;
    float breath = 0.05f;       // share of noise in the source
    float growlHz = 0;          // amplitude roughness, for growls
    float growlDepth = 0;
    float vibratoHz = 0;
    float vibratoSemitones = 0;
    float amp = 0.5f;
    float pan = 0;
    Envelope env;
};

class Synth {
public:
    static constexpr int kSampleRate = 44100;

    // A silent tape of the given length. A wrapping tape folds whatever runs past its end back
    // onto its start, which is what makes a loop seamless.
    Synth(int channels, double seconds, std::uint32_t seed, bool wrap = false);
    // The same with an exact number of frames.
    Synth(int channels, int frames, std::uint32_t seed, bool wrap);

    void Tone(double start, double gate, const ToneParams& p);
    void Noise(double start, double gate, const NoiseParams& p);
    void Voice(double start, double gate, const VoiceParams& p);

    // Scales the tape so its peak is `peak`, less if its loudness (RMS) would pass `maxRms`.
    void Normalise(float peak, float maxRms);
    // Rounds off rare spikes (crackle, cracks) so the body of the sound can be levelled up:
    // a soft curve with `drive` times the gain near silence, peak kept at 1.
    void Saturate(float drive);
    // Smooth ramps at both ends so the clip starts and ends in silence.
    void FadeEdges(double fadeIn, double fadeOut);
    // Hands the tape over as a clip (the tape is empty afterwards).
    std::shared_ptr<AudioClip> Finish(std::string name);

    // Deterministic noise of this tape's generator.
    float Random01();
    float RandomRange(float min, float max) { return min + (max - min) * Random01(); }
    int RandomInt(int min, int maxExclusive);

    static float NoteHz(float midiNote);
    int frames() const { return frames_; }
    int channels() const { return channels_; }
    const std::vector<float>& samples() const { return samples_; }

private:
    float Bipolar() { return Random01() * 2.0f - 1.0f; }
    // Adds one mono value at a frame, spread by the pan gains; false once past a non-wrapping end.
    bool Add(std::int64_t frame, float value, float gainL, float gainR);
    void PanGains(float pan, float& left, float& right) const;

    int channels_;
    int frames_;
    bool wrap_;
    std::uint32_t state_;
    std::vector<float> samples_;
};

}  // namespace vex

/*
 * Each drawing call turns its start and length into frames, then runs sample by sample through
 * source, filter and envelope and mixes the result into one shared buffer through Add. Notes
 * therefore overlap by summing, and nothing limits the level until Normalise or Saturate rescales
 * the whole buffer. Noise, Voice and the public random helpers advance one generator state, so
 * changing the order or length of such calls changes the noise that follows; Tone draws nothing
 * from it. Finish comes last, because it moves the buffer out while the frame count stays as it
 * was.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace vex {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = Synth::kSampleRate;
constexpr int kFilterStep = 16;  // samples between coefficient updates of a sweeping filter

// sin(2*pi*x) for x in [0, 1), a cheap polynomial good to about 0.1%.
float SinTurn(double x) {
    // The upper half turn is folded to negative angles, so t stays within -pi to pi, where the
    // parabola on the next line fits. The last line bends it closer to a sine: x = 0.25 gives y =
    // 1, which the correction leaves at 1.
    float t = static_cast<float>(x < 0.5 ? x : x - 1.0) * 6.2831853f;
    float y = 1.2732395f * t - 0.40528473f * t * std::fabs(t);
    return 0.225f * (y * std::fabs(y) - y) + y;
}

// Smooths the step of a naive saw or pulse over one sample (less aliasing on bright notes).
float PolyBlep(double t, double dt) {
    // dt is the phase step per sample, so only the samples just after and just before the wrap are
    // corrected. At t = 0 the result is -1, which lifts a saw from -1 to 0, the middle of its
    // jump.
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

float Oscillate(Waveform wave, double phase, double dt, float duty) {
    switch (wave) {
        case Waveform::Sine: return SinTurn(phase);
        case Waveform::Triangle: return static_cast<float>(1.0 - 4.0 * std::fabs(phase - 0.5));
        case Waveform::Saw: return static_cast<float>(2.0 * phase - 1.0) - PolyBlep(phase, dt);
        case Waveform::Square: {
            float v = phase < duty ? 1.0f : -1.0f;
            v += PolyBlep(phase, dt);
            // The falling edge sits at phase == duty, so the phase is shifted to make that point
            // read as 0 and the same correction serves both edges.
            double shifted = phase + 1.0 - duty;
            if (shifted >= 1.0) shifted -= 1.0;
            v -= PolyBlep(shifted, dt);
            // The mean of the raw pulse is 2 * duty - 1. With a duty of 0.25 that is -0.5, so the
            // levels become 1.5 and -0.5, and a narrow pulse peaks above 1.
            return v - (2.0f * duty - 1.0f);  // no offset whatever the pulse width
        }
    }
    return 0.0f;
}

// Level while the gate is held, t seconds after the note's start.
float HeldLevel(const Envelope& e, double t) {
    // A zero attack or decay never reaches its division, because the comparison before it fails
    // first.
    if (t < e.attack) return static_cast<float>(t / e.attack);
    double td = t - e.attack;
    if (td < e.decay) {
        // Squaring makes the decay fall quickly and then settle: with a sustain of 0.5, the level
        // halfway through is 0.5 + 0.5 * 0.25 = 0.625.
        double x = 1.0 - td / e.decay;
        return static_cast<float>(e.sustain + (1.0 - e.sustain) * x * x);
    }
    return e.sustain;
}

// The release starts from the level reached when the gate closed, which callers work out once with
// HeldLevel. A gate that closes halfway through the attack thus fades from 0.5 instead of jumping
// to the sustain level.
float EnvelopeAt(const Envelope& e, double t, double gate, float levelAtGate) {
    if (t < gate) return HeldLevel(e, t);
    if (e.release <= 0) return 0.0f;
    double x = 1.0 - (t - gate) / e.release;
    if (x <= 0) return 0.0f;
    return static_cast<float>(levelAtGate * x * x);
}

// Two-pole state-variable filter (trapezoidal form): low, band and high outputs at once.
struct Svf {
    // ic1 and ic2 carry the signal's history and are left alone by Set, so the cutoff can move in
    // the middle of a note without a restart. With the default coefficients the low and band
    // outputs stay at zero, so Set has to run before the first sample.
    double ic1 = 0, ic2 = 0, a1 = 1, a2 = 0, a3 = 0, k = 1.414;
    void Set(double hz, double q) {
        // The upper limit of 19845 Hz keeps the tangent's argument below pi / 2, where it would
        // blow up.
        hz = std::clamp(hz, 10.0, 0.45 * kRate);
        double g = std::tan(kPi * hz / kRate);
        k = 1.0 / std::max(q, 0.05);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float Run(double v0, FilterMode mode) {
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (mode) {
            case FilterMode::Lowpass: return static_cast<float>(v2);
            case FilterMode::Bandpass: return static_cast<float>(v1 * k);  // a gain of 1 at the centre
            case FilterMode::Highpass: return static_cast<float>(v0 - k * v1 - v2);
            case FilterMode::None: break;
        }
        return static_cast<float>(v0);
    }
};

std::int64_t ToFrames(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * kRate)); }

}  // namespace

Synth::Synth(int channels, double seconds, std::uint32_t seed, bool wrap)
    : Synth(channels, static_cast<int>(std::max<std::int64_t>(1, ToFrames(seconds))), seed, wrap) {}

// The buffer size uses the corrected frame and channel counts, which works because those members
// are declared before samples_. The generator state must not be zero, since shifts and xors would
// keep it there for good; the one seed that would give zero is replaced by 1.
Synth::Synth(int channels, int frames, std::uint32_t seed, bool wrap)
    : channels_(channels == 2 ? 2 : 1),
      frames_(std::max(1, frames)),
      wrap_(wrap),
      state_((seed ^ 0x9E3779B9u) == 0 ? 1u : (seed ^ 0x9E3779B9u)),
      samples_(static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_), 0.0f) {}

float Synth::Random01() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the result can reach 0 but never 1.
    return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
}

int Synth::RandomInt(int min, int maxExclusive) {
    // An empty range returns min without advancing the generator.
    if (maxExclusive <= min) return min;
    int v = min + static_cast<int>(Random01() * static_cast<float>(maxExclusive - min));
    // For wide ranges the float product can round up to the limit itself, so the result is held
    // below it.
    return std::min(v, maxExclusive - 1);
}

float Synth::NoteHz(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

void Synth::PanGains(float pan, float& left, float& right) const {
    if (channels_ == 1) {
        left = right = 1.0f;
        return;
    }
    // Pan -1 to 1 maps to 0 to pi / 2, which keeps the summed power of both sides constant. The
    // factor of sqrt(2) makes a centred sound 1 on each side, as on a mono tape; a hard pan gives
    // 1.414 and 0.
    double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
    left = static_cast<float>(std::cos(angle) * 1.41421356);
    right = static_cast<float>(std::sin(angle) * 1.41421356);
}

bool Synth::Add(std::int64_t frame, float value, float gainL, float gainR) {
    // Frames before the tape are dropped, even on a wrapping one, but still report success so the
    // caller goes on to the audible part of the note.
    if (frame < 0) return true;
    if (frame >= frames_) {
        if (!wrap_) return false;
        // On a tape of 100 frames, frame 250 lands on 50, so a tail longer than the tape folds
        // round more than once.
        frame %= frames_;
    }
    std::size_t i = static_cast<std::size_t>(frame) * static_cast<std::size_t>(channels_);
    samples_[i] += value * gainL;
    if (channels_ == 2) samples_[i + 1] += value * gainR;
    return true;
}

void Synth::Tone(double start, double gate, const ToneParams& p) {
    const std::int64_t first = ToFrames(start);
    const std::int64_t count = ToFrames(gate + std::max(0.0f, p.env.release));
    if (count <= 0 || p.hz <= 0) return;
    float gainL, gainR;
    PanGains(p.pan, gainL, gainR);
    const float levelAtGate = HeldLevel(p.env, gate);
    // This is the ratio per sample, applied count times, so the glide spans gate plus release. It
    // is even in pitch: from 440 to 880 Hz the midpoint is about 622 Hz.
    const double glide = p.hzEnd > 0 ? std::pow(static_cast<double>(p.hzEnd) / p.hz, 1.0 / static_cast<double>(count)) : 1.0;
    const bool vibrato = p.vibratoHz > 0 && p.vibratoSemitones != 0;
    const double vibStep = p.vibratoHz / kRate;
    const double vibAmount = p.vibratoSemitones * 0.057762265;  // ln(2) / 12: semitones to a small frequency factor
    Svf lowpass;
    if (p.lowpassHz > 0) lowpass.Set(p.lowpassHz, 0.707);
    double hz = p.hz, phase = 0, vibPhase = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float env = EnvelopeAt(p.env, t, gate, levelAtGate);
        double f = hz;
        if (vibrato) {
            f *= 1.0 + vibAmount * SinTurn(vibPhase);
            vibPhase += vibStep;
            if (vibPhase >= 1.0) vibPhase -= 1.0;
        }
        // The step is capped at half a cycle per sample, so one subtraction is enough to bring the
        // phase back below 1.
        const double dt = std::min(f / kRate, 0.5);
        float v = Oscillate(p.wave, phase, dt, p.duty);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        hz *= glide;
        if (p.lowpassHz > 0) v = lowpass.Run(v, FilterMode::Lowpass);
        if (!Add(first + i, v * env * p.amp, gainL, gainR)) break;
    }
}

void Synth::Noise(double start, double gate, const NoiseParams& p) {
    const std::int64_t first = ToFrames(start);
    const std::int64_t count = ToFrames(gate + std::max(0.0f, p.env.release));
    if (count <= 0) return;
    float gainL, gainR;
    PanGains(p.pan, gainL, gainR);
    const float levelAtGate = HeldLevel(p.env, gate);
    const double logSweep = p.cutoffEndHz > 0 ? std::log(static_cast<double>(p.cutoffEndHz) / p.cutoffHz) : 0.0;
    const bool sparse = p.density < 1.0f;
    // Fewer impulses are made louder to hold the average power: a density of 0.25 gives 2. The cap
    // of 3 takes over below a density of about 0.11, and the floor avoids dividing by zero.
    const float impulse = sparse ? std::min(3.0f, 1.0f / std::sqrt(std::max(p.density, 1e-4f))) : 1.0f;
    Svf filter;
    for (std::int64_t i = 0; i < count; ++i) {
        // The first sample passes this test, so the coefficients are set before the filter runs.
        // The exponent makes the sweep even in pitch: 4000 to 1000 Hz passes 2000 Hz halfway.
        if (p.filter != FilterMode::None && i % kFilterStep == 0)
            filter.Set(p.cutoffHz * std::exp(logSweep * static_cast<double>(i) / static_cast<double>(count)), p.q);
        float w;
        if (sparse) {
            float r = Random01();
            // A second number is drawn only when an impulse falls, so the density also shifts
            // every later draw.
            w = r < p.density ? Bipolar() * impulse : 0.0f;
        } else {
            w = Bipolar();
        }
        if (p.filter != FilterMode::None) w = filter.Run(w, p.filter);
        const float env = EnvelopeAt(p.env, static_cast<double>(i) / kRate, gate, levelAtGate);
        if (!Add(first + i, w * env * p.amp, gainL, gainR)) break;
    }
}

void Synth::Voice(double start, double gate, const VoiceParams& p) {
    const std::int64_t first = ToFrames(start);
    const std::int64_t count = ToFrames(gate + std::max(0.0f, p.env.release));
    if (count <= 0 || p.pitchHz <= 0) return;
    float gainL, gainR;
    PanGains(p.pan, gainL, gainR);
    const float levelAtGate = HeldLevel(p.env, gate);
    const double glide =
        p.pitchEndHz > 0 ? std::pow(static_cast<double>(p.pitchEndHz) / p.pitchHz, 1.0 / static_cast<double>(count)) : 1.0;
    const double vibStep = p.vibratoHz / kRate, growlStep = p.growlHz / kRate;
    const double vibAmount = p.vibratoSemitones * 0.057762265;
    static constexpr float kFormantGain[3] = {1.0f, 0.6f, 0.3f};
    Svf formant[3];
    double hz = p.pitchHz, phase = 0, vibPhase = 0, growlPhase = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        if (i % kFilterStep == 0) {
            const double x = static_cast<double>(i) / static_cast<double>(count);
            for (int k = 0; k < 3; ++k) {
                const double f = p.formantsFrom[k] + (p.formantsTo[k] - p.formantsFrom[k]) * x;
                // Dividing the centre by the bandwidth keeps each resonance equally wide in hertz:
                // at 90 Hz, a formant at 800 Hz gets a q of about 8.9 and one at 2500 Hz about
                // 27.8.
                formant[k].Set(f, f / std::max(10.0f, p.bandwidthHz));
            }
        }
        double f = hz;
        if (p.vibratoHz > 0) {
            f *= 1.0 + vibAmount * SinTurn(vibPhase);
            vibPhase += vibStep;
            if (vibPhase >= 1.0) vibPhase -= 1.0;
        }
        const double dt = std::min(f / kRate, 0.5);
        // The noise is drawn even when breath is 0, so changing breath does not shift the
        // generator's sequence.
        const float source = (1.0f - p.breath) * Oscillate(Waveform::Saw, phase, dt, 0.5f) + p.breath * Bipolar();
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        hz *= glide;
        float v = 0;
        for (int k = 0; k < 3; ++k) v += kFormantGain[k] * formant[k].Run(source, FilterMode::Bandpass);
        if (p.growlHz > 0) {
            // The gain swings between 1 and 1 - growlDepth, so growl only ever lowers the level
            // for depths from 0 to 1.
            v *= 1.0f - p.growlDepth * 0.5f * (1.0f + SinTurn(growlPhase));
            growlPhase += growlStep;
            if (growlPhase >= 1.0) growlPhase -= 1.0;
        }
        const float env = EnvelopeAt(p.env, static_cast<double>(i) / kRate, gate, levelAtGate);
        if (!Add(first + i, v * env * p.amp, gainL, gainR)) break;
    }
}

void Synth::Normalise(float peak, float maxRms) {
    float top = 0;
    double sum = 0;
    for (float s : samples_) {
        top = std::max(top, std::fabs(s));
        sum += static_cast<double>(s) * s;
    }
    if (top <= 0) return;
    float gain = peak / top;
    const float rms = static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
    // With a peak of 0.9 and a top of 0.5 the gain is 1.8; an RMS of 0.2 would become 0.36, so a
    // limit of 0.3 lowers the gain to 1.5. A limit of 0 turns this off.
    if (maxRms > 0 && rms * gain > maxRms) gain = maxRms / rms;
    for (float& s : samples_) s *= gain;
}

void Synth::Saturate(float drive) {
    // The curve depends on absolute level, so the tape is brought to a peak of 1 first. This
    // happens even when drive is 0 or less.
    Normalise(1.0f, 0.0f);
    if (drive <= 0) return;
    const float scale = 1.0f / std::tanh(drive);
    for (float& s : samples_) s = std::tanh(drive * s) * scale;
}

void Synth::FadeEdges(double fadeIn, double fadeOut) {
    // Each ramp is cut to the tape's length, and a ramp of zero frames skips its loop and the
    // division in it. Where the two overlap, their gains multiply.
    const std::int64_t in = std::min<std::int64_t>(ToFrames(fadeIn), frames_);
    const std::int64_t out = std::min<std::int64_t>(ToFrames(fadeOut), frames_);
    for (std::int64_t i = 0; i < in; ++i) {
        const float g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(in)));
        for (int c = 0; c < channels_; ++c) samples_[static_cast<std::size_t>(i * channels_ + c)] *= g;
    }
    for (std::int64_t i = 0; i < out; ++i) {
        // i = 0 is the very last frame, which ends at exactly zero.
        const float g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(out)));
        const std::int64_t frame = frames_ - 1 - i;
        for (int c = 0; c < channels_; ++c) samples_[static_cast<std::size_t>(frame * channels_ + c)] *= g;
    }
}

std::shared_ptr<AudioClip> Synth::Finish(std::string name) {
    auto clip = AudioClip::Create(std::move(name), channels_, std::move(samples_), kSampleRate, wrap_);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly.
    samples_.clear();
    return clip;
}

}  // namespace vex

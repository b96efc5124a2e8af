/*
 * Builds short mono clips by layering tones, filtered noise and, for creatures, formant voices on
 * a Synth that serves as the tape for one clip. A recipe places its layers at times in seconds and
 * then passes the tape to Done, which levels the whole mix, so the amp values set the balance
 * between layers rather than the final loudness. Seeds are fixed per recipe or variant, which
 * makes the random draws repeat from run to run; adding, removing or reordering a draw changes the
 * ones after it.
 */
#include "engine/audio/EffectRecipes.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace vex {
namespace {

// Levels, softens the ends and hands the tape over.
std::shared_ptr<AudioClip> Done(Synth& s, std::string name, float peak = 0.89f, float maxRms = 0.28f,
                                double fadeOut = 0.012, float drive = 0) {
    // Saturation changes both peak and loudness, so it has to come before the levelling; a drive
    // of 0 leaves it out.
    if (drive > 0) s.Saturate(drive);
    s.Normalise(peak, maxRms);
    // Fading last can only lower the ends, so the peak set above still holds. The fade-in is
    // fixed, while callers pick the fade-out to suit the length, from 0.006 for a click to 0.25
    // for thunder.
    s.FadeEdges(0.0015, fadeOut);
    return s.Finish(std::move(name));
}

Envelope Env(float attack, float decay, float sustain, float release) { return Envelope{attack, decay, sustain, release}; }

// Fields not listed here, such as duty, lowpassHz and vibrato, keep the defaults of ToneParams;
// recipes that need them set them on the returned copy. Callers pass 0 as hzEnd for a pitch that
// does not glide.
ToneParams Tone(Waveform wave, float hz, float hzEnd, float amp, Envelope env) {
    ToneParams p;
    p.wave = wave;
    p.hz = hz;
    p.hzEnd = hzEnd;
    p.amp = amp;
    p.env = env;
    return p;
}

// The default q of 0.707 gives a second-order filter a flat response with no bump at the cutoff;
// the recipes raise it to make a band of noise narrower and more pitched.
NoiseParams Noise(FilterMode filter, float cutoff, float cutoffEnd, float amp, Envelope env, float q = 0.707f) {
    NoiseParams p;
    p.filter = filter;
    p.cutoffHz = cutoff;
    p.cutoffEndHz = cutoffEnd;
    p.amp = amp;
    p.env = env;
    p.q = q;
    return p;
}

// Formant centres of five vowels (a, e, i, o, u) of an adult voice.
constexpr float kVowels[5][3] = {
    {800, 1200, 2500}, {420, 2000, 2600}, {300, 2300, 3000}, {480, 820, 2500}, {330, 720, 2400}};

}  // namespace

std::shared_ptr<AudioClip> EffectRecipes::CoinChime(int variant, std::string name) {
    // Note numbers of the first and second note. The step up is a fourth (5 semitones) in the
    // first pair and a fifth (7) in the others, so the variants differ but stay related.
    static constexpr float kPairs[kCoinVariants][2] = {{83, 88}, {84, 91}, {81, 88}, {86, 93}, {88, 95}};
    // Keeps the table index valid for any variant: 9 becomes 4 and -1 becomes 0.
    const int v = std::clamp(variant, 0, kCoinVariants - 1);
    Synth s(1, 0.52, 0xC011u + static_cast<unsigned>(v), false);
    const float first = Synth::NoteHz(kPairs[v][0]), second = Synth::NoteHz(kPairs[v][1]);
    // The gap is both the length of the first note and the start of the second, so the two stay
    // joined. It grows from 0.055 s for variant 0 to 0.079 s for variant 4.
    const float gap = 0.055f + 0.006f * static_cast<float>(v);
    ToneParams a = Tone(Waveform::Sine, first, 0, 0.5f, Env(0.002f, 0.05f, 0.45f, 0.02f));
    s.Tone(0, gap, a);
    ToneParams aEdge = Tone(Waveform::Square, first, 0, 0.12f, Env(0.002f, 0.04f, 0.3f, 0.02f));
    aEdge.lowpassHz = 6000;
    s.Tone(0, gap, aEdge);
    ToneParams b = Tone(Waveform::Sine, second, 0, 0.55f, Env(0.002f, 0.38f, 0.0f, 0.05f));
    s.Tone(gap, 0.02, b);
    ToneParams bEdge = Tone(Waveform::Square, second, 0, 0.1f, Env(0.002f, 0.18f, 0.0f, 0.04f));
    bEdge.lowpassHz = 7000;
    s.Tone(gap, 0.02, bEdge);
    // An octave above the second note, pushed sharp by 0.2% per variant: none for variant 0, 0.8%
    // for variant 4.
    ToneParams shimmer = Tone(Waveform::Sine, second * 2.0f * (1.0f + 0.002f * static_cast<float>(v)), 0, 0.12f,
                              Env(0.002f, 0.22f, 0.0f, 0.04f));
    s.Tone(gap, 0.02, shimmer);
    return Done(s, std::move(name), 0.85f, 0.22f);
}

std::shared_ptr<AudioClip> EffectRecipes::ArrowHit(std::string name) {
    Synth s(1, 0.26, 0xA770u, false);
    s.Tone(0, 0.06, Tone(Waveform::Sine, 220, 80, 0.8f, Env(0.001f, 0.09f, 0, 0.03f)));
    s.Tone(0, 0.03, Tone(Waveform::Triangle, 560, 380, 0.3f, Env(0.001f, 0.04f, 0, 0.01f)));
    s.Noise(0, 0.02, Noise(FilterMode::Bandpass, 1600, 900, 0.7f, Env(0.0005f, 0.03f, 0, 0.01f), 1.2f));
    // The twang starts 10 ms after the impact and decays more slowly than the other layers, so it
    // is what remains audible once the thump has gone. Its fast 28 Hz vibrato makes it quiver.
    ToneParams twang = Tone(Waveform::Triangle, 180, 170, 0.16f, Env(0.004f, 0.16f, 0, 0.03f));
    twang.vibratoHz = 28;
    twang.vibratoSemitones = 0.4f;
    s.Tone(0.01, 0.05, twang);
    return Done(s, std::move(name));
}

std::shared_ptr<AudioClip> EffectRecipes::MagicHit(std::string name) {
    Synth s(1, 0.48, 0x3A61u, false);
    ToneParams sweep = Tone(Waveform::Sine, 500, 1900, 0.5f, Env(0.005f, 0.25f, 0, 0.06f));
    sweep.vibratoHz = 22;
    sweep.vibratoSemitones = 0.8f;
    s.Tone(0, 0.2, sweep);
    // The copy keeps the envelope and vibrato of the sweep, so both wobble together. The new
    // pitches are exactly double, which holds the layer one octave above for the whole glide.
    ToneParams upper = sweep;
    upper.wave = Waveform::Triangle;
    upper.hz = 1000;
    upper.hzEnd = 3800;
    upper.amp = 0.14f;
    s.Tone(0, 0.2, upper);
    s.Noise(0, 0.12, Noise(FilterMode::Bandpass, 4200, 6500, 0.22f, Env(0.003f, 0.18f, 0, 0.05f), 2.0f));
    for (int i = 0; i < 4; ++i) {
        // The sparkles sit near 0.03, 0.08, 0.13 and 0.18 s. The jitter of up to 0.02 s is smaller
        // than the 0.05 s spacing, so they stay in order and apart.
        const double at = 0.03 + 0.05 * i + s.RandomRange(0, 0.02f);
        s.Tone(at, 0.01, Tone(Waveform::Sine, s.RandomRange(2500, 4500), 0, 0.12f, Env(0.001f, 0.08f, 0, 0.02f)));
    }
    return Done(s, std::move(name));
}

std::shared_ptr<AudioClip> EffectRecipes::CannonHit(std::string name) {
    Synth s(1, 0.85, 0xB00Au, false);
    s.Tone(0, 0.05, Tone(Waveform::Sine, 95, 35, 0.9f, Env(0.002f, 0.5f, 0, 0.12f)));
    // The cutoff closes from 2500 to 180 Hz while the sine above falls from 95 to 35 Hz, so the
    // blast darkens as it sinks; the brief bandpass burst that follows supplies the initial crack.
    s.Noise(0, 0.05, Noise(FilterMode::Lowpass, 2500, 180, 0.75f, Env(0.001f, 0.55f, 0, 0.12f)));
    s.Noise(0, 0.01, Noise(FilterMode::Bandpass, 900, 0, 0.6f, Env(0.0005f, 0.025f, 0, 0.01f), 0.8f));
    return Done(s, std::move(name), 0.89f, 0.3f, 0.03, 1.5f);
}

std::shared_ptr<AudioClip> EffectRecipes::IceHit(std::string name) {
    Synth s(1, 0.52, 0x1CE0u, false);
    NoiseParams crackle = Noise(FilterMode::Highpass, 2500, 0, 0.8f, Env(0.001f, 0.2f, 0, 0.05f));
    crackle.density = 0.04f;
    s.Noise(0, 0.05, crackle);
    // Three separate ticks at random moments in the first 0.12 s; they may fall close together,
    // which adds to the irregular shatter.
    for (int i = 0; i < 3; ++i)
        s.Noise(s.RandomRange(0.0f, 0.12f), 0.008,
                Noise(FilterMode::Highpass, 3500, 0, 0.7f, Env(0.0005f, 0.03f, 0, 0.01f)));
    s.Tone(0, 0.02, Tone(Waveform::Sine, 3100, 0, 0.25f, Env(0.001f, 0.3f, 0, 0.05f)));
    // 4650 Hz is 1.5 times the 3100 Hz tone above, a fifth over it, and it fades sooner so the
    // ring loses its brightness first.
    s.Tone(0, 0.02, Tone(Waveform::Sine, 4650, 0, 0.12f, Env(0.001f, 0.2f, 0, 0.04f)));
    s.Tone(0, 0.04, Tone(Waveform::Triangle, 240, 150, 0.3f, Env(0.001f, 0.08f, 0, 0.02f)));
    return Done(s, std::move(name), 0.89f, 0.28f, 0.012, 2.5f);
}

std::shared_ptr<AudioClip> EffectRecipes::PoisonHit(std::string name) {
    Synth s(1, 0.46, 0x9015u, false);
    s.Noise(0, 0.05, Noise(FilterMode::Lowpass, 4000, 250, 0.8f, Env(0.002f, 0.3f, 0, 0.05f), 1.5f));
    s.Tone(0, 0.05, Tone(Waveform::Sine, 160, 70, 0.4f, Env(0.002f, 0.1f, 0, 0.03f)));
    const double bubbles[3] = {0.06, 0.13, 0.21};
    for (double at : bubbles) {
        const float lo = s.RandomRange(260, 380);
        // The end pitch is tied to the start, so the bubbles rise by the same interval wherever
        // they begin: 300 Hz goes to 780 Hz.
        s.Tone(at, 0.035, Tone(Waveform::Sine, lo, lo * 2.6f, 0.35f, Env(0.003f, 0.04f, 0, 0.02f)));
    }
    return Done(s, std::move(name));
}

std::shared_ptr<AudioClip> EffectRecipes::ElectricHit(std::string name) {
    Synth s(1, 0.46, 0xE1ECu, false);
    double at = 0;
    // Advancing by 0.016 to 0.032 s a time, the tenth spark starts at 0.144 to 0.288 s, inside
    // both the 0.3 s bound and the 0.46 s tape.
    for (int i = 0; i < 10 && at < 0.3; ++i) {
        const double len = s.RandomRange(0.02f, 0.04f);
        ToneParams spark = Tone(Waveform::Square, s.RandomRange(220, 900), 0, 0.3f, Env(0.001f, 0.02f, 0.7f, 0.005f));
        spark.duty = 0.3f;
        spark.lowpassHz = 4000;
        s.Tone(at, len, spark);
        // Stepping by 80% of the length overlaps neighbouring sparks by a fifth, so no silence
        // opens between them: after a 0.03 s spark the next begins 0.024 s later.
        at += len * 0.8;
    }
    NoiseParams fizz = Noise(FilterMode::Highpass, 3000, 0, 0.5f, Env(0.002f, 0.1f, 0.4f, 0.08f));
    fizz.density = 0.3f;
    s.Noise(0, 0.25, fizz);
    ToneParams buzz = Tone(Waveform::Saw, 60, 0, 0.22f, Env(0.005f, 0.1f, 0.6f, 0.08f));
    buzz.lowpassHz = 1200;
    s.Tone(0, 0.25, buzz);
    return Done(s, std::move(name), 0.89f, 0.28f, 0.012, 1.5f);
}

std::shared_ptr<AudioClip> EffectRecipes::Explosion(bool large, std::string name) {
    // Most decays and releases are multiplied by k, but several attacks and gates are not, so the
    // smaller blast keeps an equally sharp start. The tape lengths of 2.4 and 1.3 s are separate
    // numbers and must be adjusted along with k.
    const float k = large ? 1.0f : 0.55f;  // time scale of the whole blast
    Synth s(1, large ? 2.4 : 1.3, large ? 0xB1A5u : 0x3E7Eu, false);
    s.Noise(0, 0.1, Noise(FilterMode::Lowpass, large ? 5000.0f : 4000.0f, large ? 200.0f : 300.0f, 0.9f,
                          Env(0.003f, 1.6f * k, 0, 0.3f * k)));
    s.Tone(0, 0.1, Tone(Waveform::Sine, large ? 70.0f : 90.0f, large ? 28.0f : 40.0f, 1.0f, Env(0.004f, 1.1f * k, 0, 0.2f)));
    NoiseParams debris = Noise(FilterMode::Highpass, 1200, 0, 0.4f, Env(0.01f, 1.2f * k, 0, 0.2f * k));
    debris.density = 0.01f;
    s.Noise(0.02, 0.1, debris);
    // The long low rumble under the blast, held for 1.2 s when large and 0.66 s when small.
    s.Noise(0, 1.2 * k, Noise(FilterMode::Lowpass, 160, 0, 0.8f, Env(0.1f * k, 1.0f * k, 0.3f, 0.7f * k)));
    return Done(s, std::move(name), 0.89f, 0.32f, 0.15, 2.5f);
}

std::shared_ptr<AudioClip> EffectRecipes::ArrowWhoosh(int variant, std::string name) {
    static constexpr float kShape[kWhooshVariants][3] = {{0.32f, 600, 2600}, {0.36f, 900, 3400}, {0.28f, 700, 2000}};
    const int v = std::clamp(variant, 0, kWhooshVariants - 1);
    const float dur = kShape[v][0];
    Synth s(1, dur + 0.08, 0x3005u + static_cast<unsigned>(v), false);
    // Attack and decay add up to dur, so the swell peaks just past the middle and is back at zero
    // as the gate closes. With dur 0.32 it rises for 0.176 s and falls for 0.144 s.
    const Envelope swell = Env(dur * 0.55f, dur * 0.45f, 0, 0.02f);
    s.Noise(0, dur, Noise(FilterMode::Bandpass, kShape[v][1], kShape[v][2], 0.8f, swell, 1.8f));
    // The same sweep an octave lower and at half the level gives the hiss some body; sharing the
    // swell makes both layers pass at the same moment.
    s.Noise(0, dur, Noise(FilterMode::Bandpass, kShape[v][1] * 0.5f, kShape[v][2] * 0.5f, 0.4f, swell, 1.2f));
    return Done(s, std::move(name), 0.8f, 0.22f);
}

std::shared_ptr<AudioClip> EffectRecipes::Thunder(std::string name) {
    Synth s(1, 4.2, 0x7B0Du, false);
    s.Noise(0, 0.1, Noise(FilterMode::Highpass, 1200, 0, 0.6f, Env(0.001f, 0.18f, 0, 0.05f)));
    NoiseParams crack = Noise(FilterMode::Highpass, 2000, 0, 0.35f, Env(0.001f, 0.35f, 0, 0.05f));
    crack.density = 0.05f;
    s.Noise(0, 0.05, crack);
    // Seven overlapping rolls with random start, length, attack and colour make the rumble surge
    // unevenly, while the 90 Hz layer below fills the spaces between them.
    for (int i = 0; i < 7; ++i) {
        const double at = s.RandomRange(0.05f, 2.2f);
        const float len = s.RandomRange(0.6f, 1.6f);
        const float attack = s.RandomRange(0.08f, 0.3f);
        // The gate covers the attack and 60% of the decay: an attack of 0.2 s and a len of 1 s
        // hold it for 0.8 s.
        s.Noise(at, attack + len * 0.6f,
                Noise(FilterMode::Lowpass, s.RandomRange(120, 380), 0, s.RandomRange(0.4f, 0.9f), Env(attack, len, 0, 0.4f)));
    }
    s.Noise(0, 1.5, Noise(FilterMode::Lowpass, 90, 0, 0.9f, Env(0.2f, 2.5f, 0, 0.8f)));
    return Done(s, std::move(name), 0.89f, 0.3f, 0.25, 3.0f);
}

std::shared_ptr<AudioClip> EffectRecipes::VoiceBabble(int variant, std::string name) {
    static constexpr int kSyllables[kVoiceVariants] = {4, 5, 3, 6, 4, 5};
    static constexpr float kPitch[kVoiceVariants] = {300, 280, 320, 290, 310, 270};
    const int v = std::clamp(variant, 0, kVoiceVariants - 1);
    const unsigned seed = 0xB0B0u + 31u * static_cast<unsigned>(v);

    // Plan the syllables first (with the tape's own generator) so the tape can be cut to fit.
    struct Syllable {
        double at, length;
        bool consonant;
        float consonantHz, pitch, pitchEnd;
        int vowelFrom, vowelTo;
    };
    // Room for eight syllables; the largest entry in kSyllables is 6, and a count above 8 would
    // write past the end.
    Syllable plan[8];
    Synth planner(1, 1, seed, false);
    double at = 0.01;
    const int count = kSyllables[v];
    for (int j = 0; j < count; ++j) {
        Syllable& syl = plan[j];
        syl.consonant = planner.Random01() < 0.55f;
        syl.consonantHz = planner.RandomRange(2500, 6000);
        // A consonant pushes its vowel back by 0.03 s. The second pass subtracts the same 0.03 to
        // place the noise burst, so the two numbers must change together.
        syl.at = at + (syl.consonant ? 0.03 : 0.0);
        syl.length = planner.RandomRange(0.07f, 0.13f);
        // Gives a repeating melody over three syllables: factors of 1.0, 1.1 and 0.95, before the
        // random spread is applied.
        const float contour = 1.0f + 0.1f * static_cast<float>(j % 3 == 1) - 0.05f * static_cast<float>(j % 3 == 2);
        syl.pitch = kPitch[v] * contour * planner.RandomRange(0.93f, 1.08f);
        const bool last = j == count - 1;
        // The last syllable rises by a quarter in even variants, like a question, and drops by a
        // fifth in odd ones, like a statement. From 300 Hz that means an end at 375 or 240 Hz;
        // earlier syllables stay within 5%.
        syl.pitchEnd = syl.pitch * (last ? (v % 2 == 0 ? 1.25f : 0.8f) : planner.RandomRange(0.95f, 1.05f));
        syl.vowelFrom = planner.RandomInt(0, 5);
        // About four syllables in ten glide towards a second vowel, which may turn out to be the
        // same one. The rows run from 0 to 4, so this relies on RandomInt leaving out its upper
        // bound.
        syl.vowelTo = planner.Random01() < 0.4f ? planner.RandomInt(0, 5) : syl.vowelFrom;
        // The pause of at least 0.035 s equals the release in the voice envelope below, leaving
        // room for one vowel to die away before the next.
        at = syl.at + syl.length + 0.035 + planner.RandomRange(0.0f, 0.04f);
    }

    // Here at already lies past the last syllable and its pause, so the tape ends at least 0.085 s
    // after that vowel's gate.
    Synth s(1, at + 0.05, seed, false);
    const float small = 1.15f;  // a small creature: formants a little higher than an adult's
    for (int j = 0; j < count; ++j) {
        const Syllable& syl = plan[j];
        if (syl.consonant)
            s.Noise(syl.at - 0.03, 0.015,
                    Noise(FilterMode::Bandpass, syl.consonantHz, 0, 0.3f, Env(0.002f, 0.02f, 0, 0.01f), 2.0f));
        VoiceParams p;
        p.pitchHz = syl.pitch;
        p.pitchEndHz = syl.pitchEnd;
        for (int k = 0; k < 3; ++k) {
            p.formantsFrom[k] = kVowels[syl.vowelFrom][k] * small;
            p.formantsTo[k] = kVowels[syl.vowelTo][k] * small;
        }
        p.bandwidthHz = 100;
        p.breath = 0.06f;
        p.vibratoHz = 6;
        p.vibratoSemitones = 0.3f;
        p.amp = 1.0f;
        p.env = Env(0.012f, 0.05f, 0.8f, 0.035f);
        s.Voice(syl.at, syl.length, p);
    }
    return Done(s, std::move(name), 0.85f, 0.25f, 0.02);
}

std::shared_ptr<AudioClip> EffectRecipes::ButtonClick(int variant, std::string name) {
    const int v = std::clamp(variant, 0, kClickVariants - 1);
    Synth s(1, 0.07, 0xC11Cu + static_cast<unsigned>(v), false);
    if (v == 0) {
        s.Tone(0, 0.004, Tone(Waveform::Sine, 1800, 1200, 0.6f, Env(0.0005f, 0.025f, 0, 0.01f)));
        s.Noise(0, 0.003, Noise(FilterMode::Highpass, 4000, 0, 0.4f, Env(0.0003f, 0.01f, 0, 0.004f)));
    } else {
        s.Tone(0, 0.004, Tone(Waveform::Sine, 1100, 800, 0.6f, Env(0.0005f, 0.03f, 0, 0.01f)));
        s.Tone(0, 0.004, Tone(Waveform::Triangle, 2200, 1800, 0.2f, Env(0.0005f, 0.015f, 0, 0.005f)));
    }
    // The whole tape lasts 0.07 s, so the fade-out is half the usual one and does not eat into the
    // click.
    return Done(s, std::move(name), 0.7f, 0.2f, 0.006);
}

std::shared_ptr<AudioClip> EffectRecipes::LevelUpFanfare(std::string name) {
    Synth s(1, 1.3, 0x1E7Eu, false);
    // A rising C major arpeggio. The first three notes start at 0, 0.09 and 0.18 s, and the top
    // one lands at 0.27 s together with the chord and bass below, so those start times must move
    // together.
    static constexpr float kNotes[4] = {72, 76, 79, 84};
    for (int i = 0; i < 3; ++i) {
        ToneParams p = Tone(Waveform::Square, Synth::NoteHz(kNotes[i]), 0, 0.3f, Env(0.003f, 0.05f, 0.6f, 0.03f));
        p.duty = 0.25f;
        p.lowpassHz = 5000;
        s.Tone(0.09 * i, 0.08, p);
    }
    ToneParams top = Tone(Waveform::Square, Synth::NoteHz(kNotes[3]), 0, 0.3f, Env(0.003f, 0.1f, 0.6f, 0.3f));
    top.duty = 0.25f;
    top.lowpassHz = 5000;
    top.vibratoHz = 5.5f;
    top.vibratoSemitones = 0.25f;
    s.Tone(0.27, 0.55, top);
    s.Tone(0.27, 0.55, Tone(Waveform::Triangle, Synth::NoteHz(76), 0, 0.2f, Env(0.005f, 0.1f, 0.6f, 0.3f)));
    s.Tone(0.27, 0.55, Tone(Waveform::Triangle, Synth::NoteHz(79), 0, 0.2f, Env(0.005f, 0.1f, 0.6f, 0.3f)));
    s.Tone(0.27, 0.5, Tone(Waveform::Triangle, Synth::NoteHz(48), 0, 0.3f, Env(0.005f, 0.2f, 0.5f, 0.3f)));
    for (int i = 0; i < 6; ++i)
        s.Tone(0.3 + 0.07 * i, 0.01, Tone(Waveform::Sine, s.RandomRange(2000, 5000), 0, 0.08f, Env(0.001f, 0.1f, 0, 0.03f)));
    return Done(s, std::move(name), 0.85f, 0.25f, 0.05);
}

std::shared_ptr<AudioClip> EffectRecipes::GemSparkle(std::string name) {
    Synth s(1, 1.0, 0x6E35u, false);
    // A pentatonic scale has no semitone steps, so randomly chosen notes can overlap without
    // clashing.
    static constexpr float kScale[7] = {88, 91, 93, 96, 98, 100, 103};
    for (int i = 0; i < 9; ++i) {
        const double at = 0.05 * i + s.RandomRange(0.0f, 0.02f);
        const float hz = Synth::NoteHz(kScale[s.RandomInt(0, 7)]);
        s.Tone(at, 0.01, Tone(Waveform::Sine, hz, 0, 0.3f, Env(0.001f, 0.25f, 0, 0.05f)));
        // A quieter twin 0.35% sharp beats slowly against the first tone, about 3.5 times a second
        // at 1000 Hz, which makes the note glitter.
        s.Tone(at, 0.01, Tone(Waveform::Sine, hz * 1.0035f, 0, 0.15f, Env(0.001f, 0.25f, 0, 0.05f)));
    }
    s.Noise(0, 0.3, Noise(FilterMode::Highpass, 7000, 0, 0.05f, Env(0.05f, 0.4f, 0, 0.1f)));
    return Done(s, std::move(name), 0.8f, 0.2f, 0.05);
}

std::shared_ptr<AudioClip> EffectRecipes::GameOverSting(std::string name) {
    Synth s(1, 2.6, 0x6A0Bu, false);
    // Four notes falling by one semitone each; the last is held and given vibrato as the resting
    // point.
    static constexpr float kNotes[4] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        ToneParams lead = Tone(Waveform::Square, Synth::NoteHz(kNotes[i]), 0, 0.25f,
                               last ? Env(0.004f, 0.3f, 0.6f, 0.5f) : Env(0.004f, 0.1f, 0.6f, 0.05f));
        lead.lowpassHz = 1800;
        if (last) {
            lead.vibratoHz = 5;
            lead.vibratoSemitones = 0.3f;
        }
        // A gate of 0.28 s in a 0.32 s step leaves a short gap between notes. The last begins at
        // 0.96 s, the same time as the thump after the loop.
        const double at = 0.32 * i, gate = last ? 1.0 : 0.28;
        s.Tone(at, gate, lead);
        // Copying after the vibrato has been set makes the lower octave waver in step with the
        // lead on the final note.
        ToneParams low = lead;
        low.wave = Waveform::Triangle;
        low.hz = Synth::NoteHz(kNotes[i] - 12);
        s.Tone(at, gate, low);
    }
    s.Tone(0.96, 0.05, Tone(Waveform::Sine, 120, 50, 0.5f, Env(0.002f, 0.3f, 0, 0.05f)));
    return Done(s, std::move(name), 0.85f, 0.26f, 0.1);
}

std::shared_ptr<AudioClip> EffectRecipes::BossRoar(std::string name) {
    Synth s(1, 2.0, 0xB055u, false);
    const float big = 0.85f;  // a huge creature: formants below an adult's
    VoiceParams roar;
    roar.pitchHz = 95;
    roar.pitchEndHz = 62;
    const float from[3] = {700, 1100, 2400}, to[3] = {450, 750, 2300};
    for (int k = 0; k < 3; ++k) {
        roar.formantsFrom[k] = from[k] * big;
        roar.formantsTo[k] = to[k] * big;
    }
    roar.bandwidthHz = 120;
    roar.breath = 0.25f;
    roar.growlHz = 33;
    roar.growlDepth = 0.6f;
    roar.vibratoHz = 4;
    roar.vibratoSemitones = 0.5f;
    roar.amp = 3.0f;  // formant filtering leaves the voice quiet; it must lead over the sub
    roar.env = Env(0.18f, 0.3f, 0.8f, 0.5f);
    s.Voice(0, 1.3, roar);
    // A second voice a fifth higher, gliding from 142.5 to 93 Hz. It keeps the formants and growl
    // of the first, so the two read as one throat; the copy must therefore follow all the settings
    // above.
    VoiceParams fifth = roar;
    fifth.pitchHz *= 1.5f;
    fifth.pitchEndHz *= 1.5f;
    fifth.amp = 1.0f;
    s.Voice(0, 1.3, fifth);
    s.Noise(0, 1.3, Noise(FilterMode::Lowpass, 700, 300, 0.35f, Env(0.15f, 0.4f, 0.6f, 0.5f)));
    // The sub glides down with the voices and is cut at 300 Hz, so the saw adds weight without
    // buzzing over the roar.
    ToneParams sub = Tone(Waveform::Saw, 48, 36, 0.3f, Env(0.2f, 0.3f, 0.7f, 0.5f));
    sub.lowpassHz = 300;
    s.Tone(0, 1.3, sub);
    return Done(s, std::move(name), 0.89f, 0.3f, 0.1);
}

}  // namespace vex

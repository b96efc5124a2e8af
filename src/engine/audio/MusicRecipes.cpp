/*
 * Composes two stereo loops from note tables and chord lists. Each is laid out on a Synth tape
 * whose length is an exact number of beats: Melody walks the tune in eighth notes, then a pass
 * over the bars adds chords, bass and drums from the same tempo values. Tune, chord list and bar
 * count are separate and must agree in length. The loops are levelled but not faded at the ends,
 * since a fade would be heard as a dip at every repeat.
 */
#include "engine/audio/MusicRecipes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace vex {
namespace {

struct Chord {
    float root;     // bass note
    float pad[3];   // triad around middle C
};

// The pads are voiced between notes 55 and 65, with inversions where needed, so a chord change
// moves the inner notes by small steps while the bass makes the larger leaps.
constexpr Chord kAm{45, {57, 60, 64}};
constexpr Chord kF{41, {57, 60, 65}};
constexpr Chord kC{48, {55, 60, 64}};
constexpr Chord kG{43, {55, 59, 62}};
constexpr Chord kE{40, {56, 59, 64}};
constexpr Chord kDm{38, {57, 62, 65}};

// One melody note: a note number (or kRest) and its length in eighth notes.
struct Note {
    float midi;
    int eighths;
};
// Melody compares against this with exact equality, which works because the tables store this same
// constant.
constexpr float kRest = -1;

Envelope Env(float attack, float decay, float sustain, float release) { return Envelope{attack, decay, sustain, release}; }

// Frames of an exact number of beats (the tempos below divide 44100 * 60 evenly).
int LoopFrames(int bpm, int bars) { return Synth::kSampleRate * 60 / bpm * 4 * bars; }

void Kick(Synth& s, double at, float fromHz, float amp, float decay) {
    ToneParams p;
    p.hz = fromHz;
    p.hzEnd = 45;
    p.amp = amp;
    p.env = Env(0.001f, decay, 0, 0.04f);
    s.Tone(at, 0.01, p);
}

// Gate and attack are fixed and very short, so decay alone shapes the hit; the release follows it
// at 30%.
void NoiseHit(Synth& s, double at, FilterMode filter, float hz, float q, float amp, float decay, float pan = 0) {
    NoiseParams p;
    p.filter = filter;
    p.cutoffHz = hz;
    p.q = q;
    p.amp = amp;
    p.pan = pan;
    p.env = Env(0.001f, decay, 0, decay * 0.3f);
    s.Noise(at, 0.003, p);
}

// Plays a melody from `start`; returns where it ended.
double Melody(Synth& s, const Note* notes, int count, double start, double eighth, const ToneParams& voice, float pan,
              float amp) {
    double at = start;
    for (int i = 0; i < count; ++i) {
        const double len = notes[i].eighths * eighth;
        // A rest makes no sound but still advances the time below, which keeps later notes on the
        // beat.
        if (notes[i].midi != kRest) {
            ToneParams p = voice;
            p.hz = Synth::NoteHz(notes[i].midi);
            p.pan = pan;
            p.amp = amp;
            // Notes of one or two eighths are too short for vibrato to be heard as anything but a
            // wrong pitch.
            if (notes[i].eighths < 3) p.vibratoSemitones = 0;
            // Holding the note for 85% of its length separates repeated notes: at 90 beats a
            // minute a quarter note of 0.667 s is held for 0.567 s.
            s.Tone(at, len * 0.85, p);
        }
        at += len;
    }
    return at;
}

}  // namespace

std::shared_ptr<AudioClip> MusicRecipes::CalmLoop(std::string name) {
    constexpr int kBpm = 90, kBars = 8;
    const Chord chords[kBars] = {kAm, kF, kC, kG, kAm, kF, kC, kG};
    // The lengths add up to 64 eighths, exactly eight bars. Nothing checks this, so an edit must
    // keep the sum or the tune drifts from the chords.
    static constexpr Note kTune[] = {
        {76, 4}, {72, 2}, {74, 2},  {72, 4}, {69, 4},          {67, 2}, {72, 2}, {76, 2}, {79, 2},
        {74, 6}, {kRest, 2},        {76, 2}, {81, 2}, {79, 2}, {76, 2}, {77, 4}, {76, 2}, {72, 2},
        {76, 3}, {74, 1}, {72, 2},  {67, 2}, {71, 4}, {74, 2}, {kRest, 2}};
    // At 44100 frames a second one beat is 29400 frames, so the 32 beats make 940800 frames, about
    // 21.3 s.
    Synth s(2, LoopFrames(kBpm, kBars), 0xCA1Au, true);
    const double beat = 60.0 / kBpm, bar = 4 * beat, eighth = beat / 2;

    ToneParams lead;
    lead.wave = Waveform::Triangle;
    lead.env = Env(0.02f, 0.2f, 0.6f, 0.25f);
    lead.vibratoHz = 5;
    lead.vibratoSemitones = 0.15f;
    Melody(s, kTune, static_cast<int>(sizeof(kTune) / sizeof(kTune[0])), 0, eighth, lead, -0.2f, 0.22f);
    ToneParams body = lead;
    // A second pass plays the same tune as a faint, filtered square wave, adding some edge to the
    // soft triangle.
    body.wave = Waveform::Square;
    body.lowpassHz = 1800;
    Melody(s, kTune, static_cast<int>(sizeof(kTune) / sizeof(kTune[0])), 0, eighth, body, -0.2f, 0.05f);

    static constexpr int kArp[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int b = 0; b < kBars; ++b) {
        const Chord& c = chords[b];
        const double t0 = b * bar;
        for (int k = 0; k < 3; ++k) {
            ToneParams pad;
            pad.wave = Waveform::Triangle;
            pad.hz = Synth::NoteHz(c.pad[k]);
            pad.amp = 0.06f;
            pad.pan = -0.3f + 0.3f * static_cast<float>(k);
            pad.lowpassHz = 1200;
            pad.env = Env(0.4f, 0.5f, 0.7f, 0.8f);
            s.Tone(t0, bar - 0.05, pad);
        }
        for (int i = 0; i < 8; ++i) {
            const int tone = kArp[i];
            ToneParams arp;
            // Index 3 stands for the lowest pad note an octave up, and everything is then raised
            // by another octave. Over Am the four steps are 69, 72, 76 and 81.
            arp.hz = Synth::NoteHz((tone == 3 ? c.pad[0] + 12 : c.pad[tone]) + 12);
            arp.amp = 0.09f;
            arp.pan = 0.35f;
            arp.env = Env(0.003f, 0.35f, 0, 0.1f);
            s.Tone(t0 + i * eighth, 0.05, arp);
        }
        // The bass plays the root on the first beat and the fifth, 7 semitones up, on the third,
        // with a soft kick under both.
        for (int half = 0; half < 2; ++half) {
            ToneParams bass;
            bass.wave = Waveform::Triangle;
            bass.hz = Synth::NoteHz(c.root + (half == 0 ? 0.0f : 7.0f));
            bass.amp = 0.28f;
            bass.env = Env(0.01f, 0.3f, 0.6f, 0.15f);
            s.Tone(t0 + half * 2 * beat, 1.4 * beat, bass);
            Kick(s, t0 + half * 2 * beat, 110, 0.35f, 0.22f);
        }
        // Hats on all eighths, with the odd ones louder so that the off-beats carry the sway.
        for (int i = 0; i < 8; ++i)
            NoiseHit(s, t0 + i * eighth, FilterMode::Highpass, 6000, 0.707f, i % 2 ? 0.07f : 0.05f, 0.04f, 0.2f);
    }
    s.Normalise(0.8f, 0.2f);
    return s.Finish(std::move(name));
}

std::shared_ptr<AudioClip> MusicRecipes::BattleLoop(std::string name) {
    constexpr int kBpm = 140, kBars = 16;
    const Chord chords[kBars] = {kAm, kAm, kF, kG, kAm, kAm, kF, kE, kDm, kDm, kAm, kAm, kF, kG, kE, kE};
    // One row per bar of eight eighths, 128 in all, in the same order as the chord list above; a
    // changed row must still add up to 8.
    static constexpr Note kTune[] = {
        {76, 2}, {81, 1}, {79, 1}, {76, 2}, {72, 1}, {74, 1},             // Am
        {76, 3}, {74, 1}, {72, 2}, {71, 1}, {72, 1},                      // Am
        {69, 2}, {72, 1}, {77, 1}, {76, 2}, {72, 2},                      // F
        {74, 2}, {71, 1}, {67, 1}, {71, 2}, {74, 2},                      // G
        {76, 2}, {81, 1}, {79, 1}, {76, 2}, {72, 1}, {74, 1},             // Am
        {76, 2}, {79, 1}, {81, 1}, {83, 2}, {81, 2},                      // Am
        {81, 2}, {79, 1}, {77, 1}, {76, 2}, {72, 2},                      // F
        {71, 3}, {72, 1}, {71, 2}, {68, 2},                               // E
        {77, 2}, {74, 1}, {77, 1}, {81, 2}, {77, 2},                      // Dm
        {79, 1}, {77, 1}, {76, 1}, {74, 1}, {76, 2}, {77, 2},             // Dm
        {76, 2}, {72, 1}, {76, 1}, {81, 2}, {76, 2},                      // Am
        {79, 1}, {77, 1}, {76, 1}, {74, 1}, {72, 2}, {76, 2},             // Am
        {77, 2}, {81, 2}, {84, 2}, {81, 2},                               // F
        {83, 2}, {79, 2}, {74, 2}, {71, 2},                               // G
        {80, 3}, {76, 1}, {71, 2}, {76, 2},                               // E
        {76, 2}, {74, 1}, {72, 1}, {71, 2}, {kRest, 2}};                  // E, back to the top
    constexpr int kTuneCount = static_cast<int>(sizeof(kTune) / sizeof(kTune[0]));
    // One beat is 18900 frames here, so 64 beats give 1209600 frames, about 27.4 s.
    Synth s(2, LoopFrames(kBpm, kBars), 0xBA77u, true);
    const double beat = 60.0 / kBpm, bar = 4 * beat, eighth = beat / 2, sixteenth = beat / 4;

    ToneParams lead;
    lead.wave = Waveform::Square;
    lead.duty = 0.25f;
    lead.lowpassHz = 4500;
    lead.env = Env(0.003f, 0.08f, 0.6f, 0.06f);
    lead.vibratoHz = 6;
    lead.vibratoSemitones = 0.2f;
    Melody(s, kTune, kTuneCount, 0, eighth, lead, -0.15f, 0.16f);
    // The echo trails by three eighths, about 0.64 s. The tune closes on a two-eighth rest, so
    // just the tail of the echo's last note reaches past the final bar.
    Melody(s, kTune, kTuneCount, 3 * eighth, eighth, lead, 0.5f, 0.05f);  // echo

    static constexpr int kArp[4] = {0, 1, 2, 1};
    for (int b = 0; b < kBars; ++b) {
        const Chord& c = chords[b];
        const double t0 = b * bar;
        for (int i = 0; i < 8; ++i) {
            ToneParams bass;
            bass.wave = Waveform::Square;
            // The bass alternates between the root and its octave on successive eighths, which
            // drives the rhythm without adding harmony.
            bass.hz = Synth::NoteHz(c.root + (i % 2 ? 12.0f : 0.0f));
            bass.amp = 0.22f;
            bass.lowpassHz = 900;
            bass.env = Env(0.002f, 0.1f, 0.7f, 0.03f);
            s.Tone(t0 + i * eighth, eighth * 0.7, bass);
        }
        for (int i = 0; i < 16; ++i) {
            ToneParams arp;
            arp.wave = Waveform::Square;
            arp.duty = 0.125f;
            arp.hz = Synth::NoteHz(c.pad[kArp[i % 4]] + 12);
            arp.amp = 0.045f;
            arp.lowpassHz = 3500;
            arp.pan = 0.4f;
            arp.env = Env(0.001f, 0.06f, 0, 0.02f);
            s.Tone(t0 + i * sixteenth, 0.01, arp);
        }
        for (int q = 0; q < 4; ++q) {
            const double at = t0 + q * beat;
            Kick(s, at, 150, 0.6f, 0.16f);
            NoiseHit(s, at, FilterMode::Bandpass, 3000, 1.0f, 0.15f, 0.006f);
            // The second and fourth beats get the snare: a noise burst plus a short triangle tone
            // falling from 200 to 160 Hz for its body.
            if (q == 1 || q == 3) {
                NoiseHit(s, at, FilterMode::Bandpass, 2000, 0.8f, 0.4f, 0.14f);
                ToneParams body;
                body.wave = Waveform::Triangle;
                body.hz = 200;
                body.hzEnd = 160;
                body.amp = 0.25f;
                body.env = Env(0.001f, 0.07f, 0, 0.02f);
                s.Tone(at, 0.01, body);
            }
            NoiseHit(s, at, FilterMode::Highpass, 8000, 0.707f, 0.06f, 0.03f, 0.25f);
            NoiseHit(s, at + eighth, FilterMode::Highpass, 8000, 0.707f, 0.12f, 0.03f, 0.25f);
        }
        // The four hits fill the last beat in sixteenths and grow louder, at 0.2, 0.27, 0.34 and
        // 0.41, on top of that beat's regular snare.
        if (b == kBars - 1)  // a snare fill that leads back into the first bar
            for (int i = 0; i < 4; ++i)
                NoiseHit(s, t0 + 3 * beat + i * sixteenth, FilterMode::Bandpass, 2000, 0.8f, 0.2f + 0.07f * i, 0.08f);
    }
    NoiseHit(s, 0, FilterMode::Highpass, 5000, 0.707f, 0.15f, 1.2f, -0.2f);  // crash on the downbeat
    s.Normalise(0.8f, 0.2f);
    return s.Finish(std::move(name));
}

}  // namespace vex

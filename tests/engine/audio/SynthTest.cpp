// The synthesiser's building blocks and the clip's sample conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace {

using vex::AudioClip;
using vex::Synth;

// The range is half-open and cut at the end of the vector, so a window reaching past the tape is
// allowed. An empty range gives 0.
float MaxAbs(const std::vector<float>& v, std::size_t from, std::size_t to) {
    float m = 0;
    for (std::size_t i = from; i < to && i < v.size(); ++i) m = std::max(m, std::fabs(v[i]));
    return m;
}

// A tone that is at full level from its start and holds it, so the tests can measure the level
// anywhere within the note.
vex::ToneParams HeldTone(vex::Waveform wave = vex::Waveform::Square) {
    vex::ToneParams p;
    p.wave = wave;
    p.hz = 300;
    p.amp = 0.5f;
    p.env = {0.0f, 0.001f, 1.0f, 0.05f};
    return p;
}

TEST(Synth, AWrappingTapeFoldsANoteThatRunsPastItsEndOntoItsStart) {
    constexpr int kFrames = 2000;
    // The note starts 200 frames before the end. At 44100 frames a second its 20 ms are 882
    // frames, so about 682 of them, and then the release, fall past the end.
    const double nearEnd = (kFrames - 200) / static_cast<double>(Synth::kSampleRate);
    for (bool wrap : {true, false}) {
        SCOPED_TRACE(wrap ? "wrapping" : "plain");
        Synth tape(1, kFrames, 7, wrap);
        tape.Tone(nearEnd, 0.02, HeldTone());  // 20 ms + release: well past the end
        const auto& s = tape.samples();
        EXPECT_GT(MaxAbs(s, kFrames - 200, kFrames), 0.3f);
        if (wrap) {
            EXPECT_GT(MaxAbs(s, 0, 600), 0.3f);
            // When the tape loops, the last sample is followed by the first, so a large step
            // between the two would be heard as a click.
            EXPECT_LT(std::fabs(s[0] - s[kFrames - 1]), 0.1f);
        } else {
            // Exactly zero: without wrapping, the overrun is dropped and the start of the tape is
            // never written.
            EXPECT_EQ(MaxAbs(s, 0, 600), 0.0f);
        }
    }
}

TEST(Synth, FadeEdgesTurnsAnAbruptStartAndEndIntoRamps) {
    Synth tape(1, 0.1, 3, false);
    tape.Tone(0, 0.2, HeldTone(vex::Waveform::Triangle));  // full level from the first sample to past the end
    // Both ends must be loud before the fade, or the checks after it would pass on a silent tape
    // as well.
    ASSERT_GT(std::fabs(tape.samples().front()), 0.3f);
    ASSERT_GT(std::fabs(tape.samples().back()), 0.3f);
    tape.FadeEdges(0.002, 0.005);
    const auto& s = tape.samples();
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_EQ(s.back(), 0.0f);
    EXPECT_LT(MaxAbs(s, 0, 8), 0.05f);
    EXPECT_LT(MaxAbs(s, s.size() - 8, s.size()), 0.05f);
    EXPECT_GT(MaxAbs(s, s.size() / 2 - 100, s.size() / 2 + 100), 0.3f);  // the middle is untouched
}

TEST(Synth, NormaliseSetsThePeakUnlessThatWouldBeTooLoud) {
    struct Case {
        float peak, maxRms, expectPeak, expectRms;  // expectations < 0 are not checked
    };
    const Case cases[] = {
        {0.9f, 0.0f, 0.9f, -1},   // no loudness cap: the peak rules
        {0.9f, 0.2f, -1, 0.2f},   // a held square is loud: the cap rules
        {0.5f, 0.9f, 0.5f, -1},   // a cap above the result changes nothing
    };
    for (const Case& c : cases) {
        Synth tape(1, 0.2, 1, false);
        tape.Tone(0, 0.25, HeldTone());
        // Scaling changes the tape itself, so each case records a fresh one. A square's RMS lies
        // close to its peak: raised to 0.9 it would far exceed a cap of 0.2, so the cap decides.
        // RMS cannot exceed the peak, so a cap of 0.9 has no effect on a peak of 0.5.
        tape.Normalise(c.peak, c.maxRms);
        auto clip = tape.Finish("t");
        if (c.expectPeak >= 0) {
            EXPECT_NEAR(clip->Peak(), c.expectPeak, 1e-4f);
        }
        if (c.expectRms >= 0) {
            EXPECT_NEAR(clip->Rms(), c.expectRms, 1e-3f);
        }
        // Holds in each case: the requested peak is a ceiling even when the loudness cap sets the
        // level.
        EXPECT_LE(clip->Peak(), c.peak + 1e-5f);
    }
}

TEST(Synth, NoiseFollowsTheSeed) {
    auto noise = [](std::uint32_t seed) {
        Synth tape(1, 0.05, seed, false);
        vex::NoiseParams p;
        p.env = {0.001f, 0.05f, 1.0f, 0.0f};
        tape.Noise(0, 0.05, p);
        // The lambda returns by value, so the samples are copied out before the tape is destroyed.
        return tape.samples();
    };
    EXPECT_EQ(noise(11), noise(11));
    EXPECT_NE(noise(11), noise(12));
}

TEST(Synth, NoteNumbersMapToEqualTemperament) {
    EXPECT_FLOAT_EQ(Synth::NoteHz(69), 440.0f);
    EXPECT_FLOAT_EQ(Synth::NoteHz(81), 880.0f);
    // Note 60 is nine semitones below 69: 440 * 2^(-9/12) = 261.626. Twelve semitones up, at 81,
    // the frequency doubles.
    EXPECT_NEAR(Synth::NoteHz(60), 261.626f, 1e-3f);
}

TEST(AudioClip, Int16ConversionRoundTripsAndClamps) {
    auto clip = AudioClip::Create("c", 1, {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f});
    ASSERT_TRUE(clip);
    // The scale is 32767 in both directions: 0.5 gives 16383.5, which rounds to 16384, and -1
    // gives -32767. The values 1.7 and -3 are clamped to full scale first.
    const std::vector<std::int16_t> expect = {0, 16384, -16384, 32767, -32767, 32767, -32767};
    EXPECT_EQ(clip->ToInt16(), expect);
    auto back = AudioClip::FromInt16("b", 1, expect);
    // Only the first five are compared, since the two clamped values cannot come back.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(back->Sample(i), clip->Sample(i), 1.0f / 32767.0f);
    // The lowest int16 has no positive counterpart and must read as exactly -1, not slightly below
    // it.
    EXPECT_EQ(AudioClip::FromInt16("min", 1, {-32768})->Sample(0), -1.0f);
}

TEST(AudioClip, StereoLengthCountsFramesAndCutsAPartialFrame) {
    // One value more than 44100 stereo pairs: the odd one is half a frame and is dropped, leaving
    // 88200 samples.
    auto clip = AudioClip::Create("s", 2, std::vector<float>(44100 * 2 + 1, 0.1f));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 44100);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_EQ(clip->samples().size(), 88200u);
}

TEST(AudioClip, RefusesOtherChannelCounts) {
    vex::Log::ClearCapture();
    // A refusal gives a null clip and one log line, with or without samples.
    EXPECT_EQ(AudioClip::Create("quad", 4, std::vector<float>(8)), nullptr);
    EXPECT_EQ(AudioClip::Create("none", 0, {}), nullptr);
    EXPECT_EQ(vex::Log::Count("only mono or stereo"), 2);
}

}  // namespace

// The synthesised clips: every one audible and in range, effects that start and end in
// silence, music that loops without a seam, and the same samples on every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/core/Log.h"

namespace {

using vex::AudioClip;
using vex::AudioLibrary;

// One library shared by the whole process serves most tests, so its clips may already be
// synthesised by the time a test sees them; tests that need an untouched or a second library build
// their own. The checks go from which clips exist, through when their samples are made, to the
// samples themselves: level, quiet ends, loop seams, and equality or difference between clips.
// Clips marked loopable are held to the seam rules and the others to the rules for silent ends.
const AudioLibrary& Library() { return AudioLibrary::Shared(); }

TEST(AudioLibrary, HoldsEveryClipFamilyTheGamePlays) {
    struct Family {
        const char* prefix;
        std::size_t count;
    };
    // The counts are exact, so a clip added to one of these families needs its number changed
    // here.
    const Family families[] = {{"coin_", 5}, {"hit_", 6},   {"explosion_", 2}, {"whoosh_", 3},
                               {"voice_", 6}, {"click_", 2}, {"music_", 2}};
    for (const Family& f : families) EXPECT_EQ(Library().Family(f.prefix).size(), f.count) << f.prefix;
    for (const char* single : {"thunder", "level_up", "gem_sparkle", "game_over", "boss_roar", "explosion_large",
                               "explosion_medium", "hit_cannon", "music_calm", "music_battle"})
        EXPECT_TRUE(Library().Has(single)) << single;
    // Cleared first, so that the message found below comes from this lookup and not from an
    // earlier one.
    vex::Log::ClearCapture();
    EXPECT_EQ(Library().Get("no_such_clip"), nullptr);
    EXPECT_TRUE(vex::Log::Contains("no clip named 'no_such_clip'"));
}

TEST(AudioLibrary, AClipIsSynthesisedOnlyWhenSomethingAsksAboutItsSound) {
    AudioLibrary library;  // a library of its own: the shared one is used by other tests
    for (const auto& clip : library.clips()) EXPECT_FALSE(clip->synthesised()) << clip->name();
    std::shared_ptr<AudioClip> thunder = library.Get("thunder");
    ASSERT_NE(thunder, nullptr);
    EXPECT_EQ(thunder->name(), "thunder");
    EXPECT_FALSE(thunder->synthesised()) << "its name needs no sound";
    // Asking for the length is what triggers the synthesis; the name read above did not.
    const float seconds = thunder->length();
    EXPECT_TRUE(thunder->synthesised());
    EXPECT_EQ(library.Family("coin_").front()->synthesised(), false) << "only the clip asked about is made";
    // Made lazily or all at once, a clip holds the same samples as the shared library's.
    library.SynthesiseAll();
    for (const auto& clip : library.clips()) {
        ASSERT_TRUE(clip->synthesised());
        EXPECT_EQ(clip->samples(), Library().Get(clip->name())->samples()) << clip->name();
    }
    // Synthesising everything must leave a clip that was already made at its old length.
    EXPECT_FLOAT_EQ(thunder->length(), seconds);
}

TEST(AudioLibrary, EveryClipIsAudibleFiniteAndWithinFullScale) {
    for (const auto& clip : Library().clips()) {
        SCOPED_TRACE(clip->name());
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_TRUE(clip->channels() == 1 || clip->channels() == 2);
        EXPECT_TRUE(std::all_of(clip->samples().begin(), clip->samples().end(), [](float s) { return std::isfinite(s); }));
        EXPECT_LE(clip->Peak(), 1.0f);
        EXPECT_GT(clip->Peak(), 0.5f);  // levelled, not left quiet
        // A lone spike can pass the peak check but not this one: a single full-scale sample in a
        // second of silence has an RMS of 1/sqrt(44100), about 0.005.
        EXPECT_GT(clip->Rms(), 0.03f);  // more than a few stray samples
    }
}

TEST(AudioLibrary, EffectsStartAndEndInSilenceWithoutAClick) {
    for (const auto& clip : Library().clips()) {
        if (clip->loopable()) continue;
        SCOPED_TRACE(clip->name());
        const int n = clip->frames();
        // More than 64 frames keep the eight checked at each end inside the clip and apart from
        // each other.
        ASSERT_GT(n, 64);
        for (int c = 0; c < clip->channels(); ++c) {
            EXPECT_LT(std::fabs(clip->Sample(0, c)), 1e-3f);
            EXPECT_LT(std::fabs(clip->Sample(n - 1, c)), 1e-3f);
            // A ramp, not a jump: the first and last few samples stay near silence.
            for (int i = 0; i < 8; ++i) {
                // The outermost frame must be below 0.001, while the first and last eight may rise
                // to just under 0.05, which leaves room for a short fade.
                EXPECT_LT(std::fabs(clip->Sample(i, c)), 0.05f) << "frame " << i;
                EXPECT_LT(std::fabs(clip->Sample(n - 1 - i, c)), 0.05f) << "frame " << n - 1 - i;
            }
        }
    }
}

TEST(AudioLibrary, MusicLoopsAreLongAndJoinWithoutASeam) {
    int loops = 0;
    for (const auto& clip : Library().clips()) {
        if (!clip->loopable()) continue;
        ++loops;
        SCOPED_TRACE(clip->name());
        EXPECT_GE(clip->length(), 15.0f);
        EXPECT_LE(clip->length(), 30.0f);
        const int n = clip->frames();
        for (int c = 0; c < clip->channels(); ++c) {
            // Played in a loop, the last frame is followed by frame 0, so their difference is the
            // jump a listener would hear.
            const float seam = std::fabs(clip->Sample(0, c) - clip->Sample(n - 1, c));
            EXPECT_LT(seam, 0.02f);
            // The step across the seam is no larger than the steps right before it.
            float steps = 0;
            // Looks at the last 64 steps, between frames n-65 and n-1, and keeps the largest.
            for (int i = n - 65; i < n - 1; ++i) steps = std::max(steps, std::fabs(clip->Sample(i + 1, c) - clip->Sample(i, c)));
            // With a largest step of 0.01 the seam may reach 0.016. From steps of about 0.013
            // upwards the fixed limit of 0.02 is the stricter one. The added 0.001 leaves some
            // tolerance where the music ends almost flat.
            EXPECT_LE(seam, steps * 1.5f + 1e-3f);
        }
    }
    EXPECT_EQ(loops, 2);
    ASSERT_TRUE(Library().Has("music_calm"));
    EXPECT_TRUE(Library().Get("music_calm")->loopable());
    EXPECT_TRUE(Library().Get("music_battle")->loopable());
}

TEST(AudioLibrary, TwoBuildsHoldTheSameSamples) {
    const AudioLibrary second;
    // Has to be an ASSERT, since the loop uses one index for both lists.
    ASSERT_EQ(second.clips().size(), Library().clips().size());
    for (std::size_t i = 0; i < second.clips().size(); ++i) {
        const AudioClip& a = *Library().clips()[i];
        const AudioClip& b = *second.clips()[i];
        // Names are compared by position, so the order of the clips must be the same too.
        ASSERT_EQ(a.name(), b.name());
        EXPECT_EQ(a.channels(), b.channels());
        // Compared inside EXPECT_TRUE, so a mismatch reports the clip's name and not the sample
        // values.
        EXPECT_TRUE(a.samples() == b.samples()) << a.name();
    }
}

TEST(AudioLibrary, VariantsOfAFamilySoundDifferent) {
    for (const char* prefix : {"coin_", "voice_", "whoosh_", "click_", "explosion_"}) {
        const auto family = Library().Family(prefix);
        // Each pair is compared once: five coin clips give ten comparisons. An empty family would
        // pass unnoticed here; the exact counts in the first test rule that out.
        for (std::size_t i = 0; i < family.size(); ++i)
            for (std::size_t j = i + 1; j < family.size(); ++j)
                EXPECT_FALSE(family[i]->samples() == family[j]->samples())
                    << family[i]->name() << " and " << family[j]->name();
    }
}

}  // namespace

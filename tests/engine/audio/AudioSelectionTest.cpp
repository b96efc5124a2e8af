// Choosing the backend, and the mixer backend itself on SDL's silent "dummy" device.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/sdl_mixer/SdlMixerAudioBackend.h"
#include "engine/core/Log.h"

namespace {

using vex::Audio;
using vex::AudioClip;

// Sets an environment variable for one scope and puts the old value back.
class ScopedAudioDriver {
public:
    // getenv returns a pointer into the environment that setenv may overwrite, so the old value is
    // copied into a string before the new one is set.
    explicit ScopedAudioDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old, hadOld_ = true;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    // A variable that was unset before is removed again rather than set to an empty string, which
    // is why hadOld_ is kept beside old_.
    ~ScopedAudioDriver() {
        if (hadOld_) setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::string old_;
    bool hadOld_ = false;
};

// Builds a mono square wave at 0.2 of full level. The sign flips every 50 samples (samples 0 to 49
// are -0.2, 50 to 99 are +0.2), so one period is 100 samples, or 441 Hz at 44100 samples a second.
// Two seconds make 88200 samples.
std::shared_ptr<AudioClip> Tone(const char* name, float seconds) {
    std::vector<float> s(static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * static_cast<float>((i / 50) % 2 ? 1 : -1);
    return AudioClip::Create(name, 1, std::move(s));
}

TEST(AudioSelection, HeadlessRunsRecordSilentlyWithoutComplaint) {
    vex::Log::ClearCapture();
    Audio::Init(true);
    EXPECT_STREQ(Audio::backend().name(), "null");
    EXPECT_NE(Audio::recorder(), nullptr);
    EXPECT_TRUE(Audio::initialised());
    EXPECT_TRUE(vex::Log::Recent().empty());
    Audio::Shutdown();
    EXPECT_FALSE(Audio::initialised());
}

TEST(AudioSelection, AMissingSoundDeviceFallsBackToSilenceWithOneLogLine) {
    ScopedAudioDriver driver("no_such_driver");
    vex::Log::ClearCapture();
    // Headless mode is off here, so the real device is tried first and the named driver makes that
    // fail. The driver object goes out of scope after Shutdown, so the variable holds for the
    // whole run.
    Audio::Init(false);
    EXPECT_STREQ(Audio::backend().name(), "null");
    EXPECT_NE(Audio::recorder(), nullptr);
    EXPECT_EQ(vex::Log::Count("no sound device"), 1);
    // Together with the count above, this shows that the fallback line is the sole thing logged.
    EXPECT_EQ(vex::Log::Recent().size(), 1u);
    Audio::Shutdown();
}

class MixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // GTEST_SKIP returns from SetUp and the test body is not run, so no test sees a mixer that
        // failed to open or a source that was not registered.
        if (!mixer.Open(error)) GTEST_SKIP() << "no dummy sound device here: " << error;
        source = mixer.RegisterSource("Music");
    }
    // Must stay declared before mixer: members are built in order and destroyed in reverse, so
    // SDL's driver choice is in place before the mixer exists and is restored after it is gone.
    ScopedAudioDriver driver{"dummy"};
    vex::SdlMixerAudioBackend mixer;
    int source = 0;
    std::shared_ptr<AudioClip> loop = Tone("loop", 2.0f);
    std::shared_ptr<AudioClip> shot = Tone("shot", 2.0f);
};

TEST_F(MixerBackendTest, PlaysPausesAndStopsTheMainClip) {
    EXPECT_FALSE(mixer.IsPlaying(source));
    mixer.Play(source, loop, true);
    EXPECT_TRUE(mixer.IsPlaying(source));
    mixer.Pause(source);
    EXPECT_FALSE(mixer.IsPlaying(source));
    EXPECT_TRUE(mixer.IsPaused(source));
    mixer.Resume(source);
    EXPECT_TRUE(mixer.IsPlaying(source));
    mixer.Stop(source);
    EXPECT_FALSE(mixer.IsPlaying(source));
    EXPECT_FALSE(mixer.IsPaused(source));
}

TEST_F(MixerBackendTest, OneShotsRingOnAfterStopButNotAfterStopAll) {
    mixer.Play(source, loop, true);
    mixer.PlayOneShot(source, shot, 0.5f);
    // Channel -1 asks SDL_mixer for the number of channels in use: one for the loop and one for
    // the one-shot.
    EXPECT_EQ(Mix_Playing(-1), 2);
    mixer.Stop(source);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_FALSE(mixer.IsPlaying(source));  // a one-shot is not the main clip
    mixer.StopAll(source);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerBackendTest, SourcesKeepTheirOwnChannelsAndVolumes) {
    const int other = mixer.RegisterSource("Effects");
    mixer.SetVolume(source, 0.5f);
    mixer.Play(source, loop, true);
    mixer.Play(other, shot, false);
    // One source gets its volume before Play and the other after it, and this later change must
    // not reach the first source's channel.
    mixer.SetVolume(other, 0.25f);
    mixer.Stop(other);
    EXPECT_TRUE(mixer.IsPlaying(source));
    EXPECT_FALSE(mixer.IsPlaying(other));
    // The looping clip sits on a kept channel at half volume.
    int loopChannels = 0;
    for (int ch = 0; ch < vex::SdlMixerAudioBackend::kLoopChannels; ++ch)
        if (Mix_Playing(ch)) {
            ++loopChannels;
            // A volume of -1 only queries the channel. With MIX_MAX_VOLUME at 128, a source volume
            // of 0.5 gives 64.
            EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);
        }
    EXPECT_EQ(loopChannels, 1);
    mixer.ReleaseSource(source);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerBackendTest, ConvertsEachClipOnceAndFreesChunksOfClipsThatAreGone) {
    mixer.Play(source, loop, true);
    mixer.Play(source, loop, true);
    EXPECT_EQ(mixer.chunkCount(), 1);
    mixer.PlayOneShot(source, shot, 1.0f);
    EXPECT_EQ(mixer.chunkCount(), 2);
    mixer.StopAll(source);
    // The fixture's own reference is dropped after StopAll, so no channel is still playing the
    // clip. The loop stays held by the fixture, so its chunk is one of the two counted below.
    shot.reset();
    mixer.PlayOneShot(source, Tone("third", 0.5f), 1.0f);
    EXPECT_EQ(mixer.chunkCount(), 2);  // "shot" freed, "third" added (and itself gone, freed next time)
}

}  // namespace

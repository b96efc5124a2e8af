// The music player: the wave music under the turned-down main music, the -1 that silences
// both, the music switch, and the volume fades on game time.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/time/Time.h"
#include "AudioTestFixture.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

// Runs the launched audio facade through its public calls and judges the outcome from the volume
// and playing state of the main and wave music sources, plus the recorded play events. The saved
// switches are written before the launch, since the launch acts on them. Tests then step time to
// points inside a fade and past its end. The event lists show whether a source kept playing or was
// started again, which isPlaying cannot tell.
class MusicManagerTest : public AudioTest {
protected:
    SoundAndMusic* LaunchWithMusic(bool on) {
        SetPlayedBefore(on, true);
        SoundAndMusic* audio = Launch();
        EXPECT_NE(audio, nullptr);
        return audio;
    }
};

TEST_F(MusicManagerTest, DuringAWaveTheMainMusicPlaysAtAQuarterUnderTheWaveMusic) {
    SoundAndMusic* audio = LaunchWithMusic(true);
    ASSERT_TRUE(MusicSource()->isPlaying());

    audio->SetMusicState(true);
    // The main music goes from 1.0 to 0.25, so an even fade would stand near 0.625 here; the wide
    // bounds leave room for easing. The next 0.6 s bring the total to 1.1 s, just past the end.
    StepSeconds(0.5f);
    EXPECT_GT(MusicSource()->volume(), 0.3f) << "a fade over one second";
    EXPECT_LT(MusicSource()->volume(), 0.9f);
    StepSeconds(0.6f);
    EXPECT_NEAR(MusicSource()->volume(), 0.25f, 1e-4f);
    EXPECT_TRUE(MusicSource()->isPlaying());
    EXPECT_TRUE(WaveSource()->isPlaying());
    EXPECT_EQ(Plays("WaveMusic"), std::vector<std::string>{"music_battle"});

    audio->SetMusicState(false);
    EXPECT_FALSE(WaveSource()->isPlaying()) << "the wave music stops at once";
    StepSeconds(1.1f);
    EXPECT_NEAR(MusicSource()->volume(), 1.0f, 1e-4f);
    EXPECT_TRUE(MusicSource()->isPlaying());
    EXPECT_EQ(Plays("Music"), std::vector<std::string>{"music_calm"}) << "the main music never restarted";
}

TEST_F(MusicManagerTest, TheFadesRunOnGameTime) {
    SoundAndMusic* audio = LaunchWithMusic(true);
    audio->SetMusicState(true);
    vex::Time::SetTimeScale(0);
    StepSeconds(2.0f);
    EXPECT_NEAR(MusicSource()->volume(), 1.0f, 1e-4f) << "a paused game holds the fade";
    vex::Time::SetTimeScale(2);
    // At double speed 0.55 s of real time is 1.1 s of game time, enough for the whole one-second
    // fade.
    StepSeconds(0.55f);
    EXPECT_NEAR(MusicSource()->volume(), 0.25f, 1e-4f);
}

TEST_F(MusicManagerTest, WithMusicOffAWaveStartsNoWaveMusic) {
    SoundAndMusic* audio = LaunchWithMusic(false);
    EXPECT_FALSE(MusicSource()->isPlaying());
    audio->SetMusicState(true);
    StepSeconds(1.1f);
    EXPECT_FALSE(WaveSource()->isPlaying());
    EXPECT_TRUE(Plays("WaveMusic").empty());
    EXPECT_NEAR(MusicSource()->volume(), 0.25f, 1e-4f) << "the silent main source is still turned down";
}

TEST_F(MusicManagerTest, MinusOneSilencesBothSourcesUntilTheSwitchIsCheckedAgain) {
    SoundAndMusic* audio = LaunchWithMusic(true);
    audio->SetMusicState(true);
    StepSeconds(0.4f);  // the main music is on its way down

    // The fade still has 0.6 s to go, so this call must cancel it as well as reset the volume;
    // otherwise the source would slide from 1.0 back towards 0.25 during the next second.
    audio->PlayMusic(-1);
    EXPECT_FALSE(MusicSource()->isPlaying());
    EXPECT_FALSE(WaveSource()->isPlaying());
    EXPECT_FLOAT_EQ(MusicSource()->volume(), 1.0f);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(MusicSource()->volume(), 1.0f) << "no fade pulls the volume away again";
    EXPECT_FALSE(MusicSource()->isPlaying()) << "silent although the music is switched on";

    audio->CheckMusicSettings();  // the settings panel does this when the game scene starts
    EXPECT_TRUE(MusicSource()->isPlaying());
    EXPECT_EQ(Plays("Music"), (std::vector<std::string>{"music_calm", "music_calm"}));
}

TEST_F(MusicManagerTest, SwitchingTheMusicOffSilencesBothSourcesAndOnStartsTheMainMusicAgain) {
    SoundAndMusic* audio = LaunchWithMusic(true);
    audio->SetMusicState(true);
    Step();
    Prefs::SetInt(Constants::music, 0);
    audio->CheckMusicSettings();
    EXPECT_FALSE(MusicSource()->isPlaying());
    EXPECT_FALSE(WaveSource()->isPlaying());

    Prefs::SetInt(Constants::music, 1);
    audio->CheckMusicSettings();
    EXPECT_TRUE(MusicSource()->isPlaying());
    EXPECT_FALSE(WaveSource()->isPlaying()) << "the wave music waits for the next wave";
}

TEST_F(MusicManagerTest, SwitchingOffSilencesTheWaveMusicEvenWhenTheMainMusicHasRunOut) {
    // Starting with the music off lets the first clip be swapped before the switch starts it.
    SoundAndMusic* audio = LaunchWithMusic(false);
    MusicManager* music = audio->musicManager.Get();
    // A main music that does not loop and is over quickly.
    music->musics[0] = vex::AudioClip::Create("short_tune", 1, std::vector<float>(4410, 0.1f));
    MusicSource()->SetLoop(false);
    Prefs::SetInt(Constants::music, 1);
    audio->CheckMusicSettings();
    StepSeconds(0.3f);
    ASSERT_FALSE(MusicSource()->isPlaying());
    // The wave music now plays while the main source is idle, so switching off must reach the wave
    // source without first asking whether the main one is playing.
    audio->SetMusicState(true);
    ASSERT_TRUE(WaveSource()->isPlaying());

    Prefs::SetInt(Constants::music, 0);
    audio->CheckMusicSettings();
    EXPECT_FALSE(WaveSource()->isPlaying());
}

TEST_F(MusicManagerTest, SetMusicVolumeFadesOverHalfASecondReplacingAFadeUnderWay) {
    SoundAndMusic* audio = LaunchWithMusic(true);
    audio->SetMusicState(true);  // down to 0.25 over a second...
    StepSeconds(0.2f);
    audio->SetMusicVolume(0.6f);  // ...is replaced
    StepSeconds(0.55f);
    EXPECT_NEAR(MusicSource()->volume(), 0.6f, 1e-4f);
    // The replaced fade would have ended 1.0 s after it began. Waiting well beyond that shows it
    // no longer pulls the volume to 0.25.
    StepSeconds(1.0f);
    EXPECT_NEAR(MusicSource()->volume(), 0.6f, 1e-4f);
}

}  // namespace
}  // namespace vexgame::test

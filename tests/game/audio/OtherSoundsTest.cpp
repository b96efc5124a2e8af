// The multi-purpose players: the clip ranges of the random sounds, the arrow sound's own
// volume, the fade-out of Stop, and the tutorial character's talk sequence.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/core/Log.h"
#include "AudioTestFixture.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

// Plays sounds through the facade and reads back which clips were started, on which source and how
// loud. The set-up launches with both switches on, so tests of silence turn the sound off
// themselves and have it checked. One-shot sounds are judged from the event lists alone, while the
// thunder and the talking voice are followed over time through their sources. The talk sequence
// keeps its place in the clip list from one talk to the next, and a talk also lowers the music
// until the talking is finished.
class OtherSoundsTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        SetPlayedBefore(true, true);
        audio = Launch();
        ASSERT_NE(audio, nullptr);
        // The launch itself starts the main music; clearing here leaves just what the test causes.
        recorder->ClearEvents();
    }
    static float Length(const char* clip) { return vex::AudioLibrary::Shared().Get(clip)->length(); }
    static vex::AudioSource* Voice() { return SoundAndMusic::instance->tutorialSounds()->audioSource(); }

    SoundAndMusic* audio = nullptr;
};

// An empty list passes, so a size check has to stand beside this one wherever the number of draws
// matters.
bool AllIn(const std::vector<std::string>& clips, const std::vector<std::string>& allowed) {
    return std::all_of(clips.begin(), clips.end(), [&](const std::string& c) {
        return std::find(allowed.begin(), allowed.end(), c) != allowed.end();
    });
}

TEST_F(OtherSoundsTest, RandomSoundsDrawOnlyFromTheirOwnSlots) {
    // If seven clips are drawn evenly, the chance that a given one is missing after 200 rounds is
    // (6/7)^200, far below one in a billion, so the checks that each clip turned up do not fail by
    // bad luck.
    for (int i = 0; i < 200; ++i) {
        audio->PlayRandomCoinSound(0.8f);
        audio->PlayRandomDeathSound(0.3f);
        audio->PlayRandomArrowSound(0.1f);
    }
    const std::vector<std::string> coins{"coin_1", "coin_2", "coin_3", "coin_4", "coin_5"};
    const std::vector<std::string> deaths{"hit_arrow", "hit_magic", "hit_cannon", "hit_ice",
                                          "hit_poison", "hit_electric", "explosion_medium"};
    const std::vector<std::string> general = OneShots("OtherSounds");
    ASSERT_EQ(general.size(), 400u);
    std::vector<std::string> drawnCoins, drawnDeaths;
    // Coin and death sounds share one source and each round plays the coin first, so even
    // positions are coins and odd ones deaths. The arrow sound goes to another source and does not
    // disturb the order.
    for (size_t i = 0; i < general.size(); ++i) (i % 2 == 0 ? drawnCoins : drawnDeaths).push_back(general[i]);
    EXPECT_TRUE(AllIn(drawnCoins, coins));
    EXPECT_TRUE(AllIn(drawnDeaths, deaths));
    for (const auto& c : coins) EXPECT_NE(std::find(drawnCoins.begin(), drawnCoins.end(), c), drawnCoins.end()) << c;
    for (const auto& d : deaths) EXPECT_NE(std::find(drawnDeaths.begin(), drawnDeaths.end(), d), drawnDeaths.end()) << d;

    const std::vector<std::string> arrows = OneShots("PowerUpSounds");
    EXPECT_TRUE(AllIn(arrows, {"whoosh_1", "whoosh_2", "whoosh_3"}));
    // The calls asked for 0.1, which lies outside this range, so passing the argument through
    // would fail.
    for (float v : OneShotVolumes("PowerUpSounds")) {
        EXPECT_GE(v, 0.5f) << "the arrow sound picks its own volume";
        EXPECT_LE(v, 1.0f);
    }
    for (size_t i = 0; i < general.size(); i += 2) EXPECT_FLOAT_EQ(OneShotVolumes("OtherSounds")[i], 0.8f);
}

TEST_F(OtherSoundsTest, TheArrowSoundSaysSoEvenWhenSoundIsOff) {
    Prefs::SetInt(Constants::sound, 0);
    audio->CheckSoundSettings();
    audio->PlayRandomArrowSound(1.0f);
    EXPECT_EQ(vex::Log::Count("Play Arrow Sound"), 1);
    // The shorter message is the beginning of the longer one, so this line makes sure the count
    // above was not owed to the longer.
    EXPECT_FALSE(vex::Log::Contains("Play Arrow Sound One Shot"));
    EXPECT_TRUE(OneShots("PowerUpSounds").empty());

    Prefs::SetInt(Constants::sound, 1);
    audio->CheckSoundSettings();
    audio->PlayRandomArrowSound(1.0f);
    EXPECT_EQ(vex::Log::Count("Play Arrow Sound One Shot"), 1);
    EXPECT_EQ(OneShots("PowerUpSounds").size(), 1u);
}

TEST_F(OtherSoundsTest, StoppingTheThunderFadesItOutThenForgetsTheClip) {
    audio->PlayPowerUpSoundEffect(4);
    vex::AudioSource* source = audio->powerUpSounds()->audioSource();
    StepSeconds(2.0f);
    ASSERT_TRUE(source->isPlaying()) << "the thunder loops";

    audio->StopPowerUpSound();
    // The fade is looked at twice: after 0.25 s it must be under way, and after 0.6 s it must be
    // over, with the clip dropped and the volume restored.
    StepSeconds(0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(source->volume(), 0.05f);
    EXPECT_LT(source->volume(), 0.95f);
    StepSeconds(0.35f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip(), nullptr);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f) << "ready for the next strike";

    audio->StopPowerUpSound();  // nothing plays: nothing to fade
    EXPECT_FALSE(vex::Tweens::IsTweening(source));
}

TEST_F(OtherSoundsTest, TalksSpeakTheClipsInTurnAcrossTalksAndWrapAround) {
    // The first talk opens with the second clip, so seven talks over six clips pass the end of the
    // list once and come back to voice_2.
    for (int talk = 0; talk < 7; ++talk) {
        audio->PlayRandomTutorialSound();
        Step();
        audio->StopTutorialSound();
        Step();
    }
    EXPECT_EQ(Plays("TutorialSounds"), (std::vector<std::string>{"voice_2", "voice_3", "voice_4", "voice_5", "voice_6",
                                                                 "voice_1", "voice_2"}));
}

TEST_F(OtherSoundsTest, AVoiceThatFallsSilentIsFollowedByTheNextOneASecondLater) {
    audio->PlayRandomTutorialSound();
    const float first = Length("voice_2");
    // The gap after a voice is one second: 0.9 s into it nothing new has started, and 1.1 s into
    // it the next clip has.
    StepSeconds(first + 0.9f);
    EXPECT_EQ(Plays("TutorialSounds"), std::vector<std::string>{"voice_2"});
    StepSeconds(0.2f);
    EXPECT_EQ(Plays("TutorialSounds"), (std::vector<std::string>{"voice_2", "voice_3"}));
    EXPECT_TRUE(Voice()->isPlaying());
}

TEST_F(OtherSoundsTest, AStoppedTalkFadesTheVoiceWithoutCuttingItAndSpeaksNoMore) {
    audio->PlayRandomTutorialSound();
    StepSeconds(0.05f);
    audio->StopTutorialSound();
    EXPECT_FALSE(audio->tutorialSounds()->talkSequenceRunning());
    StepSeconds(0.25f);
    EXPECT_NEAR(Voice()->volume(), 0.0f, 1e-4f);
    EXPECT_EQ(recorder->CountEvents(vex::AudioEventKind::Stop), 0) << "faded, not stopped";
    // This outlasts the clip and the one-second gap after it, so a sequence still running would
    // show up as a second play.
    StepSeconds(Length("voice_2") + 3.0f);
    EXPECT_EQ(Plays("TutorialSounds").size(), 1u);

    // The next talk is heard at full volume at once.
    audio->PlayRandomTutorialSound();
    // The last fade left this source at zero, so starting a talk has to put the volume back or the
    // voice would be inaudible.
    EXPECT_FLOAT_EQ(Voice()->volume(), 1.0f);
    EXPECT_EQ(Plays("TutorialSounds").back(), "voice_3");
}

TEST_F(OtherSoundsTest, TheMusicDipsWhileTheCharacterTalksAndReturnsWhenTheTalkingIsDone) {
    audio->PlayRandomTutorialSound();
    StepSeconds(0.6f);
    EXPECT_NEAR(MusicSource()->volume(), 0.2f, 1e-4f);
    audio->StopTutorialSound();
    StepSeconds(0.6f);
    EXPECT_NEAR(MusicSource()->volume(), 0.2f, 1e-4f) << "a pause in the talk keeps the music down";
    // Stopping a talk leaves the music at 0.2, so lines can follow one another without the music
    // swelling between them. It takes this call to bring it back to 1.0.
    audio->FinishTutorialSounds();
    StepSeconds(0.6f);
    EXPECT_NEAR(MusicSource()->volume(), 1.0f, 1e-4f);
}

TEST_F(OtherSoundsTest, WithSoundOffTheCharacterIsSilentButKeepsItsTurn) {
    Prefs::SetInt(Constants::sound, 0);
    audio->CheckSoundSettings();
    audio->PlayRandomTutorialSound();
    // A silent voice never keeps the sequence waiting for a clip to end, so several turns pass in
    // three seconds. The test does not fix how many, just that the next talk opens later than
    // voice_2.
    StepSeconds(3.0f);
    EXPECT_TRUE(Plays("TutorialSounds").empty());
    audio->StopTutorialSound();
    Prefs::SetInt(Constants::sound, 1);
    audio->CheckSoundSettings();
    audio->PlayRandomTutorialSound();
    ASSERT_EQ(Plays("TutorialSounds").size(), 1u);
    EXPECT_NE(Plays("TutorialSounds")[0], "voice_2") << "the silent talk used up its turns";
}

}  // namespace
}  // namespace vexgame::test

// The audio facade's set-up: the first-run defaults written once, the wipe of an old
// version's save, the switches every player follows, the clip slots the game plays by, and
// the copy a later scene builds.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/io/FileStore.h"
#include "engine/time/Time.h"
#include "AudioTestFixture.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

// Launches the facade against prepared saves and compares the stored keys, the record files and
// the recorded play events afterwards. A launch first decides whether an old save must go, then
// writes the defaults if the first-run mark is missing, so a wiped save ends up like a fresh one.
// Relaunching on the same store shows that neither step repeats itself. The remaining tests look
// at the running facade: when its players take up a changed switch, whether their clip lists are
// filled, and what happens to a second facade.
constexpr const char* kRecords[] = {"TowerLevelDatas", "AchivementDatas", "PowerUpDatas", "BarrierDatas"};

class SoundAndMusicTest : public AudioTest {
protected:
    // Looks at the disk itself and not at the store that wrote the file, so a wipe has to remove
    // the file to count.
    bool RecordExists(const char* name) const { return std::filesystem::exists(dir / (std::string(name) + ".json")); }
    // An empty JSON object is enough, because these tests ask whether a record exists and never
    // read it.
    static void WriteRecords() {
        for (const char* name : kRecords) ASSERT_TRUE(vex::FileStore::WriteAtomic(std::string(name) + ".json", "{}"));
    }
};

TEST_F(SoundAndMusicTest, FirstLaunchWritesTheDefaultsAndALaterLaunchKeepsThePlayersValues) {
    // The count of six keys further down means something only if the store starts out empty.
    ASSERT_TRUE(Prefs::Dump().empty());
    ASSERT_NE(Launch(), nullptr);

    EXPECT_EQ(Prefs::GetInt(SoundAndMusic::kFirstKey), 1);
    EXPECT_EQ(Prefs::GetInt(Constants::coinCount), 100);
    EXPECT_EQ(Prefs::GetInt(Constants::gemCount), 1);
    EXPECT_EQ(Prefs::GetInt(Constants::music), 1);
    EXPECT_EQ(Prefs::GetInt(Constants::sound), 1);
    EXPECT_EQ(Prefs::TypeOf(Constants::hardness), vex::PrefType::Float);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Constants::hardness), 1.0f);
    // The six are the first-run mark, coins, gems, music, sound and hardness.
    EXPECT_EQ(Prefs::Dump().size(), 6u) << "nothing else is written";
    EXPECT_EQ(vex::Time::targetFrameRate(), 30);
    EXPECT_EQ(vex::Time::sleepTimeout(), vex::Time::kSleepNever);
    EXPECT_EQ(Plays("Music"), std::vector<std::string>{"music_calm"}) << "the switches are on at once";

    // The player spends, earns and switches things off; the next launch leaves all of it.
    Prefs::SetInt(Constants::coinCount, 250);
    Prefs::SetInt(Constants::gemCount, 7);
    Prefs::SetInt(Constants::music, 0);
    Prefs::SetInt(Constants::sound, 0);
    Prefs::SetFloat(Constants::hardness, 1.3f);
    // The five values just set all differ from their defaults, for example 250 coins against 100,
    // so a default written again would show. Comparing the whole dump also catches added or
    // missing keys.
    const auto before = Prefs::Dump();
    ASSERT_NE(Relaunch(), nullptr);
    EXPECT_EQ(Prefs::Dump(), before);
}

// One saved state and whether the launch must wipe it. The name becomes part of the test's name,
// so it must be unique and hold nothing but letters, digits and underscores.
struct OldSaveCase {
    const char* name;
    int waveIndex;
    int lastReachedWave;
    int killedBossCount;
    bool wiped;
};

// The parameter comes in through WithParamInterface because the base fixture already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class SoundAndMusicOldSave : public SoundAndMusicTest, public ::testing::WithParamInterface<OldSaveCase> {};

TEST_P(SoundAndMusicOldSave, IsWipedOnlyPastWave14WithNoBossKilled) {
    const OldSaveCase& c = GetParam();
    // The save is marked as played before, so coins falling back from 999 to 100 must come from
    // the wipe and not from an ordinary first run.
    SetPlayedBefore(true, true);
    Prefs::SetInt(Constants::waveIndex, c.waveIndex);
    Prefs::SetInt(Constants::lastReachedWave, c.lastReachedWave);
    Prefs::SetInt(Constants::killedBossCount, c.killedBossCount);
    Prefs::SetInt(Constants::coinCount, 999);
    Prefs::SetInt(Constants::gemCount, 40);
    Prefs::SetInt(Constants::rateUs, 1);
    Prefs::SetString("GiftList", "[1,2]");
    WriteRecords();

    ASSERT_NE(Launch(), nullptr);

    // One comparison covers both outcomes: a wiped save must have lost the file, a kept one must
    // still have it.
    for (const char* name : kRecords) EXPECT_EQ(RecordExists(name), !c.wiped) << name;
    if (c.wiped) {
        // Every key went, then the first-run defaults came back.
        EXPECT_EQ(Prefs::Dump().size(), 6u);
        EXPECT_FALSE(Prefs::HasKey(Constants::waveIndex));
        EXPECT_FALSE(Prefs::HasKey(Constants::rateUs));
        EXPECT_FALSE(Prefs::HasKey("GiftList"));
        EXPECT_EQ(Prefs::GetInt(Constants::coinCount), 100);
        EXPECT_EQ(Prefs::GetInt(Constants::gemCount), 1);
        EXPECT_EQ(Prefs::GetInt(SoundAndMusic::kFirstKey), 1);
        EXPECT_FLOAT_EQ(Prefs::GetFloat(Constants::hardness), 1.0f);
    } else {
        EXPECT_EQ(Prefs::GetInt(Constants::waveIndex), c.waveIndex);
        EXPECT_EQ(Prefs::GetInt(Constants::coinCount), 999);
        EXPECT_EQ(Prefs::GetInt(Constants::gemCount), 40);
        EXPECT_EQ(Prefs::GetInt(Constants::rateUs), 1);
        EXPECT_FALSE(Prefs::HasKey(Constants::hardness)) << "no defaults for a player who launched before";
    }
}

// Either the current wave or the record being above 14 is enough, as the first two cases show with
// 15/0 and 3/15. Wave 14 with record 14 is the highest state that stays. One killed boss saves the
// player at wave 15, while a count of -1 is treated like no boss at all.
INSTANTIATE_TEST_SUITE_P(
    Saves, SoundAndMusicOldSave,
    ::testing::Values(OldSaveCase{"Wave15NoBoss", 15, 0, 0, true}, OldSaveCase{"Record15NoBoss", 3, 15, 0, true},
                      OldSaveCase{"Wave14Record14", 14, 14, 0, false}, OldSaveCase{"Wave15OneBoss", 15, 15, 1, false},
                      OldSaveCase{"Wave40NegativeBossCount", 40, 40, -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundAndMusicTest, AWipedSaveIsNotWipedAgainOnTheNextLaunch) {
    SetPlayedBefore(true, true);
    Prefs::SetInt(Constants::waveIndex, 15);
    ASSERT_NE(Launch(), nullptr);
    Prefs::SetInt(Constants::coinCount, 130);  // played a little after the wipe
    ASSERT_NE(Relaunch(), nullptr);
    // The wipe left 100 coins, so 130 survives only if the second launch neither wipes nor writes
    // the defaults. The wave key that set off the first wipe went with it.
    EXPECT_EQ(Prefs::GetInt(Constants::coinCount), 130);
}

TEST_F(SoundAndMusicTest, EveryPlayerFollowsTheSwitchesOnceTheyAreChecked) {
    SetPlayedBefore(false, false);
    SoundAndMusic* audio = Launch();
    ASSERT_NE(audio, nullptr);
    // Goes through the playing calls of every player once. The talk is stopped straight after it
    // starts, so it adds one voice at most, and the wave music is asked for last.
    auto playEverything = [audio] {
        audio->PlaySoundEffect(2);
        audio->PlaySoundEffectOneShot(4, 1.0f);
        audio->PlayOtherSoundEffect(0);
        audio->PlayRandomCoinSound(1.0f);
        audio->PlayRandomDeathSound(0.3f);
        audio->PlayPowerUpSoundEffect(4);
        audio->PlayPowerUpSoundOneShot(5, 1.0f);
        audio->PlayRandomArrowSound(1.0f);
        audio->PlayRandomTutorialSound();
        audio->StopTutorialSound();
        audio->SetMusicState(true);
    };
    playEverything();
    Step();
    EXPECT_EQ(recorder->CountEvents(vex::AudioEventKind::Play) + recorder->CountEvents(vex::AudioEventKind::PlayOneShot), 0)
        << "nothing plays with both switches off";

    Prefs::SetInt(Constants::music, 1);
    Prefs::SetInt(Constants::sound, 1);
    playEverything();
    // The players go by the switch state they last checked, not by the stored key, so writing the
    // keys alone leaves them silent.
    EXPECT_EQ(PlayCount("Sounds"), 0) << "a changed key counts only once it is checked";
    EXPECT_EQ(PlayCount("Music"), 0);

    audio->CheckMusicSettings();
    audio->CheckSoundSettings();
    // No call asked for the main music; checking the switch is what starts it.
    EXPECT_EQ(Plays("Music"), std::vector<std::string>{"music_calm"});
    playEverything();
    EXPECT_EQ(Plays("Sounds"), std::vector<std::string>{"level_up"});
    EXPECT_EQ(OneShots("Sounds"), std::vector<std::string>{"hit_cannon"});
    // The three are the plain effect, the coin and the death sound, which share this source. In
    // the same way the two power-up one-shots below are the direct call and the arrow sound.
    EXPECT_EQ(PlayCount("OtherSounds"), 3);
    EXPECT_EQ(Plays("PowerUpSounds"), std::vector<std::string>{"thunder"});
    EXPECT_EQ(OneShots("PowerUpSounds").size(), 2u);
    EXPECT_EQ(Plays("TutorialSounds").size(), 1u);
    EXPECT_EQ(Plays("WaveMusic"), std::vector<std::string>{"music_battle"});

    // Sound off again: nothing new starts, and what plays is not cut.
    Prefs::SetInt(Constants::sound, 0);
    audio->CheckSoundSettings();
    // Counted after the switch is checked, so the three calls that follow, one for each of these
    // players, must add nothing.
    const int before = PlayCount("Sounds") + PlayCount("OtherSounds") + PlayCount("PowerUpSounds");
    audio->PlaySoundEffect(0);
    audio->PlayRandomCoinSound(1.0f);
    audio->PlayPowerUpSoundOneShot(3, 1.0f);
    EXPECT_EQ(PlayCount("Sounds") + PlayCount("OtherSounds") + PlayCount("PowerUpSounds"), before);
    EXPECT_TRUE(audio->powerUpSounds()->audioSource()->isPlaying()) << "the thunder rolls on";
}

TEST_F(SoundAndMusicTest, EveryClipSlotTheGamePlaysHoldsAClip) {
    SetPlayedBefore(true, true);
    SoundAndMusic* audio = Launch();
    ASSERT_NE(audio, nullptr);
    // Looks at the first count slots and accepts a longer list. The size is tested first, so a
    // short list fails instead of being read past its end. The counts follow the indexes in use:
    // effect 4 needs five slots, power-up sound 5 needs six.
    auto filled = [](const std::vector<std::shared_ptr<vex::AudioClip>>& clips, size_t count) {
        if (clips.size() < count) return false;
        for (size_t i = 0; i < count; ++i)
            if (!clips[i]) return false;
        return true;
    };
    EXPECT_TRUE(filled(audio->musicManager->musics, 2));
    EXPECT_TRUE(filled(audio->soundManager->sounds, 5));
    EXPECT_TRUE(filled(audio->otherSounds->sounds, 12));
    ASSERT_NE(audio->powerUpSounds(), nullptr);
    EXPECT_TRUE(filled(audio->powerUpSounds()->sounds, 6));
    ASSERT_NE(audio->tutorialSounds(), nullptr);
    EXPECT_TRUE(filled(audio->tutorialSounds()->sounds, 2)) << "a talk needs at least two clips to take turns";
    EXPECT_TRUE(audio->gameObject()->scene() == &vex::SceneManager::Persistent()) << "the facade outlives scene loads";
}

TEST_F(SoundAndMusicTest, ACopyBuiltLaterGoesWithoutPlayingOrWritingAnything) {
    SoundAndMusic* first = Launch();
    ASSERT_NE(first, nullptr);
    recorder->ClearEvents();
    Prefs::SetInt(Constants::coinCount, 321);
    Prefs::DeleteKey(SoundAndMusic::kFirstKey);  // would make a live set-up write the defaults again

    // Builds a second facade while the first is alive; the step gives it a frame in which to
    // disappear. Had it run the set-up, the 321 coins would have become 100.
    SoundAndMusicPrefab();
    Step();
    EXPECT_EQ(SoundAndMusic::instance, first);
    EXPECT_EQ(Prefs::GetInt(Constants::coinCount), 321);
    EXPECT_TRUE(recorder->events().empty()) << "the copy's players never woke";
    int copies = 0;
    // The instance pointer would look right even with a leftover copy around, so objects are
    // counted by name; each match adds one.
    vex::SceneManager::ForEachObject([&](vex::GameObject* go) {
        copies += go->name() == "SoundAndMusic";
        return true;
    });
    EXPECT_EQ(copies, 1);
}

}  // namespace
}  // namespace vexgame::test

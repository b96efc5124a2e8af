#pragma once
// The audio facade on the silent, recording backend, with the preference keys in a fresh
// folder: Launch builds the facade as the splash scene does, Relaunch closes the program and
// starts it again on the same folder. Plays and OneShots read back what each player started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/io/DataDir.h"
#include "engine/io/Prefs.h"
#include "engine/io/TempDir.h"
#include "game/audio/MusicManager.h"
#include "game/audio/OtherSounds.h"
#include "game/audio/SoundAndMusic.h"
#include "game/audio/SoundAndMusicPrefab.h"
#include "game/audio/SoundManager.h"
#include "game/run/Constants.h"
#include "support/EngineFixture.h"

namespace vexgame::test {

class AudioTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedDir_ = vex::DataDir::Get();
        vex::DataDir::Set(dir.path());
        ASSERT_TRUE(vex::Prefs::Open(dir.path()));
        vex::Audio::Init(true);
        recorder = vex::Audio::recorder();
        ASSERT_NE(recorder, nullptr);
    }
    void TearDown() override {
        EngineTest::TearDown();
        EXPECT_EQ(SoundAndMusic::instance, nullptr) << "unloading everything clears the facade";
        vex::Audio::Shutdown();
        vex::Prefs::Close();
        vex::DataDir::Set(savedDir_);
    }

    // The keys of a player who has launched before, with the switches as given.
    static void SetPlayedBefore(bool music, bool sound) {
        vex::Prefs::SetInt(SoundAndMusic::kFirstKey, 1);
        vex::Prefs::SetInt(Constants::music, music ? 1 : 0);
        vex::Prefs::SetInt(Constants::sound, sound ? 1 : 0);
    }
    // Builds the facade and runs its first frame.
    static SoundAndMusic* Launch() {
        SoundAndMusicPrefab();
        Step();
        return SoundAndMusic::instance;
    }
    // Closes the program and starts it again on the same data folder.
    SoundAndMusic* Relaunch() {
        vextest::ResetEngine();
        vex::Prefs::Close();
        EXPECT_TRUE(vex::Prefs::Open(dir.path()));
        return Launch();
    }

    // Main-clip starts on the player object `label`, oldest first.
    std::vector<std::string> Plays(const std::string& label) const { return Clips(label, vex::AudioEventKind::Play); }
    std::vector<std::string> OneShots(const std::string& label) const {
        return Clips(label, vex::AudioEventKind::PlayOneShot);
    }
    std::vector<float> OneShotVolumes(const std::string& label) const {
        std::vector<float> out;
        for (const vex::AudioEvent& e : recorder->events())
            if (e.kind == vex::AudioEventKind::PlayOneShot && e.sourceLabel == label) out.push_back(e.volume);
        return out;
    }
    int PlayCount(const std::string& label) const {
        return static_cast<int>(Plays(label).size() + OneShots(label).size());
    }

    static vex::AudioSource* MusicSource() { return SoundAndMusic::instance->musicManager->audioSource.Get(); }
    static vex::AudioSource* WaveSource() { return SoundAndMusic::instance->musicManager->otherAudioSource.Get(); }

    vex::test::TempDir dir;
    vex::NullAudioBackend* recorder = nullptr;

private:
    std::vector<std::string> Clips(const std::string& label, vex::AudioEventKind kind) const {
        std::vector<std::string> out;
        for (const vex::AudioEvent& e : recorder->events())
            if (e.kind == kind && e.sourceLabel == label) out.push_back(e.clip);
        return out;
    }
    std::string savedDir_;
};

}  // namespace vexgame::test

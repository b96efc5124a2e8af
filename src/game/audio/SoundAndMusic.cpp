/*
 * Sets up the game's audio when it wakes, then hands each request on to one of the players below
 * it. Awake settles which copy serves, looks up the music, effect and general players and runs the
 * first-run step; the power-up and tutorial players are looked up when a call first needs them. A
 * request whose player was not found does nothing, so callers need to check no more than the
 * instance.
 */
#include "game/audio/SoundAndMusic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/time/Time.h"
#include "game/audio/MusicManager.h"
#include "game/audio/OtherSounds.h"
#include "game/audio/SoundManager.h"
#include "game/run/Constants.h"
#include "game/run/Storage.h"

namespace vexgame {

void SoundAndMusic::Awake() {
    // Both settings are global and come before the duplicate test, so a later copy applies the
    // same values again.
    vex::Time::SetTargetFrameRate(30);
    vex::Time::SetSleepTimeout(vex::Time::kSleepNever);
    Singleton<SoundAndMusic>::Awake();
    if (instance != this) {
        // A duplicate: its players must not wake (nor start the music) before it goes.
        gameObject()->SetActive(false);
        return;
    }
    if (vex::Transform* music = transform()->Find("Music")) musicManager = music->gameObject()->GetComponent<MusicManager>();
    soundManager = GetComponentInChildren<SoundManager>(true);
    otherSounds = ChildSounds("OtherSounds");
    FirstRunPreferences();
}

void SoundAndMusic::FirstRunPreferences() {
    // A fresh start is stored as one: all of the first values, or none of them.
    Storage::Transaction firstRun;
    // Either number above 14 is enough. Wave index 15 with no boss killed is wiped; wave index 14
    // and record 14, or one killed boss, keeps the save.
    const bool oldSave = vex::Prefs::GetInt(Constants::waveIndex) > 14 || vex::Prefs::GetInt(Constants::lastReachedWave) > 14;
    if (oldSave && vex::Prefs::GetInt(Constants::killedBossCount) <= 0) {
        vex::Log::Info("A save of an old version was found; starting afresh.");
        RemoveLocalData();
    }
    // A wipe above deletes this marker too, so the same call goes on to write the defaults. Where
    // the marker is still set, nothing has been written and the return needs no commit.
    if (vex::Prefs::GetInt(kFirstKey) != 0) return;
    vex::Prefs::SetInt(Constants::gemCount, 1);
    vex::Prefs::SetInt(Constants::coinCount, 100);
    vex::Prefs::SetInt(Constants::music, 1);
    vex::Prefs::SetInt(Constants::sound, 1);
    vex::Prefs::SetFloat(Constants::hardness, 1.0f);
    vex::Prefs::SetInt(kFirstKey, 1);
    firstRun.Commit();
}

// Writes no defaults itself. The first-run marker goes with the other keys, so the next
// FirstRunPreferences fills them in again.
void SoundAndMusic::RemoveLocalData() {
    vex::Prefs::DeleteAll();
    for (const char* record : {"TowerLevelDatas", "AchivementDatas", "PowerUpDatas", "BarrierDatas"}) Storage::RemoveData(record);
}

// Null when no child has that name; callers test the result before using it.
OtherSounds* SoundAndMusic::ChildSounds(std::string_view childName) {
    vex::Transform* child = transform()->Find(childName);
    return child ? child->gameObject()->GetComponent<OtherSounds>() : nullptr;
}

OtherSounds* SoundAndMusic::powerUpSounds() {
    // A failed lookup is not remembered: the search runs again on each call until it finds the
    // child.
    if (!_powerUpSounds) _powerUpSounds = ChildSounds("PowerUpSounds");
    return _powerUpSounds.Get();
}

OtherSounds* SoundAndMusic::tutorialSounds() {
    if (!_tutorialSounds) _tutorialSounds = ChildSounds("TutorialSounds");
    return _tutorialSounds.Get();
}

void SoundAndMusic::PlayMusic(int id) {
    if (musicManager) musicManager->PlaySound(id);
}

void SoundAndMusic::SetMusicState(bool waveIsActive) {
    if (musicManager) musicManager->SetMusicsState(waveIsActive);
}

void SoundAndMusic::SetMusicVolume(float volume) {
    if (musicManager) musicManager->SetMusicVolume(volume);
}

void SoundAndMusic::CheckMusicSettings() {
    if (musicManager) musicManager->CheckMusicState();
}

void SoundAndMusic::CheckSoundSettings() {
    if (soundManager) soundManager->CheckSoundSettings();
    if (otherSounds) otherSounds->CheckSoundSettings();
    // Going through the getters finds these two players now if no earlier call did.
    if (OtherSounds* p = powerUpSounds()) p->CheckSoundSettings();
    if (OtherSounds* t = tutorialSounds()) t->CheckSoundSettings();
}

void SoundAndMusic::PlaySoundEffect(int id) {
    if (soundManager) soundManager->PlaySound(id);
}

void SoundAndMusic::PlaySoundEffectOneShot(int id, float volume) {
    if (soundManager) soundManager->PlaySoundEffectOneShot(id, volume);
}

void SoundAndMusic::PlayOtherSoundEffect(int id) {
    if (otherSounds) otherSounds->PlaySound(id);
}

void SoundAndMusic::PlayRandomCoinSound(float volume) {
    if (otherSounds) otherSounds->PlayRandomCoinSound(volume);
}

void SoundAndMusic::PlayRandomDeathSound(float volume) {
    if (otherSounds) otherSounds->PlayRandomDeathSound(volume);
}

void SoundAndMusic::PlayPowerUpSoundEffect(int id) {
    if (OtherSounds* p = powerUpSounds()) p->PlaySound(id);
}

void SoundAndMusic::StopPowerUpSound() {
    if (OtherSounds* p = powerUpSounds()) p->Stop();
}

void SoundAndMusic::PlayRandomArrowSound(float volume) {
    if (OtherSounds* p = powerUpSounds()) p->PlayRandomArrowSound(volume);
}

void SoundAndMusic::PlayPowerUpSoundOneShot(int id, float volume) {
    if (OtherSounds* p = powerUpSounds()) p->PlayPowerUpSoundOneShot(id, volume);
}

void SoundAndMusic::PlayRandomTutorialSound() {
    if (OtherSounds* t = tutorialSounds()) t->PlayTutorialSounds(0);
    // The dip does not depend on the voice: the music drops to 0.2 even when no tutorial player
    // was found.
    SetMusicVolume(0.2f);
}

// Leaves the music volume alone, so after PlayRandomTutorialSound it stays lowered until
// FinishTutorialSounds.
void SoundAndMusic::StopTutorialSound() {
    if (OtherSounds* t = tutorialSounds()) t->StopTutorialSounds();
}

void SoundAndMusic::FinishTutorialSounds() {
    if (OtherSounds* t = tutorialSounds()) t->StopTutorialSounds();
    SetMusicVolume(1.0f);
}

}  // namespace vexgame

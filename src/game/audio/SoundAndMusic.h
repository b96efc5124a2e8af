#pragma once
// SoundAndMusic: the audio facade the whole game calls through its static `instance`. It
// owns the players on its children: the music player (child "Music"), the plain effect
// player (the first SoundManager below it), and three OtherSounds: general sounds (child
// "OtherSounds"), power-up sounds ("PowerUpSounds") and the tutorial character's voice
// ("TutorialSounds"). Every operation forwards to one of them; every play does nothing
// while its switch ("Music", "Sound") is off.
//
// Its set-up also fixes the frame rate at 30, keeps the screen awake, wipes a save left by
// an old version of the game (a wave index or record above 14 with no boss ever killed:
// every preference key and the four saved records) and writes the first-run defaults (100
// coins, 1 gem, music and sound on, difficulty 1.0, then "First" = 1). Built persistent, the
// first copy survives scene loads; a later copy switches itself off at once and goes at the
// end of the frame, running none of that set-up (its players never wake).
//
// The clip tables are scene content: see SoundAndMusicPrefab.
#include <string_view>

#include "engine/core/Ref.h"
#include "game/run/Singleton.h"

namespace vexgame {

class MusicManager;
class OtherSounds;
class SoundManager;

class SoundAndMusic : public Singleton<SoundAndMusic> {
public:
    // The integer key that marks that the first-run defaults were written.
    static constexpr std::string_view kFirstKey = "First";

    vex::Ref<MusicManager> musicManager;
    vex::Ref<SoundManager> soundManager;
    vex::Ref<OtherSounds> otherSounds;

    // Music: -1 silences both music sources (the base tower fell) until the switch is checked again.
    void PlayMusic(int id);
    // A wave starts (true) or ends (false): the wave music under the turned-down main music.
    void SetMusicState(bool waveIsActive);
    void SetMusicVolume(float volume);
    // Re-read the switches (the settings panel, at its start and after each toggle).
    void CheckMusicSettings();
    void CheckSoundSettings();

    // The effect player: 0 base tower destroyed, 1 its explosion, 2 wave completed or boss
    // killed, 4 base tower hit.
    void PlaySoundEffect(int id);
    void PlaySoundEffectOneShot(int id, float volume);
    // The general sounds.
    void PlayOtherSoundEffect(int id);
    void PlayRandomCoinSound(float volume);
    void PlayRandomDeathSound(float volume);
    // The power-up sounds: 0-2 arrows, 3 tower boost, 4 the long thunder, 5 meteor impact.
    void PlayPowerUpSoundEffect(int id);
    void StopPowerUpSound();
    void PlayRandomArrowSound(float volume);
    void PlayPowerUpSoundOneShot(int id, float volume);
    // The tutorial character starts talking (the music dips to 0.2), stops, or is done
    // talking for good (the music back to 1).
    void PlayRandomTutorialSound();
    void StopTutorialSound();
    void FinishTutorialSounds();

    // Deletes every preference key and the four saved records (towers, achievements,
    // power-ups, barriers).
    static void RemoveLocalData();

    // The power-up and tutorial players, found on first use.
    OtherSounds* powerUpSounds();
    OtherSounds* tutorialSounds();

protected:
    void Awake() override;

private:
    void FirstRunPreferences();
    OtherSounds* ChildSounds(std::string_view childName);

    vex::Ref<OtherSounds> _powerUpSounds;
    vex::Ref<OtherSounds> _tutorialSounds;
};

}  // namespace vexgame

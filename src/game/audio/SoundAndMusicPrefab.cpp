/*
 * Builds the audio tree in code: the facade's object on top and, below it, the players, each with
 * its own audio source and clip list. Child names and clip order are a contract with the callers:
 * SoundAndMusic finds four of the players by name, and clips are asked for by their position in
 * the list.
 */
#include "game/audio/SoundAndMusicPrefab.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/MusicManager.h"
#include "game/audio/OtherSounds.h"
#include "game/audio/SoundAndMusic.h"
#include "game/audio/SoundManager.h"

namespace vexgame {
namespace {

std::vector<std::shared_ptr<vex::AudioClip>> Clips(std::initializer_list<const char*> names) {
    const vex::AudioLibrary& library = vex::AudioLibrary::Shared();
    std::vector<std::shared_ptr<vex::AudioClip>> clips;
    clips.reserve(names.size());
    // Keeps the order of the names, so the first name becomes id 0.
    for (const char* name : names) clips.push_back(library.Get(name));
    return clips;
}

// A child object with its own audio source, silent until asked.
vex::GameObject* Player(const char* name, vex::Transform* parent, bool loop) {
    vex::GameObject* go = vex::GameObject::Create(name, parent);
    // The source goes on the same object as the player component, which is where
    // SoundManager::Awake looks for it.
    vex::AudioSource* source = go->AddComponent<vex::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetLoop(loop);
    return go;
}

OtherSounds* AddOtherSounds(const char* name, vex::Transform* parent, bool loop,
                            std::vector<std::shared_ptr<vex::AudioClip>> clips) {
    OtherSounds* player = Player(name, parent, loop)->AddComponent<OtherSounds>();
    player->sounds = std::move(clips);
    return player;
}

}  // namespace

vex::GameObject* SoundAndMusicPrefab(vex::Transform* parent) {
    // The players wake after the facade, which writes the first-run switches they read.
    vex::ConstructionScope scope;
    vex::GameObject* root = vex::GameObject::Create("SoundAndMusic", parent);
    // Set while the scope is still open, so the flag is in place before the facade wakes.
    root->AddComponent<SoundAndMusic>()->isPersistant = true;
    vex::Transform* t = root->transform();

    vex::GameObject* music = Player("Music", t, true);
    // A second source below the music player lets the wave track sound together with the main one.
    Player("WaveMusic", music->transform(), true);
    music->AddComponent<MusicManager>()->musics = Clips({"music_calm", "music_battle"});

    // The facade finds this player by its component type, so the child's name is not used for the
    // lookup.
    Player("Sounds", t, false)->AddComponent<SoundManager>()->sounds =
        Clips({"game_over", "explosion_large", "level_up", "gem_sparkle", "hit_cannon"});

    AddOtherSounds("OtherSounds", t, false,
                   Clips({"coin_1", "coin_2", "coin_3", "coin_4", "coin_5", "hit_arrow", "hit_magic", "hit_cannon",
                          "hit_ice", "hit_poison", "hit_electric", "explosion_medium"}));
    // Unlike the other effect players, this source loops, which is why the facade offers
    // StopPowerUpSound.
    AddOtherSounds("PowerUpSounds", t, true,
                   Clips({"whoosh_1", "whoosh_2", "whoosh_3", "gem_sparkle", "thunder", "explosion_medium"}));
    AddOtherSounds("TutorialSounds", t, false,
                   Clips({"voice_1", "voice_2", "voice_3", "voice_4", "voice_5", "voice_6"}));
    return root;
}

}  // namespace vexgame

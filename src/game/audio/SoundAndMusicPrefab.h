#pragma once
// The audio facade's object template: the SoundAndMusic object (persistent) with its five
// players and the game's synthesised clips in the slots the game plays them by:
//   Music           0 music_calm (main music), 1 music_battle (wave music); child "WaveMusic"
//                   holds the wave music's source. Both loop.
//   Sounds          0 game_over (base tower destroyed), 1 explosion_large (its explosion),
//                   2 level_up (wave completed, boss killed), 3 gem_sparkle (unused slot),
//                   4 hit_cannon (base tower hit)
//   OtherSounds     0-4 coin_1..coin_5; 5-11 enemy deaths: hit_arrow, hit_magic, hit_cannon,
//                   hit_ice, hit_poison, hit_electric, explosion_medium
//   PowerUpSounds   0-2 whoosh_1..whoosh_3 (arrows), 3 gem_sparkle (tower boost),
//                   4 thunder (lightning, loops until stopped), 5 explosion_medium (meteor)
//   TutorialSounds  voice_1..voice_6 (the character's babble, spoken in turn)
// The splash scene places it; any scene may place it too, its copy removes itself.
#include "engine/core/GameObject.h"

namespace vexgame {

// Builds the tree under `parent` (a root object when null) and returns the facade's object.
vex::GameObject* SoundAndMusicPrefab(vex::Transform* parent = nullptr);

}  // namespace vexgame

#pragma once
// The recipes of the game's two music loops: a calm one for the menu and idle moments and a
// driving one for waves. Both are simple chiptune (lead, arpeggio, bass and drums from
// oscillators and noise) written on a wrapping tape, so each loops without a seam.
#include <memory>
#include <string>

namespace vex {

class AudioClip;

class MusicRecipes {
public:
    // 8 bars at 90 beats a minute (about 21 s), stereo.
    static std::shared_ptr<AudioClip> CalmLoop(std::string name);
    // 16 bars at 140 beats a minute (about 27 s), stereo.
    static std::shared_ptr<AudioClip> BattleLoop(std::string name);
};

}  // namespace vex

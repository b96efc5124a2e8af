#pragma once
// The game's sound library: every clip is synthesised here (there is no recorded audio on
// disk), each the first time it is used, and found by name. Names, by family:
//   coin_1 .. coin_5            bright two-note coin chimes
//   hit_arrow, hit_magic, hit_cannon, hit_ice, hit_poison, hit_electric
//   explosion_large (the base tower), explosion_medium (a meteor)
//   whoosh_1 .. whoosh_3        arrows flying by
//   thunder                     a crack and a long rumble
//   voice_1 .. voice_6          the tutorial character's babble
//   click_1, click_2            buttons
//   level_up, gem_sparkle, game_over, boss_roar
//   music_calm, music_battle    seamless loops (menu and idle; waves)
// Building is deterministic: two libraries hold the same samples.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vex {

class AudioClip;

class AudioLibrary {
public:
    // Lists every clip; none is synthesised yet.
    AudioLibrary();
    // Synthesises every clip not made yet (a fraction of a second), as a program with a
    // sound device does at start, so no clip is made mid-battle.
    void SynthesiseAll() const;

    // The clip of that name, or nullptr (with a warning) if there is none.
    std::shared_ptr<AudioClip> Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    // The clips whose names start with `prefix`, in their numbered order ("coin_" gives five).
    std::vector<std::shared_ptr<AudioClip>> Family(std::string_view prefix) const;
    // Every clip, in the order listed above.
    const std::vector<std::shared_ptr<AudioClip>>& clips() const { return clips_; }
    // Seconds the listing took when this library was built (wall clock; for the app's own
    // start-up report, never for tests).
    double buildSeconds() const { return buildSeconds_; }

    // The program's one library, built on first use and immutable afterwards.
    static const AudioLibrary& Shared();

private:
    std::vector<std::shared_ptr<AudioClip>> clips_;
    double buildSeconds_ = 0;
};

}  // namespace vex

/*
 * Holds the game's named sounds as a list of lazy clips, each pairing a name with a recipe from
 * EffectRecipes or MusicRecipes. The constructor only registers them; synthesis happens when a
 * clip's data is first read, or for the whole list in SynthesiseAll. Lookups compare names alone,
 * so finding a clip does not synthesise it.
 */
#include "engine/audio/AudioLibrary.h"

#include <chrono>

#include "engine/audio/AudioClip.h"
#include "engine/audio/EffectRecipes.h"
#include "engine/audio/MusicRecipes.h"
#include "engine/core/Log.h"

namespace vex {
namespace {
// Names count from 1 while recipes count from 0: ("coin_", 0) gives "coin_1".
std::string Numbered(const char* stem, int i) { return std::string(stem) + std::to_string(i + 1); }
}  // namespace

AudioLibrary::AudioLibrary() {
    const auto started = std::chrono::steady_clock::now();
    // Each clip is made from its recipe the first time it is used.
    auto add = [this](std::string name, auto recipe) {
        // The name and recipe are captured by value because they run long after this constructor's
        // locals are gone. The same name goes to the shell and to the recipe.
        clips_.push_back(AudioClip::Lazy(name, [name, recipe] { return recipe(name); }));
    };
    for (int i = 0; i < EffectRecipes::kCoinVariants; ++i)
        add(Numbered("coin_", i), [i](std::string n) { return EffectRecipes::CoinChime(i, std::move(n)); });
    add("hit_arrow", [](std::string n) { return EffectRecipes::ArrowHit(std::move(n)); });
    add("hit_magic", [](std::string n) { return EffectRecipes::MagicHit(std::move(n)); });
    add("hit_cannon", [](std::string n) { return EffectRecipes::CannonHit(std::move(n)); });
    add("hit_ice", [](std::string n) { return EffectRecipes::IceHit(std::move(n)); });
    add("hit_poison", [](std::string n) { return EffectRecipes::PoisonHit(std::move(n)); });
    add("hit_electric", [](std::string n) { return EffectRecipes::ElectricHit(std::move(n)); });
    add("explosion_large", [](std::string n) { return EffectRecipes::Explosion(true, std::move(n)); });
    add("explosion_medium", [](std::string n) { return EffectRecipes::Explosion(false, std::move(n)); });
    for (int i = 0; i < EffectRecipes::kWhooshVariants; ++i)
        add(Numbered("whoosh_", i), [i](std::string n) { return EffectRecipes::ArrowWhoosh(i, std::move(n)); });
    add("thunder", [](std::string n) { return EffectRecipes::Thunder(std::move(n)); });
    for (int i = 0; i < EffectRecipes::kVoiceVariants; ++i)
        add(Numbered("voice_", i), [i](std::string n) { return EffectRecipes::VoiceBabble(i, std::move(n)); });
    for (int i = 0; i < EffectRecipes::kClickVariants; ++i)
        add(Numbered("click_", i), [i](std::string n) { return EffectRecipes::ButtonClick(i, std::move(n)); });
    add("level_up", [](std::string n) { return EffectRecipes::LevelUpFanfare(std::move(n)); });
    add("gem_sparkle", [](std::string n) { return EffectRecipes::GemSparkle(std::move(n)); });
    add("game_over", [](std::string n) { return EffectRecipes::GameOverSting(std::move(n)); });
    add("boss_roar", [](std::string n) { return EffectRecipes::BossRoar(std::move(n)); });
    add("music_calm", [](std::string n) { return MusicRecipes::CalmLoop(std::move(n)); });
    add("music_battle", [](std::string n) { return MusicRecipes::BattleLoop(std::move(n)); });
    // Covers registration only, since no recipe has run yet.
    buildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void AudioLibrary::SynthesiseAll() const {
    // The frame count is discarded; asking for it is what forces the recipe to run. Clips already
    // made are left as they are.
    for (const auto& clip : clips_) clip->frames();
}

// Exact, case-sensitive search in the order added. An unknown name logs a warning and gives null,
// so callers must check the result.
std::shared_ptr<AudioClip> AudioLibrary::Get(std::string_view name) const {
    for (const auto& clip : clips_)
        if (clip->name() == name) return clip;
    Log::Warning("Audio: no clip named '" + std::string(name) + "'");
    return nullptr;
}

// The same search as Get without the warning, for names that may well be absent.
bool AudioLibrary::Has(std::string_view name) const {
    for (const auto& clip : clips_)
        if (clip->name() == name) return true;
    return false;
}

std::vector<std::shared_ptr<AudioClip>> AudioLibrary::Family(std::string_view prefix) const {
    std::vector<std::shared_ptr<AudioClip>> out;
    // Matches the start of the name: "hit_" gives the six hit clips in the order added, and an
    // empty prefix gives the whole list. A name shorter than the prefix does not match. No match
    // gives an empty vector and no warning.
    for (const auto& clip : clips_)
        if (clip->name().compare(0, prefix.size(), prefix) == 0) out.push_back(clip);
    return out;
}

const AudioLibrary& AudioLibrary::Shared() {
    // Built on the first call and shared by later ones, so a clip synthesised for one user is
    // ready for the next.
    static const AudioLibrary library;
    return library;
}

}  // namespace vex

#include "engine/audio/AudioLibrary.h"

#include <chrono>

#include "engine/audio/AudioClip.h"
#include "engine/audio/EffectRecipes.h"
#include "engine/audio/MusicRecipes.h"
#include "engine/core/Log.h"

namespace vex {
namespace {
std::string Numbered(const char* stem, int i) { return std::string(stem) + std::to_string(i + 1); }
}  // namespace

AudioLibrary::AudioLibrary() {
    const auto started = std::chrono::steady_clock::now();
    auto add = [this](std::shared_ptr<AudioClip> clip) {
        if (clip) clips_.push_back(std::move(clip));
    };
    for (int i = 0; i < EffectRecipes::kCoinVariants; ++i) add(EffectRecipes::CoinChime(i, Numbered("coin_", i)));
    add(EffectRecipes::ArrowHit("hit_arrow"));
    add(EffectRecipes::MagicHit("hit_magic"));
    add(EffectRecipes::CannonHit("hit_cannon"));
    add(EffectRecipes::IceHit("hit_ice"));
    add(EffectRecipes::PoisonHit("hit_poison"));
    add(EffectRecipes::ElectricHit("hit_electric"));
    add(EffectRecipes::Explosion(true, "explosion_large"));
    add(EffectRecipes::Explosion(false, "explosion_medium"));
    for (int i = 0; i < EffectRecipes::kWhooshVariants; ++i) add(EffectRecipes::ArrowWhoosh(i, Numbered("whoosh_", i)));
    add(EffectRecipes::Thunder("thunder"));
    for (int i = 0; i < EffectRecipes::kVoiceVariants; ++i) add(EffectRecipes::VoiceBabble(i, Numbered("voice_", i)));
    for (int i = 0; i < EffectRecipes::kClickVariants; ++i) add(EffectRecipes::ButtonClick(i, Numbered("click_", i)));
    add(EffectRecipes::LevelUpFanfare("level_up"));
    add(EffectRecipes::GemSparkle("gem_sparkle"));
    add(EffectRecipes::GameOverSting("game_over"));
    add(EffectRecipes::BossRoar("boss_roar"));
    add(MusicRecipes::CalmLoop("music_calm"));
    add(MusicRecipes::BattleLoop("music_battle"));
    buildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

std::shared_ptr<AudioClip> AudioLibrary::Get(std::string_view name) const {
    for (const auto& clip : clips_)
        if (clip->name() == name) return clip;
    Log::Warning("Audio: no clip named '" + std::string(name) + "'");
    return nullptr;
}

bool AudioLibrary::Has(std::string_view name) const {
    for (const auto& clip : clips_)
        if (clip->name() == name) return true;
    return false;
}

std::vector<std::shared_ptr<AudioClip>> AudioLibrary::Family(std::string_view prefix) const {
    std::vector<std::shared_ptr<AudioClip>> out;
    for (const auto& clip : clips_)
        if (clip->name().compare(0, prefix.size(), prefix) == 0) out.push_back(clip);
    return out;
}

const AudioLibrary& AudioLibrary::Shared() {
    static const AudioLibrary library;
    return library;
}

}  // namespace vex

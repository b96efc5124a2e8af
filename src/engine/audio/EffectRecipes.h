#pragma once
// The recipes of the game's short sound effects (coins, hits, explosions, whooshes, thunder,
// the tutorial character's babble, clicks, fanfares, stings, the boss roar). Each call
// synthesises one clip from scratch; the sound library calls them once at start-up.
#include <memory>
#include <string>

namespace vex {

class AudioClip;

class EffectRecipes {
public:
    static constexpr int kCoinVariants = 5;
    static constexpr int kWhooshVariants = 3;
    static constexpr int kVoiceVariants = 6;
    static constexpr int kClickVariants = 2;

    // A bright two-note ping; variant 0 .. kCoinVariants-1.
    static std::shared_ptr<AudioClip> CoinChime(int variant, std::string name);
    static std::shared_ptr<AudioClip> ArrowHit(std::string name);
    static std::shared_ptr<AudioClip> MagicHit(std::string name);
    static std::shared_ptr<AudioClip> CannonHit(std::string name);
    static std::shared_ptr<AudioClip> IceHit(std::string name);
    static std::shared_ptr<AudioClip> PoisonHit(std::string name);
    static std::shared_ptr<AudioClip> ElectricHit(std::string name);
    // Large: the base tower falling; small: a meteor landing.
    static std::shared_ptr<AudioClip> Explosion(bool large, std::string name);
    static std::shared_ptr<AudioClip> ArrowWhoosh(int variant, std::string name);
    static std::shared_ptr<AudioClip> Thunder(std::string name);
    // A few syllables of a small creature's chatter; variant 0 .. kVoiceVariants-1.
    static std::shared_ptr<AudioClip> VoiceBabble(int variant, std::string name);
    static std::shared_ptr<AudioClip> ButtonClick(int variant, std::string name);
    static std::shared_ptr<AudioClip> LevelUpFanfare(std::string name);
    static std::shared_ptr<AudioClip> GemSparkle(std::string name);
    static std::shared_ptr<AudioClip> GameOverSting(std::string name);
    static std::shared_ptr<AudioClip> BossRoar(std::string name);
};

}  // namespace vex

#pragma once
// GameData: the four balance values that can be changed from outside without a new release
// (tower upgrade costs, enemy health, barrier health, the extra-gift period). Held by
// GameDataController; its JSON form (these field names, in this order) is also the remote
// tuning value "GameData".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vexgame {

struct GameData {
    float towerUpgradeMultiplier = 1.35f;
    float enemyHealthMultiplier = 1.07f;
    float barrierMaxHealth = 50.0f;
    int extraGiftLevelPeriod = 5;

    bool operator==(const GameData&) const = default;

    // A complete record from JSON text: all four fields present and numeric (the period a
    // whole number). Nothing, with the reason in `why`, for anything else.
    static std::optional<GameData> FromJsonText(std::string_view text, std::string* why = nullptr);
    static std::optional<GameData> FromJson(const nlohmann::ordered_json& json, std::string* why = nullptr);

    // The accepted range of each value, inclusive. Outside them the game breaks: a health
    // multiplier of 0 kills every enemy at once, a huge one overflows, a negative upgrade
    // multiplier makes upgrades pay, a period of 0 offers a gift every wave.
    static constexpr float kTowerUpgradeMultiplierMin = 1.0f, kTowerUpgradeMultiplierMax = 3.0f;
    static constexpr float kEnemyHealthMultiplierMin = 1.0f, kEnemyHealthMultiplierMax = 2.0f;
    static constexpr float kBarrierMaxHealthMin = 1.0f, kBarrierMaxHealthMax = 100000.0f;
    static constexpr int kExtraGiftLevelPeriodMin = 1, kExtraGiftLevelPeriodMax = 1000;

    // `proposed` with every value outside its range replaced by the one in `previous`; each
    // replacement adds one line to `reasons` naming the field, the refused value and the range.
    static GameData WithinRanges(const GameData& proposed, const GameData& previous, std::vector<std::string>* reasons);
};

// Floats are written in their shortest decimal form (1.35, not 1.3500000238418579).
void to_json(nlohmann::ordered_json& json, const GameData& data);
// Throws nlohmann's type_error/out_of_range for an incomplete or wrongly typed record.
void from_json(const nlohmann::ordered_json& json, GameData& data);

}  // namespace vexgame

#include "game/run/GameData.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"

namespace vexgame {
namespace {

// The double whose decimal text is the float's shortest round-trip form.
double Shortest(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

constexpr const char* kFields[] = {"towerUpgradeMultiplier", "enemyHealthMultiplier", "barrierMaxHealth",
                                   "extraGiftLevelPeriod"};

}  // namespace

void to_json(nlohmann::ordered_json& json, const GameData& data) {
    json = nlohmann::ordered_json::object();
    json[kFields[0]] = Shortest(data.towerUpgradeMultiplier);
    json[kFields[1]] = Shortest(data.enemyHealthMultiplier);
    json[kFields[2]] = Shortest(data.barrierMaxHealth);
    json[kFields[3]] = data.extraGiftLevelPeriod;
}

void from_json(const nlohmann::ordered_json& json, GameData& data) {
    std::string why;
    std::optional<GameData> parsed = GameData::FromJson(json, &why);
    if (!parsed) throw nlohmann::ordered_json::type_error::create(302, why, &json);
    data = *parsed;
}

std::optional<GameData> GameData::FromJson(const nlohmann::ordered_json& json, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<GameData> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (!json.is_object()) return fail("the value is not a JSON object");
    for (const char* field : kFields) {
        auto it = json.find(field);
        if (it == json.end()) return fail(std::string("the field \"") + field + "\" is missing");
        if (!it->is_number()) return fail(std::string("the field \"") + field + "\" is not a number");
    }
    GameData data;
    const auto& period = json.at(kFields[3]);
    if (!period.is_number_integer()) return fail("the field \"extraGiftLevelPeriod\" is not a whole number");
    if (period.is_number_unsigned() ? period.get<unsigned long long>() > 2147483647ull
                                    : (period.get<long long>() > 2147483647ll || period.get<long long>() < -2147483647ll - 1))
        return fail("the field \"extraGiftLevelPeriod\" is out of range");
    float values[3];
    for (int i = 0; i < 3; ++i) {
        double v = json.at(kFields[i]).get<double>();
        float f = static_cast<float>(v);
        if (!std::isfinite(f)) return fail(std::string("the field \"") + kFields[i] + "\" is out of range");
        values[i] = f;
    }
    data.towerUpgradeMultiplier = values[0];
    data.enemyHealthMultiplier = values[1];
    data.barrierMaxHealth = values[2];
    data.extraGiftLevelPeriod = static_cast<int>(period.get<long long>());
    return data;
}

std::optional<GameData> GameData::FromJsonText(std::string_view text, std::string* why) {
    std::string parseError;
    std::optional<nlohmann::ordered_json> json = vex::Json::Parse(text, &parseError);
    if (!json) {
        if (why) *why = "the value is not JSON (" + parseError + ")";
        return std::nullopt;
    }
    return FromJson(*json, why);
}

}  // namespace vexgame

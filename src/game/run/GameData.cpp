/*
 * Turns the tuning record into JSON and back, and bounds incoming values. Text goes through
 * FromJsonText into FromJson, which returns either a full record or nothing with a reason;
 * from_json wraps the same path and throws instead. FromJson refuses only numbers a float or int
 * cannot hold, so WithinRanges has to follow it to keep the values inside their limits.
 */
#include "game/run/GameData.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"

namespace vexgame {
namespace {

// The double whose decimal text is the float's shortest round-trip form.
double Shortest(float value) {
    char buffer[32];
    // The last byte is held back for the terminator strtod needs. 1.35f becomes "1.35" and then
    // the double 1.35, while a plain cast would give 1.3500000238418579.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

// The order matters: entries 0 to 2 are read as floats in a loop, and entry 3 is the whole-number
// period.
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
    // Reached only with a full record, so a throw leaves data as it was.
    data = *parsed;
}

std::optional<GameData> GameData::FromJson(const nlohmann::ordered_json& json, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<GameData> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (!json.is_object()) return fail("the value is not a JSON object");
    // Checking presence and type first means the at() and get() calls below find what they expect.
    // Extra fields are ignored.
    for (const char* field : kFields) {
        auto it = json.find(field);
        if (it == json.end()) return fail(std::string("the field \"") + field + "\" is missing");
        if (!it->is_number()) return fail(std::string("the field \"") + field + "\" is not a number");
    }
    GameData data;
    const auto& period = json.at(kFields[3]);
    if (!period.is_number_integer()) return fail("the field \"extraGiftLevelPeriod\" is not a whole number");
    // Unsigned numbers are compared as unsigned: 18446744073709551615 read as signed would be -1
    // and pass. A period written 5.0 has already been refused, being a float to the parser.
    if (period.is_number_unsigned() ? period.get<unsigned long long>() > 2147483647ull
                                    : (period.get<long long>() > 2147483647ll || period.get<long long>() < -2147483647ll - 1))
        return fail("the field \"extraGiftLevelPeriod\" is out of range");
    float values[3];
    for (int i = 0; i < 3; ++i) {
        double v = json.at(kFields[i]).get<double>();
        float f = static_cast<float>(v);
        // Tested after narrowing, since 1e39 is finite as a double but not as a float.
        if (!std::isfinite(f)) return fail(std::string("the field \"") + kFields[i] + "\" is out of range");
        values[i] = f;
    }
    data.towerUpgradeMultiplier = values[0];
    data.enemyHealthMultiplier = values[1];
    data.barrierMaxHealth = values[2];
    data.extraGiftLevelPeriod = static_cast<int>(period.get<long long>());
    return data;
}

namespace {

std::string Text(float value) {
    // Whole values print plainly; 100000 would otherwise come out as "1e+05". The size limit keeps
    // the cast in range and leaves infinity to to_chars.
    if (value == std::trunc(value) && std::fabs(value) < 1e9f) return std::to_string(static_cast<long long>(value));
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

template <class T>
void KeepInRange(T& value, T previous, T low, T high, const char* field, std::vector<std::string>* reasons) {
    // NaN fails both comparisons, so it is replaced too. The previous value is not checked itself.
    if (value >= low && value <= high) return;
    if (reasons) {
        auto show = [](T v) {
            if constexpr (std::is_same_v<T, float>) return Text(v);
            else return std::to_string(v);
        };
        // Built before value is overwritten, for example "enemyHealthMultiplier 0 is outside 1..2,
        // keeping 1.07".
        reasons->push_back(std::string(field) + " " + show(value) + " is outside " + show(low) + ".." + show(high) +
                           ", keeping " + show(previous));
    }
    value = previous;
}

}  // namespace

GameData GameData::WithinRanges(const GameData& proposed, const GameData& previous, std::vector<std::string>* reasons) {
    // Each value is judged alone, so one refused field does not hold back the others.
    GameData out = proposed;
    KeepInRange(out.towerUpgradeMultiplier, previous.towerUpgradeMultiplier, kTowerUpgradeMultiplierMin,
                kTowerUpgradeMultiplierMax, kFields[0], reasons);
    KeepInRange(out.enemyHealthMultiplier, previous.enemyHealthMultiplier, kEnemyHealthMultiplierMin,
                kEnemyHealthMultiplierMax, kFields[1], reasons);
    KeepInRange(out.barrierMaxHealth, previous.barrierMaxHealth, kBarrierMaxHealthMin, kBarrierMaxHealthMax, kFields[2],
                reasons);
    KeepInRange(out.extraGiftLevelPeriod, previous.extraGiftLevelPeriod, kExtraGiftLevelPeriodMin,
                kExtraGiftLevelPeriodMax, kFields[3], reasons);
    return out;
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

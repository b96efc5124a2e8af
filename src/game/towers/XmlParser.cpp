/*
 * Turns XML level tables into typed upgrade rows. The Get functions load a text by resource name
 * and pass it to a Parse function, which takes the data rows from ReadDataRows and reads each
 * column through NumberIn. Loading and parsing are separate, so a table can also be parsed from a
 * text already in memory. A missing or unreadable table ends as an empty list with a warning, and
 * a bad cell as a number inside its range.
 */
#include "game/towers/XmlParser.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/io/Resources.h"

namespace vexgame {
namespace {

// The text of the level table `name` from the resources; nothing (logged) when it is absent.
std::optional<std::string> LoadTable(const std::string& name) {
    std::optional<std::string> text = vex::Resources::LoadText(name);
    if (!text) vex::Log::Warning("Level table " + name + " is missing");
    return text;
}

}  // namespace

std::vector<vex::XmlRow> XmlParser::ReadDataRows(std::string_view text, std::string_view nameForLog) {
    vex::XmlTable table = vex::Xml::ReadTable(text, "item");
    // A document with an error is dropped whole; rows read before the error are not used.
    if (table.error) {
        vex::Log::Warning("Level table " + std::string(nameForLog) + " is not readable: " + *table.error);
        return {};
    }
    // The first item names the columns.
    if (!table.rows.empty()) table.rows.erase(table.rows.begin());
    // The rows are a member of a local, which a plain return would copy; the move hands over their
    // storage.
    return std::move(table.rows);
}

double XmlParser::Number(const vex::XmlRow& row, std::string_view column) {
    std::optional<double> value = vex::Xml::ParseNumber(vex::Xml::Column(row, column));
    return value ? *value : 0.0;
}

double XmlParser::NumberIn(const vex::XmlRow& row, std::string_view column, double low, double high) {
    // A missing cell arrives here as 0 and is then clamped too, so a range starting above 0 would
    // turn it into low.
    return std::clamp(Number(row, column), low, high);
}

std::vector<TowerLevelUpgrades> XmlParser::ParseTowerTable(std::string_view text, std::string_view nameForLog) {
    std::vector<TowerLevelUpgrades> result;
    for (const vex::XmlRow& row : ReadDataRows(text, nameForLog)) {
        TowerLevelUpgrades upgrade;
        // A cell of 110 becomes the factor 1.10; a cell of 5000000 is first held at 1000000 and
        // becomes 10000. A missing cell gives a factor of 0, not 1.
        upgrade.extraDamageBonus = static_cast<float>(NumberIn(row, "value1", 0, kMaxPercent) / 100.0);
        upgrade.extraLevelUpCost = static_cast<float>(NumberIn(row, "value2", 0, kMaxPercent) / 100.0);
        // The clamp must come before the conversion: kMaxWhole is the largest 32-bit int, so the
        // truncated value fits. A cell of 12.9 gives 12.
        upgrade.upgradeCost = vex::Mathf::TruncToInt(NumberIn(row, "value3", 0, kMaxWhole));
        result.push_back(upgrade);
    }
    return result;
}

std::vector<TowerLevelUpgrades> XmlParser::GetAllDatas(const std::string& packName) {
    const std::string name = "XML/" + packName;
    std::optional<std::string> text = LoadTable(name);
    return text ? ParseTowerTable(*text, name) : std::vector<TowerLevelUpgrades>{};
}

std::vector<MeteorLevelUpgrades> XmlParser::ParsePowerUpTable(std::string_view text, std::string_view nameForLog) {
    std::vector<MeteorLevelUpgrades> result;
    for (const vex::XmlRow& row : ReadDataRows(text, nameForLog)) {
        MeteorLevelUpgrades upgrade;
        upgrade.extraDamageBonus = static_cast<float>(NumberIn(row, "value1", 0, kMaxPercent) / 100.0);
        // Taken as it stands, without the division by 100 that value1 gets: 2.5 stays 2.5.
        upgrade.extraRange = static_cast<float>(NumberIn(row, "value2", 0, kMaxRangeOrDuration));
        upgrade.extraCooldown = vex::Mathf::TruncToInt(NumberIn(row, "value3", 0, kMaxWhole));
        upgrade.upgradeCost = vex::Mathf::TruncToInt(NumberIn(row, "value4", 0, kMaxWhole));
        result.push_back(upgrade);
    }
    return result;
}

namespace {

// One power-up table from the resources, each row converted to that power-up's row shape.
template <class Row>
std::vector<Row> LoadPowerUpTable(const std::string& powerUpName) {
    const std::string name = "XML/PowerUps/" + powerUpName;
    std::optional<std::string> text = LoadTable(name);
    if (!text) return {};
    std::vector<Row> result;
    // Row is filled by position, so each power-up row type must declare its four fields in this
    // order: damage bonus, range or duration, cooldown, price. Swapped fields of the same type
    // would still compile.
    for (const MeteorLevelUpgrades& r : XmlParser::ParsePowerUpTable(*text, name))
        result.push_back(Row{r.extraDamageBonus, r.extraRange, r.extraCooldown, r.upgradeCost});
    return result;
}

}  // namespace

std::vector<MeteorLevelUpgrades> XmlParser::GetMeteorLevelUpgrades() {
    return LoadPowerUpTable<MeteorLevelUpgrades>("Meteor");
}

std::vector<ArrowRainLevelUpgrades> XmlParser::GetArrowRainLevelUpgrades() {
    return LoadPowerUpTable<ArrowRainLevelUpgrades>("ArrowRain");
}

std::vector<LightningLevelUpgrades> XmlParser::GetLightningLevelUpgrades() {
    return LoadPowerUpTable<LightningLevelUpgrades>("Lightning");
}

std::vector<TowerBoostLevelUpgrades> XmlParser::GetTowerBoostLevelUpgrades() {
    return LoadPowerUpTable<TowerBoostLevelUpgrades>("TowerBoost");
}

}  // namespace vexgame

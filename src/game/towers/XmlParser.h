#pragma once
// XmlParser: reads the game's XML level tables from the resources ("XML/..."). A table is
// any document whose "item" elements, in document order, are its rows; the first "item" is
// the header and is skipped. Numbers accept "," or "." as the decimal mark in every locale.
// The tower type upgrades read their tables through GetAllDatas.
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Xml.h"
#include "game/towers/UpgradableTower.h"
#include "game/powerups/PowerUpLevelUpgrades.h"

namespace vexgame {

class XmlParser {
public:
    // The rows of the tower type table "XML/" + packName: value1 / 100 is the damage
    // multiplier, value2 / 100 the coin-cost factor, value3 (truncated) the gem price. An
    // absent or unreadable table gives no rows (logged).
    static std::vector<TowerLevelUpgrades> GetAllDatas(const std::string& packName);
    // The same rows read from the text of a table document.
    static std::vector<TowerLevelUpgrades> ParseTowerTable(std::string_view text, std::string_view nameForLog = {});

    // The data rows (header skipped) of a table document's text.
    static std::vector<vex::XmlRow> ReadDataRows(std::string_view text, std::string_view nameForLog = {});
    // The number in a row's column, "," or "." as the decimal mark; 0 when the column is
    // missing or is not a number.
    static double Number(const vex::XmlRow& row, std::string_view column);
    // Number, held inside low..high.
    static double NumberIn(const vex::XmlRow& row, std::string_view column, double low, double high);

    // The ranges table values are read in, so a broken table cannot overflow the game's
    // figures: percents (multipliers) up to 10^6 %, ranges and durations up to 1000, gem
    // prices and cooldowns up to the int limit, none below zero.
    static constexpr double kMaxPercent = 1e6;
    static constexpr double kMaxRangeOrDuration = 1000.0;
    static constexpr double kMaxWhole = 2147483647.0;

    // The power-up level tables "XML/PowerUps/Meteor", ".../ArrowRain", ".../Lightning" and
    // ".../TowerBoost": value1 / 100 is the damage (speed) bonus, value2 the range or the
    // duration, value3 and value4 (truncated) the cooldown and the gem price.
    static std::vector<MeteorLevelUpgrades> GetMeteorLevelUpgrades();
    static std::vector<ArrowRainLevelUpgrades> GetArrowRainLevelUpgrades();
    static std::vector<LightningLevelUpgrades> GetLightningLevelUpgrades();
    static std::vector<TowerBoostLevelUpgrades> GetTowerBoostLevelUpgrades();
    // The rows of a power-up table document's text, in the meteor's row shape (the four
    // power-up rows hold the same four columns).
    static std::vector<MeteorLevelUpgrades> ParsePowerUpTable(std::string_view text, std::string_view nameForLog = {});
};

}  // namespace vexgame

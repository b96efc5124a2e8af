// The XML level tables as a tampered assets folder would hand them over: the engine's table
// reader (rows and columns, and its number reading in every column), then the game's two
// table readers, the tower type table and the power-up table, turning rows into levels.
#include <cmath>
#include <optional>

#include "FuzzTarget.h"
#include "engine/io/Xml.h"
#include "game/towers/XmlParser.h"

VEXFUZZ_TARGET(XmlTables) {
    vexfuzz::UseScratchDataDir();
    const std::string_view text = vexfuzz::Text(data, size);

    vex::XmlTable table = vex::Xml::ReadTable(text, "item");
    if (table.error && !table.rows.empty()) vexfuzz::Violated("a table that is not XML still gave rows");
    for (const vex::XmlRow& row : table.rows)
        for (const auto& [column, value] : row) {
            std::optional<double> number = vex::Xml::ParseNumber(value);
            if (number && !std::isfinite(*number)) vexfuzz::Violated("a table number read as infinite or NaN");
        }

    const size_t dataRows = vexgame::XmlParser::ReadDataRows(text).size();
    if (dataRows != (table.rows.empty() ? 0 : table.rows.size() - 1))
        vexfuzz::Violated("the data rows are not the table's rows after the header");
    if (vexgame::XmlParser::ParseTowerTable(text).size() != dataRows) vexfuzz::Violated("a tower row went missing");
    if (vexgame::XmlParser::ParsePowerUpTable(text).size() != dataRows) vexfuzz::Violated("a power-up row went missing");
    return 0;
}

#pragma once
// XML helpers for the level tables in assets/XML/. A table is any document in which every
// element of one name (the row element, "item" in the game's tables) is a row, wherever it
// sits; a row's child elements are its columns. The game's table reader builds on
// ReadTable and ParseNumber.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace vex {

// One row of a table: child element name -> its text (the first child of a name wins).
using XmlRow = std::map<std::string, std::string, std::less<>>;

// Every row of a table document, in document order, or why the text is not XML.
struct XmlTable {
    std::vector<XmlRow> rows;
    std::optional<std::string> error;
};

class Xml {
public:
    // Parses text into doc; returns the reason with line and column when it is not XML.
    static std::optional<std::string> Load(pugi::xml_document& doc, std::string_view text);
    // A decimal number with "," or "." as the decimal mark, read the same in every locale;
    // surrounding blanks are allowed, anything else (empty, trailing letters, two marks,
    // infinities, NaN) is a failure.
    static std::optional<double> ParseNumber(std::string_view text);
    // The rows under root: every element named rowName anywhere below it, in document order.
    static std::vector<XmlRow> ReadRows(const pugi::xml_node& root, std::string_view rowName);
    // Load, then ReadRows of the whole document.
    static XmlTable ReadTable(std::string_view text, std::string_view rowName = "item");
    // The text of column in row, or fallback when the row has no such column.
    static std::string_view Column(const XmlRow& row, std::string_view column, std::string_view fallback = {});
};

}  // namespace vex

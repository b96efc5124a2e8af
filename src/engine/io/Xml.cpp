/*
 * Turns XML text into rows of named column texts and reads numbers from text. ReadTable parses
 * with Load and only on success lets ReadRows walk the tree; Column then looks up single values.
 * Failures come back as values: a message from Load, nothing from ParseNumber.
 */
#include "engine/io/Xml.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>

namespace vex {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Depth-first walk in document order without recursion, so deep documents cannot
// exhaust the stack.
void CollectRows(const pugi::xml_node& root, std::string_view rowName, std::vector<XmlRow>& out) {
    pugi::xml_node node = root.first_child();
    while (node) {
        // The walk also descends into a matched element, so a row nested in another row gives an
        // entry of its own, after the outer one.
        if (node.type() == pugi::node_element && rowName == node.name()) {
            XmlRow row;
            for (pugi::xml_node column = node.first_child(); column; column = column.next_sibling())
                if (column.type() == pugi::node_element) row.emplace(column.name(), column.text().get());
            out.push_back(std::move(row));
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != root && !node.next_sibling()) node = node.parent();
        if (node == root) break;
        node = node.next_sibling();
    }
}

}  // namespace

std::optional<std::string> Xml::Load(pugi::xml_document& doc, std::string_view text) {
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (result) return std::nullopt;
    std::size_t offset = static_cast<std::size_t>(result.offset);
    if (offset > text.size()) offset = text.size();
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "XML error at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
           result.description();
}

std::optional<double> Xml::ParseNumber(std::string_view text) {
    text = Trim(text);
    // from_chars rejects a leading plus, so it is dropped here; the second check keeps +-5 from
    // passing as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    char buffer[128];
    if (text.empty() || text.size() > sizeof buffer) return std::nullopt;
    // A comma is a decimal point, not a thousands mark: 1,5 gives 1.5, while 1,234.5 fails because
    // parsing stops at the second point.
    for (std::size_t i = 0; i < text.size(); ++i) buffer[i] = text[i] == ',' ? '.' : text[i];
    double value = 0.0;
    // from_chars never consults the locale: "." is the decimal point everywhere.
    auto [end, ec] = std::from_chars(buffer, buffer + text.size(), value, std::chars_format::general);
    // Trailing text such as a unit fails the whole parse. from_chars accepts inf and nan, so
    // isfinite has to turn them away.
    if (ec != std::errc() || end != buffer + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::vector<XmlRow> Xml::ReadRows(const pugi::xml_node& root, std::string_view rowName) {
    std::vector<XmlRow> rows;
    CollectRows(root, rowName, rows);
    return rows;
}

XmlTable Xml::ReadTable(std::string_view text, std::string_view rowName) {
    XmlTable table;
    pugi::xml_document doc;
    table.error = Load(doc, text);
    if (!table.error) table.rows = ReadRows(doc, rowName);
    return table;
}

// A column that is present but empty gives an empty view, not the fallback.
std::string_view Xml::Column(const XmlRow& row, std::string_view column, std::string_view fallback) {
    auto it = row.find(column);
    return it == row.end() ? fallback : std::string_view(it->second);
}

}  // namespace vex

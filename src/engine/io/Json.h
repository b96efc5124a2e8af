#pragma once
// JSON helpers shared by the records, the remote tuning and the analytics log. Objects keep
// their fields in the order they were written (ordered_json), so saved records read the
// way their owners declare them.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vex {

class Json {
public:
    // Parses text; on failure returns nothing and, when error is given, fills it with the
    // parser's reason (byte position included). Never throws.
    static std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string* error = nullptr);
    // One line, no spaces; invalid UTF-8 in strings is replaced rather than thrown on.
    static std::string Dump(const nlohmann::ordered_json& value);
    // Indented form for people to read.
    static std::string DumpPretty(const nlohmann::ordered_json& value, int indent = 2);
    // The deployment settings (assets/settings.json) as an object, or nothing when the file
    // is absent or not an object; `reader` names who asked in the warning it logs then.
    static std::optional<nlohmann::ordered_json> ReadSettings(std::string_view reader);
};

}  // namespace vex

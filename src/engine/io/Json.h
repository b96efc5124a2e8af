#pragma once
// JSON helpers shared by the records, the remote tuning and the analytics log. Objects keep
// their fields in the order they were written (ordered_json), so saved records read the
// way their owners declare them. Every JSON text the game reads (records, remote tuning and
// its kept copy, settings, content) goes through Parse, which refuses documents nested
// deeper than kMaxDepth and builds objects of many keys in linear time.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vex {

class Json {
public:
    // Deepest nesting of arrays and objects a document may have; the game's own records
    // need four.
    static constexpr std::size_t kMaxDepth = 64;

    // Parses text; on failure (not JSON, or nested deeper than kMaxDepth) returns nothing
    // and, when error is given, fills it with one line of reason (byte position included
    // for syntax errors). Never throws; its cost grows linearly with the text.
    static std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string* error = nullptr);
    // One line, no spaces; invalid UTF-8 in strings is replaced rather than thrown on.
    static std::string Dump(const nlohmann::ordered_json& value);
    // Indented form for people to read.
    static std::string DumpPretty(const nlohmann::ordered_json& value, int indent = 2);
    // The deployment settings (assets/settings.json) as an object, or nothing when the file
    // is absent or not an object; `reader` names who asked in the warning it logs then.
    // When $VEXMOOR_SETTINGS names a JSON object file, each of its keys replaces the value of
    // the same key (or is added): a deployment or a test points a run at other hosts without
    // copying the assets folder. An overlay that cannot be read or is not an object is left
    // out with a warning.
    static std::optional<nlohmann::ordered_json> ReadSettings(std::string_view reader);
    static constexpr const char* kSettingsOverlayEnv = "VEXMOOR_SETTINGS";
    static constexpr std::size_t kMaxSettingsOverlayBytes = 1u << 20;
    // Appends key: value to an object (making it one when it is not) without looking for an
    // earlier member of that name: for builders whose keys are already unique (a sorted
    // map), where operator[] would cost a search per key.
    static void AppendMember(nlohmann::ordered_json& object, std::string key, nlohmann::ordered_json value);
};

}  // namespace vex

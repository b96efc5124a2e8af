#include "engine/io/Json.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace vex {

std::optional<nlohmann::ordered_json> Json::Parse(std::string_view text, std::string* error) {
    try {
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::ordered_json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<nlohmann::ordered_json> Json::ReadSettings(std::string_view reader) {
    std::optional<std::string> text = Resources::LoadText("settings");
    if (!text) {
        Log::Warning(std::string(reader) + ": no settings file, so the built-in values apply.");
        return std::nullopt;
    }
    std::string error;
    std::optional<nlohmann::ordered_json> json = Parse(*text, &error);
    if (!json || !json->is_object()) {
        Log::Warning(std::string(reader) + ": the settings file is not a JSON object (" + error + ").");
        return std::nullopt;
    }
    return json;
}

std::string Json::Dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string Json::DumpPretty(const nlohmann::ordered_json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace vex

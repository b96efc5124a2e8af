#pragma once
// Storage: the JSON file helper every owner of a saved record uses (the tower, barrier,
// power-up and achievement records). A record is named by a bare file name such as
// "TowerLevelDatas"; the helper adds the data folder and ".json". Records are plain structs
// with to_json/from_json over nlohmann's ordered_json, so their fields keep the order their
// owners declare. Writes are atomic (the engine's FileStore).
//
// A missing file is the normal first-run case and reads as nothing. A file that exists but
// does not parse, or parses into the wrong shape, also reads as nothing, with one logged
// line, so its owner starts again from an empty record instead of failing.
//
// VEXGAME_RECORD(Type, field, ...) writes the to_json/from_json pair for a plain record over
// ordered_json (nlohmann's own NON_INTRUSIVE macro only serves the unordered json type).
// Fields are written in the order listed; reading needs every listed field present.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#define VEXGAME_RECORD(Type, ...)                                                                 \
    inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                  \
    }                                                                                             \
    inline void from_json(const nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) { \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM, __VA_ARGS__))                \
    }

namespace vexgame {

class Storage {
public:
    // The record saved under filePath, or nothing. `target` is not consulted: callers pass
    // their current record and assign the result back.
    template <class T>
    static std::optional<T> GetData(const T& target, std::string_view filePath) {
        (void)target;
        return GetData<T>(filePath);
    }
    template <class T>
    static std::optional<T> GetData(std::string_view filePath) {
        std::optional<nlohmann::ordered_json> json = ReadRecord(filePath);
        if (!json) return std::nullopt;
        try {
            return json->template get<T>();
        } catch (const nlohmann::ordered_json::exception& e) {
            LogWrongShape(filePath, e.what());
            return std::nullopt;
        }
    }

    // Writes target in compact form, replacing any earlier file; false (logged) on failure.
    template <class T>
    static bool SaveData(const T& target, std::string_view filePath) {
        nlohmann::ordered_json json = target;
        return WriteRecord(filePath, json);
    }

    // Deletes the record if it exists; an absent record is fine.
    static void RemoveData(std::string_view filePath);

    // The file name in the data folder: filePath + ".json".
    static std::string FileNameOf(std::string_view filePath);

private:
    static std::optional<nlohmann::ordered_json> ReadRecord(std::string_view filePath);
    static bool WriteRecord(std::string_view filePath, const nlohmann::ordered_json& json);
    static void LogWrongShape(std::string_view filePath, std::string_view reason);
};

}  // namespace vexgame

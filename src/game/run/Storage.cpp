#include "game/run/Storage.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileStore.h"

namespace vexgame {

std::string Storage::FileNameOf(std::string_view filePath) { return std::string(filePath) + ".json"; }

namespace {

// Every number of a record saturated to the int range (a non-finite one made 0), so that no
// record field, int or float, decodes a tampered 1e300 or 2^63 into an undefined
// conversion. The game's records hold no number beyond that range. The document is at most
// Json::kMaxDepth deep, so the recursion is bounded.
void SaturateNumbers(nlohmann::ordered_json& json) {
    constexpr double kLow = -2147483648.0, kHigh = 2147483647.0;
    if (json.is_object() || json.is_array()) {
        for (auto& child : json) SaturateNumbers(child);
    } else if (json.is_number_float()) {
        const double v = json.get<double>();
        if (!std::isfinite(v)) json = 0;
        else if (v < kLow || v > kHigh) json = v < kLow ? kLow : kHigh;
    } else if (json.is_number_unsigned()) {
        if (json.get<std::uint64_t>() > 2147483647u) json = std::int64_t{2147483647};
    } else if (json.is_number_integer()) {
        const std::int64_t v = json.get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX) json = v < INT_MIN ? std::int64_t{INT_MIN} : std::int64_t{INT_MAX};
    }
}

}  // namespace

std::optional<nlohmann::ordered_json> Storage::ReadRecord(std::string_view filePath) {
    // FileStore logs the one line for a file that does not parse.
    std::optional<nlohmann::ordered_json> json = vex::FileStore::ReadJson(FileNameOf(filePath));
    if (json) SaturateNumbers(*json);
    return json;
}

bool Storage::WriteRecord(std::string_view filePath, const nlohmann::ordered_json& json) {
    return vex::FileStore::WriteJson(FileNameOf(filePath), json);
}

void Storage::RemoveData(std::string_view filePath) { vex::FileStore::Remove(FileNameOf(filePath)); }

void Storage::LogWrongShape(std::string_view filePath, std::string_view reason) {
    vex::Log::Error("Storage: " + vex::DataDir::PathOf(FileNameOf(filePath)) +
                    " does not hold the expected record, treated as missing (" + std::string(reason) + ")");
}

}  // namespace vexgame

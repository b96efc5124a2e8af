#include "game/run/Storage.h"

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileStore.h"

namespace vexgame {

std::string Storage::FileNameOf(std::string_view filePath) { return std::string(filePath) + ".json"; }

std::optional<nlohmann::ordered_json> Storage::ReadRecord(std::string_view filePath) {
    // FileStore logs the one line for a file that does not parse.
    return vex::FileStore::ReadJson(FileNameOf(filePath));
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

#pragma once
// Whole-file records in the data folder (DataDir::Get()), named by bare file name such as
// "TowerLevelDatas.json". Writes go to a temporary file beside the target, are flushed to
// disk and renamed over it, so a crash leaves either the old record or the new one, never
// half of one. Used by the game's record storage, the reminders and the remote tuning.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vex {

class FileStore {
public:
    // Largest record read back; a bigger file is no record of ours.
    static constexpr std::size_t kMaxRecordBytes = 4u << 20;

    // The whole file, or nothing when it is absent (silently), unreadable, not a regular
    // file (a FIFO, a device) or larger than kMaxRecordBytes (each logged in one line).
    static std::optional<std::string> ReadText(std::string_view name);
    // Replaces the file with text atomically and durably; false (logged) when it could not.
    static bool WriteAtomic(std::string_view name, std::string_view text);
    // True when the file is a regular file holding exactly text, so a writer about to write
    // the same text again can leave it as it is (nothing is logged either way).
    static bool Holds(std::string_view name, std::string_view text);
    // Deletes the file; an absent file is fine. False (logged) on a real failure.
    static bool Remove(std::string_view name);
    // The parsed file; a file that does not parse (truncated, garbled) is logged in one
    // line and reads as absent.
    static std::optional<nlohmann::ordered_json> ReadJson(std::string_view name);
    // Writes the value in compact form through WriteAtomic.
    static bool WriteJson(std::string_view name, const nlohmann::ordered_json& value);

    // True when the last WriteAtomic of the process failed (until one succeeds).
    static bool LastWriteFailed();

    // Deletes the temporary files of writes that were cut short (".<name>.tmp-<pid>" of a
    // process no longer running) from the data folder; returns how many. Run at start-up.
    static int RemoveStaleTemporaries();

    // True for a plain file name that stays inside the folder: not empty, not "." or "..",
    // no path separator or NUL.
    static bool IsValidName(std::string_view name);
};

}  // namespace vex

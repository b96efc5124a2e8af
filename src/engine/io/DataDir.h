#pragma once
// The game's data folder: where the preference keys, the JSON records and the analytics
// log live. The command line resolves and prepares it once at start-up and keeps it as the
// process's current data folder; Prefs, FileStore and the services read it from here.
// The current folder is a documented process-wide value (set once, read everywhere).
#include <optional>
#include <string>
#include <string_view>

namespace vex {

// What resolving the data folder gave: the absolute folder, or why it cannot be used.
struct DataDirResult {
    std::string path;
    std::optional<std::string> error;
};

class DataDir {
public:
    // The folder to use, without touching the disk: overridePath when not empty, else
    // $VEXMOOR_DATA_DIR, else $XDG_DATA_HOME/vexmoor (only when absolute), else
    // ~/.local/share/vexmoor. Empty when no home folder can be found. Always absolute.
    static std::string ResolvePath(std::string_view overridePath = {});
    // Creates the folder (with its parents) when missing and checks that a file can be
    // written in it; returns why not.
    static std::optional<std::string> Prepare(const std::string& path);
    // ResolvePath then Prepare; the error names the folder and the reason.
    static DataDirResult Resolve(std::string_view overridePath = {});
    // Resolve, and on success make the folder current. Returns the error, if any.
    static std::optional<std::string> Setup(std::string_view overridePath = {});

    // Makes path the process's current data folder (no checks).
    static void Set(std::string path);
    // The current data folder; empty until Set or Setup succeeded.
    static const std::string& Get();
    // Get() joined with a file name ("TowerLevelDatas.json"); empty when no folder is set.
    static std::string PathOf(std::string_view fileName);
};

}  // namespace vex

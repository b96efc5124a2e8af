#pragma once
// HeadlessRunner: steps the game's frame loop on a virtual clock at a fixed frame rate, as
// fast as the processor allows, while a script taps, clicks, waits, takes screenshots and
// dumps the state. Used by `vexmoor run --headless` and by the end-to-end tests.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/app/Script.h"

namespace vex {

struct HeadlessOptions {
    float seconds = -1;  // < 0: 60 without a script, else until the script ends
    int fps = 60;
    std::vector<ScriptCommand> script;
    bool hasScript = false;
};

class HeadlessRunner {
public:
    using DumpProvider = std::function<nlohmann::ordered_json()>;
    // Adds a top-level field to every dump (the game registers "game").
    static void AddDumpProvider(std::string key, DumpProvider provider);
    static void ClearDumpProviders();
    // The state a `dump` command writes.
    static nlohmann::ordered_json BuildDump();

    // Runs until the time or the script is over; returns the process exit code
    // (0 done or quit, 3 a wait or click that could not be satisfied).
    static int Run(const HeadlessOptions& options);

    static constexpr int kExitScriptFailed = 3;
};

}  // namespace vex

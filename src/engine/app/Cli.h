#pragma once
// Cli: the program's command line, the project's automation interface:
//   vexmoor [--window WxH] [--data-dir DIR]
//   vexmoor run --headless [--seconds S] [--script FILE] [--data-dir DIR] [--seed N] [--fps N]
//               [--screen WxH] [--autoplay]
//   vexmoor prefs dump | get KEY | set KEY int|float|string VALUE | delete KEY  [--data-dir DIR]
//   vexmoor time [--verbose]
//   vexmoor --help | --version
// Bad input gets one clear line and exit status 2.
#include <functional>
#include <string>

namespace vex {

// What the game hands to the command line.
struct GameEntry {
    std::string title = "Vexmoor";
    // Registers the scenes; the one with build index 0 is loaded first.
    std::function<void()> registerScenes;
    // Called once the engine is up, before the first scene loads (services, dump providers).
    std::function<void(bool headless)> onStart;
    // Starts the built-in player for `--autoplay`.
    std::function<void()> startAutoplay;
    // Called after the loop ends (a summary line, for example).
    std::function<void()> onStop;
};

int CliMain(int argc, char** argv, const GameEntry& game);

constexpr int kExitBadInput = 2;

}  // namespace vex

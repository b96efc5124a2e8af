#pragma once
// Script: the headless runner's little command language, one command a line:
//   [at T] sleep S | wait NAME S | tap X Y | click NAME | key NAME | wheel X Y N
//          | screenshot FILE | dump FILE | timescale X | pause | resume | quit | kill
// `#` starts a comment; `at T` waits until T seconds of the unscaled clock since start.
#include <optional>
#include <string>
#include <vector>

namespace vex {

struct ScriptCommand {
    enum class Kind { Sleep, Wait, Tap, Click, Key, Wheel, Screenshot, Dump, TimeScale, Pause, Resume, Quit, Kill };
    Kind kind;
    float at = -1;       // -1: no `at`
    float number = 0;    // sleep/wait seconds, timescale value, wheel notches
    int x = 0, y = 0;    // tap, wheel
    int key = 0;         // key: the Key's number
    std::string text;    // object name or file
    int line = 0;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;  // empty on success: "line N: ..."
};

ScriptParseResult ParseScript(const std::string& source);

}  // namespace vex

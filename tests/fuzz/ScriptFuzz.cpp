// The headless runner's scripts as someone might write them (or a broken file would read):
// the script parser either refuses the text with a "line N: ..." reason and no commands, or
// gives commands that keep the promises the runner relies on.
#include <cmath>
#include <string>

#include "FuzzTarget.h"
#include "engine/app/Script.h"

VEXFUZZ_TARGET(Script) {
    const std::string source(vexfuzz::Text(data, size));
    const vex::ScriptParseResult result = vex::ParseScript(source);
    if (!result.error.empty()) {
        if (!result.commands.empty()) vexfuzz::Violated("a refused script still gave commands");
        if (result.error.rfind("line ", 0) != 0) vexfuzz::Violated("a refusal does not name its line");
        return 0;
    }
    int lastLine = 0;
    for (const vex::ScriptCommand& c : result.commands) {
        using Kind = vex::ScriptCommand::Kind;
        if (c.line <= lastLine) vexfuzz::Violated("commands are not in line order");
        lastLine = c.line;
        if (c.at != -1 && !(std::isfinite(c.at) && c.at >= 0)) vexfuzz::Violated("an 'at' time is negative or not finite");
        if (!std::isfinite(c.number) || c.number < 0) vexfuzz::Violated("a seconds or time-scale value is negative or not finite");
        const bool named = c.kind == Kind::Wait || c.kind == Kind::Click || c.kind == Kind::Screenshot || c.kind == Kind::Dump;
        if (named && c.text.empty()) vexfuzz::Violated("a command that names an object or file has no name");
        if (c.text.find_first_of(" \t\n\r#") != std::string::npos) vexfuzz::Violated("a name holds a blank or a comment");
    }
    return 0;
}

/*
 * Turns script text into a list of commands, one per line, in the order they are written. Each
 * line loses its comment, is split into words, gives up an optional `at TIME` prefix and is then
 * checked by the branch for its command name. The result is all or nothing: the first bad line
 * empties the list and leaves an error with its line number, so no half-read script is returned.
 */
#include "engine/app/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/input/Input.h"

namespace vex {
namespace {

// Splits at white space with no quoting, so an object or file name containing a space cannot be
// written in a script. The carriage return of a Windows line ending disappears the same way.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

bool ToFloat(const std::string& s, float& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    // The whole word must be used up: "1.5s" stops at the "s" and is refused. The finite check is
    // needed because `from_chars` also reads "inf" and "nan". `out` may have changed even on
    // failure, so callers drop the command.
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

bool ToInt(const std::string& s, int& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    // "12.5" stops at the point and is refused, as is a number too large for an int. Negative
    // numbers pass.
    return r.ec == std::errc() && r.ptr == e;
}

}  // namespace

ScriptParseResult ParseScript(const std::string& source) {
    ScriptParseResult result;
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        result.error = "line " + std::to_string(lineNo) + ": " + why;
        result.commands.clear();
        return result;
    };
    while (std::getline(in, raw)) {
        // Counted before blank lines are skipped, so the number matches the line in an editor.
        ++lineNo;
        // A `#` starts a comment even inside a word: `dump a#1.json` becomes `dump a`.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::vector<std::string> w = Words(raw);
        if (w.empty()) continue;
        ScriptCommand cmd{};
        cmd.line = lineNo;
        size_t i = 0;
        // Times are not sorted: `at 2` written below `at 5` still comes second. In `at 2 tap 10
        // 20`, `i` becomes 2, the name is "tap", `args` is 5 - 2 - 1 = 2 and `arg(0)` is "10".
        if (w[0] == "at") {
            if (w.size() < 3 || !ToFloat(w[1], cmd.at) || cmd.at < 0) return fail("'at' needs a time in seconds and a command");
            i = 2;
        }
        const std::string& name = w[i];
        size_t args = w.size() - i - 1;
        // Does no bounds check; each branch must compare `args` first and rely on `||` stopping
        // there.
        auto arg = [&](size_t k) -> const std::string& { return w[i + 1 + k]; };
        if (name == "sleep") {
            if (args != 1 || !ToFloat(arg(0), cmd.number) || cmd.number < 0) return fail("sleep needs seconds");
            cmd.kind = ScriptCommand::Kind::Sleep;
        } else if (name == "wait") {
            if (args != 2 || !ToFloat(arg(1), cmd.number) || cmd.number < 0) return fail("wait needs an object name and seconds");
            cmd.kind = ScriptCommand::Kind::Wait;
            cmd.text = arg(0);
        } else if (name == "tap") {
            if (args != 2 || !ToInt(arg(0), cmd.x) || !ToInt(arg(1), cmd.y)) return fail("tap needs X and Y in screen pixels");
            cmd.kind = ScriptCommand::Kind::Tap;
        } else if (name == "click") {
            if (args != 1) return fail("click needs an object name");
            cmd.kind = ScriptCommand::Kind::Click;
            cmd.text = arg(0);
        } else if (name == "key") {
            Key key{};
            if (args != 1 || !Input::KeyNamed(arg(0).c_str(), key))
                return fail("key needs one of Escape, Space, P, F, 1, 2, 3, 4");
            cmd.kind = ScriptCommand::Kind::Key;
            // Stored as a plain int, the form the automation's key hook takes.
            cmd.key = static_cast<int>(key);
        } else if (name == "wheel") {
            if (args != 3 || !ToInt(arg(0), cmd.x) || !ToInt(arg(1), cmd.y) || !ToFloat(arg(2), cmd.number) ||
                std::fabs(cmd.number) > 100)
                return fail("wheel needs X and Y in screen pixels and notches from -100 to 100");
            cmd.kind = ScriptCommand::Kind::Wheel;
        } else if (name == "screenshot" || name == "dump") {
            // The name is not tried here; a path that cannot be written fails only when the
            // command runs.
            if (args != 1) return fail(name + " needs a file name");
            cmd.kind = name == "dump" ? ScriptCommand::Kind::Dump : ScriptCommand::Kind::Screenshot;
            cmd.text = arg(0);
        } else if (name == "timescale") {
            if (args != 1 || !ToFloat(arg(0), cmd.number) || cmd.number < 0) return fail("timescale needs a number of at least 0");
            cmd.kind = ScriptCommand::Kind::TimeScale;
        } else if (name == "pause" || name == "resume" || name == "quit" || name == "kill") {
            if (args != 0) return fail(name + " takes no arguments");
            // The branch admits just these four names, so the last case can only be `kill`.
            cmd.kind = name == "pause"    ? ScriptCommand::Kind::Pause
                       : name == "resume" ? ScriptCommand::Kind::Resume
                       : name == "quit"   ? ScriptCommand::Kind::Quit
                                          : ScriptCommand::Kind::Kill;
        } else {
            return fail("unknown command '" + name + "'");
        }
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

}  // namespace vex

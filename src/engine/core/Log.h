#pragma once
// The engine's console: one line per message on stderr, with a capture that tests and the
// headless dump read back. Rich-text colour tags in messages are kept exactly as written.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace vex {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // The most recent lines (at most kKeep), oldest first.
    static std::vector<LogLine> Recent(std::size_t count = kKeep);
    // True if any kept line contains the fragment.
    static bool Contains(std::string_view fragment);
    // How many kept lines contain the fragment.
    static int Count(std::string_view fragment);
    static void ClearCapture();
    // Stops printing to stderr (capture keeps working); VEXMOOR_QUIET=1 sets it at start-up.
    static void SetQuiet(bool quiet);
    static bool IsQuiet();

    static constexpr std::size_t kKeep = 2000;
};

}  // namespace vex

#pragma once
// The engine's console. Every line is kept in a capture that tests and the headless dump
// read back, and written to the log file in the data folder once one is open (`vexmoor.log`,
// moved aside to `vexmoor.log.1` when it passes its size limit, so at most two files of
// that size exist). The terminal is for the person running the game: warnings and errors
// go to stderr, the run's own lines (waves, bosses, losses, the summary) to stdout, and the
// plain information lines only when verbose. Rich-text colour tags are kept as written.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace vex {

// Run: the run's own report (the built-in player's waves and bosses, the closing summary).
enum class LogLevel { Info, Warning, Error, Run };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // A line of the run's own report: always printed on stdout.
    static void Run(std::string_view text);
    // The same, formatted as printf does (lines longer than 1 KB are cut).
    static void Runf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void Write(LogLevel level, std::string_view text);

    // The most recent lines (at most kKeep), oldest first.
    static std::vector<LogLine> Recent(std::size_t count = kKeep);
    // True if any kept line contains the fragment.
    static bool Contains(std::string_view fragment);
    // How many kept lines contain the fragment.
    static int Count(std::string_view fragment);
    static void ClearCapture();
    // Stops printing to stderr (capture, file and the run's lines keep working);
    // VEXMOOR_QUIET=1 sets it at start-up.
    static void SetQuiet(bool quiet);
    static bool IsQuiet();
    // Verbose: the information lines are printed on stderr too.
    static void SetVerbose(bool verbose);
    static bool IsVerbose();

    // Appends every later line (and the lines kept so far) to the file at path, moving it
    // to path + ".1" whenever it would pass maxBytes. False, with a warning, when it
    // cannot be opened. Writes are buffered: flushed by Flush, on every warning or error,
    // when the file is closed and at exit.
    static bool OpenFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);
    static void CloseFile();
    // Hands the buffered file lines to the system (the frame loop calls it every frame,
    // so a crash loses at most the current frame's lines). Cheap when nothing is pending.
    static void Flush();

    static constexpr std::size_t kKeep = 2000;
    static constexpr std::size_t kMaxFileBytes = 4u << 20;
};

}  // namespace vex

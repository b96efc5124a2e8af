#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace vex {
namespace {
std::mutex& LogMutex() { static std::mutex m; return m; }
// The kept lines as a ring whose strings keep their capacity, so a steady stream of log
// lines (status looks, hits) does not touch the heap. Every slot starts with room for a line
// of ordinary length, so even the first pass round the ring (the first minutes of a game)
// allocates only for the rare longer line.
struct Ring {
    static constexpr std::size_t kSlotRoom = 112;
    std::vector<LogLine> slots = MakeSlots();
    static std::vector<LogLine> MakeSlots() {
        std::vector<LogLine> made(Log::kKeep, LogLine{LogLevel::Info, {}});
        for (LogLine& line : made) line.text.reserve(kSlotRoom);
        return made;
    }
    std::size_t head = 0;   // index of the oldest line
    std::size_t count = 0;
    LogLine& At(std::size_t i) { return slots[(head + i) % slots.size()]; }
    void Push(LogLevel level, std::string_view text) {
        LogLine* slot;
        if (count < slots.size()) {
            slot = &At(count++);
        } else {
            slot = &slots[head];
            head = (head + 1) % slots.size();
        }
        slot->level = level;
        slot->text.assign(text.data(), text.size());
    }
    void Clear() { head = count = 0; }
};
Ring& Lines() { static Ring ring; return ring; }
bool& QuietFlag() {
    static bool quiet = [] { const char* q = std::getenv("VEXMOOR_QUIET"); return q && std::strcmp(q, "0") != 0 && *q; }();
    return quiet;
}
bool g_verbose = false;

const char* Prefix(LogLevel level) {
    return level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
}

// The log file: one stdio stream with a fixed buffer of its own, so steady lines cost a
// copy into the buffer and nothing else; the size is counted to know when to move it aside.
struct LogFile {
    std::FILE* file = nullptr;
    std::string path;
    std::string previousPath;  // path + ".1"
    std::size_t maxBytes = Log::kMaxFileBytes;
    std::size_t size = 0;      // bytes in the current file
    bool pending = false;      // written since the last flush
    char buffer[1 << 16];

    ~LogFile() { Close(); }

    bool Open(const char* mode) {
        file = std::fopen(path.c_str(), mode);
        if (!file) return false;
        std::setvbuf(file, buffer, _IOFBF, sizeof buffer);
        std::fseek(file, 0, SEEK_END);
        long at = std::ftell(file);
        size = at > 0 ? static_cast<std::size_t>(at) : 0;
        return true;
    }
    void Close() {
        if (!file) return;
        std::fclose(file);
        file = nullptr;
        pending = false;
    }
    // Moves the full file aside and starts an empty one.
    void Rotate() {
        Close();
        std::rename(path.c_str(), previousPath.c_str());
        Open("w");
    }
    void Put(LogLevel level, std::string_view text) {
        if (!file) return;
        const char* prefix = Prefix(level);
        std::size_t length = std::strlen(prefix) + text.size() + 1;
        if (size > 0 && size + length > maxBytes) {
            Rotate();
            if (!file) return;
        }
        std::fputs(prefix, file);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fputc('\n', file);
        size += length;
        pending = true;
        if (level == LogLevel::Warning || level == LogLevel::Error) Flush();
    }
    void Flush() {
        if (file && pending) std::fflush(file);
        pending = false;
    }
};
LogFile& File() { static LogFile f; return f; }
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Run(std::string_view text) { Write(LogLevel::Run, text); }

void Log::Runf(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0) return;
    Write(LogLevel::Run, std::string_view(line, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof line - 1)));
}

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    Lines().Push(level, text);
    File().Put(level, text);
    if (level == LogLevel::Run) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    } else if (!QuietFlag() && (level != LogLevel::Info || g_verbose)) {
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
}

std::vector<LogLine> Log::Recent(std::size_t count) {
    std::lock_guard lock(LogMutex());
    auto& lines = Lines();
    std::size_t start = lines.count > count ? lines.count - count : 0;
    std::vector<LogLine> out;
    out.reserve(lines.count - start);
    for (std::size_t i = start; i < lines.count; ++i) out.push_back(lines.At(i));
    return out;
}

bool Log::Contains(std::string_view fragment) { return Count(fragment) > 0; }

int Log::Count(std::string_view fragment) {
    std::lock_guard lock(LogMutex());
    int n = 0;
    auto& lines = Lines();
    for (std::size_t i = 0; i < lines.count; ++i)
        if (lines.At(i).text.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::ClearCapture() {
    std::lock_guard lock(LogMutex());
    Lines().Clear();
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(LogMutex());
    QuietFlag() = quiet;
}

bool Log::IsQuiet() {
    std::lock_guard lock(LogMutex());
    return QuietFlag();
}

void Log::SetVerbose(bool verbose) {
    std::lock_guard lock(LogMutex());
    g_verbose = verbose;
}

bool Log::IsVerbose() {
    std::lock_guard lock(LogMutex());
    return g_verbose;
}

bool Log::OpenFile(const std::string& path, std::size_t maxBytes) {
    int error = 0;
    {
        std::lock_guard lock(LogMutex());
        LogFile& f = File();
        f.Close();
        f.path = path;
        f.previousPath = path + ".1";
        f.maxBytes = maxBytes > 256 ? maxBytes : 256;
        if (f.Open("a")) {
            if (f.size >= f.maxBytes) f.Rotate();
            if (f.file) {
                // A line that tells one run from the next, then what was said before the file opened.
                char stamp[64] = "";
                std::time_t now = std::time(nullptr);
                std::tm utc{};
                if (gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S UTC", &utc);
                char header[128];
                std::snprintf(header, sizeof header, "--- vexmoor %s started %s", VEXMOOR_VERSION, stamp);
                f.Put(LogLevel::Info, header);
                auto& lines = Lines();
                for (std::size_t i = 0; i < lines.count; ++i) f.Put(lines.At(i).level, lines.At(i).text);
                f.Flush();
                return true;
            }
        }
        error = errno;
    }
    Warning("cannot write the log file '" + path + "': " + std::strerror(error));
    return false;
}

void Log::CloseFile() {
    std::lock_guard lock(LogMutex());
    File().Close();
}

void Log::Flush() {
    std::lock_guard lock(LogMutex());
    File().Flush();
}

}  // namespace vex

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace vex {
namespace {
std::mutex& LogMutex() { static std::mutex m; return m; }
// The kept lines as a ring whose strings keep their capacity, so a steady stream of log
// lines (status looks, hits) stops touching the heap once the ring has warmed up.
struct Ring {
    std::vector<LogLine> slots = std::vector<LogLine>(Log::kKeep, LogLine{LogLevel::Info, {}});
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
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    Lines().Push(level, text);
    if (!QuietFlag()) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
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

}  // namespace vex

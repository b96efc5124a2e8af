#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace vex {
namespace {
std::mutex& LogMutex() { static std::mutex m; return m; }
std::deque<LogLine>& Lines() { static std::deque<LogLine> lines; return lines; }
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
    auto& lines = Lines();
    lines.push_back({level, std::string(text)});
    if (lines.size() > kKeep) lines.pop_front();
    if (!QuietFlag()) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
}

std::vector<LogLine> Log::Recent(std::size_t count) {
    std::lock_guard lock(LogMutex());
    auto& lines = Lines();
    std::size_t start = lines.size() > count ? lines.size() - count : 0;
    return std::vector<LogLine>(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.end());
}

bool Log::Contains(std::string_view fragment) { return Count(fragment) > 0; }

int Log::Count(std::string_view fragment) {
    std::lock_guard lock(LogMutex());
    int n = 0;
    for (auto& l : Lines())
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::ClearCapture() {
    std::lock_guard lock(LogMutex());
    Lines().clear();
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

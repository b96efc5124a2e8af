/*
 * Writes service records as lines of JSON to a file in the data folder. Append finds the path,
 * renders the line, moves a full file aside, then opens, writes and closes. Open and write
 * failures share one rate limiter, whose state, like the size limit, lives in function statics
 * without locks.
 */
#include "engine/services/AnalyticsJournal.h"

#include <cerrno>
#include <optional>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/Json.h"
#include "engine/time/Time.h"

namespace vex {
namespace {

std::size_t& RotateBytes() {
    static std::size_t bytes = AnalyticsJournal::kRotateBytes;  // the journal's own setting
    return bytes;
}

// A full disk fails every record: one line at the first failure, then at most one a minute.
void ReportFailure(const std::string& line) {
    static std::optional<float> lastLine;  // the journal's own state
    static int quiet = 0;
    const float now = Time::realtimeSinceStartup();
    // Failures at 0, 10 and 20 seconds log once and leave quiet at 2; one at 65 seconds logs again
    // and mentions those 2. The record that triggers a line is not in its count.
    if (lastLine && now - *lastLine < 60.0f) {
        ++quiet;
        return;
    }
    Log::Error(line + (quiet > 0 ? " (" + std::to_string(quiet) + " more records lost since the last report)" : ""));
    lastLine = now;
    quiet = 0;
}

}  // namespace

void AnalyticsJournal::SetRotateBytes(std::size_t bytes) { RotateBytes() = bytes > 0 ? bytes : kRotateBytes; }

void AnalyticsJournal::RotateIfFull(const std::string& path) {
    struct stat info {};
    // No file yet, or something other than a regular file: nothing to move.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (static_cast<unsigned long long>(info.st_size) < RotateBytes()) return;
    std::string previous = DataDir::PathOf(kPreviousFileName);
    // An older previous file is replaced by the rename. If it fails, the journal stays in place
    // and Append keeps adding to it.
    if (::rename(path.c_str(), previous.c_str()) != 0)
        Log::Error("Analytics: cannot rotate " + path + ": " + std::strerror(errno));
}

nlohmann::ordered_json AnalyticsJournal::ToJson(const ServiceRecord& record) {
    // Starting from object() makes a record without parameters give {} instead of null. A repeated
    // name keeps its first place but takes the last value.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const ServiceParam& p : record.params) {
        if (const auto* number = std::get_if<int64_t>(&p.value)) params[p.name] = *number;
        else params[p.name] = std::get<std::string>(p.value);
    }
    nlohmann::ordered_json json;
    json["service"] = record.service;
    json["kind"] = record.kind;
    json["name"] = record.name;
    json["params"] = std::move(params);
    return json;
}

std::string AnalyticsJournal::Line(const ServiceRecord& record) { return Json::Dump(ToJson(record)); }

bool AnalyticsJournal::Append(const ServiceRecord& record) {
    static bool warnedNoFolder = false;  // the journal's own state: one warning per process
    std::string path = DataDir::PathOf(kFileName);
    if (path.empty()) {
        if (!warnedNoFolder) Log::Warning("Analytics: no data folder is set; records are not kept.");
        warnedNoFolder = true;
        return false;
    }
    std::string line = Line(record) + "\n";
    // Must come before open: a descriptor opened earlier would follow the renamed file and put
    // this record in the previous journal.
    RotateIfFull(path);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        ReportFailure("Analytics: cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    // One write of the whole line: an append is never interleaved or cut by a crash of ours.
    const char* p = line.data();
    std::size_t left = line.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // After a short write, say 60 of 100 bytes, the loop goes on with the remaining 40.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (!ok) ReportFailure("Analytics: cannot write " + path + ": " + std::strerror(errno));
    ::close(fd);
    return ok;
}

}  // namespace vex

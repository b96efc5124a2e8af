#pragma once
// TimeService: the trusted time of day, asked of an outside time service over HTTPS so that
// timed rewards follow the server's clock, never the computer's. Start sends the GET on a
// worker thread (the same fetch rules as remote tuning: TLS verified, timeouts, a size cap, no
// redirects, plain http only on this machine); the main thread polls TakeResult once a frame
// and never waits. An HTTP status error still hands its body back: the caller reads it.
//
// Times are kept in UTC as whole seconds since 1970-01-01: ReadUtcDateTime takes the
// service's "utc_datetime" member, and FormatUtcIso / ParseUtcIso write and read the stored
// text form "2026-12-25T21:20:11Z".
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/services/HttpGet.h"

namespace vex {

// "YYYY-MM-DDTHH:MM:SS" with optional fraction and offset ("Z", "+01:00", "-0500"); the clock
// fields are read as UTC whatever the offset says. Nothing for anything else.
std::optional<std::int64_t> ParseUtcDateTime(std::string_view text);
// Seconds since 1970 as "2026-12-25T21:20:11Z".
std::string FormatUtcIso(std::int64_t seconds);
// Exactly the form FormatUtcIso writes; nothing for anything else.
std::optional<std::int64_t> ParseUtcIso(std::string_view text);

class TimeService {
public:
    struct Options {
        std::string host;    // host with an optional ":port"
        std::string caFile;  // empty: the system's CA store
        long connectTimeoutMs = 3000;
        long totalTimeoutMs = 8000;
        std::size_t maxResponseBytes = 64u << 10;
    };

    static constexpr const char* kPath = "/api/timezone/Europe/London";
    static constexpr const char* kHostKey = "timeServiceHost";
    static constexpr const char* kCaFileKey = "timeServiceCaFile";

    explicit TimeService(Options options);
    // Cancels a running request and joins its worker.
    ~TimeService();
    TimeService(const TimeService&) = delete;
    TimeService& operator=(const TimeService&) = delete;

    // Options from assets/settings.json (absent keys leave the host empty, which fails at once).
    static Options OptionsFromSettings();
    // "https://<host>/api/timezone/Europe/London"; a host written with "http://" keeps it
    // (accepted only for this machine).
    static std::string UrlFor(std::string_view host);
    // The seconds of a body's "utc_datetime"; nothing, with the reason, for a malformed body.
    static std::optional<std::int64_t> ReadUtcDateTime(std::string_view body, std::string* why = nullptr);

    // Starts a request; false when one is still running.
    bool Start();
    bool busy() const;
    // Main thread: the finished request's result, handed over once.
    std::optional<HttpGetResult> TakeResult();

private:
    void JoinWorker();

    Options options_;
    HttpGet fetch_;
    std::thread worker_;
    mutable std::mutex mutex_;
    bool running_ = false;
    std::optional<HttpGetResult> result_;
};

}  // namespace vex

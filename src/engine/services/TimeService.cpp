/*
 * Fetches the time of day with one request at a time and turns date texts into UTC seconds and
 * back. Start marks the request as running and hands it to fetch_, whose callback stores the
 * outcome for TakeResult to give out. running_ and result_ are shared with the worker and are
 * touched only under mutex_. The result stays raw: reading the time out of its body is a separate
 * step, ReadUtcDateTime. Both parsers share ReadClock for the first 19 characters and differ in
 * what they accept after them.
 */
#include "engine/services/TimeService.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Json.h"

namespace vex {
namespace {

// Reads exactly `count` decimal digits from `at`; a sign, a blank or a text that is too short
// fails. On failure `value` may hold a partial number.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// The 19 characters "YYYY-MM-DDTHH:MM:SS" (a blank may stand for the T) as UTC seconds.
std::optional<std::int64_t> ReadClock(std::string_view text) {
    int y, mo, d, h, mi, s;
    // The length is tested first, so the fixed positions after it can be indexed without further
    // checks.
    if (text.size() < 19 || !Digits(text, 0, 4, y) || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
        !Digits(text, 8, 2, d) || (text[10] != 'T' && text[10] != 't' && text[10] != ' ') || !Digits(text, 11, 2, h) ||
        text[13] != ':' || !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, s))
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() refuses dates that do not exist, such as 2023-02-29. A leap second written as :60 is
    // refused too.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    // 1970-01-02T00:01:05 is day 1, so 86400 + 60 + 5 = 86465.
    return days * 86400 + h * 3600 + mi * 60 + s;
}

}  // namespace

std::optional<std::int64_t> ParseUtcDateTime(std::string_view text) {
    std::optional<std::int64_t> seconds = ReadClock(text);
    if (!seconds) return std::nullopt;
    std::size_t i = 19;
    if (i < text.size() && text[i] == '.') {
        // Steps over the dot and remembers where the digits begin: ".5" passes and is dropped,
        // while a dot with no digit after it is refused.
        std::size_t start = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == start) return std::nullopt;
    }
    std::string_view offset = text.substr(i);
    if (offset.empty() || offset == "Z" || offset == "z") return seconds;
    int hh, mm;
    if (offset[0] != '+' && offset[0] != '-') return std::nullopt;
    // The offset is checked for its form only. Each size is tested before its characters are read,
    // and the accepted forms are +HH:MM, +HHMM and +HH.
    if (offset.size() == 6 && offset[3] == ':' && Digits(offset, 1, 2, hh) && Digits(offset, 4, 2, mm) && hh <= 23 && mm <= 59)
        return seconds;
    if (offset.size() == 5 && Digits(offset, 1, 2, hh) && Digits(offset, 3, 2, mm) && hh <= 23 && mm <= 59) return seconds;
    if (offset.size() == 3 && Digits(offset, 1, 2, hh) && hh <= 23) return seconds;
    return std::nullopt;
}

std::string FormatUtcIso(std::int64_t seconds) {
    using namespace std::chrono;
    // Rounds down for times before 1970, so that the time within the day is never negative: -1
    // gives day -1 and 86399 seconds, which is 1969-12-31T23:59:59Z. Plain division would give day
    // 0 and -1 seconds.
    const std::int64_t dayNumber = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const std::int64_t inDay = seconds - dayNumber * 86400;
    const year_month_day date{sys_days{days{dayNumber}}};
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<int>(inDay / 3600),
                  static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
    return text;
}

std::optional<std::int64_t> ParseUtcIso(std::string_view text) {
    // The T is checked here because ReadClock also takes a small t or a blank.
    if (text.size() != 20 || text[10] != 'T' || text[19] != 'Z') return std::nullopt;
    return ReadClock(text.substr(0, 19));
}

// The curl setup runs here, before this service has a worker that could fetch.
TimeService::TimeService(Options options) : options_(std::move(options)) { EnsureCurlReady(); }

// The worker uses this object's members, so it has to end before they are destroyed.
TimeService::~TimeService() { JoinWorker(); }

void TimeService::JoinWorker() { fetch_.CancelAndJoin(worker_); }

TimeService::Options TimeService::OptionsFromSettings() {
    Options options;
    std::optional<nlohmann::ordered_json> json = Json::ReadSettings("Trusted time");
    if (!json) return options;
    // A missing host is logged, as no request can succeed without one; a missing CA file is a
    // normal setting and passes silently.
    if (auto it = json->find(kHostKey); it != json->end() && it->is_string()) options.host = it->get<std::string>();
    else Log::Warning(std::string("Trusted time: the settings have no text \"") + kHostKey + "\".");
    if (auto it = json->find(kCaFileKey); it != json->end() && it->is_string()) options.caFile = it->get<std::string>();
    return options;
}

std::string TimeService::UrlFor(std::string_view host) {
    if (host.rfind("http://", 0) == 0 || host.rfind("https://", 0) == 0) return std::string(host) + kPath;
    return "https://" + std::string(host) + kPath;
}

// `why` may be null and is written only on failure, so a caller should look at it only when
// nothing is returned.
std::optional<std::int64_t> TimeService::ReadUtcDateTime(std::string_view body, std::string* why) {
    std::string error;
    std::optional<nlohmann::ordered_json> json = Json::Parse(body, &error);
    if (!json) {
        if (why) *why = "the response is not JSON (" + error + ")";
        return std::nullopt;
    }
    if (!json->is_object()) {
        if (why) *why = "the response is not a JSON object";
        return std::nullopt;
    }
    auto it = json->find("utc_datetime");
    if (it == json->end() || !it->is_string()) {
        if (why) *why = "the response has no text \"utc_datetime\"";
        return std::nullopt;
    }
    std::optional<std::int64_t> seconds = ParseUtcDateTime(it->get_ref<const std::string&>());
    if (!seconds && why) *why = "\"utc_datetime\" is not a date and time";
    return seconds;
}

bool TimeService::Start() {
    {
        std::lock_guard lock(mutex_);
        if (running_) return false;
        running_ = true;
        // A finished result that nobody took is dropped once a new request starts.
        result_.reset();
    }
    // Assigning a new thread to a worker_ that is still joinable would end the process.
    JoinWorker();  // the last worker has finished; reclaim its thread
    HttpGetRequest request;
    // An empty host must stay an empty address, which the fetch refuses; UrlFor would make it a
    // text that is not empty.
    request.url = options_.host.empty() ? std::string() : UrlFor(options_.host);
    request.caFile = options_.caFile;
    request.connectTimeoutMs = options_.connectTimeoutMs;
    request.totalTimeoutMs = options_.totalTimeoutMs;
    request.maxResponseBytes = options_.maxResponseBytes;
    // Runs on the worker, or in the browser on the main thread, where a refused request calls it
    // before fetch_.Start returns. It locks mutex_, so Start must not hold the lock by then.
    auto deliver = [this](HttpGetResult result) {
        if (result.outcome == HttpGetResult::Outcome::Failed)
            Log::Warning("Trusted time: the request failed: " + result.error);
        std::lock_guard lock(mutex_);
        result_ = std::move(result);
        // Changed under the same lock as result_, so a poll that sees the request ended also finds
        // its result.
        running_ = false;
    };
#ifdef __EMSCRIPTEN__
    // The browser answers on the main thread between frames: no worker.
    fetch_.Start(request, deliver);
#else
    // The request and the callback are copied into the thread, because Start returns while it
    // still needs them.
    worker_ = std::thread([this, request, deliver] { deliver(fetch_.Run(request)); });
#endif
    return true;
}

bool TimeService::busy() const {
    std::lock_guard lock(mutex_);
    return running_;
}

std::optional<HttpGetResult> TimeService::TakeResult() {
    std::lock_guard lock(mutex_);
    if (running_ || !result_) return std::nullopt;
    std::optional<HttpGetResult> out = std::move(result_);
    // Moving out of an optional leaves it holding a value, so this reset is what makes the next
    // call return nothing.
    result_.reset();
    return out;
}

}  // namespace vex

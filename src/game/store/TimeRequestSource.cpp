/*
 * Carries one time request at a time from Start to TakeResult, either by passing both calls to the
 * time service or from answers supplied by hand. The manual source pairs requests and answers in
 * whichever order they come, using queued_ for answers that are early and finished_ for the one
 * that ends the running request.
 */
#include "game/store/TimeRequestSource.h"

#include "engine/services/TimeService.h"

namespace vexgame {

ServiceTimeSource::ServiceTimeSource() {
    vex::TimeService::Options options = vex::TimeService::OptionsFromSettings();
    // Built before the next line moves options away, which would leave no host to read.
    address_ = options.host.empty() ? std::string("(no time service host)") : vex::TimeService::UrlFor(options.host);
    service_ = std::make_unique<vex::TimeService>(std::move(options));
}

// Defined here because the header only declares TimeService, and unique_ptr needs the complete
// type to delete it.
ServiceTimeSource::~ServiceTimeSource() = default;

bool ServiceTimeSource::Start() { return service_->Start(); }

std::optional<vex::HttpGetResult> ServiceTimeSource::TakeResult() { return service_->TakeResult(); }

bool ManualTimeSource::Start() {
    if (running) return false;
    running = true;
    ++starts;
    finished_.reset();
    if (!queued_.empty()) {
        finished_ = std::move(queued_.front());
        queued_.pop_front();
    }
    return true;
}

std::optional<vex::HttpGetResult> ManualTimeSource::TakeResult() {
    if (!running || !finished_) return std::nullopt;
    running = false;
    std::optional<vex::HttpGetResult> out = std::move(finished_);
    // A moved-from optional still holds a value, so it is cleared to keep the result from being
    // handed over twice.
    finished_.reset();
    return out;
}

void ManualTimeSource::Answer(std::string body, long status) {
    vex::HttpGetResult result;
    result.outcome = vex::HttpGetResult::Outcome::Answered;
    result.status = status;
    result.body = std::move(body);
    // A request that already has its result leaves this answer queued for the next Start.
    if (running && !finished_) finished_ = std::move(result);
    else queued_.push_back(std::move(result));
}

void ManualTimeSource::Fail(std::string why) {
    vex::HttpGetResult result;
    result.outcome = vex::HttpGetResult::Outcome::Failed;
    result.error = std::move(why);
    if (running && !finished_) finished_ = std::move(result);
    else queued_.push_back(std::move(result));
}

std::string ManualTimeSource::BodyFor(std::int64_t seconds) {
    std::string iso = vex::FormatUtcIso(seconds);
    // The service writes microseconds and an offset; the clock reads the UTC fields only.
    std::string utc = iso.substr(0, 19) + ".123456+00:00";
    return std::string(R"({"abbreviation":"GMT","datetime":")") + utc + R"(","timezone":"Europe/London","utc_datetime":")" +
           utc + R"(","unixtime":)" + std::to_string(seconds) + "}";
}

}  // namespace vexgame

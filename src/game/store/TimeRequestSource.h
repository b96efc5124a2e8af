#pragma once
// TimeRequestSource: where the trusted clock's time request goes. The game's own source asks
// the time service over HTTPS on its worker (vex::TimeService, set up from the settings);
// ManualTimeSource is the stand-in that a test answers by hand, so the clock can be driven
// without a network. Start never waits; the frame polls TakeResult until an answer is there.
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/HttpGet.h"

namespace vex {
class TimeService;
}

namespace vexgame {

class TimeRequestSource {
public:
    virtual ~TimeRequestSource() = default;
    // Starts a request; false when one is still running.
    virtual bool Start() = 0;
    // The finished request's result, handed over once; nothing while it runs.
    virtual std::optional<vex::HttpGetResult> TakeResult() = 0;
    // The address asked, for the log.
    virtual std::string Address() const = 0;
};

// The time service named by the settings ("timeServiceHost", "timeServiceCaFile").
class ServiceTimeSource : public TimeRequestSource {
public:
    ServiceTimeSource();
    ~ServiceTimeSource() override;
    bool Start() override;
    std::optional<vex::HttpGetResult> TakeResult() override;
    std::string Address() const override { return address_; }

private:
    std::unique_ptr<vex::TimeService> service_;
    std::string address_;
};

// Answers what the test tells it to: each Start takes the next queued answer (or waits for
// one), and a request counts as finished only once it has been answered.
class ManualTimeSource : public TimeRequestSource {
public:
    bool Start() override;
    std::optional<vex::HttpGetResult> TakeResult() override;
    std::string Address() const override { return "manual"; }

    // The next (or running) request ends with an HTTP answer.
    void Answer(std::string body, long status = 200);
    // The next (or running) request ends with a network failure.
    void Fail(std::string why = "no route to the time service");
    // A body {"utc_datetime": ISO text of `seconds`} with the service's other members.
    static std::string BodyFor(std::int64_t seconds);

    // Requests started so far.
    int starts = 0;
    bool running = false;

private:
    std::deque<vex::HttpGetResult> queued_;
    std::optional<vex::HttpGetResult> finished_;
};

}  // namespace vexgame

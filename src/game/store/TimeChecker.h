#pragma once
// TimeChecker: the trusted clock of the timed packages (scene object "TimeChecker"). Once
// the first tutorial is done it asks the time service for the time of day, hands that
// instant to every timed package in order and lets the store recount its badges. It keeps
// a seconds clock of its own, summed from the real-time length of every fixed step since
// the scene loaded, with which the packages measure what has passed since that report: the
// computer's clock is never read. It also schedules the return reminders once per run.
//
// The request runs on the time service's worker; the waiting routine polls it once a frame.
// A network failure is tried again 10 s of game time later, three times at most in a run of
// the program; an answer that cannot be read is dropped without a retry.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace vexgame {

class PackageTimeChecker;
class StoreController;
class TimeRequestSource;

// The time service's answer as the clock keeps it: its one member that counts.
struct DateTimeData {
    std::string utc_datetime;
};

class TimeChecker : public vex::Component {
public:
    static inline TimeChecker* instance = nullptr;

    // Every timed package to inform, in order.
    std::vector<vex::Ref<PackageTimeChecker>> packageTimeCheckers;
    // The last time received (seconds since 1970, UTC).
    std::optional<std::int64_t> currentTime;
    vex::Ref<StoreController> storeController;
    // The seconds clock: real seconds since the scene loaded, paused or not.
    float timeSinceLevelLoad = 0;
    // The reminder check has been scheduled in this run of the program.
    static inline bool notificationFlag = false;
    DateTimeData dtData;
    // Retries made after network failures in this run of the program.
    static inline int requestCount = 0;
    // Requests sent in this run of the program.
    static inline int timeRequests = 0;

    // Where requests go; empty: the time service of the settings (made on first use).
    static inline std::shared_ptr<TimeRequestSource> sourceOverride;

    // Starts a time request and, once per run, schedules the reminder check.
    void ConnectionCheck();
    // The request as a waiting sequence: sends it, waits for its end, hands the time on.
    vex::Routine GetRequest(std::string uri);
    // The reminder check on the game-data object, when there is one.
    void SetNotification();
    // What the dump shows of the clock.
    nlohmann::ordered_json Dump() const;

    // Game time from a failure, and from the first request, to the retry and the reminders.
    static constexpr float kRetryDelay = 10.0f;
    static constexpr float kNotificationDelay = 10.0f;
    static constexpr int kMaxRetries = 3;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    TimeRequestSource* Source();
    void Handle(const std::string& body);

    std::shared_ptr<TimeRequestSource> ownSource_;
    bool waiting_ = false;
};

}  // namespace vexgame

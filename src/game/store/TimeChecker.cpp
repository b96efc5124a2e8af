#include "game/store/TimeChecker.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/services/TimeService.h"
#include "engine/time/Time.h"
#include "game/run/Constants.h"
#include "game/store/NotificationController.h"
#include "game/store/PackageTimeChecker.h"
#include "game/store/StoreController.h"
#include "game/store/TimeRequestSource.h"

namespace vexgame {

void TimeChecker::Awake() {
    if (!instance) instance = this;
}

void TimeChecker::Start() {
    if (vex::Prefs::GetInt(Constants::firstTutorialCompleted) == 1) ConnectionCheck();
}

void TimeChecker::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TimeChecker::Update() {
    // Real time, also while the game stands still: a package's countdown runs on while the
    // store keeps the game paused, so the seconds added to the trusted time must run too, or
    // time spent in the store would open the next package that much early.
    timeSinceLevelLoad += vex::Time::unscaledDeltaTime();
}

TimeRequestSource* TimeChecker::Source() {
    if (sourceOverride) return sourceOverride.get();
    if (!ownSource_) ownSource_ = std::make_shared<ServiceTimeSource>();
    return ownSource_.get();
}

void TimeChecker::ConnectionCheck() {
    if (!notificationFlag) {
        Invoke([this] { SetNotification(); }, kNotificationDelay);
        notificationFlag = true;
    }
    StartCoroutine(GetRequest(Source()->Address()));
}

vex::Routine TimeChecker::GetRequest(std::string uri) {
    // The request is polled where it was sent, even if the source is replaced meanwhile.
    Source();
    std::shared_ptr<TimeRequestSource> held = sourceOverride ? sourceOverride : ownSource_;
    TimeRequestSource* source = held.get();
    if (waiting_ || !source->Start()) {
        vex::Log::Info("TimeChecker: a time request is still running");
        co_return;
    }
    waiting_ = true;
    timeRequests += 1;
    vex::Log::Info("TimeChecker: asking " + uri + " for the time");
    std::optional<vex::HttpGetResult> result;
    auto done = [source, &result] {
        result = source->TakeResult();
        return result.has_value();
    };
    co_await vex::WaitUntil(done);
    waiting_ = false;
    if (!result->answered()) {
        if (requestCount <= kMaxRetries - 1) {
            Invoke([this] { ConnectionCheck(); }, kRetryDelay);
            requestCount += 1;
        }
        co_return;
    }
    // An HTTP status error still has a body; it is read like any other.
    Handle(result->body);
}

void TimeChecker::Handle(const std::string& body) {
    std::optional<std::int64_t> now = vex::TimeService::ReadUtcDateTime(body);
    if (!now) return;  // an answer that cannot be read is dropped
    dtData.utc_datetime = vex::FormatUtcIso(*now);
    currentTime = now;
    for (const vex::Ref<PackageTimeChecker>& package : packageTimeCheckers)
        if (PackageTimeChecker* p = package.Get()) p->Connected(*now);
    if (StoreController* store = storeController.Get()) store->CheckPackageTimers();
    vex::Log::Info("TIME : " + vex::FormatUtcIso(*now));
}

void TimeChecker::SetNotification() {
    if (vex::GameObject* data = vex::GameObject::Find("GameDataController"))
        if (auto* notifications = data->GetComponent<NotificationController>()) notifications->NotificationCheck();
}

nlohmann::ordered_json TimeChecker::Dump() const {
    nlohmann::ordered_json out;
    out["trustedTime"] = currentTime ? nlohmann::ordered_json(vex::FormatUtcIso(*currentTime)) : nullptr;
    out["timeRequests"] = timeRequests;
    out["timeRetries"] = requestCount;
    out["secondsClock"] = timeSinceLevelLoad;
    return out;
}

}  // namespace vexgame

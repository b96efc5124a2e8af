#pragma once
// Analytics: the outside analytics service: named events with typed parameters, and user
// properties. The desktop stand-in (LocalAnalytics) appends what it would send to the
// analytics journal with "service": "analytics"; RecordingAnalytics keeps the records in
// memory for tests and can be told to raise an error for one event name, as a failing
// service would. Main thread only.
//
// The service's standard names, written into the records as they stand:
//   events      tutorial_begin, tutorial_complete, level_up
//   parameters  level, value, item_name, item_id, achievement_id, content_type
// The second analytics service, which the game only initialises, is recorded here too:
// an "init" record named second_analytics.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/services/AnalyticsJournal.h"

namespace vex {

class Analytics {
public:
    static constexpr std::string_view kTutorialBegin = "tutorial_begin";
    static constexpr std::string_view kTutorialComplete = "tutorial_complete";
    static constexpr std::string_view kLevelUp = "level_up";
    static constexpr std::string_view kParamLevel = "level";
    static constexpr std::string_view kParamValue = "value";
    static constexpr std::string_view kParamItemName = "item_name";
    static constexpr std::string_view kParamItemId = "item_id";
    static constexpr std::string_view kParamAchievementId = "achievement_id";
    static constexpr std::string_view kParamContentType = "content_type";
    static constexpr std::string_view kSecondService = "second_analytics";

    virtual ~Analytics() = default;
    // Sends an event ("event"); may throw when the service fails.
    virtual void LogEvent(std::string_view name, const ServiceParams& params = {}) = 0;
    // Sets a user property ("userProperty", its value as the "value" parameter).
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    // Starts an analytics service by name ("init").
    virtual void Initialize(std::string_view serviceName) = 0;

    // The service the game uses: the desktop stand-in until Set replaces it.
    static Analytics& Get();
    static void Set(std::unique_ptr<Analytics> service);

protected:
    static ServiceRecord Event(std::string_view name, const ServiceParams& params);
    static ServiceRecord UserProperty(std::string_view name, std::string_view value);
    static ServiceRecord Init(std::string_view serviceName);
};

class LocalAnalytics : public Analytics {
public:
    void LogEvent(std::string_view name, const ServiceParams& params = {}) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void Initialize(std::string_view serviceName) override;
};

class RecordingAnalytics : public Analytics {
public:
    void LogEvent(std::string_view name, const ServiceParams& params = {}) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void Initialize(std::string_view serviceName) override;

    std::vector<ServiceRecord> records;
    // LogEvent with this name throws std::runtime_error instead of recording.
    std::string failingEvent;
};

}  // namespace vex

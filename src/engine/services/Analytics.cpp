/*
 * Turns events, user properties and service starts into ServiceRecords and passes them to
 * whichever service is installed. Both implementations build their records through the same three
 * protected helpers, so a test sees in memory the record the journal would be given. Set swaps the
 * one shared instance that Get returns.
 */
#include "engine/services/Analytics.h"

#include <stdexcept>
#include <string>

namespace vex {
namespace {
std::unique_ptr<Analytics>& Slot() {
    static std::unique_ptr<Analytics> s = std::make_unique<LocalAnalytics>();
    return s;
}
}  // namespace

Analytics& Analytics::Get() { return *Slot(); }
void Analytics::Set(std::unique_ptr<Analytics> service) {
    // Null brings in a new LocalAnalytics, so Get can dereference the slot without a check. The
    // old service is destroyed here, and references taken from Get earlier dangle.
    Slot() = service ? std::move(service) : std::make_unique<LocalAnalytics>();
}

ServiceRecord Analytics::Event(std::string_view name, const ServiceParams& params) {
    return {"analytics", "event", std::string(name), params};
}
ServiceRecord Analytics::UserProperty(std::string_view name, std::string_view value) {
    return {"analytics", "userProperty", std::string(name), {{"value", std::string(value)}}};
}
ServiceRecord Analytics::Init(std::string_view serviceName) { return {"analytics", "init", std::string(serviceName), {}}; }

void LocalAnalytics::LogEvent(std::string_view name, const ServiceParams& params) {
    AnalyticsJournal::Append(Event(name, params));
}
void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    AnalyticsJournal::Append(UserProperty(name, value));
}
void LocalAnalytics::Initialize(std::string_view serviceName) { AnalyticsJournal::Append(Init(serviceName)); }

void RecordingAnalytics::LogEvent(std::string_view name, const ServiceParams& params) {
    // The throw comes before push_back, so a refused event leaves no record.
    if (!failingEvent.empty() && name == failingEvent)
        throw std::runtime_error("analytics service refused the event " + std::string(name));
    records.push_back(Event(name, params));
}
void RecordingAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    records.push_back(UserProperty(name, value));
}
void RecordingAnalytics::Initialize(std::string_view serviceName) { records.push_back(Init(serviceName)); }

}  // namespace vex

/*
 * Keeps the process's one social event service and its two implementations. Both build their
 * records with the same three functions of the base class, so the journal and a test's list hold
 * the same shapes. They differ in when an initialisation ends: inside Init, or at CompleteInit.
 */
#include "engine/services/SocialEvents.h"

#include <string>

namespace vex {
namespace {
// Made on first use, so Get has a service even when Set was never called.
std::unique_ptr<SocialEvents>& Slot() {
    static std::unique_ptr<SocialEvents> s = std::make_unique<LocalSocialEvents>();
    return s;
}
}  // namespace

SocialEvents& SocialEvents::Get() { return *Slot(); }
void SocialEvents::Set(std::unique_ptr<SocialEvents> service) {
    // The old service is destroyed here, so a reference kept from an earlier Get dangles.
    Slot() = service ? std::move(service) : std::make_unique<LocalSocialEvents>();
}

ServiceRecord SocialEvents::InitRecord() { return {"social", "init", "sdk", {}}; }
ServiceRecord SocialEvents::ActivateRecord() { return {"social", "activate", "app", {}}; }
ServiceRecord SocialEvents::EventRecord(std::string_view name, const ServiceParams& values) {
    return {"social", "event", std::string(name), values};
}

void LocalSocialEvents::Init(std::function<void()> onInitialized) {
    AnalyticsJournal::Append(InitRecord());
    // Set before the callback, so that a callback asking IsInitialized gets true.
    initialized_ = true;
    if (onInitialized) onInitialized();
}
void LocalSocialEvents::ActivateApp() { AnalyticsJournal::Append(ActivateRecord()); }
void LocalSocialEvents::LogAppEvent(std::string_view name, const ServiceParams& values) {
    AnalyticsJournal::Append(EventRecord(name, values));
}

void RecordingSocialEvents::Init(std::function<void()> onInitialized) {
    records.push_back(InitRecord());
    pendingInit = std::move(onInitialized);
}
void RecordingSocialEvents::ActivateApp() { records.push_back(ActivateRecord()); }
void RecordingSocialEvents::LogAppEvent(std::string_view name, const ServiceParams& values) {
    records.push_back(EventRecord(name, values));
}
void RecordingSocialEvents::CompleteInit() {
    initialized = true;
    // Emptied before the call, so a callback that calls Init again keeps its new pending step.
    std::function<void()> done = std::move(pendingInit);
    pendingInit = nullptr;
    if (done) done();
}

}  // namespace vex

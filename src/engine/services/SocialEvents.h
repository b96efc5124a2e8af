#pragma once
// SocialEvents: the social network's app events: an initialisation that completes later,
// app activations, and named events with a dictionary of values (integers and texts). The
// desktop stand-in (LocalSocialEvents) completes its initialisation at once and appends
// what it would send to the analytics journal with "service": "social";
// RecordingSocialEvents keeps the records in memory and completes its initialisation only
// when the test calls CompleteInit. Main thread only.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/services/AnalyticsJournal.h"

namespace vex {

class SocialEvents {
public:
    virtual ~SocialEvents() = default;
    virtual bool IsInitialized() const = 0;
    // Starts the initialisation ("init"); onInitialized runs on the main thread once it is done.
    virtual void Init(std::function<void()> onInitialized) = 0;
    // Reports that the app came to the foreground ("activate").
    virtual void ActivateApp() = 0;
    // Sends an app event ("event").
    virtual void LogAppEvent(std::string_view name, const ServiceParams& values = {}) = 0;

    static SocialEvents& Get();
    static void Set(std::unique_ptr<SocialEvents> service);

protected:
    static ServiceRecord InitRecord();
    static ServiceRecord ActivateRecord();
    static ServiceRecord EventRecord(std::string_view name, const ServiceParams& values);
};

class LocalSocialEvents : public SocialEvents {
public:
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitialized) override;
    void ActivateApp() override;
    void LogAppEvent(std::string_view name, const ServiceParams& values = {}) override;

private:
    bool initialized_ = false;
};

class RecordingSocialEvents : public SocialEvents {
public:
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitialized) override;
    void ActivateApp() override;
    void LogAppEvent(std::string_view name, const ServiceParams& values = {}) override;
    // Finishes a started initialisation and runs its completion step.
    void CompleteInit();

    std::vector<ServiceRecord> records;
    bool initialized = false;
    std::function<void()> pendingInit;
};

}  // namespace vex

#pragma once
// CrashReports: the crash-reporting service's breadcrumbs: custom records with optional
// attributes, level start and level end records, and caught exceptions. The desktop
// stand-in (LocalCrashReports) appends what it would send to the analytics journal with
// "service": "crash"; RecordingCrashReports keeps the records in memory for tests.
// Main thread only.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/services/AnalyticsJournal.h"

namespace vex {

class CrashReports {
public:
    virtual ~CrashReports() = default;
    // A custom record ("custom") with its attributes.
    virtual void LogCustom(std::string_view name, const ServiceParams& attributes = {}) = 0;
    // A level started ("levelStart") or ended ("levelEnd"), named by the level.
    virtual void LevelStart(std::string_view name) = 0;
    virtual void LevelEnd(std::string_view name) = 0;
    // A caught error ("exception"; params "reason" and "message").
    virtual void LogException(std::string_view name, std::string_view reason, std::string_view message) = 0;

    static CrashReports& Get();
    static void Set(std::unique_ptr<CrashReports> service);

protected:
    static ServiceRecord Custom(std::string_view name, const ServiceParams& attributes);
    static ServiceRecord Level(std::string_view kind, std::string_view name);
    static ServiceRecord Exception(std::string_view name, std::string_view reason, std::string_view message);
};

class LocalCrashReports : public CrashReports {
public:
    void LogCustom(std::string_view name, const ServiceParams& attributes = {}) override;
    void LevelStart(std::string_view name) override;
    void LevelEnd(std::string_view name) override;
    void LogException(std::string_view name, std::string_view reason, std::string_view message) override;
};

class RecordingCrashReports : public CrashReports {
public:
    void LogCustom(std::string_view name, const ServiceParams& attributes = {}) override;
    void LevelStart(std::string_view name) override;
    void LevelEnd(std::string_view name) override;
    void LogException(std::string_view name, std::string_view reason, std::string_view message) override;

    std::vector<ServiceRecord> records;
};

}  // namespace vex

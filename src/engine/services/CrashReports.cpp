/*
 * Builds crash breadcrumbs as ServiceRecords and hands them to the one service in use. The
 * protected static builders fix the shape of each record, so the journal-writing class and the
 * recording class differ only in where a record goes: AnalyticsJournal::Append or the records
 * vector. Callers reach the service through Get; Set swaps it for the whole program, and a null
 * pointer brings back a fresh local one.
 */
#include "engine/services/CrashReports.h"

#include <string>

namespace vex {
namespace {
std::unique_ptr<CrashReports>& Slot() {
    static std::unique_ptr<CrashReports> s = std::make_unique<LocalCrashReports>();
    return s;
}
}  // namespace

CrashReports& CrashReports::Get() { return *Slot(); }
void CrashReports::Set(std::unique_ptr<CrashReports> service) {
    // The assignment destroys the previous service, so a reference taken from Get before this call
    // must not be used after it.
    Slot() = service ? std::move(service) : std::make_unique<LocalCrashReports>();
}

ServiceRecord CrashReports::Custom(std::string_view name, const ServiceParams& attributes) {
    // The views are copied into strings, since a record can outlive the call that made it.
    return {"crash", "custom", std::string(name), attributes};
}
ServiceRecord CrashReports::Level(std::string_view kind, std::string_view name) {
    return {"crash", std::string(kind), std::string(name), {}};
}
ServiceRecord CrashReports::Exception(std::string_view name, std::string_view reason, std::string_view message) {
    return {"crash", "exception", std::string(name), {{"reason", std::string(reason)}, {"message", std::string(message)}}};
}

void LocalCrashReports::LogCustom(std::string_view name, const ServiceParams& attributes) {
    AnalyticsJournal::Append(Custom(name, attributes));
}
void LocalCrashReports::LevelStart(std::string_view name) { AnalyticsJournal::Append(Level("levelStart", name)); }
void LocalCrashReports::LevelEnd(std::string_view name) { AnalyticsJournal::Append(Level("levelEnd", name)); }
void LocalCrashReports::LogException(std::string_view name, std::string_view reason, std::string_view message) {
    AnalyticsJournal::Append(Exception(name, reason, message));
}

void RecordingCrashReports::LogCustom(std::string_view name, const ServiceParams& attributes) {
    records.push_back(Custom(name, attributes));
}
void RecordingCrashReports::LevelStart(std::string_view name) { records.push_back(Level("levelStart", name)); }
void RecordingCrashReports::LevelEnd(std::string_view name) { records.push_back(Level("levelEnd", name)); }
void RecordingCrashReports::LogException(std::string_view name, std::string_view reason, std::string_view message) {
    records.push_back(Exception(name, reason, message));
}

}  // namespace vex

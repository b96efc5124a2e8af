#pragma once
// AnalyticsJournal: where the desktop stand-ins of the outside services (analytics, the
// social network's app events, crash reporting) put what they would have sent: one JSON
// object per record, one record a line, appended to analytics.jsonl in the data folder:
//   {"service": "analytics"|"social"|"crash",
//    "kind": "event"|"userProperty"|"custom"|"levelStart"|"levelEnd"|"exception"|"init"|"activate",
//    "name": "...", "params": {...}}
// Integer values are JSON integers, texts JSON strings, in the order they were given. Each
// record is written with one append and the file is closed again, so a crash never leaves
// half a line. Main thread only. The end-to-end tests read the file back.
// Once the file reaches kRotateBytes it becomes analytics.1.jsonl (replacing the one before)
// and a fresh analytics.jsonl starts, so the journal never takes more than twice that.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vex {

// One named value of a record: an integer or a text.
struct ServiceParam {
    std::string name;
    std::variant<int64_t, std::string> value;
    bool operator==(const ServiceParam&) const = default;
};
using ServiceParams = std::vector<ServiceParam>;

// One record as a service would have sent it.
struct ServiceRecord {
    std::string service;
    std::string kind;
    std::string name;
    ServiceParams params;
    bool operator==(const ServiceRecord&) const = default;
};

class AnalyticsJournal {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kPreviousFileName = "analytics.1.jsonl";
    static constexpr std::size_t kRotateBytes = 4u << 20;

    static nlohmann::ordered_json ToJson(const ServiceRecord& record);
    // The line written for a record (without the newline).
    static std::string Line(const ServiceRecord& record);
    // Appends the record to analytics.jsonl; false when there is no data folder (warned
    // once) or the file cannot be written (logged).
    static bool Append(const ServiceRecord& record);
    // Changes the size at which the journal rotates (0 restores kRotateBytes); for tests.
    static void SetRotateBytes(std::size_t bytes);

private:
    static void RotateIfFull(const std::string& path);
};

}  // namespace vex

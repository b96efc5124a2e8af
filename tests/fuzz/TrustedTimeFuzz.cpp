// The time service's answer as a hostile or broken server would send it: the body reader and
// the date-time reader under it. Whatever comes, a time read is a real instant that writes as
// the stored UTC text and reads back to the same second, and the whole input read as a date
// and time on its own obeys the same promise.
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzTarget.h"
#include "engine/services/TimeService.h"

namespace {

void ExpectRoundTrip(std::optional<std::int64_t> seconds) {
    if (!seconds) return;
    // Four-digit years only: 0000-01-01 .. 9999-12-31.
    if (*seconds < -62167219200LL || *seconds > 253402300799LL) vexfuzz::Violated("a time outside four-digit years");
    const std::string text = vex::FormatUtcIso(*seconds);
    if (text.size() != 20) vexfuzz::Violated("the stored text is not 20 characters");
    if (vex::ParseUtcIso(text) != seconds) vexfuzz::Violated("the stored text does not read back to the same second");
}

}  // namespace

VEXFUZZ_TARGET(TrustedTime) {
    const std::string_view text = vexfuzz::Text(data, size);
    std::string why;
    std::optional<std::int64_t> fromBody = vex::TimeService::ReadUtcDateTime(text, &why);
    if (!fromBody && why.empty()) vexfuzz::Violated("a refused body without a reason");
    ExpectRoundTrip(fromBody);
    ExpectRoundTrip(vex::ParseUtcDateTime(text));
    ExpectRoundTrip(vex::ParseUtcIso(text));
    return 0;
}

// An NTP reply as any datagram off the network could be: the decoder reads at most 48 bytes,
// refuses anything shorter, and gives a time within the 32-bit seconds range it can express.
#include <cstdint>
#include <optional>

#include "FuzzTarget.h"
#include "engine/services/NtpServerConnection.h"

VEXFUZZ_TARGET(NtpReply) {
    std::optional<std::int64_t> ms = vex::NtpServerConnection::DecodeReply(data, size);
    if (size < 48 && ms) vexfuzz::Violated("a time from a reply shorter than 48 bytes");
    if (ms) {
        const std::int64_t since1900 = *ms + vex::NtpServerConnection::kUnixEpochFrom1900Ms;
        if (since1900 <= 0 || since1900 >= 4294967296000LL) vexfuzz::Violated("a time outside the reply's range");
        // The same 48 bytes with anything after them read the same.
        if (vex::NtpServerConnection::DecodeReply(data, 48) != ms) vexfuzz::Violated("bytes past 48 changed the time");
    }
    return 0;
}

#pragma once
// NtpServerConnection: a second source of trusted time, read from an NTP server over UDP. One
// 48-byte request, one 48-byte reply whose transmit timestamp (seconds since 1900 and a 32-bit
// fraction) is the server's clock. GetTime blocks the calling thread for at most the receive
// timeout (1 s), so it belongs on a worker or a command, never the frame. isConnected says
// whether this computer has a way out to the internet at all: some interface other than
// loopback that is up and holds an address that is not link-local.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct ifaddrs;

namespace vex {

class NtpServerConnection {
public:
    struct Result {
        std::optional<std::int64_t> unixMs;  // the server's time, milliseconds since 1970 UTC
        std::string error;                   // why not, when unixMs is empty
    };

    static constexpr const char* kSettingsKey = "ntpServer";
    static constexpr std::int64_t kUnixEpochFrom1900Ms = 2208988800000LL;

    // server: host with an optional ":port" (123 when absent; "[::1]:123" for IPv6). Looks at
    // the interfaces once (TestConnection).
    explicit NtpServerConnection(std::string server, int timeoutMs = 1000);
    // The server from assets/settings.json.
    static NtpServerConnection FromSettings();

    // Asks the server; on the calling thread.
    Result GetTime() const;

    // Looks at the computer's interfaces again and sets isConnected; returns it.
    bool TestConnection();
    // What the last look found.
    bool GetIsConnected() const { return isConnected; }
    // True when the list holds an interface that is up, is not loopback and has an IPv4 or
    // IPv6 address outside the link-local ranges.
    static bool AnyOutsideInterface(const ifaddrs* list);

    static std::array<std::uint8_t, 48> Request();
    // The transmit timestamp of a reply as milliseconds since 1970; nothing for a reply shorter
    // than 48 bytes or one with no transmit time.
    static std::optional<std::int64_t> DecodeReply(const std::uint8_t* data, std::size_t size);

    const std::string& server() const { return server_; }

    bool isConnected = false;

private:
    std::string server_;
    int timeoutMs_;
};

}  // namespace vex

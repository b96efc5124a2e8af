/*
 * Reads the clock of an NTP server with one UDP exchange and tells from the interface list whether
 * the computer has a way out. GetTime runs the exchange in order: SplitHostPort parses the name,
 * Request fills the buffer, and DecodeReply reads the answer from that same buffer. Failures come
 * back as text in Result, not as exceptions. The interface check runs in the constructor and on
 * request; GetTime does not consult it, so a stale isConnected never stops a query.
 */
#include "engine/services/NtpServerConnection.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Json.h"

namespace vex {
namespace {

// Network order puts the highest byte first, so bytes 0, 0, 1, 2 give 258 on any machine.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// "[::1]:123" gives host "::1" and port "123". Without brackets the first colon ends the host, so
// a bare "::1" leaves an empty host and is refused.
bool SplitHostPort(const std::string& server, std::string& host, std::string& port) {
    port = "123";
    if (!server.empty() && server[0] == '[') {
        std::size_t close = server.find(']');
        if (close == std::string::npos) return false;
        host = server.substr(1, close - 1);
        if (close + 1 < server.size()) {
            if (server[close + 1] != ':') return false;
            port = server.substr(close + 2);
        }
    } else {
        std::size_t colon = server.find(':');
        host = server.substr(0, colon);
        if (colon != std::string::npos) port = server.substr(colon + 1);
    }
    // At most five digits reach std::stoi below, so it can neither throw nor overflow. A trailing
    // colon leaves the port empty and is refused.
    if (host.empty() || port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (c < '0' || c > '9') return false;
    return std::stoi(port) > 0 && std::stoi(port) <= 65535;
}

}  // namespace

NtpServerConnection::NtpServerConnection(std::string server, int timeoutMs)
    : server_(std::move(server)), timeoutMs_(timeoutMs) {
    TestConnection();
}

bool NtpServerConnection::AnyOutsideInterface(const ifaddrs* list) {
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An entry may carry no address at all, so the null test must come before sa_family is
        // read.
        if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
        if (entry->ifa_addr->sa_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            const std::uint32_t address = ntohl(in->sin_addr.s_addr);
            const bool loopback = (address >> 24) == 127;
            const bool linkLocal = (address >> 16) == 0xA9FE;  // 169.254.0.0/16
            if (address != 0 && !loopback && !linkLocal) return true;
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            const in6_addr& a = in6->sin6_addr;
            if (!IN6_IS_ADDR_LINKLOCAL(&a) && !IN6_IS_ADDR_LOOPBACK(&a) && !IN6_IS_ADDR_UNSPECIFIED(&a)) return true;
        }
    }
    return false;
}

bool NtpServerConnection::TestConnection() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        isConnected = false;
        return false;
    }
    isConnected = AnyOutsideInterface(list);
    ::freeifaddrs(list);
    return isConnected;
}

// When the settings give no server text the object is still built, with an empty name, and GetTime
// then answers with the parse error.
NtpServerConnection NtpServerConnection::FromSettings() {
    std::string server;
    if (std::optional<nlohmann::ordered_json> json = Json::ReadSettings("Network time")) {
        auto it = json->find(kSettingsKey);
        if (it != json->end() && it->is_string()) server = it->get<std::string>();
        else Log::Warning(std::string("Network time: the settings have no text \"") + kSettingsKey + "\".");
    }
    return NtpServerConnection(std::move(server));
}

std::array<std::uint8_t, 48> NtpServerConnection::Request() {
    std::array<std::uint8_t, 48> request{};
    request[0] = 27;  // leap indicator 0, version 3, mode 3 (client)
    return request;
}

std::optional<std::int64_t> NtpServerConnection::DecodeReply(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 48) return std::nullopt;
    // Held in 64 bits because seconds * 1000 and fraction * 1000 both outgrow 32 bits.
    const std::uint64_t seconds = BigEndian32(data + 40);
    const std::uint64_t fraction = BigEndian32(data + 44);
    if (seconds == 0 && fraction == 0) return std::nullopt;
    // The fraction counts 1/2^32 of a second: 0x80000000 gives 500 ms. With 2208988800 seconds the
    // sum less the epoch offset is 500, half a second into 1970.
    const std::uint64_t ms = seconds * 1000 + (fraction * 1000) / 0x100000000ULL;
    return static_cast<std::int64_t>(ms) - kUnixEpochFrom1900Ms;
}

NtpServerConnection::Result NtpServerConnection::GetTime() const {
    Result out;
    std::string host, port;
    if (!SplitHostPort(server_, host, port)) {
        out.error = "the NTP server \"" + server_ + "\" is not a host with an optional port";
        return out;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0 || !found) {
        out.error = "cannot resolve " + host + ": " + ::gai_strerror(rc);
        return out;
    }
    int fd = ::socket(found->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        ::freeaddrinfo(found);
        out.error = std::string("cannot open a UDP socket: ") + std::strerror(errno);
        return out;
    }
    timeval tv{};
    tv.tv_sec = timeoutMs_ / 1000;
    // 1500 ms splits into 1 s and 500000 us; tv_usec must stay under a million.
    tv.tv_usec = (timeoutMs_ % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    // On a UDP socket connect sends nothing; it fixes the peer, so send needs no address and recv
    // takes datagrams from that peer only. The address list is freed only after this use.
    const bool connected = ::connect(fd, found->ai_addr, found->ai_addrlen) == 0;
    ::freeaddrinfo(found);
    std::array<std::uint8_t, 48> buffer = Request();
    if (!connected || ::send(fd, buffer.data(), buffer.size(), 0) != static_cast<ssize_t>(buffer.size())) {
        out.error = "cannot send to " + server_ + ": " + std::strerror(errno);
        ::close(fd);
        return out;
    }
    ssize_t got;
    // A signal can interrupt the wait without any answer having come, so the receive is started
    // again.
    do got = ::recv(fd, buffer.data(), buffer.size(), 0);
    while (got < 0 && errno == EINTR);
    // Saved now because close may overwrite errno.
    const int recvErrno = errno;
    ::close(fd);
    if (got < 0) {
        out.error = (recvErrno == EAGAIN || recvErrno == EWOULDBLOCK)
                        ? "no reply from " + server_ + " within " + std::to_string(timeoutMs_) + " ms"
                        : "no reply from " + server_ + ": " + std::strerror(recvErrno);
        return out;
    }
    // The reply has overwritten the request in the buffer. Passing the received length lets
    // DecodeReply refuse a short datagram, whose tail would still be request bytes.
    out.unixMs = DecodeReply(buffer.data(), static_cast<std::size_t>(got));
    if (!out.unixMs) out.error = "the reply from " + server_ + " holds no time";
    return out;
}

}  // namespace vex

#pragma once
// A UDP server on 127.0.0.1 (a free port) that plays an NTP server for tests: it answers
// every datagram with the reply it was given (a 48-byte server packet from ServerReply, or
// any bytes), or stays silent when the reply is empty, and keeps the last request it got.
// Stopped and joined on destruction.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vextest {

class LoopbackNtpServer {
public:
    explicit LoopbackNtpServer(std::vector<std::uint8_t> reply) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackNtpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    LoopbackNtpServer(const LoopbackNtpServer&) = delete;
    LoopbackNtpServer& operator=(const LoopbackNtpServer&) = delete;

    int port() const { return port_; }
    // "127.0.0.1:<port>", the form of the ntpServer setting.
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    // The last datagram received.
    std::vector<std::uint8_t> request() const {
        std::lock_guard lock(mutex_);
        return request_;
    }
    int requestCount() const { return requests_.load(); }

    // A server packet (version 3, mode 4) whose transmit timestamp is seconds1900.fraction.
    static std::vector<std::uint8_t> ServerReply(std::uint32_t seconds1900, std::uint32_t fraction) {
        std::vector<std::uint8_t> reply(48, 0);
        reply[0] = 0x1c;
        reply[1] = 2;  // stratum
        for (int i = 0; i < 4; ++i) {
            reply[40 + i] = static_cast<std::uint8_t>(seconds1900 >> (24 - 8 * i));
            reply[44 + i] = static_cast<std::uint8_t>(fraction >> (24 - 8 * i));
        }
        return reply;
    }
    // The same for a time in milliseconds since 1970.
    static std::vector<std::uint8_t> ServerReplyForUnixMs(std::int64_t unixMs) {
        const std::uint64_t ms1900 = static_cast<std::uint64_t>(unixMs + 2208988800000LL);
        const std::uint64_t fraction = ((ms1900 % 1000) << 32) / 1000 + 1;  // rounds up into the millisecond
        return ServerReply(static_cast<std::uint32_t>(ms1900 / 1000), static_cast<std::uint32_t>(fraction));
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            std::uint8_t buffer[512];
            sockaddr_in from{};
            socklen_t fromLen = sizeof from;
            ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
            if (n < 0) continue;
            {
                std::lock_guard lock(mutex_);
                request_.assign(buffer, buffer + n);
            }
            ++requests_;
            if (!reply_.empty())
                ::sendto(fd_, reply_.data(), reply_.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLen);
        }
    }

    std::vector<std::uint8_t> reply_;
    mutable std::mutex mutex_;
    std::vector<std::uint8_t> request_;
    std::atomic<int> requests_{0};
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace vextest

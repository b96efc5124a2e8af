// The trusted time of day: the time service request on its worker, the reading of its
// "utc_datetime", the stored ISO text, and the NTP client against known replies and a
// server that never answers.
#include "engine/services/TimeService.h"
#include "engine/services/NtpServerConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "support/LoopbackHttpServer.h"

using namespace vex;
using vextest::LoopbackHttpServer;

namespace {

constexpr std::int64_t kChristmasEvening = 1798233611;  // 2026-12-25T21:20:11Z

// TakeResult does not wait, so this polls: 2000 tries 5 ms apart give at least 10 s, far beyond
// the 1.5 s total timeout in LoopbackOptions. An empty return therefore means the worker never
// delivered, whereas a failed request still comes back as a result.
std::optional<HttpGetResult> WaitResult(TimeService& service) {
    for (int i = 0; i < 2000; ++i) {
        if (std::optional<HttpGetResult> r = service.TakeResult()) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

TimeService::Options LoopbackOptions(const LoopbackHttpServer& server) {
    TimeService::Options o;
    o.host = server.Url("");  // "http://127.0.0.1:<port>"
    o.connectTimeoutMs = 1000;
    o.totalTimeoutMs = 1500;
    return o;
}

}  // namespace

TEST(UtcDateTime, ReadAsUtcWhateverTheOffset) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> seconds;
    };
    // The offset must be well formed but is not applied: 21:20:11+05:30 gives the same seconds as
    // 21:20:11Z. Fractions are dropped, not rounded, so 11.9 stays 11. One second before 1970 is a
    // valid -1, which is why failure is an empty optional and not a special number. The refused
    // rows cover a leap day in a common year, out-of-range fields, a dot without digits, a
    // one-digit offset and trailing text.
    const Case cases[] = {
        {"2026-12-25T21:20:11.123456+00:00", kChristmasEvening},
        {"2026-12-25T21:20:11Z", kChristmasEvening},
        {"2026-12-25T21:20:11", kChristmasEvening},
        {"2026-12-25T21:20:11+05:30", kChristmasEvening},
        {"2026-12-25T21:20:11.9-0800", kChristmasEvening},
        {"2026-12-25 21:20:11+01", kChristmasEvening},
        {"1970-01-01T00:00:00Z", 0},
        {"2024-02-29T00:00:00Z", 1709164800},
        {"1969-12-31T23:59:59Z", -1},
        {"2025-02-29T00:00:00Z", std::nullopt},
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-12-25T24:00:00Z", std::nullopt},
        {"2026-12-25T21:60:11Z", std::nullopt},
        {"2026-12-25T21:20:11.Z", std::nullopt},
        {"2026-12-25T21:20:11+5", std::nullopt},
        {"2026-12-25T21:20:11 junk", std::nullopt},
        {"2026-12-25", std::nullopt},
        {"", std::nullopt},
        {"twenty past nine", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseUtcDateTime(c.text), c.seconds) << c.text;
}

TEST(UtcDateTime, StoredTextIsIsoUtcToTheSecondAndReadsBack) {
    EXPECT_EQ(FormatUtcIso(kChristmasEvening), "2026-12-25T21:20:11Z");
    EXPECT_EQ(FormatUtcIso(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(FormatUtcIso(-1), "1969-12-31T23:59:59Z");
    // The last value is 2024-02-29T23:59:59Z, the final second of a leap day, where a slip in the
    // calendar arithmetic would show.
    for (std::int64_t s : {std::int64_t{0}, std::int64_t{-1}, kChristmasEvening, std::int64_t{1709164800 + 86399}})
        EXPECT_EQ(ParseUtcIso(FormatUtcIso(s)), s) << s;
    // Only the written form is read back: an offset or a fraction means the text was not ours.
    for (const char* bad : {"2026-12-25T21:20:11", "2026-12-25T21:20:11+00:00", "2026-12-25 21:20:11Z",
                            "2026-12-25T21:20:11.0Z", "2026-02-30T21:20:11Z", ""})
        EXPECT_EQ(ParseUtcIso(bad), std::nullopt) << bad;
}

TEST(TimeServiceBody, OnlyATextUtcDateTimeCounts) {
    EXPECT_EQ(TimeService::ReadUtcDateTime(R"({"abbreviation":"GMT","utc_datetime":"2026-12-25T21:20:11.5+00:00"})"),
              kChristmasEvening);
    for (const char* bad : {"", "not json", "[]", R"({"datetime":"2026-12-25T21:20:11Z"})", R"({"utc_datetime":5})",
                            R"({"utc_datetime":"soon"})", R"({"error":"unknown location"})"}) {
        // Declared inside the loop so that each body has to supply its own reason; one left over
        // from the previous case cannot pass the check.
        std::string why;
        EXPECT_EQ(TimeService::ReadUtcDateTime(bad, &why), std::nullopt) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST(TimeServiceUrl, HostBecomesTheFixedHttpsAddress) {
    EXPECT_EQ(TimeService::UrlFor("time.example.com"), "https://time.example.com/api/timezone/Europe/London");
    EXPECT_EQ(TimeService::UrlFor("time.example.com:8443"), "https://time.example.com:8443/api/timezone/Europe/London");
    EXPECT_TRUE(IsAllowedFetchUrl(TimeService::UrlFor("http://127.0.0.1:9")));
    EXPECT_FALSE(IsAllowedFetchUrl(TimeService::UrlFor("http://time.example.com")));
}

// The request runs on its worker; the answer, even an error status, comes back with its body,
// asked of the fixed path.
TEST(TimeServiceFetch, AnswerAndStatusErrorsHandBackTheirBody) {
    Log::ClearCapture();
    std::string askedPath;
    int status = 200;
    // The handler runs while this thread sits in WaitResult, and it reads `status` and writes
    // `askedPath` by reference. Both are declared before the server so they outlive it, and the
    // test touches them only when no request is in flight.
    LoopbackHttpServer server([&](const std::string& path) {
        askedPath = path;
        return LoopbackHttpServer::Response{status, R"({"utc_datetime":"2026-12-25T21:20:11+00:00"})"};
    });
    ASSERT_TRUE(server.running());
    TimeService service(LoopbackOptions(server));
    EXPECT_FALSE(service.TakeResult());
    ASSERT_TRUE(service.Start());
    std::optional<HttpGetResult> r = WaitResult(service);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->answered()) << r->error;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(askedPath, "/api/timezone/Europe/London");
    EXPECT_EQ(TimeService::ReadUtcDateTime(r->body), kChristmasEvening);
    EXPECT_FALSE(service.TakeResult());  // handed over once

    // The same service is used again: once a result has been taken, Start accepts the next
    // request.
    status = 503;
    ASSERT_TRUE(service.Start());
    r = WaitResult(service);
    // A 503 still counts as answered. answered() speaks of the transfer, not of success, so a
    // caller has to look at the status before believing the body.
    ASSERT_TRUE(r && r->answered());
    EXPECT_EQ(r->status, 503);
    EXPECT_NE(r->body.find("utc_datetime"), std::string::npos);
}

TEST(TimeServiceFetch, HugeBodyEndsAtTheCapWithAClearLine) {
    Log::ClearCapture();
    // 1 << 20 is 1048576 bytes, 256 times the 4096 allowed below.
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::Response{200, std::string(1 << 20, 'x')}; });
    TimeService::Options o = LoopbackOptions(server);
    o.maxResponseBytes = 4096;
    TimeService service(o);
    ASSERT_TRUE(service.Start());
    std::optional<HttpGetResult> r = WaitResult(service);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, HttpGetResult::Outcome::Failed);
    EXPECT_EQ(Log::Count("Trusted time: the request failed: the response is larger than 4096 bytes"), 1);
}

TEST(TimeServiceFetch, StalledServerEndsAtTheTimeoutAndShutdownDoesNotHang) {
    Log::ClearCapture();
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::Response{200, "{}"}; });
    // Keeps the answers back until Release, so the first request can end only by its timeout and
    // the second only by cancellation.
    server.HoldResponses();
    {
        // The inner scope destroys the service while its second request is still waiting and the
        // server is still holding. A destructor that waited for an answer would not get one here.
        TimeService service(LoopbackOptions(server));
        ASSERT_TRUE(service.Start());
        EXPECT_FALSE(service.Start());  // one request at a time
        std::optional<HttpGetResult> r = WaitResult(service);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->outcome, HttpGetResult::Outcome::Failed);
        EXPECT_EQ(Log::Count("Trusted time: the request failed:"), 1);
        // A request still waiting when the service goes away is cancelled, not waited out.
        ASSERT_TRUE(service.Start());
    }
    // Comes after the scope on purpose: released earlier, the server could answer the second
    // request and the cancellation would go untested.
    server.Release();
}

TEST(TimeServiceFetch, NoHostOrAFarPlainHostFailsAtOnce) {
    Log::ClearCapture();
    for (const char* host : {"", "http://time.example.com"}) {
        TimeService::Options o;
        o.host = host;
        TimeService service(o);
        // Start succeeds even for an address that cannot be used. The refusal arrives through
        // TakeResult like any other failure, so callers have one place to handle errors.
        ASSERT_TRUE(service.Start());
        std::optional<HttpGetResult> r = WaitResult(service);
        ASSERT_TRUE(r) << host;
        EXPECT_EQ(r->outcome, HttpGetResult::Outcome::Failed) << host;
    }
    // The log is cleared once, before the loop, so these counts cover both hosts: each reason must
    // appear for one host and not for the other.
    EXPECT_EQ(Log::Count("no address is set"), 1);
    EXPECT_EQ(Log::Count("use https"), 1);
}

TEST(NtpReply, TransmitTimestampDecodesToTheMillisecond) {
    std::array<std::uint8_t, 48> reply{};
    reply[0] = 0x1c;  // version 3, server
    // NTP counts seconds from 1900, and 2208988800 is the distance to 1970. The sum, 4007222411,
    // still fits in 32 unsigned bits, so the cast loses nothing.
    const std::uint32_t seconds = static_cast<std::uint32_t>(kChristmasEvening + 2208988800LL);
    struct Case {
        std::uint32_t fraction;
        std::int64_t ms;
    };
    // The fraction counts units of 1/2^32 s and is cut down to whole milliseconds. 0x00418937 is
    // 4294967 units, a hair under 1 ms, and gives 0; one unit more gives 1. The largest fraction
    // stays at 999, where rounding would spill into the next second.
    for (const Case& c : {Case{0, 0}, Case{0x80000000u, 500}, Case{0xFFFFFFFFu, 999}, Case{0x0010624Eu, 0},
                          Case{0x00418937u, 0}, Case{0x00418938u, 1}}) {
        for (int i = 0; i < 4; ++i) {
            // Network byte order, highest byte first: i = 0 shifts by 24 and i = 3 by 0. The
            // seconds fill bytes 40 to 43, the fraction bytes 44 to 47.
            reply[40 + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
            reply[44 + i] = static_cast<std::uint8_t>(c.fraction >> (24 - 8 * i));
        }
        EXPECT_EQ(NtpServerConnection::DecodeReply(reply.data(), reply.size()), kChristmasEvening * 1000 + c.ms)
            << std::hex << c.fraction;
    }
    // One byte short of a full packet is refused, even though the bytes in the buffer are
    // otherwise a good reply.
    EXPECT_EQ(NtpServerConnection::DecodeReply(reply.data(), 47), std::nullopt);
    // Full length alone does not make a reply: a packet of zeros must be refused, not read as a
    // date in 1900.
    std::array<std::uint8_t, 48> empty{};
    EXPECT_EQ(NtpServerConnection::DecodeReply(empty.data(), empty.size()), std::nullopt);
    const std::array<std::uint8_t, 48> request = NtpServerConnection::Request();
    // 27 is binary 00 011 011: no leap warning, version 3, mode 3 for a client. The reply above
    // differs in its mode, 4 for a server.
    EXPECT_EQ(request[0], 27);
    for (std::size_t i = 1; i < request.size(); ++i) EXPECT_EQ(request[i], 0) << i;
}

namespace {

// A UDP socket on 127.0.0.1 that receives and never answers.
struct SilentUdpServer {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Stays 0 if creating, binding or querying the socket fails, since a constructor has no result
    // to return; the test checks for 0 before using it.
    int port = 0;
    SilentUdpServer() {
        // The port is left at zero, so the system picks a free one and getsockname writes it back
        // into `addr`. Parallel runs then do not collide.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
    }
    // The socket stays bound for the object's whole life. With nothing bound to the port, the
    // system could report it unreachable and the client might fail early instead of timing out.
    ~SilentUdpServer() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

TEST(NtpClient, SilentServerFailsAfterTheReceiveTimeout) {
    SilentUdpServer server;
    ASSERT_NE(server.port, 0);
    NtpServerConnection ntp("127.0.0.1:" + std::to_string(server.port));
    const auto start = std::chrono::steady_clock::now();
    NtpServerConnection::Result r = ntp.GetTime();
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(r.unixMs);
    EXPECT_NE(r.error.find("no reply from 127.0.0.1:" + std::to_string(server.port) + " within 1000 ms"), std::string::npos)
        << r.error;
    // The lower bound proves that the client really waited, with 0.1 s of slack below the 1000 ms
    // timeout. The upper one leaves room for a busy machine but catches a wait that does not end.
    EXPECT_GE(waited, 0.9);
    EXPECT_LT(waited, 5.0);
}

TEST(NtpClient, ServerThatIsNotAHostPortFailsWithItsReason) {
    // In turn: nothing at all, a port without a host, a colon without a port, a port above 65535,
    // a port with a letter in it, and an IPv6 bracket left open.
    for (const char* bad : {"", ":123", "pool.example:", "pool.example:99999", "pool.example:12a", "[::1"}) {
        // The constructor takes any text; the complaint about its form comes back in the Result of
        // GetTime.
        NtpServerConnection::Result r = NtpServerConnection(bad).GetTime();
        EXPECT_FALSE(r.unixMs) << bad;
        EXPECT_NE(r.error.find("not a host with an optional port"), std::string::npos) << bad << ": " << r.error;
    }
}

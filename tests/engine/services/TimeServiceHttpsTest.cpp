// The trusted time over real TLS: a loopback HTTPS server whose certificate is made when the
// test starts. The time service is believed only when its CA file is the one that signed the
// server; bodies too big, too slow or never ending are cut off with a line saying why, and a
// redirect is reported, never followed.
#include "engine/services/TimeService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "support/LoopbackHttpsServer.h"

using namespace vex;
using vextest::LoopbackHttpsServer;

namespace {

constexpr std::int64_t kChristmasEvening = 1798233611;  // 2026-12-25T21:20:11Z
constexpr const char* kAnswer = R"({"abbreviation":"GMT","utc_datetime":"2026-12-25T21:20:11.250000+00:00"})";

LoopbackHttpsServer::Response Answer(std::string body) {
    LoopbackHttpsServer::Response r;
    r.body = std::move(body);
    return r;
}

LoopbackHttpsServer::Response TimeAnswer(const std::string&) { return Answer(kAnswer); }

// `body`, then `tail` every `everyMs` ms, `count` times (-1: for ever).
LoopbackHttpsServer::Response Dripping(std::string body, std::string tail, int everyMs, int count) {
    LoopbackHttpsServer::Response r = Answer(std::move(body));
    r.tail = std::move(tail);
    r.tailEveryMs = everyMs;
    r.tailCount = count;
    return r;
}

// Waits for the worker's result; the request's own timeouts end it long before this does.
std::optional<HttpGetResult> WaitResult(TimeService& service) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (std::optional<HttpGetResult> r = service.TakeResult()) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

std::optional<HttpGetResult> Fetch(const std::string& host, const std::string& caFile, long totalTimeoutMs = 4000,
                                   std::size_t cap = 64u << 10) {
    TimeService::Options o;
    o.host = host;
    o.caFile = caFile;
    o.connectTimeoutMs = 2000;
    o.totalTimeoutMs = totalTimeoutMs;
    o.maxResponseBytes = cap;
    TimeService service(o);
    if (!service.Start()) return std::nullopt;
    return WaitResult(service);
}

}  // namespace

TEST(TimeServiceHttps, TrustedOnlyThroughTheCaFileThatSignedTheServer) {
    LoopbackHttpsServer server(TimeAnswer);
    ASSERT_TRUE(server.running()) << server.error();
    for (const std::string& host : {server.Host(), "localhost:" + std::to_string(server.port())}) {
        Log::ClearCapture();
        std::optional<HttpGetResult> r = Fetch(host, server.caFile());
        ASSERT_TRUE(r) << host;
        ASSERT_TRUE(r->answered()) << host << ": " << r->error;
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(TimeService::ReadUtcDateTime(r->body), kChristmasEvening);
        EXPECT_FALSE(Log::Contains("Trusted time: the request failed")) << host;
    }
    EXPECT_EQ(server.paths(), (std::vector<std::string>{"/api/timezone/Europe/London", "/api/timezone/Europe/London"}));
}

TEST(TimeServiceHttps, ServerThatDoesNotVerifyIsRefusedWithAClearLine) {
    LoopbackHttpsServer server(TimeAnswer);
    ASSERT_TRUE(server.running()) << server.error();
    // Another run's CA, which never signed this server.
    LoopbackHttpsServer stranger(TimeAnswer);
    ASSERT_TRUE(stranger.running()) << stranger.error();
    // A server whose certificate, from the right kind of CA, is for another name.
    LoopbackHttpsServer::Options elsewhere;
    elsewhere.names = {"time.elsewhere.test"};
    LoopbackHttpsServer misnamed(TimeAnswer, elsewhere);
    ASSERT_TRUE(misnamed.running()) << misnamed.error();

    struct Case {
        const char* what;
        std::string host;
        std::string caFile;
        std::string says;
    };
    const Case cases[] = {
        {"the system's CA store", server.Host(), "", "the server's certificate does not verify"},
        {"another CA", server.Host(), stranger.caFile(), "the server's certificate does not verify"},
        {"a certificate for another name", misnamed.Host(), misnamed.caFile(), "the server's certificate does not verify"},
        {"a CA file that is not there", server.Host(), server.caFile() + ".missing",
         "the CA file \"" + server.caFile() + ".missing\" cannot be used"},
    };
    for (const Case& c : cases) {
        Log::ClearCapture();
        std::optional<HttpGetResult> r = Fetch(c.host, c.caFile);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->outcome, HttpGetResult::Outcome::Failed) << c.what;
        EXPECT_TRUE(r->body.empty()) << c.what;
        EXPECT_NE(r->error.find(c.says), std::string::npos) << c.what << ": " << r->error;
        EXPECT_EQ(Log::Count("Trusted time: the request failed: " + c.says), 1) << c.what;
    }
    // Nothing was ever handed to a request that did not verify.
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(misnamed.requestCount(), 0);
}

// Too much, too slow or for ever: each ends at the cap or the total timeout, says so, and the
// worker is free for the next request at once.
TEST(TimeServiceHttps, BodiesThatNeverEndStopAtTheCapOrTheTimeout) {
    struct Case {
        const char* what;
        LoopbackHttpsServer::Response answer;
        const char* says;
    };
    const std::string big(200 << 10, ' ');
    const Case cases[] = {
        {"a huge body", Answer(big + kAnswer), "the response is larger than 65536 bytes"},
        {"an endless stream of large pieces", Dripping("{", std::string(8192, ' '), 1, -1),
         "the response is larger than 65536 bytes"},
        {"a slow body", Dripping("{\"utc_datetime\":", " ", 200, 40), "no complete answer within 1500 ms"},
        {"a body that never ends", Dripping("{", " ", 50, -1), "no complete answer within 1500 ms"},
    };
    for (const Case& c : cases) {
        LoopbackHttpsServer server([&](const std::string&) { return c.answer; });
        ASSERT_TRUE(server.running()) << server.error();
        Log::ClearCapture();
        const auto start = std::chrono::steady_clock::now();
        std::optional<HttpGetResult> r = Fetch(server.Host(), server.caFile(), 1500);
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(r) << c.what << " was never cut off";
        EXPECT_EQ(r->outcome, HttpGetResult::Outcome::Failed) << c.what;
        EXPECT_NE(r->error.find(c.says), std::string::npos) << c.what << ": " << r->error;
        EXPECT_EQ(Log::Count(std::string("Trusted time: the request failed: ") + c.says), 1) << c.what;
        EXPECT_LT(waited, 10.0) << c.what;
        EXPECT_EQ(server.requestCount(), 1) << c.what;
    }
}

TEST(TimeServiceHttps, ARedirectIsHandedBackAndNotFollowed) {
    // The time service's path moves the client on to a page of the same server that would
    // answer with a good time, if it were ever asked.
    LoopbackHttpsServer server([](const std::string& path) {
        if (path == "/elsewhere") return TimeAnswer(path);
        LoopbackHttpsServer::Response r;
        r.status = 302;
        r.location = "/elsewhere";
        r.body = "moved";
        return r;
    });
    ASSERT_TRUE(server.running()) << server.error();
    std::optional<HttpGetResult> r = Fetch(server.Host(), server.caFile());
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->answered()) << r->error;
    EXPECT_EQ(r->status, 302);
    EXPECT_EQ(r->body, "moved");
    EXPECT_EQ(TimeService::ReadUtcDateTime(r->body), std::nullopt);
    EXPECT_EQ(server.paths(), std::vector<std::string>{"/api/timezone/Europe/London"});
}

// Plain http is refused for a far host before anything is sent, and allowed on this machine.
TEST(TimeServiceHttps, PlainHttpOnlyForThisMachine) {
    Log::ClearCapture();
    std::optional<HttpGetResult> far = Fetch("http://time.example.com", "");
    ASSERT_TRUE(far);
    EXPECT_EQ(far->outcome, HttpGetResult::Outcome::Failed);
    EXPECT_NE(far->error.find("plain http is only allowed for this machine"), std::string::npos) << far->error;
    // The HTTPS server does not speak plain http: what comes back is a failure of the
    // transfer, not a refusal of the address.
    LoopbackHttpsServer server(TimeAnswer);
    ASSERT_TRUE(server.running()) << server.error();
    std::optional<HttpGetResult> near = Fetch("http://" + server.Host(), "");
    ASSERT_TRUE(near);
    EXPECT_EQ(near->error.find("plain http is only allowed"), std::string::npos) << near->error;
}

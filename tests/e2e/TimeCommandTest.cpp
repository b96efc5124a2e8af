// `vexmoor time`, the real program, pointed by a settings overlay at a loopback HTTPS time
// service (with a certificate made for this test) and a loopback NTP server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/LoopbackHttpsServer.h"
#include "support/LoopbackNtpServer.h"
#include "support/RunProcess.h"

using vextest::LoopbackHttpsServer;
using vextest::LoopbackNtpServer;
using vextest::RunProgram;

namespace {

// Each test starts the built program as a child process and judges it from outside, by its exit
// code, stdout and stderr. The loopback servers have to be up before the run, because their hosts
// go into the settings file that the program reads. The fixture owns the temporary folder that
// holds this file, and its run helper rewrites the file for each run. The checks on help and stray
// options start the program without an overlay.
const std::string kBin = VEXMOOR_BINARY;
constexpr std::int64_t kChristmasEveningMs = 1798233611250LL;  // 2026-12-25T21:20:11.250Z

LoopbackHttpsServer::Response Answer(int status, std::string body) {
    LoopbackHttpsServer::Response r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// gtest makes a new object for each test and calls TearDown even after a failed ASSERT, so the
// folder and the overlay in it go away on failures too.
class TimeCommand : public ::testing::Test {
protected:
    void SetUp() override { dir = vextest::MakeTempDir("time"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs `vexmoor time` with an overlay holding these settings.
    vextest::ProcessResult Run(const nlohmann::json& settings, std::vector<std::string> args = {}) {
        const std::string overlay = dir + "/settings.json";
        // The stream is a temporary that closes at the end of this statement, so the settings are
        // written out before the program starts. Truncation drops the previous overlay when a test
        // runs several cases in one folder.
        std::ofstream(overlay, std::ios::trunc) << settings.dump();
        // The command name goes in front, so whatever a caller passes ends up behind it as
        // arguments of `time`.
        args.insert(args.begin(), "time");
        // Not quiet, so what the program would print on the terminal shows.
        return RunProgram(kBin, args, {"VEXMOOR_SETTINGS=" + overlay, "VEXMOOR_QUIET=0"});
    }
    std::string dir;
};

TEST_F(TimeCommand, PrintsWhatEachSourceSaysAndSucceedsWhenTheTimeServiceAnswers) {
    LoopbackHttpsServer https([](const std::string&) {
        return Answer(200, R"({"utc_datetime":"2026-12-25T21:20:11.250000+00:00","unixtime":1798233611})");
    });
    ASSERT_TRUE(https.running()) << https.error();
    // NTP is set 1500 ms ahead of the HTTPS answer (21:20:11.250 + 1.500 = 21:20:12.750), so a
    // line that printed the other source's time would fail the comparison.
    LoopbackNtpServer ntp(LoopbackNtpServer::ServerReplyForUnixMs(kChristmasEveningMs + 1500));
    ASSERT_NE(ntp.port(), 0);
    vextest::ProcessResult r =
        Run({{"timeServiceHost", https.Host()}, {"timeServiceCaFile", https.caFile()}, {"ntpServer", ntp.Host()}});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // The whole output is compared, so the order of the two lines counts as well. The body's
    // 11.250 seconds appear as 11 on the time service line, while the NTP line keeps its
    // milliseconds.
    EXPECT_EQ(r.out, "time service https://" + https.Host() + "/api/timezone/Europe/London: 2026-12-25T21:20:11Z\n" +
                         "NTP server " + ntp.Host() + ": 2026-12-25T21:20:12.750Z\n");
    // One request each: a second attempt at either source would fail here.
    EXPECT_EQ(https.requestCount(), 1);
    EXPECT_EQ(ntp.requestCount(), 1);
}

// Only the time service decides the exit status; each failure is one line with its reason.
TEST_F(TimeCommand, FailuresAreOneLineEachAndOnlyTheTimeServiceDecides) {
    LoopbackNtpServer silent({});
    LoopbackNtpServer ntp(LoopbackNtpServer::ServerReplyForUnixMs(kChristmasEveningMs));
    struct Case {
        const char* what;
        LoopbackHttpsServer::Response answer;
        bool trustCa;
        bool ntpAnswers;
        int exitCode;
        std::string timeLine;  // after "time service https://<host>/api/timezone/Europe/London: "
        std::string ntpLine;   // after "NTP server <host>: "
    };
    // In the first case a readable time outweighs the status: the 503 is only noted behind it and
    // the exit code stays 0. In the second the NTP server answers well and the code is still 1, so
    // a good NTP reply does not make up for a failed time service.
    const Case cases[] = {
        {"an error status whose body holds a time", Answer(503, R"({"utc_datetime":"2026-12-25T21:20:11Z"})"), true, true,
         0, "2026-12-25T21:20:11Z (HTTP 503)", "2026-12-25T21:20:11.250Z"},
        {"a malformed answer", Answer(200, "<html>busy</html>"), true, true, 1, "failed: HTTP 200, the response is not JSON",
         "2026-12-25T21:20:11.250Z"},
        {"the system's CA store", Answer(200, R"({"utc_datetime":"2026-12-25T21:20:11Z"})"), false, false, 1,
         "failed: the server's certificate does not verify", "failed: no reply from "},
    };
    for (const Case& c : cases) {
        // A new HTTPS server per case. The lambda captures by reference, which holds because `c`
        // outlives the server declared inside the loop body.
        LoopbackHttpsServer https([&](const std::string&) { return c.answer; });
        ASSERT_TRUE(https.running()) << https.error();
        const LoopbackNtpServer& udp = c.ntpAnswers ? ntp : silent;
        // With trustCa false no CA file is named, and the third case's 200 answer counts for
        // nothing because the certificate check fails.
        vextest::ProcessResult r = Run({{"timeServiceHost", https.Host()},
                                        {"timeServiceCaFile", c.trustCa ? https.caFile() : ""},
                                        {"ntpServer", udp.Host()}});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.out << r.err;
        const std::string timeStart = "time service https://" + https.Host() + "/api/timezone/Europe/London: ";
        const std::string ntpStart = "NTP server " + udp.Host() + ": ";
        const std::size_t newline = r.out.find('\n');
        ASSERT_NE(newline, std::string::npos) << c.what << ": " << r.out;
        const std::string first = r.out.substr(0, newline), second = r.out.substr(newline + 1);
        // rfind with position 0 matches at the start or not at all, which makes this a prefix
        // test; text after the prefix is left open, such as what follows "no reply from ".
        EXPECT_EQ(first.rfind(timeStart + c.timeLine, 0), 0u) << c.what << ": " << first;
        EXPECT_EQ(second.rfind(ntpStart + c.ntpLine, 0), 0u) << c.what << ": " << second;
        // One newline was used for the split, so a total of two holds each source to a single
        // line; a reason that spilled onto another line would fail.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << c.what << ": " << r.out;
        // The reasons are on stdout; stderr does not repeat them.
        EXPECT_EQ(r.err.find("Trusted time"), std::string::npos) << c.what << ": " << r.err;
    }
}

TEST_F(TimeCommand, NoHostsSetIsAFailureNotAHang) {
    vextest::ProcessResult r = Run({{"timeServiceHost", ""}, {"ntpServer", ""}});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    // This line is matched up to its newline, which fixes the reason word for word. The NTP line
    // below is matched only as far as "failed: ".
    EXPECT_NE(r.out.find("time service (no host set): failed: no address is set\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NTP server (none set): failed: "), std::string::npos) << r.out;
}

TEST_F(TimeCommand, HelpListsItAndStrayOptionsAreBadInput) {
    vextest::ProcessResult help = RunProgram(kBin, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("vexmoor time [--verbose]"), std::string::npos) << help.out;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"time", "--seconds", "3"},
                                                 std::vector<std::string>{"time", "--data-dir", "/tmp"},
                                                 std::vector<std::string>{"time", "now"}}) {
        vextest::ProcessResult r = RunProgram(kBin, args);
        // Element 0 is `time` in each list, so args[1] names the offending argument.
        EXPECT_EQ(r.exitCode, 2) << args[1];
        EXPECT_NE(r.err.find("for time"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

}  // namespace

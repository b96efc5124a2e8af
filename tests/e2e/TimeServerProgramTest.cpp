// The test time server program (vexmoor_timeserver) that end-to-end runs of the game use as
// their time service: started as a program of its own, asked by the game's own time service
// through the CA file it writes, and stopped as a person would stop it.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/services/TimeService.h"
#include "support/RunProcess.h"

using vextest::BackgroundProgram;
using vextest::RunProgram;

namespace {

const std::string kServer = VEXMOOR_TIMESERVER;
const std::string kBin = VEXMOOR_BINARY;
constexpr std::int64_t kChristmasEvening = 1798233611;  // 2026-12-25T21:20:11Z

class TimeServerProgram : public ::testing::Test {
protected:
    void SetUp() override { dir = vextest::MakeTempDir("timeserver"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The port the server wrote into its port file, once it listens (0 when it never did).
    int WaitForPort(BackgroundProgram& server, const std::string& portFile) {
        for (int i = 0; i < 3000; ++i) {
            std::ifstream in(portFile);
            int port = 0;
            if (in >> port && port > 0) return port;
            if (server.Exited()) return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }

    std::optional<vex::HttpGetResult> Fetch(int port, const std::string& caFile) {
        vex::TimeService::Options o;
        o.host = "127.0.0.1:" + std::to_string(port);
        o.caFile = caFile;
        vex::TimeService service(o);
        if (!service.Start()) return std::nullopt;
        for (int i = 0; i < 3000; ++i) {
            if (std::optional<vex::HttpGetResult> r = service.TakeResult()) return r;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

    std::string dir;
};

TEST_F(TimeServerProgram, AnswersTheGivenTimeThroughItsCaFileAndStopsOnSigterm) {
    const std::string certs = dir + "/certs", portFile = dir + "/port";
    BackgroundProgram server(kServer, {"--time", "2026-12-25T22:20:11+01:00", "--cert-dir", certs, "--port-file", portFile});
    ASSERT_TRUE(server.started());
    const int port = WaitForPort(server, portFile);
    ASSERT_GT(port, 0) << server.err();
    ASSERT_TRUE(std::filesystem::is_regular_file(certs + "/ca.pem"));

    std::optional<vex::HttpGetResult> r = Fetch(port, certs + "/ca.pem");
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->answered()) << r->error;
    EXPECT_EQ(r->status, 200);
    // The clock fields are UTC whatever the offset says: the answer is the time as given.
    EXPECT_EQ(vex::TimeService::ReadUtcDateTime(r->body), kChristmasEvening + 3600) << r->body;
    // Without its CA file the server is not believed.
    std::optional<vex::HttpGetResult> untrusted = Fetch(port, "");
    ASSERT_TRUE(untrusted);
    EXPECT_EQ(untrusted->outcome, vex::HttpGetResult::Outcome::Failed);

    // The game's own command, pointed at it through a settings overlay.
    const std::string overlay = dir + "/settings.json";
    std::ofstream(overlay) << R"({"timeServiceHost": "127.0.0.1:)" << port << R"(", "timeServiceCaFile": ")" << certs
                           << R"(/ca.pem", "ntpServer": ""})";
    vextest::ProcessResult time = RunProgram(kBin, {"time"}, {"VEXMOOR_SETTINGS=" + overlay});
    EXPECT_EQ(time.exitCode, 0) << time.out << time.err;
    EXPECT_NE(time.out.find("/api/timezone/Europe/London: 2026-12-25T22:20:11Z\n"), std::string::npos) << time.out;

    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
    EXPECT_NE(server.err().find("GET /api/timezone/Europe/London -> 200"), std::string::npos) << server.err();
}

TEST_F(TimeServerProgram, StatusAndBodyAsToldWithThePortOnStdout) {
    const std::string certs = dir + "/certs";
    BackgroundProgram server(kServer, {"--status", "503", "--body", "<html>busy</html>", "--cert-dir", certs,
                                       "--seconds", "20"});
    ASSERT_TRUE(server.started());
    int port = 0;
    for (int i = 0; i < 3000 && port == 0; ++i) {
        std::string out = server.out();
        if (!out.empty() && out.back() == '\n') port = std::atoi(out.c_str());
        else if (server.Exited()) break;
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(port, 0) << server.err();
    std::optional<vex::HttpGetResult> r = Fetch(port, certs + "/ca.pem");
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->answered()) << r->error;
    EXPECT_EQ(r->status, 503);
    EXPECT_EQ(r->body, "<html>busy</html>");
    EXPECT_EQ(vex::TimeService::ReadUtcDateTime(r->body), std::nullopt);
}

TEST_F(TimeServerProgram, EndsByItselfWhenItsSecondsRunOut) {
    BackgroundProgram server(kServer, {"--seconds", "0.2", "--cert-dir", dir + "/certs"});
    ASSERT_TRUE(server.started());
    EXPECT_EQ(server.Wait(), 0) << server.err();
    EXPECT_GT(std::atoi(server.out().c_str()), 0) << server.out();
}

TEST_F(TimeServerProgram, BadOptionsAreExitTwo) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--time", "soon"}, std::vector<std::string>{"--status", "99"},
          std::vector<std::string>{"--cert-dir", ""}, std::vector<std::string>{"--seconds", "nan"},
          std::vector<std::string>{"--port"}, std::vector<std::string>{"--loud"}}) {
        vextest::ProcessResult r = RunProgram(kServer, args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(r.err.find("usage: vexmoor_timeserver"), std::string::npos) << r.err;
    }
}

}  // namespace

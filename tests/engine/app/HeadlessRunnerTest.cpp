// The headless runner's files and its end: dumps that any log line can go into, writes that
// a full disk refuses, and termination signals that close the game as the player would.
#include "engine/app/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../io/TempDir.h"
#include "engine/app/App.h"
#include "engine/app/Script.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace {

// The tests drive the engine inside the test process: two feed script text to the runner and judge
// its exit code or the dumped JSON, and one steps frames by hand and raises real signals. The log,
// the dump providers and the signal handlers are process-wide state, so what a test sets there has
// to be undone before the next one.
class HeadlessRunnerTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        vex::Log::SetQuiet(true);
    }
    void TearDown() override {
        vex::HeadlessRunner::ClearDumpProviders();
        EngineTest::TearDown();
    }
    // A parse error is reported with EXPECT because ASSERT needs a function returning void; the
    // run then goes ahead with whatever commands came back.
    static int RunScript(const std::string& text) {
        vex::ScriptParseResult parsed = vex::ParseScript(text);
        EXPECT_EQ(parsed.error, "");
        vex::HeadlessOptions options;
        options.script = parsed.commands;
        options.hasScript = true;
        return vex::HeadlessRunner::Run(options);
    }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    vex::test::TempDir dir;
};

TEST_F(HeadlessRunnerTest, ADumpWritesLogLinesOfAnyBytesWithTheInvalidOnesReplaced) {
    // The seed is fixed, so the same bytes come up on every run.
    std::mt19937 random(14);
    std::string noise = "not valid JSON, last read: '";
    // The remainder is 0 to 0x7F, so each byte lies between 0x80 and 0xFF and none is plain ASCII.
    for (int i = 0; i < 64; ++i) noise += static_cast<char>(0x80 + random() % 0x80);
    noise += "'";
    vex::Log::Error(noise);
    // The literal is split because a hex escape takes in every hex digit that follows: in one
    // piece, the A of "Arrow" would become part of the \xfe escape.
    vex::HeadlessRunner::AddDumpProvider("game", [&] { return nlohmann::ordered_json{{"name", "\xff\xfe" "Arrow"}}; });
    const std::string path = dir / "state.json";
    ASSERT_EQ(RunScript("dump " + path + "\n"), 0);
    // The parser throws on ill-formed UTF-8, so getting past this line already shows that the dump
    // is valid JSON text.
    auto dump = nlohmann::json::parse(ReadAll(path));
    ASSERT_FALSE(dump["log"].empty());
    const std::string line = dump["log"].back().get<std::string>();
    EXPECT_EQ(line.rfind("not valid JSON, last read: '\xEF\xBF\xBD", 0), 0u) << "U+FFFD stands for the bad bytes";
    EXPECT_EQ(dump["game"]["name"], "\xEF\xBF\xBD\xEF\xBF\xBD" "Arrow");
}

TEST_F(HeadlessRunnerTest, ADumpThatDoesNotReachTheDiskStopsTheRunWithExitThree) {
    // /dev/full can be opened but refuses written data with "no space left", so the error may
    // surface only when buffers are flushed. The second path fails earlier, at opening, since its
    // folder does not exist.
    EXPECT_EQ(RunScript("dump /dev/full\n"), vex::HeadlessRunner::kExitScriptFailed);
    EXPECT_EQ(RunScript("dump " + (dir / "no-such-folder/state.json") + "\n"), vex::HeadlessRunner::kExitScriptFailed);
}

TEST_F(HeadlessRunnerTest, ATerminationSignalClosesTheGameAsThePlayerWouldBetweenFrames) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        vextest::ResetEngine();
        int quits = 0;
        vex::App::Get().AddQuitHook([&] { ++quits; });
        // Installed anew in each round, because the raise further down uses the handler up.
        vex::App::QuitOnSignals();
        Step(3);
        EXPECT_FALSE(vex::App::Get().stopRequested());
        // raise returns only after the handler has run, so the count checked next shows what
        // happened inside the signal, and the following Step what the frame loop did about it.
        std::raise(signal);
        EXPECT_EQ(quits, 0) << "nothing runs inside the signal";
        Step();
        EXPECT_EQ(quits, 1);
        EXPECT_TRUE(vex::App::Get().stopRequested());
    }
    // The handlers were one-shot: put the defaults back for the rest of the program.
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) std::signal(signal, SIG_DFL);
}

}  // namespace

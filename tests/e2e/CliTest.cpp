// The real program, run headless on temporary data folders.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <set>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/RunProcess.h"

using vextest::RunProgram;

namespace {

const std::string kBin = VEXMOOR_BINARY;

// Each test gets a fresh folder in `data` and starts the program as a separate process, so only
// the arguments, the environment, the files in that folder, the output and the exit code pass
// between the two. TearDown deletes the folder with everything the runs left in it.
class Cli : public ::testing::Test {
protected:
    void SetUp() override { data = vextest::MakeTempDir("cli"); }
    void TearDown() override { std::filesystem::remove_all(data); }
    // Takes `args` by value so it can wrap them: {"get", "CoinCount"} runs as prefs get CoinCount
    // --data-dir <data>. Calls within one test share the folder, so a later get or dump reads what
    // an earlier set stored on disk.
    vextest::ProcessResult Prefs(std::vector<std::string> args) {
        args.insert(args.begin(), "prefs");
        args.push_back("--data-dir");
        args.push_back(data);
        return RunProgram(kBin, args);
    }
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // path is returned. The file name is fixed: a second call in the same test replaces the first
    // script.
    std::string WriteScript(const std::string& text) {
        std::string path = data + "/script.txt";
        std::ofstream(path) << text;
        return path;
    }
    std::string data;
};

TEST_F(Cli, HelpAndVersion) {
    auto help = RunProgram(kBin, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("vexmoor run --headless"), std::string::npos);
    auto version = RunProgram(kBin, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test.
    EXPECT_EQ(version.out.rfind("vexmoor ", 0), 0u);
}

TEST_F(Cli, PrefsKeepTheirTypes) {
    EXPECT_EQ(Prefs({"set", "CoinCount", "int", "250"}).exitCode, 0);
    EXPECT_EQ(Prefs({"set", "Hardness", "float", "1.25"}).exitCode, 0);
    EXPECT_EQ(Prefs({"set", "Name", "string", "Sir Rock"}).exitCode, 0);
    auto dump = Prefs({"dump"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    auto j = nlohmann::json::parse(dump.out);
    // nlohmann's == compares numbers across types, so 250 would equal 250.0; the separate type
    // checks are what prove the int stayed an int.
    EXPECT_TRUE(j["CoinCount"].is_number_integer());
    EXPECT_EQ(j["CoinCount"], 250);
    EXPECT_TRUE(j["Hardness"].is_number_float());
    // 1.25 is exact in binary, so it survives even single-precision storage unchanged.
    EXPECT_DOUBLE_EQ(j["Hardness"].get<double>(), 1.25);
    EXPECT_EQ(j["Name"], "Sir Rock");
    EXPECT_EQ(Prefs({"get", "CoinCount"}).out, "250\n");
    EXPECT_EQ(Prefs({"delete", "CoinCount"}).exitCode, 0);
    // A missing key exits with 1, distinct from the 2 used for bad input.
    EXPECT_EQ(Prefs({"get", "CoinCount"}).exitCode, 1);
}

// One command line to refuse, and a fragment that its stderr message must contain.
struct BadCase {
    std::vector<std::string> args;
    std::string says;
};

TEST_F(Cli, BadInputIsOneClearLineAndExitTwoAndWritesNothing) {
    std::string script = WriteScript("sleep 1\nfly 3 4\n");
    // A regular file, so the folder blocked + "/sub" cannot be created beneath it; the last case
    // expects the message to name this path.
    std::string blocked = data + "/file";
    std::ofstream(blocked) << "x";
    const BadCase cases[] = {
        {{"--frobnicate"}, "unknown option"},
        {{"run"}, "--headless"},
        {{"run", "--headless", "--seconds", "soon"}, "--seconds"},
        {{"run", "--headless", "--fps", "0"}, "--fps"},
        {{"run", "--headless", "--screen", "wide"}, "--screen"},
        {{"run", "--headless", "--script", script}, "line 2: unknown command 'fly'"},
        {{"run", "--headless", "--script", data + "/missing.txt"}, "cannot read the script"},
        {{"run", "--headless", "--script", data}, "is a folder, not a file"},
        {{"run", "--headless", "--script", "--seconds", "3"}, "--script needs a file"},
        {{"run", "--headless", "--seconds", "--autoplay"}, "--seconds needs"},
        {{"run", "--headless", "--seconds", "nan"}, "--seconds needs"},
        {{"run", "--headless", "--seconds", "inf"}, "--seconds needs"},
        {{"run", "--headless", "--seconds", "-inf"}, "--seconds needs"},
        {{"run", "--headless", "--seconds", "1e30"}, "--seconds needs"},
        {{"run", "--headless", "--seconds", "-1"}, "--seconds needs"},
        {{"run", "--headless", "--fps", "nan"}, "--fps"},
        {{"--fps", "0"}, "--fps needs a whole number from 1 to 1000"},
        {{"--window", "540x960", "--fps", "60.5"}, "--fps needs a whole number"},
        {{"run", "--headless", "--seed", "inf"}, "--seed"},
        {{"run", "--headless", "--data-dir", "--verbose"}, "--data-dir needs a folder"},
        {{"prefs", "set", "Hardness", "float", "nan"}, "is not a float"},
        {{"prefs", "set", "CoinCount", "integer", "5"}, "type must be int, float or string"},
        {{"prefs", "set", "CoinCount", "int", "5.5"}, "is not an int"},
        {{"prefs", "frob"}, "unknown prefs command"},
        {{"prefs", "dump", "--data-dir", blocked + "/sub"}, blocked},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // Cases that bring their own --data-dir keep it; adding a second would change what they
        // test. The others get a subfolder that starts out absent, which the final check relies
        // on.
        bool hasDir = std::find(args.begin(), args.end(), "--data-dir") != args.end();
        if (!hasDir && args[0] != "--frobnicate") {
            args.push_back("--data-dir");
            args.push_back(data + "/d");
        }
        auto r = RunProgram(kBin, args);
        EXPECT_EQ(r.exitCode, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Exactly one newline: no usage text or second message may follow the error.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(data + "/d/prefs.sqlite")) << "nothing written on bad input";
}

TEST_F(Cli, ScriptDumpsStateAndQuits) {
    std::string dump = data + "/state.json";
    std::string script = WriteScript("# a short look\nsleep 0.5\ntimescale 2\nat 1.5 dump " + dump + "\nquit\n");
    auto r = RunProgram(kBin, {"run", "--headless", "--script", script, "--data-dir", data, "--fps", "30"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = nlohmann::json::parse(vextest::ReadWhole(dump));
    EXPECT_NEAR(j["clock"].get<double>(), 1.5, 1e-3);
    // Game time runs 0.5 s at scale 1, then 1.0 s at scale 2, giving 2.5. One 1/30 s frame at the
    // wrong scale shifts it by 0.033 and still passes; two would not.
    EXPECT_NEAR(j["gameTime"].get<double>(), 0.5 + 2 * 1.0, 0.05);
    // 1.5 s at 30 frames per second is 45: the time scale changes neither the clock nor the frame
    // count.
    EXPECT_EQ(j["frame"], 45);
    EXPECT_EQ(j["timeScale"], 2.0);
    EXPECT_TRUE(j["log"].is_array());
    EXPECT_TRUE(j.contains("scene"));
    EXPECT_TRUE(j.contains("objectCount"));
    EXPECT_TRUE(std::filesystem::exists(data + "/prefs.sqlite"));
}

TEST_F(Cli, WaitingForAMissingObjectStopsWithExitThree) {
    std::string script = WriteScript("wait NoSuchButton 0.5\nsleep 5\n");
    auto r = RunProgram(kBin, {"run", "--headless", "--script", script, "--data-dir", data});
    // Exit code 3 marks a script that was accepted but failed while running, unlike the 2 for a
    // script refused up front.
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("line 1: wait: 'NoSuchButton' did not appear within 0.5 s"), std::string::npos) << r.err;
    auto c = RunProgram(kBin, {"run", "--headless", "--script", WriteScript("click Nobody\n"), "--data-dir", data});
    EXPECT_EQ(c.exitCode, 3);
    EXPECT_NE(c.err.find("click: no active object named 'Nobody'"), std::string::npos) << c.err;
}

TEST_F(Cli, DataFolderComesFromTheEnvironmentWhenNotGiven) {
    std::string envDir = data + "/from-env";
    // Calls RunProgram directly because the Prefs helper would add --data-dir. VEXMOOR_DATA_DIR is
    // used as it stands, while under XDG_DATA_HOME the program adds its own vexmoor folder.
    auto r = RunProgram(kBin, {"prefs", "set", "First", "int", "1"}, {"VEXMOOR_DATA_DIR=" + envDir});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(envDir + "/prefs.sqlite"));
    std::string xdg = data + "/xdg";
    auto x = RunProgram(kBin, {"prefs", "set", "First", "int", "1"}, {"VEXMOOR_DATA_DIR=", "XDG_DATA_HOME=" + xdg});
    ASSERT_EQ(x.exitCode, 0) << x.err;
    EXPECT_TRUE(std::filesystem::exists(xdg + "/vexmoor/prefs.sqlite"));
}

}  // namespace

namespace {

// The demo scene drawn headless: sprites, text and a button that a click and a tap both press.
TEST_F(Cli, DemoSceneDrawsAndItsButtonAnswersClicksAndTaps) {
    std::string shot = data + "/demo.png";
    std::string dump = data + "/demo.json";
    // The click finds the button by name, the tap by position, so moving the button in the scene
    // means changing 540 1760 too.
    std::string script = WriteScript("sleep 1\nclick DemoButton\ntap 540 1760\nsleep 0.5\nscreenshot " + shot +
                                     "\ndump " + dump + "\n");
    auto r = RunProgram(kBin, {"run", "--headless", "--scene", "Demo", "--script", script, "--data-dir", data});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = nlohmann::json::parse(vextest::ReadWhole(dump));
    int presses = 0;
    // Each matching log line adds one, so a press that is lost or reported twice breaks the count
    // of 2.
    for (auto& line : j["log"]) presses += line.get<std::string>().find("Demo button pressed") != std::string::npos;
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(j["scene"], "Demo");
    SDL_Surface* img = IMG_Load(shot.c_str());
    ASSERT_NE(img, nullptr) << IMG_GetError();
    // Converting to four bytes per pixel makes the uint32_t reads below valid whatever format the
    // PNG loaded as.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 1080);
    EXPECT_EQ(rgba->h, 1920);
    // Count distinct colours on a coarse grid: a blank or single-colour frame has one.
    std::set<uint32_t> colours;
    for (int y = 0; y < rgba->h; y += 37)
        for (int x = 0; x < rgba->w; x += 29)
            colours.insert(static_cast<uint32_t*>(rgba->pixels)[y * (rgba->pitch / 4) + x]);
    EXPECT_GT(colours.size(), 50u);
    // The conversion returned a new surface, so both need freeing.
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(img);
}

TEST_F(Cli, UnknownSceneIsBadInput) {
    // The --seconds limit ends the run even if the scene name were accepted.
    auto r = RunProgram(kBin, {"run", "--headless", "--scene", "Nowhere", "--data-dir", data, "--seconds", "1"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("no scene named 'Nowhere'"), std::string::npos) << r.err;
}

}  // namespace

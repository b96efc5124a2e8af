// The window's keys and wheel through the real program: a script's `key` and `wheel` go the
// way the window's keyboard and mouse do, so Escape opens and closes the settings, a tab's
// key opens its panel, and the wheel scrolls the awards list until a far entry can be pressed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "support/RunProcess.h"

using vextest::RunProgram;

namespace {

const std::string kBin = VEXMOOR_BINARY;

class Keys : public ::testing::Test {
protected:
    void SetUp() override {
        data = vextest::MakeTempDir("keys");
        ASSERT_EQ(RunProgram(kBin, {"prefs", "set", "FirstTutorialCompleted", "int", "1", "--data-dir", data}).exitCode, 0);
    }
    void TearDown() override { std::filesystem::remove_all(data); }
    vextest::ProcessResult Run(const std::string& script) {
        const std::string path = data + "/script.txt";
        std::ofstream(path) << script;
        return RunProgram(kBin, {"run", "--headless", "--seed", "3", "--script", path, "--data-dir", data});
    }
    nlohmann::json Dump(const std::string& name) {
        std::ifstream in(data + "/" + name);
        return in.good() ? nlohmann::json::parse(in) : nlohmann::json();
    }
    static bool Showing(const nlohmann::json& dump, const std::string& panel) {
        for (const auto& p : dump["activePanels"])
            if (p == panel) return true;
        return false;
    }
    std::string data;
};

TEST_F(Keys, EscapeOpensAndClosesTheSettingsAndPauses) {
    auto run = Run("wait TabButton0 30\nkey Escape\nsleep 0.5\ndump " + data + "/open.json\nkey Escape\nsleep 0.5\ndump " +
                   data + "/closed.json\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto open = Dump("open.json"), closed = Dump("closed.json");
    EXPECT_TRUE(Showing(open, "settingsPanel")) << open["activePanels"];
    EXPECT_EQ(open["timeScale"], 0) << "the settings panel holds the game";
    EXPECT_FALSE(Showing(closed, "settingsPanel"));
    EXPECT_EQ(closed["timeScale"], 1);
}

TEST_F(Keys, TheWheelScrollsTheTowerListUntilAFarEntryCanBePressed) {
    // A returning player with bosses behind them and gems to spend: every type can be unlocked.
    for (const auto& [key, value] : {std::pair{"First", 1}, {"KilledBossCount", 5}, {"GemCount", 500}})
        ASSERT_EQ(RunProgram(kBin, {"prefs", "set", key, "int", std::to_string(value), "--data-dir", data}).exitCode, 0);
    // The tab's key opens the list; far down it, the fourth type starts outside its window.
    const std::string open = "wait TabButton0 30\nkey 1\nsleep 1\n";
    auto clipped = Run(open + "click UpgradeTower3\n");
    ASSERT_EQ(clipped.exitCode, 3) << clipped.err;
    EXPECT_NE(clipped.err.find("click: 'UpgradeTower3' cannot be pressed (clipped"), std::string::npos) << clipped.err;
    // Turned over the sky, the wheel scrolls nothing; turned toward the player over the
    // list, it brings the entry into view, and the press unlocks the type.
    auto sky = Run(open + "wheel 540 300 -6\nsleep 0.5\nclick UpgradeTower3\n");
    EXPECT_EQ(sky.exitCode, 3) << sky.err;
    auto scrolled = Run(open + "wheel 540 1300 -6\nsleep 0.5\nclick UpgradeTower3\nsleep 1\ndump " + data +
                        "/dump.json\n");
    ASSERT_EQ(scrolled.exitCode, 0) << scrolled.err;
    EXPECT_EQ(Dump("dump.json")["game"]["towerTypes"][3]["unlocked"], true);
}

}  // namespace

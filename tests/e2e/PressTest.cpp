// Scripted presses in the real game: `click` taps the button's visible centre, so a button
// under a lock, a dimming mask or outside its scroll window is refused with exit status 3
// and a line naming what is in the way, and `wait` returns only once a `click` would work.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunProcess.h"

using vextest::RunProgram;

namespace {

const std::string kBin = VEXMOOR_BINARY;

class Press : public ::testing::Test {
protected:
    void SetUp() override { data = vextest::MakeTempDir("press"); }
    void TearDown() override { std::filesystem::remove_all(data); }

    // Stored keys, as a returning player's data folder would hold them.
    void Keys(const std::vector<std::pair<std::string, int>>& keys) {
        for (const auto& [key, value] : keys)
            ASSERT_EQ(RunProgram(kBin, {"prefs", "set", key, "int", std::to_string(value), "--data-dir", data}).exitCode, 0);
    }
    vextest::ProcessResult Run(const std::string& script) {
        const std::string path = data + "/script.txt";
        std::ofstream(path) << script;
        return RunProgram(kBin, {"run", "--headless", "--seed", "3", "--script", path, "--data-dir", data});
    }
    nlohmann::json Dump() {
        std::ifstream in(data + "/dump.json");
        return in.good() ? nlohmann::json::parse(in) : nlohmann::json();
    }
    static bool Showing(const nlohmann::json& dump, const std::string& panel) {
        for (const auto& p : dump["activePanels"])
            if (p == panel) return true;
        return false;
    }
    std::string data;
};

TEST_F(Press, ALockedPowerUpUnderItsCoverCannotBeClicked) {
    Keys({{"FirstTutorialCompleted", 1}});
    auto run = Run("wait TabButton0 30\nclick LightningButton\n");
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("script line 2: click: 'LightningButton' cannot be pressed (covered by "
                           "'UICanvas/HUD/PowerUpController/LightningButton/PowerUpMask'"),
              std::string::npos)
        << run.err;

    // A wait for it gives up the same way: nothing a person could do presses it.
    auto wait = Run("wait TabButton0 30\nwait LightningButton 1\n");
    EXPECT_EQ(wait.exitCode, 3);
    EXPECT_NE(wait.err.find("wait: 'LightningButton' could not be pressed (covered by"), std::string::npos) << wait.err;
}

TEST_F(Press, TheBossPrizePanelKeepsTheTabsBelowItFromBeingPressed) {
    Keys({{"FirstTutorialCompleted", 1}, {"BossKilled", 1}, {"KilledBossCount", 1}});
    auto covered = Run("wait CollectButton 30\nclick TabButton0\n");
    EXPECT_EQ(covered.exitCode, 3);
    EXPECT_NE(covered.err.find("click: 'TabButton0' cannot be pressed (covered by 'UICanvas/BossPrizePanelLayer/PopUpMask'"),
              std::string::npos)
        << covered.err;

    // The panel's own button is on top and takes the press: the prize is collected.
    auto collected = Run("wait CollectButton 30\nclick CollectButton\nsleep 1\n");
    ASSERT_EQ(collected.exitCode, 0) << collected.err;
    EXPECT_EQ(RunProgram(kBin, {"prefs", "get", "BossKilled", "--data-dir", data}).out, "0\n");
}

TEST_F(Press, AnUpgradeEntryScrolledOutOfTheListIsClippedWhileOneInViewUnlocks) {
    // A returning player with bosses behind them and gems to spend: every type can be unlocked.
    Keys({{"First", 1}, {"FirstTutorialCompleted", 1}, {"KilledBossCount", 5}, {"GemCount", 500}});
    auto clipped = Run("wait TabButton0 30\nclick TabButton0\nsleep 1\nclick UpgradeTower3\n");
    EXPECT_EQ(clipped.exitCode, 3);
    EXPECT_NE(clipped.err.find("click: 'UpgradeTower3' cannot be pressed (clipped: its centre"), std::string::npos)
        << clipped.err;
    EXPECT_NE(clipped.err.find("outside the mask of 'UICanvas/TabBar/TabPanels/TowerUpgradePanel/Body'"), std::string::npos)
        << clipped.err;

    auto unlocked = Run("wait TabButton0 30\nclick TabButton0\nwait UpgradeTower1 5\nclick UpgradeTower1\nsleep 1\ndump " +
                        data + "/dump.json\n");
    ASSERT_EQ(unlocked.exitCode, 0) << unlocked.err;
    EXPECT_EQ(Dump()["game"]["towerTypes"][1]["unlocked"], true);
}

TEST_F(Press, AWaitedPlacementOpensItsMenuWhenClickedAtOnce) {
    Keys({{"FirstTutorialCompleted", 1}});
    auto run = Run("wait TowerPlacement0 30\nclick TowerPlacement0\nsleep 0.5\ndump " + data + "/dump.json\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Showing(Dump(), "towerMenu")) << Dump()["activePanels"].dump();
}

}  // namespace

// Choosing, creating and checking the data folder.
#include "engine/io/DataDir.h"
#include "engine/io/ScopedEnv.h"
#include "engine/io/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vex {
namespace {

namespace fs = std::filesystem;

// Checks how the data folder is chosen from an override and three environment variables, then
// created, tested for writing and made current. ResolvePath only computes a path, while Setup
// creates the folder and switches to it if that succeeds. The current folder is shared by the
// process, so tests that change it save the earlier one and put it back at the end.
TEST(DataDirTest, ResolutionOrder) {
    test::TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    const std::string cwd = fs::current_path().string();
    struct Case {
        const char* what;
        const char* override;
        const char* dataDir;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const std::string flag = tmp / "flag", env = tmp / "env", xdg = tmp / "xdg", home = tmp / "home";
    // The folder "a" is never created, so tidying the path has to work without it existing on
    // disk.
    const std::string untidy = tmp / "a/../flag/.";
    // An override or the variable is used as the folder itself, while the xdg and home choices get
    // a vexmoor subfolder.
    const Case cases[] = {
        {"flag beats everything", flag.c_str(), env.c_str(), xdg.c_str(), home.c_str(), flag},
        {"variable beats xdg", "", env.c_str(), xdg.c_str(), home.c_str(), env},
        {"empty variable is unset", "", "", xdg.c_str(), home.c_str(), xdg + "/vexmoor"},
        {"xdg beats home", "", nullptr, xdg.c_str(), home.c_str(), xdg + "/vexmoor"},
        {"relative xdg is ignored", "", nullptr, "relative/xdg", home.c_str(), home + "/.local/share/vexmoor"},
        {"home last", "", nullptr, nullptr, home.c_str(), home + "/.local/share/vexmoor"},
        {"relative flag made absolute", "rel/data", env.c_str(), nullptr, home.c_str(), cwd + "/rel/data"},
        {"dots are tidied", untidy.c_str(), nullptr, nullptr, home.c_str(), flag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These live for one iteration, so a case sees its own values and not those left by the
        // case before it.
        test::ScopedEnv a("VEXMOOR_DATA_DIR", c.dataDir), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(DataDir::ResolvePath(c.override), c.expected);
    }
    EXPECT_TRUE(fs::is_empty(tmp.path())) << "resolving alone touches nothing";
}

TEST(DataDirTest, SetupCreatesTheFolderAndMakesItCurrent) {
    test::TempDir tmp;
    const std::string saved = DataDir::Get();
    const std::string nested = tmp / "deep/er/vexmoor";
    EXPECT_FALSE(DataDir::Setup(nested).has_value());
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(fs::is_empty(nested)) << "the write check cleans up after itself";
    EXPECT_EQ(DataDir::Get(), nested);
    EXPECT_EQ(DataDir::PathOf("TowerLevelDatas.json"), nested + "/TowerLevelDatas.json");

    // An existing folder is fine too.
    test::ScopedEnv env("VEXMOOR_DATA_DIR", nested.c_str());
    // Takes no override, so the path has to come from the variable set just above.
    DataDirResult again = DataDir::Resolve();
    EXPECT_EQ(again.path, nested);
    EXPECT_FALSE(again.error.has_value());
    DataDir::Set(saved);
}

TEST(DataDirTest, UnusableFolderIsAnErrorAndNotMadeCurrent) {
    test::TempDir tmp;
    const std::string saved = DataDir::Get();
    DataDir::Set(tmp.path());
    std::ofstream(tmp / "file") << "x";
    // The first path is a regular file and the second lies below that file. Neither can become a
    // folder whatever rights the user has, so the test does not depend on permissions.
    for (const std::string& bad : {tmp / "file", tmp / "file/sub"}) {
        SCOPED_TRACE(bad);
        std::optional<std::string> error = DataDir::Setup(bad);
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(bad), std::string::npos) << *error;
        EXPECT_EQ(DataDir::Get(), tmp.path());
    }
    EXPECT_TRUE(DataDir::Prepare("").has_value());
    DataDir::Set(saved);
}

}  // namespace
}  // namespace vex

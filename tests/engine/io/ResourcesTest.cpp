// Finding the assets folder and loading text assets by name without extension.
#include "engine/core/Log.h"
#include "engine/io/BoundedFile.h"
#include "engine/io/Resources.h"
#include "engine/io/ScopedEnv.h"
#include "engine/io/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vex {
namespace {

namespace fs = std::filesystem;

// Each test builds a throwaway assets folder, points VEXMOOR_ASSETS_DIR at it and checks what
// Resources finds, loads, refuses and logs. The fixture sets the variable while it is constructed,
// then SetUp creates the folder, resets Resources and clears the captured log, so lookups and log
// counts start afresh. A test that changes the variable itself has to call Resources::Reset()
// again before it looks anything up. Files are written through one helper that creates the parent
// folders and replaces earlier content.
void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty path means mkdtemp failed. Going on would turn root_ / "assets" into "/assets"
        // at the top of the file system, so the test ends here.
        ASSERT_FALSE(root_.path().empty());
        assets_ = root_ / "assets";
        fs::create_directory(assets_);
        Resources::Reset();
        Log::ClearCapture();
    }
    void TearDown() override { Resources::Reset(); }

    test::TempDir root_;
    std::string assets_;
    // Must stay declared after root_, because members are initialised in declaration order and
    // this value is built from root_. Destruction runs the other way: the variable is restored
    // first, then the folder is deleted. The temporary string may die at once since setenv copies
    // it.
    test::ScopedEnv env_{"VEXMOOR_ASSETS_DIR", (root_ / "assets").c_str()};
};

TEST_F(ResourcesTest, EnvironmentFolderIsTheRoot) {
    EXPECT_TRUE(Resources::Found());
    EXPECT_EQ(Resources::Root(), assets_);
    EXPECT_EQ(Resources::PathOf("sprites/tower.svg"), assets_ + "/sprites/tower.svg");
}

// Each round removes the file that won the round before, so the next one in the order wins.
TEST_F(ResourcesTest, LoadTextTriesXmlJsonTxtThenTheBareName) {
    const std::string base = assets_ + "/XML/PowerUps/Meteor";
    const char* order[] = {".xml", ".json", ".txt", ""};
    // All four files exist before the first load, and each holds its own extension as text, so the
    // loaded string tells which file won: "from '.json'" in the second round, "from ''" for the
    // bare name.
    for (const char* extension : order) WriteFile(base + extension, std::string("from '") + extension + "'");
    fs::create_directories(assets_ + "/XML/PowerUps/Lightning.xml");  // a folder is not a text asset
    WriteFile(assets_ + "/XML/PowerUps/Lightning.json", "lightning");

    for (const char* extension : order) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(Resources::LoadText("XML/PowerUps/Meteor"), std::string("from '") + extension + "'");
        fs::remove(base + extension);
    }
    EXPECT_FALSE(Resources::LoadText("XML/PowerUps/Meteor").has_value());
    EXPECT_TRUE(Log::Contains("no text asset \"XML/PowerUps/Meteor\""));
    EXPECT_EQ(Resources::LoadText("XML/PowerUps/Lightning"), std::string("lightning"));
    // A name that already has its extension is found by the last step of the order, the bare name,
    // as no Lightning.json.xml, .json.json or .json.txt exists.
    EXPECT_EQ(Resources::LoadText("XML/PowerUps/Lightning.json"), std::string("lightning"));
}

// Content that is a FIFO, a link to the endless zero device or far too large is refused at
// once with a line, and the loader goes on to the next name in its order.
TEST_F(ResourcesTest, AssetsThatAreNotPlainFilesOrAreTooLargeAreRefused) {
    fs::create_directories(assets_ + "/XML");
    // Opening a FIFO for reading blocks until a writer appears, so a loader that opened it without
    // checking its type first would hang here.
    ASSERT_EQ(::mkfifo((assets_ + "/settings.xml").c_str(), 0644), 0);
    WriteFile(assets_ + "/settings.json", "{}");
    fs::create_symlink("/dev/zero", assets_ + "/XML/ArrowData.xml");
    // One byte over the limit, the smallest size that has to be refused.
    WriteFile(assets_ + "/content/Huge.json", std::string(BoundedFile::kDefaultMaxBytes + 1, ' '));

    EXPECT_EQ(Resources::LoadText("settings"), std::string("{}")) << "the FIFO is passed over";
    EXPECT_EQ(Log::Count("settings.xml is not a regular file, treated as missing"), 1);
    EXPECT_FALSE(Resources::LoadText("XML/ArrowData").has_value());
    EXPECT_EQ(Log::Count("ArrowData.xml is not a regular file"), 1);
    EXPECT_FALSE(Resources::LoadText("content/Huge").has_value());
    EXPECT_EQ(Log::Count("Huge.json is larger than"), 1);
}

TEST_F(ResourcesTest, NamesThatClimbOutAreRefused) {
    // The file really exists where "../secret" plus ".txt" leads, so an empty result shows that
    // the name was refused, not that nothing was there.
    WriteFile(root_ / "secret.txt", "outside");
    WriteFile(assets_ + "/a..b.txt", "dots inside a name are fine");
    for (const char* name : {"../secret", "XML/../../secret", "..", "/etc/hostname", "XML\\..\\..\\secret", ""}) {
        SCOPED_TRACE(name);
        Log::ClearCapture();
        EXPECT_FALSE(Resources::LoadText(name).has_value());
        EXPECT_EQ(Resources::PathOf(name), "");
        // One line comes from LoadText and one from PathOf. The log is cleared in each round,
        // otherwise the count would grow to 4, 6 and so on.
        EXPECT_EQ(Log::Count("Resources: refused"), 2);
    }
    EXPECT_EQ(Resources::LoadText("a..b"), std::string("dots inside a name are fine"));
}

TEST_F(ResourcesTest, MissingFolderIsReportedNotGuessed) {
    // Covers the fixture's value for this test only. Its destructor puts that value back when the
    // body ends, before TearDown runs.
    test::ScopedEnv missing("VEXMOOR_ASSETS_DIR", (root_ / "nowhere").c_str());
    Resources::Reset();
    EXPECT_FALSE(Resources::Found());
    EXPECT_EQ(Resources::Root(), "");
    EXPECT_NE(Resources::NotFoundMessage().find(root_ / "nowhere"), std::string::npos);
    EXPECT_FALSE(Resources::LoadText("XML/ArrowData").has_value());
    EXPECT_EQ(Resources::PathOf("fonts/x.ttf"), "");
    EXPECT_TRUE(Log::Contains("assets folder not found"));
}

// Without the variable the folder beside the program comes first.
TEST_F(ResourcesTest, FolderBesideTheProgramWinsWithoutTheVariable) {
    const fs::path exeDir = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path beside = exeDir / "assets";
    // The test later deletes this folder with all its content, so it must not run when the folder
    // was there before.
    if (fs::exists(beside)) GTEST_SKIP() << beside << " already exists; not touching it";
    test::ScopedEnv unset("VEXMOOR_ASSETS_DIR", nullptr);
    ASSERT_TRUE(fs::create_directory(beside));
    WriteFile((beside / "probe.txt").string(), "beside");
    Resources::Reset();
    // Both results are copied out so that the folder can be removed before the checks. A failed
    // check then leaves nothing beside the program to disturb later runs.
    const std::string root = Resources::Root();
    const std::optional<std::string> probe = Resources::LoadText("probe");
    fs::remove_all(beside);
    EXPECT_EQ(root, beside.string());
    EXPECT_EQ(probe, std::string("beside"));
}

}  // namespace
}  // namespace vex

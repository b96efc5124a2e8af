// The start-up scenes' registration and the tips asset: its own entries, and a broken or
// oddly shaped asset that leaves the loading screen without tips (and says why) instead of
// failing.
#include "game/scenes/StartupScenes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "StartupSceneFixture.h"

namespace vexgame::test {
namespace {

TEST_F(StartupSceneTest, TheSplashAndTheLoadingSceneComeFirst) {
    RegisterStartupScenes();
    EXPECT_EQ(vex::SceneManager::BuildIndexOf(kSplashSceneName), 0);
    EXPECT_EQ(vex::SceneManager::BuildIndexOf(kLoadingSceneName), 1);
    EXPECT_FALSE(vex::Log::Contains("must be registered first"));
}

TEST_F(StartupSceneTest, TheShippedTipsAreEightToTwelveDistinctTexts) {
    std::vector<std::string> tips = LoadLoadingTips();
    EXPECT_GE(tips.size(), 8u);
    EXPECT_LE(tips.size(), 12u);
    // adjacent_find compares neighbours only; sorting first brings equal texts together, wherever
    // they stood in the asset.
    std::sort(tips.begin(), tips.end());
    EXPECT_EQ(std::adjacent_find(tips.begin(), tips.end()), tips.end()) << "no tip twice";
    EXPECT_FALSE(vex::Log::Contains("Loading tips"));
}

class BrokenTipsTest : public StartupSceneTest {
protected:
    // The variable has to point at the temporary folder before Resources is reset, so that what is
    // loaded afterwards comes from there.
    void SetUp() override {
        StartupSceneTest::SetUp();
        // The pointer from getenv may go stale once setenv runs, so the text is copied. An empty
        // optional means the variable was not set, which TearDown restores by unsetting it.
        const char* old = std::getenv("VEXMOOR_ASSETS_DIR");
        oldAssets_ = old ? std::optional<std::string>(old) : std::nullopt;
        std::filesystem::create_directories(assets_.path() + "/content");
        ::setenv("VEXMOOR_ASSETS_DIR", assets_.path().c_str(), 1);
        vex::Resources::Reset();
    }
    void TearDown() override {
        if (oldAssets_) ::setenv("VEXMOOR_ASSETS_DIR", oldAssets_->c_str(), 1);
        else ::unsetenv("VEXMOOR_ASSETS_DIR");
        // Reset only after the variable is back, or the next test could still read from this
        // test's folder.
        vex::Resources::Reset();
        StartupSceneTest::TearDown();
    }
    // The stream is a temporary that dies at the end of the statement, so the file is flushed and
    // closed before the caller loads it. Each call replaces the earlier text.
    void WriteTips(const std::string& text) { std::ofstream(assets_.path() + "/content/LoadingTips.json") << text; }

private:
    vex::test::TempDir assets_;
    std::optional<std::string> oldAssets_;
};

TEST_F(BrokenTipsTest, ABrokenOrWronglyShapedAssetGivesNoTipsAndOneLine) {
    for (const char* text : {"{\"loadingMessages\": [\"cut off", "[\"a list, not an object\"]", "{\"tips\": [\"x\"]}",
                             "{\"loadingMessages\": \"one text\"}"}) {
        // Each shape must log exactly one line of its own; without clearing, the second pass would
        // count 2.
        vex::Log::ClearCapture();
        WriteTips(text);
        EXPECT_TRUE(LoadLoadingTips().empty()) << text;
        EXPECT_EQ(vex::Log::Count("Loading tips"), 1) << text;
    }
}

TEST_F(BrokenTipsTest, EntriesThatAreNotTextsAreLeftOut) {
    // Of five entries the number, the empty text and the null are dropped, and the two texts keep
    // their order. Three bad entries still give a single log line.
    WriteTips("{\"loadingMessages\": [\"first\", 3, \"\", null, \"second\"]}");
    EXPECT_EQ(LoadLoadingTips(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(vex::Log::Count("Loading tips"), 1);
}

TEST_F(BrokenTipsTest, AMissingAssetGivesNoTips) {
    EXPECT_TRUE(LoadLoadingTips().empty());
}

}  // namespace
}  // namespace vexgame::test

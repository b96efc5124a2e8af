// The deployment settings with an overlay file named by VEXMOOR_SETTINGS: its keys win over
// assets/settings.json one by one, and an overlay that cannot be used leaves the settings as
// they were, with one line saying why.
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/io/ScopedEnv.h"
#include "engine/io/TempDir.h"
#include "engine/services/NtpServerConnection.h"
#include "engine/services/TimeService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace vex {
namespace {

namespace fs = std::filesystem;

// Each test writes a base settings.json into a temporary assets folder, names an overlay through
// VEXMOOR_SETTINGS and compares what Json::ReadSettings returns and logs. The fixture prepares the
// base file and the assets variable; the overlay variable is set inside the tests by a ScopedEnv,
// so it lasts only for that block. The name passed to ReadSettings comes back as the prefix of its
// log lines, which is how the tests find them. The write helper creates no folders, so the parent
// must exist before it is called.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The order of these keys matters, as one test compares it with the order of the merged result.
// The catalog holds two packs so that replacing it whole can be told from merging into it.
constexpr const char* kBase = R"({
  "timeServiceHost": "time.example.org",
  "timeServiceCaFile": "",
  "ntpServer": "pool.example.org",
  "purchasingCatalog": {"com.tarvek.pack1": {"price": "$0.99"}, "com.tarvek.pack2": {"price": "$4.99"}},
  "supportMail": "support@tarvek.example"
})";

class SettingsOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.path().empty());
        fs::create_directory(root_ / "assets");
        WriteFile(root_ / "assets/settings.json", kBase);
        Resources::Reset();
        Log::ClearCapture();
    }
    void TearDown() override { Resources::Reset(); }

    test::TempDir root_;
    // Declared after root_ because its value is built from it. The variable is already set when
    // SetUp creates the folder and resets Resources.
    test::ScopedEnv assets_{"VEXMOOR_ASSETS_DIR", (root_ / "assets").c_str()};
};

TEST_F(SettingsOverlay, OverlayKeysReplaceTheirNamesakesWholeAndAddNewOnes) {
    const std::string overlay = root_ / "deploy.json";
    WriteFile(overlay, R"({"timeServiceHost": "127.0.0.1:8443", "timeServiceCaFile": "/tmp/ca.pem",
                          "purchasingCatalog": {"com.tarvek.pack3": {"price": "$9.99"}}, "extra": 5})");
    test::ScopedEnv env("VEXMOOR_SETTINGS", overlay.c_str());
    std::optional<nlohmann::ordered_json> s = Json::ReadSettings("Test");
    ASSERT_TRUE(s);
    EXPECT_EQ((*s)["timeServiceHost"], "127.0.0.1:8443");
    EXPECT_EQ((*s)["timeServiceCaFile"], "/tmp/ca.pem");
    EXPECT_EQ((*s)["ntpServer"], "pool.example.org") << "a key the overlay leaves alone keeps its value";
    EXPECT_EQ((*s)["supportMail"], "support@tarvek.example");
    // Only the top level is merged. The overlay's catalog takes the place of the whole object, so
    // pack1 and pack2 are gone and pack3 stands alone.
    EXPECT_EQ((*s)["purchasingCatalog"], nlohmann::ordered_json::parse(R"({"com.tarvek.pack3": {"price": "$9.99"}})"));
    EXPECT_EQ((*s)["extra"], 5);
    // The file's own order stays; added keys come after it.
    std::vector<std::string> keys;
    for (auto& [key, value] : s->items()) keys.push_back(key);
    // ordered_json keeps insertion order. A replaced key such as timeServiceHost stays in its old
    // place, and "extra", unknown to the base file, is appended as the sixth.
    EXPECT_EQ(keys, (std::vector<std::string>{"timeServiceHost", "timeServiceCaFile", "ntpServer", "purchasingCatalog",
                                              "supportMail", "extra"}));
    EXPECT_FALSE(Log::Contains("overlay"));

    // The readers of the settings see the overlay's values.
    TimeService::Options time = TimeService::OptionsFromSettings();
    // These readers take no settings argument and load them on their own, so the overlay variable
    // must still be set at this point.
    EXPECT_EQ(time.host, "127.0.0.1:8443");
    EXPECT_EQ(time.caFile, "/tmp/ca.pem");
    EXPECT_EQ(NtpServerConnection::FromSettings().server(), "pool.example.org");
}

TEST_F(SettingsOverlay, AnOverlayThatCannotBeUsedLeavesTheSettingsWithOneLine) {
    const std::string folder = root_ / "folder.json";
    fs::create_directory(folder);
    const std::string fifo = root_ / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string huge = root_ / "huge.json";
    // The text around the padding adds 11 bytes, which puts the file just over the limit. It is
    // valid JSON, so its size is the only reason to turn it down.
    WriteFile(huge, "{\"pad\": \"" + std::string(Json::kMaxSettingsOverlayBytes, 'x') + "\"}");
    struct Case {
        std::string file;
        std::string text;  // written first when not empty
        const char* says;
    };
    const Case cases[] = {
        {root_ / "missing.json", "", "no such file"},
        {root_ / "broken.json", "{\"timeServiceHost\": ", "syntax error"},
        {root_ / "list.json", "[\"timeServiceHost\"]", "not a JSON object"},
        {folder, "", "not a regular file"},
        {fifo, "", "not a regular file"},
        {huge, "", "larger"},
    };
    for (const Case& c : cases) {
        // The folder, the FIFO and the huge file were prepared above and carry no text. Writing to
        // the FIFO here would block, since nothing reads from it.
        if (!c.text.empty()) WriteFile(c.file, c.text);
        test::ScopedEnv env("VEXMOOR_SETTINGS", c.file.c_str());
        // Cleared for each case so that the count of 1 and the search for the reason see this
        // case's lines only.
        Log::ClearCapture();
        std::optional<nlohmann::ordered_json> s = Json::ReadSettings("Trusted time");
        ASSERT_TRUE(s) << c.file;
        // The result must equal the base file exactly, so nothing of a partly readable overlay may
        // leak in: broken.json names timeServiceHost before it breaks off.
        EXPECT_EQ(*s, nlohmann::ordered_json::parse(kBase)) << c.file;
        EXPECT_EQ(Log::Count("Trusted time: the settings overlay VEXMOOR_SETTINGS=" + c.file + " is not used"), 1) << c.file;
        EXPECT_TRUE(Log::Contains(c.says)) << c.file << " should say " << c.says;
    }
}

TEST_F(SettingsOverlay, WithoutASettingsFileTheOverlayStandsAlone) {
    fs::remove(root_ / "assets/settings.json");
    const std::string overlay = root_ / "deploy.json";
    WriteFile(overlay, R"({"ntpServer": "127.0.0.1:12345"})");
    {
        // The inner block ends the overlay's life. After its closing brace the variable has its
        // earlier value again, and the last check runs with neither file.
        test::ScopedEnv env("VEXMOOR_SETTINGS", overlay.c_str());
        std::optional<nlohmann::ordered_json> s = Json::ReadSettings("Network time");
        ASSERT_TRUE(s);
        EXPECT_EQ(*s, nlohmann::ordered_json::parse(R"({"ntpServer": "127.0.0.1:12345"})"));
        EXPECT_EQ(Log::Count("Network time: no settings file, so only the overlay's values apply."), 1);
    }
    // Neither: nothing, as before.
    Log::ClearCapture();
    // With no source at all the result is an empty optional, not an empty object, so a caller can
    // tell "no settings" from "settings without keys".
    EXPECT_FALSE(Json::ReadSettings("Network time"));
    EXPECT_EQ(Log::Count("Network time: no settings file, so the built-in values apply."), 1);
}

TEST_F(SettingsOverlay, AnEmptyVariableMeansNoOverlay) {
    test::ScopedEnv env("VEXMOOR_SETTINGS", "");
    std::optional<nlohmann::ordered_json> s = Json::ReadSettings("Test");
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, nlohmann::ordered_json::parse(kBase));
    // An empty value counts as unset. If it were taken as a file name, the log would hold a line
    // about an overlay that is not used.
    EXPECT_FALSE(Log::Contains("overlay"));
}

}  // namespace
}  // namespace vex

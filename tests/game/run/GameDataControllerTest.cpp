// The remote tuning holder: defaults without a network, values served by a local server,
// values that are not a complete record, a stalled server, the last run's values, and the
// copy a reload builds.
#include "game/run/GameDataController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileStore.h"
#include "engine/io/Json.h"
#include "engine/io/TempDir.h"
#include "engine/services/RemoteConfig.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"

namespace vexgame {
namespace {

using vex::GameObject;
using vex::Log;
using vex::SceneManager;
using vextest::LoopbackHttpServer;

const char* kServed = R"({"towerUpgradeMultiplier":1.5,"enemyHealthMultiplier":1.1,"barrierMaxHealth":80,"extraGiftLevelPeriod":7})";
const GameData kServedData{1.5f, 1.1f, 80.0f, 7};

// Where each of the lines that matter sits in the console, -1 when absent.
int LineIndex(const std::string& exact) {
    auto lines = Log::Recent();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text == exact) return static_cast<int>(i);
    return -1;
}

class GameDataControllerTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedDir_ = vex::DataDir::Get();
        vex::DataDir::Set(dir_.path());
        RegisterScenes();
    }
    void TearDown() override {
        EngineTest::TearDown();
        vex::RemoteConfig::Set(nullptr);
        vex::DataDir::Set(savedDir_);
    }
    static void RegisterScenes() {
        SceneManager::RegisterScene("Loading", [] {
            GameObject::Create("GameDataController")->AddComponent<GameDataController>();
        });
        SceneManager::RegisterScene("GameScene", [] {
            GameObject::Create("GameDataController")->AddComponent<GameDataController>();
            GameObject::Create("Battlefield");
        });
    }
    // A fresh start of the program on the same data folder.
    static void Restart() {
        vextest::ResetEngine();
        RegisterScenes();
    }
    static void UseHttp(const std::string& url, long totalTimeoutMs = 5000) {
        vex::HttpRemoteConfig::Options o;
        o.url = url;
        o.connectTimeoutMs = 2000;
        o.totalTimeoutMs = totalTimeoutMs;
        vex::RemoteConfig::Set(std::make_unique<vex::HttpRemoteConfig>(o));
    }
    static vex::ManualRemoteConfig& UseManual() {
        auto manual = std::make_unique<vex::ManualRemoteConfig>();
        auto* raw = manual.get();
        vex::RemoteConfig::Set(std::move(manual));
        return *raw;
    }
    // Steps frames until the holder has loaded (the fetch may run on a real thread).
    static bool StepUntilLoaded() {
        for (int i = 0; i < 2000; ++i) {
            Step();
            if (Log::Contains("REMOTE DATA LOADED")) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    static std::string DefaultsText() { return vex::Json::DumpPretty(nlohmann::ordered_json(GameData{})); }

    vex::test::TempDir dir_;
    std::string savedDir_;
};

TEST_F(GameDataControllerTest, WithoutANetworkTheDefaultsStayAndLoadingStillEnds) {
    UseHttp("");
    SceneManager::LoadSceneNow(0);
    GameDataController* holder = GameDataController::instance;
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->ready());
    ASSERT_TRUE(StepUntilLoaded());

    EXPECT_TRUE(holder->ready());
    EXPECT_EQ(holder->gameData, GameData{});
    EXPECT_EQ(holder->gameData, (GameData{1.35f, 1.07f, 50.0f, 5}));
    int fail = LineIndex("Fail."), text = LineIndex(DefaultsText()), loaded = LineIndex("REMOTE DATA LOADED");
    EXPECT_GE(fail, 0);
    EXPECT_LT(fail, text) << "the registered default is the value read back";
    EXPECT_LT(text, loaded);
    EXPECT_EQ(LineIndex("Completed."), -1);
    EXPECT_EQ(Log::Count("REMOTE DATA LOADED"), 1);
    EXPECT_NE(DefaultsText().find("\"towerUpgradeMultiplier\": 1.35,"), std::string::npos) << DefaultsText();
}

TEST_F(GameDataControllerTest, AServedValueReplacesAllFourInEitherForm) {
    nlohmann::ordered_json asObject = nlohmann::ordered_json::parse(kServed);
    const std::string bodies[] = {
        nlohmann::ordered_json{{"GameData", kServed}}.dump(),
        nlohmann::ordered_json{{"GameData", asObject}}.dump(),
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        Restart();
        LoopbackHttpServer server([&](const std::string&) { return LoopbackHttpServer::Response{200, body}; });
        UseHttp(server.Url());
        SceneManager::LoadSceneNow(0);
        ASSERT_TRUE(StepUntilLoaded());
        EXPECT_EQ(GameDataController::instance->gameData, kServedData);
        EXPECT_LT(LineIndex("Completed."), LineIndex("REMOTE DATA LOADED"));
        EXPECT_GE(LineIndex("Completed."), 0);
        EXPECT_EQ(LineIndex("Fail."), -1);
        EXPECT_TRUE(vex::FileStore::ReadText("remote-config.json").has_value()) << "kept for the next start";
    }
}

TEST_F(GameDataControllerTest, AValueThatIsNotACompleteRecordChangesNothing) {
    struct Case {
        const char* what;
        std::string value;
    } cases[] = {
        {"not JSON", "{\"towerUpgradeMultiplier\": 1.5,"},
        {"empty", ""},
        {"a field missing", R"({"towerUpgradeMultiplier":2,"enemyHealthMultiplier":1.2,"barrierMaxHealth":90})"},
        {"a text number", R"({"towerUpgradeMultiplier":2,"enemyHealthMultiplier":1.2,"barrierMaxHealth":"90","extraGiftLevelPeriod":3})"},
        {"a fractional period", R"({"towerUpgradeMultiplier":2,"enemyHealthMultiplier":1.2,"barrierMaxHealth":90,"extraGiftLevelPeriod":3.5})"},
        {"a switch for a number", R"({"towerUpgradeMultiplier":true,"enemyHealthMultiplier":1.2,"barrierMaxHealth":90,"extraGiftLevelPeriod":3})"},
        {"too large for the game", R"({"towerUpgradeMultiplier":1e300,"enemyHealthMultiplier":1.2,"barrierMaxHealth":90,"extraGiftLevelPeriod":3})"},
        {"a list", "[1.5, 1.1, 80, 7]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        vex::ManualRemoteConfig& remote = UseManual();
        SceneManager::LoadSceneNow(0);
        Step(3);
        EXPECT_FALSE(GameDataController::instance->ready()) << "waits for the fetch";
        remote.CompleteFetch({{"GameData", c.value}});
        ASSERT_TRUE(StepUntilLoaded());
        EXPECT_EQ(GameDataController::instance->gameData, GameData{});
        EXPECT_EQ(Log::Count("keeping the current values"), 1);
        EXPECT_GE(LineIndex("Completed."), 0);
    }
}

TEST_F(GameDataControllerTest, TheDefaultsAreRegisteredAndEveryStartFetches) {
    vex::ManualRemoteConfig& remote = UseManual();
    SceneManager::LoadSceneNow(0);
    Step();
    EXPECT_EQ(remote.fetchCount, 1);
    EXPECT_EQ(remote.lastCacheExpiry, 0);
    EXPECT_EQ(remote.GetString("GameData"), DefaultsText());
    remote.FailFetch();
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_GE(LineIndex("Fail."), 0);
    EXPECT_EQ(GameDataController::instance->gameData, GameData{});
}

TEST_F(GameDataControllerTest, AStalledServerTimesOutWhileFramesGoOn) {
    LoopbackHttpServer server([](const std::string&) {
        return LoopbackHttpServer::Response{200, nlohmann::ordered_json{{"GameData", kServed}}.dump()};
    });
    server.HoldResponses();  // never answered while the test runs
    UseHttp(server.Url(), 300);
    SceneManager::LoadSceneNow(0);
    Step();  // the holder starts its fetch in its first frame
    for (int i = 0; i < 2000 && server.requestCount() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.requestCount(), 1);

    int before = vex::Time::frameCount();
    Step(30);
    EXPECT_EQ(vex::Time::frameCount(), before + 30) << "frames run while the request is held";
    EXPECT_FALSE(Log::Contains("REMOTE DATA LOADED"));
    // The request can only end by the client's timeout: the server never answers.
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_GE(LineIndex("Fail."), 0);
    EXPECT_EQ(GameDataController::instance->gameData, GameData{});
}

TEST_F(GameDataControllerTest, TheLastFetchedValuesApplyWhenTheNextStartIsOffline) {
    {
        LoopbackHttpServer server([](const std::string&) {
            return LoopbackHttpServer::Response{200, nlohmann::ordered_json{{"GameData", kServed}}.dump()};
        });
        UseHttp(server.Url());
        SceneManager::LoadSceneNow(0);
        ASSERT_TRUE(StepUntilLoaded());
    }
    Restart();
    UseHttp("");  // a new start without a network
    SceneManager::LoadSceneNow(0);
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_GE(LineIndex("Fail."), 0);
    EXPECT_EQ(GameDataController::instance->gameData, kServedData);
}

TEST_F(GameDataControllerTest, TheCopyAReloadBuildsDestroysItselfAndFetchesNothing) {
    vex::ManualRemoteConfig& remote = UseManual();
    SceneManager::LoadSceneNow(1);
    GameDataController* first = GameDataController::instance;
    Step();
    remote.CompleteFetch({{"GameData", kServed}});
    ASSERT_TRUE(StepUntilLoaded());
    ASSERT_EQ(first->gameData, kServedData);

    SceneManager::LoadScene("GameScene");
    Step(3);
    EXPECT_EQ(GameDataController::instance, first);
    EXPECT_EQ(first->gameData, kServedData) << "the duplicate's defaults do not leak into the holder";
    EXPECT_EQ(remote.fetchCount, 1);
    int copies = 0;
    SceneManager::ForEachObject([&](GameObject* go) {
        copies += go->GetComponent<GameDataController>() != nullptr;
        return true;
    });
    EXPECT_EQ(copies, 1);
}


// Each value outside its range keeps the one in force with a line naming it; the values in
// range of the same record are taken.
TEST_F(GameDataControllerTest, ValuesOutsideTheirRangesKeepTheValuesInForce) {
    auto record = [](const char* tower, const char* enemy, const char* barrier, const char* period) {
        return std::string("{\"towerUpgradeMultiplier\":") + tower + ",\"enemyHealthMultiplier\":" + enemy +
               ",\"barrierMaxHealth\":" + barrier + ",\"extraGiftLevelPeriod\":" + period + "}";
    };
    struct Case {
        const char* what;
        std::string value;
        GameData expected;
        const char* line;
    } cases[] = {
        {"enemy health 0", record("1.5", "0", "80", "7"), {1.5f, 1.07f, 80.0f, 7}, "enemyHealthMultiplier 0 is outside 1..2, keeping 1.07"},
        {"enemy health -1", record("1.5", "-1", "80", "7"), {1.5f, 1.07f, 80.0f, 7}, "enemyHealthMultiplier -1 is outside"},
        {"enemy health 3e38", record("1.5", "3e38", "80", "7"), {1.5f, 1.07f, 80.0f, 7}, "enemyHealthMultiplier 3e+38 is outside"},
        {"huge barriers", record("1.5", "1.1", "1e30", "7"), {1.5f, 1.1f, 50.0f, 7}, "barrierMaxHealth 1e+30 is outside 1..100000"},
        {"negative barriers", record("1.5", "1.1", "-80", "7"), {1.5f, 1.1f, 50.0f, 7}, "barrierMaxHealth -80 is outside"},
        {"negative upgrade multiplier", record("-1.35", "1.1", "80", "7"), {1.35f, 1.1f, 80.0f, 7}, "towerUpgradeMultiplier -1.35 is outside 1..3"},
        {"gift period 0", record("1.5", "1.1", "80", "0"), {1.5f, 1.1f, 80.0f, 5}, "extraGiftLevelPeriod 0 is outside 1..1000, keeping 5"},
        {"gift period INT_MIN", record("1.5", "1.1", "80", "-2147483648"), {1.5f, 1.1f, 80.0f, 5}, "extraGiftLevelPeriod -2147483648 is outside"},
        {"all at their edges", record("3", "2", "100000", "1000"), {3.0f, 2.0f, 100000.0f, 1000}, nullptr},
        {"all at their lower edges", record("1", "1", "1", "1"), {1.0f, 1.0f, 1.0f, 1}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        vex::ManualRemoteConfig& remote = UseManual();
        SceneManager::LoadSceneNow(0);
        Step();
        remote.CompleteFetch({{"GameData", c.value}});
        ASSERT_TRUE(StepUntilLoaded());
        EXPECT_EQ(GameDataController::instance->gameData, c.expected);
        if (c.line) {
            EXPECT_EQ(Log::Count(c.line), 1);
            EXPECT_EQ(Log::Count("Remote tuning \"GameData\": "), 1) << "one line for the one refused value";
        } else {
            EXPECT_EQ(Log::Count("Remote tuning \"GameData\""), 0);
        }
    }
}

// A value out of range keeps the one in force, not the built-in default: after a fetch set
// the health multiplier to 1.2, a later record with 0 leaves 1.2.
TEST_F(GameDataControllerTest, ARefusedValueKeepsTheOneInForceNotTheDefault) {
    GameData inForce{1.5f, 1.2f, 80.0f, 7};
    std::vector<std::string> reasons;
    GameData next = GameData::WithinRanges(GameData{2.0f, 0.0f, 90.0f, 3}, inForce, &reasons);
    EXPECT_EQ(next, (GameData{2.0f, 1.2f, 90.0f, 3}));
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0], "enemyHealthMultiplier 0 is outside 1..2, keeping 1.2");
}

}  // namespace
}  // namespace vexgame

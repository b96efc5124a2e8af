// The free page over the real program and an HTTPS time service on this machine (its
// certificate made by the test, trusted through timeServiceCaFile): a first run finds
// every package ready, opens the daily gift and collects the coin sack; a second run an hour
// of trusted time later shows both counting down from the stored trusted instants (and one
// between them with the computer's clock moved most of a day ahead opens nothing); a run
// with no time service keeps the packages in their no-connection look after four attempts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <map>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/LoopbackHttpServer.h"
#include "support/LoopbackHttpsServer.h"
#include "support/RunProcess.h"

using vextest::RunProgram;

namespace {

namespace fs = std::filesystem;
const std::string kBin = VEXMOOR_BINARY;

// Moves the computer's clock for one program (Debian's libfaketime, installed by scripts/setup).
constexpr const char* kFakeTime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1";

// 2031-03-14T07:46:53Z
constexpr std::int64_t kTrusted = 1931240813;

std::string Iso(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Opens the free page and waits until the time service has answered: the gem casket, never
// collected in these runs, can then be pressed.
const std::string kOpenAndWaitForTheTime =
    "wait TabButton3 30\n"
    "sleep 1\n"
    "click TabButton3\n"
    "wait StoreTab2 3\n"
    "click StoreTab2\n"
    "wait CollectGemPackage 60\n"
    "sleep 0.5\n";  // the countdowns' first frames with the time

class FreePackagesRun : public ::testing::Test {
protected:
    void SetUp() override {
        data = vextest::MakeTempDir("free");
        for (const char* key : {"FirstTutorialCompleted", "First"})
            ASSERT_EQ(RunProgram(kBin, {"prefs", "set", key, "int", "1", "--data-dir", data}).exitCode, 0);
    }
    void TearDown() override { fs::remove_all(data); }
    // The settings overlay names `host` as the time service, trusted through `caFile`.
    void UseTimeService(const std::string& host, const std::string& caFile = "") {
        nlohmann::ordered_json settings;
        settings["timeServiceHost"] = host;
        settings["timeServiceCaFile"] = caFile;
        std::ofstream(data + "/settings.json") << settings.dump(2);
    }
    // Runs the script and returns the dump's "store".
    nlohmann::json Run(const std::string& lines) {
        const std::string script = data + "/script.txt";
        std::ofstream(script) << lines << "dump " << data << "/dump.json\nquit\n";
        auto run = RunProgram(kBin, {"run", "--headless", "--script", script, "--data-dir", data},
                              {"VEXMOOR_SETTINGS=" + data + "/settings.json"});
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        std::ifstream dump(data + "/dump.json");
        nlohmann::json all = nlohmann::json::parse(dump);
        return all["store"];
    }
    // Runs the script with the computer's clock `offset` ahead (libfaketime) and returns the
    // dump's "store" and the date the log's header line gives the run.
    nlohmann::json RunWithClockMoved(const std::string& lines, const std::string& offset, std::string* started) {
        const std::string script = data + "/script.txt";
        std::ofstream(script) << lines << "dump " << data << "/dump.json\nquit\n";
        auto run = RunProgram(kBin, {"run", "--headless", "--script", script, "--data-dir", data},
                              {"VEXMOOR_SETTINGS=" + data + "/settings.json", "LD_PRELOAD=" + std::string(kFakeTime), "FAKETIME=" + offset,
                               "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1:abort_on_error=1:halt_on_error=1"});
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        std::ifstream log(data + "/vexmoor.log");
        for (std::string line; std::getline(log, line);)
            if (line.rfind("--- vexmoor ", 0) == 0) *started = line;
        std::ifstream dump(data + "/dump.json");
        return nlohmann::json::parse(dump)["store"];
    }
    nlohmann::json Prefs() {
        auto prefs = RunProgram(kBin, {"prefs", "dump", "--data-dir", data});
        return nlohmann::json::parse(prefs.out);
    }
    static nlohmann::json Package(const nlohmann::json& store, const std::string& key) {
        for (const nlohmann::json& p : store["packages"])
            if (p["key"] == key) return p;
        return nullptr;
    }
    std::string data;
};

TEST_F(FreePackagesRun, PackagesOpenOnTheTrustedTimeAndCountDownFromItInTheNextRun) {
    std::atomic<std::int64_t> now{kTrusted};
    vextest::LoopbackHttpsServer server([&now](const std::string& path) {
        vextest::LoopbackHttpsServer::Response r;
        if (path != "/api/timezone/Europe/London") {
            r.status = 404;
            r.body = "{}";
            return r;
        }
        r.body = R"({"utc_datetime":")" + Iso(now.load()).substr(0, 19) + R"(.000000+00:00","timezone":"Europe/London"})";
        return r;
    });
    ASSERT_TRUE(server.running()) << server.error();
    UseTimeService(server.Host(), server.caFile());

    const nlohmann::json first = Run(
        "wait TabButton3 30\n"
        "sleep 1\n"
        "click TabButton3\n"
        "wait StoreTab2 3\n"
        "click StoreTab2\n"
        "wait DailyGiftCollect 60\n"  // pressable once the time service has answered
        "screenshot " + data + "/ready.png\n"
        "click DailyGiftCollect\n"
        "sleep 1.5\n"
        "click CollectCoinPackage\n"
        "sleep 0.5\n");
    EXPECT_EQ(first["trustedTime"], Iso(kTrusted));
    EXPECT_EQ(first["timeRequests"], 1);
    EXPECT_EQ(Package(first, "GemPackage")["ready"], true) << first.dump();
    EXPECT_EQ(Package(first, "GemPackage")["text"], "FREE");
    EXPECT_EQ(Package(first, "DailyGift")["ready"], false);
    EXPECT_GE(Package(first, "DailyGift")["remainingSeconds"].get<int>(), 86390);
    EXPECT_EQ(Package(first, "CoinPackage")["ready"], false);
    EXPECT_EQ(first["dailyRewardDayIndex"], 1);
    EXPECT_GT(fs::file_size(data + "/ready.png"), 10000u);

    nlohmann::json keys = Prefs();
    const std::string giftList = keys["GiftList"];
    int entries = 1;
    for (char c : giftList) entries += c == '-';
    EXPECT_EQ(entries, 9) << giftList;
    EXPECT_EQ(keys["DailyRewardDayIndex"], 1);
    EXPECT_FALSE(keys.contains("DailyGiftOwedPrize")) << "paid";
    // The coin sack's gift (12), and the daily gift: a deck entry of the store's 50 coins or gems.
    const int giftCoins = keys["CoinCount"].get<int>() - 12;
    const int giftGems = keys.value("GemCount", 0);
    EXPECT_TRUE((giftGems == 0 && (giftCoins == 25 || giftCoins == 50 || giftCoins == 75 || giftCoins == 100 ||
                                   giftCoins == 150)) ||
                (giftCoins == 0 && (giftGems == 2 || giftGems == 3 || giftGems == 10)))
        << giftCoins << " coins, " << giftGems << " gems";
    // Stored: the trusted time plus the seconds counted since (the store pauses the game).
    const std::string daily = keys["DailyGift"], coins = keys["CoinPackage"];
    EXPECT_GE(daily, Iso(kTrusted));
    EXPECT_LE(daily, Iso(kTrusted + 3));
    EXPECT_GT(coins, daily) << "the coin sack was collected 1.5 s later, the open store counting too";
    EXPECT_LE(coins, Iso(kTrusted + 5));

    // The computer's clock moved 20 hours ahead (the test certificate holds for a day), the
    // trusted time where it was: nothing opens.
    ASSERT_TRUE(fs::exists(kFakeTime)) << "scripts/setup installs libfaketime";
    std::string started;
    const nlohmann::json moved = RunWithClockMoved(kOpenAndWaitForTheTime, "+20h", &started);
    std::time_t ahead = std::time(nullptr) + 19 * 3600;
    std::tm aheadUtc{};
    gmtime_r(&ahead, &aheadUtc);
    char aheadText[32];
    std::strftime(aheadText, sizeof aheadText, "%Y-%m-%d %H:%M", &aheadUtc);
    EXPECT_GE(started.substr(started.find("started ") + 8, 16), std::string(aheadText)) << "the clock was moved: " << started;
    EXPECT_EQ(moved["trustedTime"], Iso(kTrusted));
    for (const char* key : {"DailyGift", "CoinPackage"}) {
        EXPECT_EQ(Package(moved, key)["ready"], false) << key;
        EXPECT_GE(Package(moved, key)["remainingSeconds"].get<int>(), key == std::string("DailyGift") ? 86390 : 14390) << key;
    }

    // An hour of trusted time later.
    now = kTrusted + 3600;
    const nlohmann::json second = Run(kOpenAndWaitForTheTime);
    EXPECT_EQ(second["trustedTime"], Iso(kTrusted + 3600));
    const int dailyLeft = Package(second, "DailyGift")["remainingSeconds"];
    const int coinLeft = Package(second, "CoinPackage")["remainingSeconds"];
    EXPECT_GE(dailyLeft, 86400 - 3600 - 5);
    EXPECT_LE(dailyLeft, 86400 - 3600 + 3);
    EXPECT_GE(coinLeft, 14400 - 3600 - 5);
    EXPECT_LE(coinLeft, 14400 - 3600 + 3);
    // The countdown shows what is left, as HH:MM:SS (about three hours).
    const std::string coinText = Package(second, "CoinPackage")["text"];
    int h = -1, m = -1, sec = -1;
    ASSERT_EQ(std::sscanf(coinText.c_str(), "%d:%d:%d", &h, &m, &sec), 3) << coinText;
    EXPECT_NEAR(h * 3600 + m * 60 + sec, coinLeft, 1) << coinText;
    EXPECT_EQ(coinText.size(), 8u) << coinText;
    EXPECT_EQ(server.requestCount(), 3);
}

// The reminders over the real program: a run that asked the time service schedules the three
// return reminders 10 s later; opening the daily gift puts its own next-day reminder in the
// place of the first; the next run schedules the return reminders afresh instead of adding.
TEST_F(FreePackagesRun, ARunThatAskedForTheTimeSchedulesTheRemindersAndTheDailyGiftReplacesTheFirst) {
    vextest::LoopbackHttpsServer server([](const std::string&) {
        vextest::LoopbackHttpsServer::Response r;
        r.body = R"({"utc_datetime":")" + Iso(kTrusted).substr(0, 19) + R"(.000000+00:00"})";
        return r;
    });
    ASSERT_TRUE(server.running()) << server.error();
    UseTimeService(server.Host(), server.caFile());
    // Each reminder: identifier -> seconds from the run's end to its fire time.
    auto schedule = [this] {
        std::ifstream file(data + "/notifications.json");
        EXPECT_TRUE(file.good()) << "notifications.json is written";
        std::map<int, std::int64_t> due;
        if (!file.good()) return due;
        const nlohmann::json all = nlohmann::json::parse(file);
        const std::int64_t now = std::time(nullptr);
        for (const nlohmann::json& n : all["notifications"]) {
            std::tm tm{};
            std::istringstream(n["fireTime"].get<std::string>()) >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%SZ");
            due[n["identifier"].get<int>()] = static_cast<std::int64_t>(timegm(&tm)) - now;
            EXPECT_EQ(n["title"], "Vexmoor");
            EXPECT_EQ(n["largeIcon"], "app_icon");
        }
        return due;
    };
    auto near = [](std::int64_t seconds, std::int64_t hours) { return std::llabs(seconds - hours * 3600) < 120; };

    Run("wait TabButton3 30\nsleep 12\n");  // 10 s of play after the request
    std::map<int, std::int64_t> due = schedule();
    ASSERT_EQ(due.size(), 3u);
    EXPECT_TRUE(near(due[0], 24) && near(due[1], 48) && near(due[2], 128)) << due[0] << " " << due[1] << " " << due[2];

    Run(kOpenAndWaitForTheTime + "click DailyGiftCollect\nsleep 1.5\n");
    due = schedule();
    EXPECT_EQ(due.count(0), 0u) << "the daily gift's reminder takes the next day's place";
    ASSERT_EQ(due.count(10), 1u);
    EXPECT_TRUE(near(due[10], 24)) << due[10];
    EXPECT_TRUE(due.count(1) && due.count(2));

    Run("wait TabButton3 30\nsleep 12\n");
    due = schedule();
    EXPECT_EQ(due.size(), 4u) << "0, 1 and 2 again, and the daily gift's 10; nothing twice";
    EXPECT_TRUE(near(due[0], 24) && near(due[10], 24));
}

TEST_F(FreePackagesRun, WithoutATimeServiceThePackagesWaitInTheirNoConnectionLookAfterFourAttempts) {
    // Nothing listens on this port, so every request is refused.
    std::string closed;
    {
        vextest::LoopbackHttpServer probe([](const std::string&) { return vextest::LoopbackHttpServer::Response{}; });
        closed = probe.Url("");
    }
    UseTimeService(closed);
    const nlohmann::json store = Run("wait TabButton3 30\nsleep 80\n");
    EXPECT_EQ(store["timeRequests"], 4);
    EXPECT_TRUE(store["trustedTime"].is_null());
    for (const char* key : {"DailyGift", "CoinPackage", "GemPackage"}) {
        EXPECT_EQ(Package(store, key)["connected"], false) << key;
        EXPECT_EQ(Package(store, key)["ready"], false) << key;
    }
    std::ifstream log(data + "/vexmoor.log");
    std::stringstream text;
    text << log.rdbuf();
    int attempts = 0;
    for (size_t at = text.str().find("TimeChecker: asking"); at != std::string::npos;
         at = text.str().find("TimeChecker: asking", at + 1))
        ++attempts;
    EXPECT_EQ(attempts, 4);
}

}  // namespace

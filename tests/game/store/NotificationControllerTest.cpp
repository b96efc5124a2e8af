// The reminders on the game-data object: the return reminders 0, 1 and 2 scheduled once per
// object at 24, 48 and 128 hours with the game's look and a message from their own lists,
// the daily-gift reminder 10 taking the place of the next-day one, a later run replacing the
// schedule rather than adding to it, and a damaged schedule file rewritten, all as the
// desktop's notifications.json holds them.
#include "game/store/NotificationController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/io/DataDir.h"
#include "engine/io/TempDir.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/TimeService.h"
#include "game/store/NotificationExample.h"
#include "support/EngineFixture.h"

namespace vexgame {
namespace {

// The reminders state their delays in hours, while the schedule and the clock count seconds.
constexpr std::int64_t kHour = 3600;
// 2026-12-25T21:20:11Z.
constexpr std::int64_t kStart = 1798233611;

// The texts each identifier may carry, kept apart from the game's own lists so that a changed
// message fails a test. An unknown identifier makes `at` throw, which fails the test as well.
const std::set<std::string>& MessagesOf(int id) {
    static const std::map<int, std::set<std::string>> table = {
        {0, {"Hurry Up! The enemies are approaching.", "You have an appointment with the daily battle. Don\u2019t be late."}},
        {1, {"Come on! The wizards need your help.", "Time\u2019s running out! Let\u2019s defend your kingdom!"}},
        {2, {"Knock Knock. Are you there Vexmoor Warden?", "Ready to return for an adventure?"}},
        {10, {"Come On! Your daily gift is ready!"}},
    };
    return table.at(id);
}

// Runs the desktop notifications for real, but into a temporary directory and on a clock the test
// moves. What is checked is the file a run leaves behind, so the tests can also play one run after
// another.
class NotificationControllerTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Remembered before it is replaced, because the data directory is global and other tests
        // rely on it.
        savedDir_ = vex::DataDir::Get();
        vex::DataDir::Set(dir_.path());
        auto desktop = std::make_unique<vex::DesktopLocalNotifications>();
        // The clock reads `now` through `this`, so a test moves time by changing the field. The
        // service must therefore not outlive the fixture.
        desktop->SetClock([this] { return now; });
        vex::LocalNotifications::Set(std::move(desktop));
    }
    void TearDown() override {
        // Dropped first, while the fixture its clock refers to still exists and before the data
        // directory changes back.
        vex::LocalNotifications::Set(nullptr);
        vex::DataDir::Set(savedDir_);
        EngineTest::TearDown();
    }

    // The game-data object as a run of the program makes it.
    static NotificationController* NewRun() {
        // Does not end an earlier run. A test that plays a second run calls ResetEngine before
        // this.
        return vex::GameObject::Create("GameDataController")->AddComponent<NotificationController>();
    }
    // The schedule on disk: identifier -> entry.
    std::map<int, nlohmann::json> Schedule() const {
        // Read from disk on each call, so a copy taken earlier does not follow later changes.
        std::ifstream in(dir_ / "notifications.json");
        EXPECT_TRUE(in.good()) << "notifications.json is written";
        std::map<int, nlohmann::json> out;
        if (!in.good()) return out;
        nlohmann::json file = nlohmann::json::parse(in);
        for (const nlohmann::json& e : file["notifications"]) {
            // Checked before the entry is stored, since the map would silently overwrite a
            // duplicate.
            EXPECT_FALSE(out.count(e["identifier"].get<int>())) << "one entry per identifier";
            out[e["identifier"].get<int>()] = e;
        }
        return out;
    }
    static std::int64_t FireTime(const nlohmann::json& e) {
        // A time that cannot be read becomes -1, which equals none of the expected instants.
        return vex::ParseUtcIso(e["fireTime"].get<std::string>()).value_or(-1);
    }
    // The map is sorted, so the identifiers come out ascending whatever their order in the file.
    static std::vector<int> Ids(const std::map<int, nlohmann::json>& schedule) {
        std::vector<int> ids;
        for (const auto& [id, e] : schedule) ids.push_back(id);
        return ids;
    }
    static void ExpectTheGamesLook(const nlohmann::json& e) {
        const int id = e["identifier"].get<int>();
        SCOPED_TRACE("reminder " + std::to_string(id));
        EXPECT_EQ(e["title"], "Vexmoor");
        EXPECT_EQ(e["ticker"], "Ticker");
        EXPECT_EQ(e["sound"], true);
        EXPECT_EQ(e["vibration"], true);
        EXPECT_EQ(e["lights"], true);
        EXPECT_EQ(e["smallIcon"], "heart");
        EXPECT_EQ(e["smallIconColor"], nlohmann::json::parse("[0.0, 0.5, 0.0, 1.0]"));
        EXPECT_EQ(e["largeIcon"], "app_icon");
        // The message is drawn at random, so only its membership in the reminder's own list can be
        // checked.
        EXPECT_TRUE(MessagesOf(id).count(e["message"].get<std::string>())) << e["message"];
    }

    std::int64_t now = kStart;
    vex::test::TempDir dir_;

private:
    std::string savedDir_;
};

TEST_F(NotificationControllerTest, TheCheckSchedulesTheThreeReturnRemindersOneTwoAndFiveDaysAway) {
    NotificationController* check = NewRun();
    // Creating the component schedules nothing; only the check does.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "notifications.json"));
    check->NotificationCheck();
    EXPECT_TRUE(check->notificationFlag);
    EXPECT_TRUE(vex::Log::Contains("Start"));
    const auto schedule = Schedule();
    ASSERT_EQ(Ids(schedule), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(FireTime(schedule.at(0)), kStart + 24 * kHour);
    EXPECT_EQ(FireTime(schedule.at(1)), kStart + 48 * kHour);
    // 128 hours are five days and eight hours.
    EXPECT_EQ(FireTime(schedule.at(2)), kStart + 128 * kHour);
    for (const auto& [id, e] : schedule) ExpectTheGamesLook(e);
}

TEST_F(NotificationControllerTest, TheSameObjectSchedulesThemOnlyOnce) {
    NotificationController* check = NewRun();
    check->NotificationCheck();
    // Moves the clock so that a second scheduling would show: reminder 0 would then fire at kStart
    // + 29 h.
    now += 5 * kHour;
    check->NotificationCheck();
    EXPECT_EQ(FireTime(Schedule().at(0)), kStart + 24 * kHour) << "the second check changed nothing";
}

TEST_F(NotificationControllerTest, ADailyGiftLeavesOneTwoAndTheGiftReminderAndCancelsTheNextDayOne) {
    NotificationController* check = NewRun();
    check->NotificationCheck();
    now += 2 * kHour;
    check->DailyNotificationCheck();
    const auto schedule = Schedule();
    // Reminder 0 would come 24 hours after the start, close to the gift's own, and is taken out; 1
    // and 2 are not touched.
    ASSERT_EQ(Ids(schedule), (std::vector<int>{1, 2, 10}));
    // Counted from the gift and not from the start of the run: 2 + 24 hours.
    EXPECT_EQ(FireTime(schedule.at(10)), kStart + 26 * kHour);
    EXPECT_EQ(schedule.at(10)["message"], "Come On! Your daily gift is ready!");
    ExpectTheGamesLook(schedule.at(10));
    EXPECT_EQ(FireTime(schedule.at(1)), kStart + 48 * kHour) << "the others stay as they were";

    // Every daily gift asks again: the gift reminder moves with it.
    now += 24 * kHour;
    // Unlike the return reminders, this one is not limited to once per object. The entry with
    // identifier 10 is replaced and now fires at 2 + 24 + 24 = 50 hours.
    check->DailyNotificationCheck();
    EXPECT_EQ(FireTime(Schedule().at(10)), kStart + 50 * kHour);
}

TEST_F(NotificationControllerTest, ALaterRunReplacesTheReturnRemindersRatherThanAddingToThem) {
    NewRun()->NotificationCheck();
    vex::GameObject::Find("GameDataController")->GetComponent<NotificationController>()->DailyNotificationCheck();
    vextest::ResetEngine();  // the program ends; the schedule stays on disk

    now += 30 * kHour;  // reminder 0 has fired meanwhile; 10 has too
    // The once-only flag belongs to the object, so a new run's object schedules again.
    NewRun()->NotificationCheck();
    const auto schedule = Schedule();
    // The gift reminder was due at 24 hours, before this run began at 30, so it is gone from the
    // schedule. Reminder 0, cancelled by the gift, is back.
    ASSERT_EQ(Ids(schedule), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(FireTime(schedule.at(0)), now + 24 * kHour);
    EXPECT_EQ(FireTime(schedule.at(1)), now + 48 * kHour);
    EXPECT_EQ(FireTime(schedule.at(2)), now + 128 * kHour);
}

TEST_F(NotificationControllerTest, ARunBeforeTheGiftReminderFiresKeepsIt) {
    NotificationController* first = NewRun();
    first->NotificationCheck();
    first->DailyNotificationCheck();
    vextest::ResetEngine();
    // Well before the gift reminder's 24 hours, so it is still pending when the next run writes
    // the schedule.
    now += 3 * kHour;
    NewRun()->NotificationCheck();
    const auto schedule = Schedule();
    EXPECT_EQ(Ids(schedule), (std::vector<int>{0, 1, 2, 10}));
    // Keeps its first fire time, while the return reminders are counted anew from this run.
    EXPECT_EQ(FireTime(schedule.at(10)), kStart + 24 * kHour);
    EXPECT_EQ(FireTime(schedule.at(0)), now + 24 * kHour);
}

TEST_F(NotificationControllerTest, ADamagedScheduleIsTreatedAsEmptyAndRewritten) {
    // JSON cut off in the middle of an entry. The temporary stream closes at the end of the
    // statement, so the text is on disk before the check reads it.
    std::ofstream(dir_ / "notifications.json") << R"({"notifications":[{"identifier":)";
    NewRun()->NotificationCheck();
    EXPECT_TRUE(vex::Log::Contains("notifications.json is not a reminder schedule"));
    const auto schedule = Schedule();
    EXPECT_EQ(Ids(schedule), (std::vector<int>{0, 1, 2}));
}

TEST_F(NotificationControllerTest, TheSchedulerOnTheObjectIsUsedWhenThereIsOne) {
    vex::GameObject* go = vex::GameObject::Create("GameDataController");
    // Added before the controller, so it is there for the check to find. The other tests leave it
    // out and the reminders are scheduled all the same.
    NotificationExample* scheduler = go->AddComponent<NotificationExample>();
    NotificationController* check = go->AddComponent<NotificationController>();
    check->NotificationCheck();
    EXPECT_EQ(check->notificationExample.Get(), scheduler);
    std::vector<NotificationExample*> schedulers;
    go->GetComponents(schedulers);
    // Still one: the check must not add a second scheduler beside the existing one.
    EXPECT_EQ(schedulers.size(), 1u);
}

// Each message is drawn from its own list: over many draws every one of them turns up, and
// nothing else does.
TEST(NotificationExampleTest, MessagesAreDrawnFromTheirOwnListsAndEachTurnsUp) {
    // A fixed seed makes the draws the same on every run, so the test cannot fail by chance now
    // and then.
    vex::Random::InitState(19);
    std::vector<NotificationExample::Reminder> all = NotificationExample::ReturnReminders();
    all.push_back(NotificationExample::DailyGiftReminder());
    for (const NotificationExample::Reminder& r : all) {
        std::set<std::string> seen;
        // With two messages to a list, 64 draws leave practically no chance of missing one.
        for (int i = 0; i < 64; ++i) {
            const vex::LocalNotification n = NotificationExample::Build(r);
            EXPECT_EQ(n.identifier, r.identifier);
            EXPECT_EQ(n.delaySeconds, r.delayHours * kHour);
            seen.insert(n.message);
        }
        // Comparing whole sets catches both a message that never turns up and one taken from
        // another list.
        EXPECT_EQ(seen, MessagesOf(r.identifier)) << "reminder " << r.identifier;
    }
}

}  // namespace
}  // namespace vexgame

// The reminder schedule: the desktop backend's notifications.json (every field of a reminder,
// the fire time on the computer's clock, a send with a known identifier replacing the old
// one, cancels, fired reminders left out, damaged files read as empty and rewritten) and the
// recording double.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/TimeService.h"
#include "engine/io/TempDir.h"

namespace {

using vex::DesktopLocalNotifications;
using vex::LocalNotification;

// 2026-12-25T21:20:11Z.
constexpr std::int64_t kNow = 1798233611;

// Builds a reminder with every field set. Title, message and ticker hold different texts, and
// vibration is the one flag that is false, so a backend that mixed up the texts, or vibration with
// another flag, would fail the field checks.
LocalNotification Reminder(int id, std::int64_t delay, const std::string& message = "Come back!") {
    LocalNotification n;
    n.identifier = id;
    n.delaySeconds = delay;
    n.title = "Title";
    n.message = message;
    n.ticker = "Tick";
    n.sound = true;
    n.vibration = false;
    n.lights = true;
    n.smallIcon = vex::NotificationIcon::Heart;
    // 0 , 0.5 and 1 are exact in binary floating point, so the colour can be compared with plain
    // equality after its trip through the JSON text.
    n.smallIconColor = {0.0f, 0.5f, 0.0f, 1.0f};
    n.largeIcon = "big";
    return n;
}

// Runs the desktop backend in a temporary data directory with a clock the test moves by hand. No
// test waits for real time, and none touches the schedule in the real data directory.
class LocalNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = vex::DataDir::Get();
        vex::DataDir::Set(dir_.path());
        vex::Log::ClearCapture();
        // The lambda reads the member now at each call, so a test moves time on by changing that
        // field after the service has been set up.
        service.SetClock([this] { return now; });
    }
    // Runs before the members are destroyed, so the data directory points back to its old place
    // before dir_ goes away.
    void TearDown() override { vex::DataDir::Set(saved_); }

    std::string Path() const { return dir_ / DesktopLocalNotifications::kFileName; }
    bool FileExists() const { return std::filesystem::exists(Path()); }
    // Parsing throws when the file is missing or is not valid JSON, which fails the test. Calling
    // this is therefore also a check that the service left a well-formed file behind.
    nlohmann::json File() const {
        std::ifstream in(Path());
        return nlohmann::json::parse(in);
    }
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // next read sees the full text. Opening it this way also discards what the file held before.
    void WriteFile(const std::string& text) const { std::ofstream(Path()) << text; }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        // The parsed document needs a name here. Looping straight over File()["notifications"]
        // would leave the loop with a reference into a destroyed temporary. As the object is
        // const, the lookup also requires the "notifications" key to exist.
        const nlohmann::json file = File();
        for (const auto& e : file["notifications"]) ids.push_back(e["identifier"].get<int>());
        return ids;
    }

    DesktopLocalNotifications service;
    std::int64_t now = kNow;

private:
    vex::test::TempDir dir_;
    std::string saved_;
};

// Checks the stored JSON field by field first and then the same reminder read back through the
// service, so a mistake shared by writer and reader cannot hide.
TEST_F(LocalNotificationsTest, ASentReminderIsWrittenWithEveryFieldAndItsFireTimeOnTheClock) {
    EXPECT_FALSE(FileExists()) << "nothing scheduled, no file";
    // Send hands back the reminder's own identifier. The delay is 86400 seconds, so a send at
    // 21:20:11 on 25 December gives a fire time of 21:20:11 on the 26th.
    EXPECT_EQ(service.Send(Reminder(7, 24 * 3600, "Hurry Up!")), 7);
    const nlohmann::json file = File();
    ASSERT_EQ(file["notifications"].size(), 1u);
    const nlohmann::json& e = file["notifications"][0];
    EXPECT_EQ(e["identifier"], 7);
    EXPECT_EQ(e["fireTime"], "2026-12-26T21:20:11Z");
    EXPECT_EQ(e["title"], "Title");
    EXPECT_EQ(e["message"], "Hurry Up!");
    EXPECT_EQ(e["ticker"], "Tick");
    EXPECT_EQ(e["sound"], true);
    EXPECT_EQ(e["vibration"], false);
    EXPECT_EQ(e["lights"], true);
    EXPECT_EQ(e["smallIcon"], "heart");
    EXPECT_EQ(e["smallIconColor"], nlohmann::json::parse("[0.0, 0.5, 0.0, 1.0]"));
    EXPECT_EQ(e["largeIcon"], "big");

    // Read back, it is the same reminder.
    std::vector<vex::ScheduledNotification> back = service.Scheduled();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].fireTime, kNow + 24 * 3600);
    EXPECT_EQ(back[0].notification.message, "Hurry Up!");
    EXPECT_EQ(back[0].notification.smallIcon, vex::NotificationIcon::Heart);
    // The extra parentheses keep the commas of the braced list from being taken as separate macro
    // arguments; the vectors of identifiers below need them for the same reason.
    EXPECT_EQ(back[0].notification.smallIconColor, (vex::Color{0.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_FALSE(back[0].notification.vibration);
}

// The second send for identifier 0 must take the first one's place in the list, with its new
// message and a fire time counted from the later send.
TEST_F(LocalNotificationsTest, ASendWithAScheduledIdentifierReplacesItInPlace) {
    service.Send(Reminder(0, 100));
    service.Send(Reminder(1, 200));
    // At 50 seconds reminder 0, due at 100, is still waiting. The third send therefore meets a
    // live entry to replace, not one that has already fired and would be dropped anyway.
    now += 50;
    service.Send(Reminder(0, 1000, "again"));
    EXPECT_EQ(Ids(), (std::vector<int>{0, 1}));
    const std::vector<vex::ScheduledNotification> s = service.Scheduled();
    // Counted from the second send: 1798233611 + 50 + 1000 = 1798234661. Reminder 1 keeps the time
    // worked out at its own send.
    EXPECT_EQ(s[0].fireTime, kNow + 50 + 1000);
    EXPECT_EQ(s[0].notification.message, "again");
    EXPECT_EQ(s[1].fireTime, kNow + 200);
}

TEST_F(LocalNotificationsTest, CancelTakesOnlyThatReminderOut) {
    service.Send(Reminder(0, 100));
    service.Send(Reminder(1, 100));
    service.Send(Reminder(2, 100));
    service.Cancel(1);
    EXPECT_EQ(Ids(), (std::vector<int>{0, 2}));
    // An identifier that is not scheduled changes nothing and is no error.
    service.Cancel(5);
    EXPECT_EQ(Ids(), (std::vector<int>{0, 2}));
    service.Cancel(0);
    service.Cancel(2);
    // Cancelling the last reminder leaves the file in place with an empty list; it is not deleted.
    EXPECT_TRUE(File()["notifications"].empty());
}

TEST_F(LocalNotificationsTest, CancellingWithNothingScheduledWritesNoFile) {
    service.Cancel(0);
    EXPECT_FALSE(FileExists());
}

TEST_F(LocalNotificationsTest, RemindersWhoseTimeHasPassedHaveFiredAndAreLeftOut) {
    service.Send(Reminder(0, 100));
    service.Send(Reminder(1, 300));
    // Exactly on the boundary: the clock now equals the fire time of reminder 0, and that already
    // counts as fired.
    now += 100;  // reminder 0 fires now
    ASSERT_EQ(service.Scheduled().size(), 1u);
    EXPECT_EQ(service.Scheduled()[0].notification.identifier, 1);
    // Sending also drops the fired entry from the file. What remains is reminder 1, due at 300
    // seconds, and the new one, due at 100 + 10 = 110.
    service.Send(Reminder(2, 10));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
}

TEST_F(LocalNotificationsTest, ADelayBelowZeroIsDueAtOnceAndAHugeOneStaysWithinTenYears) {
    // Read straight from the file: a reminder due now has fired for every later read.
    auto fromFile = [this] {
        std::ifstream in(Path());
        std::stringstream text;
        text << in.rdbuf();
        // Read gives the entries as stored, without the filter on time that Scheduled applies. If
        // the text is no schedule, value() throws and the test fails.
        return DesktopLocalNotifications::Read(text.str()).value();
    };
    // A negative delay counts as zero: the fire time is the present moment, not 5000 seconds in
    // the past.
    service.Send(Reminder(0, -5000));
    ASSERT_EQ(fromFile().size(), 1u);
    EXPECT_EQ(fromFile()[0].fireTime, kNow);
    // Added to the present time unchecked, this delay would overflow a signed 64-bit number, so it
    // has to be capped before the sum.
    service.Send(Reminder(1, INT64_MAX));
    const std::vector<vex::ScheduledNotification> all = fromFile();
    ASSERT_EQ(all.size(), 1u) << "the one due at once has fired";
    EXPECT_EQ(all[0].notification.identifier, 1);
    // The bounds use years of 365 days with a year of room on either side, so leap days in a
    // ten-year cap do not matter.
    EXPECT_GT(all[0].fireTime, kNow + 9LL * 365 * 24 * 3600);
    EXPECT_LE(all[0].fireTime, kNow + 11LL * 365 * 24 * 3600);
}

// Files that are no schedule of ours: each reads as empty, says so in the log, and the next
// change writes a sound schedule over it.
TEST_F(LocalNotificationsTest, ADamagedFileIsTreatedAsEmptyAndRewritten) {
    // The fire time lies after kNow; an earlier one would make the entry count as fired, and the
    // list would be empty for the wrong reason.
    const std::string good =
        R"({"identifier":3,"fireTime":"2026-12-30T00:00:00Z","title":"t","message":"m","ticker":"k","sound":true,)"
        R"("vibration":true,"lights":true,"smallIcon":"heart","smallIconColor":[0,0.5,0,1],"largeIcon":"app_icon"})";
    // Swaps one piece of the good entry for a bad one and wraps the result in a document. The
    // piece must occur in the entry exactly as written: otherwise find returns npos and replace
    // throws.
    auto spoilt = [&](const std::string& from, const std::string& to) {
        std::string entry = good;
        entry.replace(entry.find(from), from.size(), to);
        return R"({"notifications":[)" + entry + "]}";
    };
    // The first four cases break the document as a whole, the others a single field of one entry.
    // For instance 99999999999 is a valid JSON number but exceeds the largest 32-bit int,
    // 2147483647, and a colour part of 5 lies outside 0 to 1.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"truncated", R"({"notifications":[{"identifier":3,"fireT)"},
        {"not JSON", "garbage \x01\x02"},
        {"a list, not an object", "[]"},
        {"no list", R"({"notifications":{}})"},
        {"identifier not a number", spoilt(R"("identifier":3)", R"("identifier":"3")")},
        {"identifier beyond an int", spoilt(R"("identifier":3)", R"("identifier":99999999999)")},
        {"time not in the stored form", spoilt("2026-12-30T00:00:00Z", "tomorrow")},
        {"unknown icon", spoilt(R"("smallIcon":"heart")", R"("smallIcon":"skull")")},
        {"colour too short", spoilt("[0,0.5,0,1]", "[0,0.5,0]")},
        {"colour out of range", spoilt("[0,0.5,0,1]", "[0,5,0,1]")},
        {"a flag as text", spoilt(R"("sound":true)", R"("sound":"yes")")},
        {"a field missing", spoilt(R"("ticker":"k",)", "")},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        WriteFile(text);
        // Without this, the line logged for an earlier case would satisfy the check for the
        // present one.
        vex::Log::ClearCapture();
        EXPECT_TRUE(service.Scheduled().empty());
        EXPECT_TRUE(vex::Log::Contains("notifications.json is not a reminder schedule")) << what;
        service.Send(Reminder(4, 60));
        EXPECT_EQ(Ids(), (std::vector<int>{4}));
    }
    // The untouched entry itself reads well, so the cases above fail for their one change.
    WriteFile(R"({"notifications":[)" + good + "]}");
    ASSERT_EQ(service.Scheduled().size(), 1u);
    EXPECT_EQ(service.Scheduled()[0].notification.identifier, 3);
}

TEST_F(LocalNotificationsTest, ACancelRewritesADamagedFileToo) {
    WriteFile("{{{{");
    // Nothing with this identifier is scheduled, yet a file is written here, unlike the case where
    // no file exists at all: the damaged one has to be replaced.
    service.Cancel(0);
    EXPECT_TRUE(File()["notifications"].empty());
}

// The double keeps two views: sent holds each send in order, even one replaced later, while
// Scheduled holds what is still due. Three sends and one cancel leave three records but a single
// scheduled reminder, the second send for identifier 0.
TEST(LocalNotificationsDouble, RecordsSendsAndCancelsAndKeepsTheSchedule) {
    vex::RecordingLocalNotifications rec;
    rec.SetClock([] { return kNow; });
    rec.Send(Reminder(0, 10));
    rec.Send(Reminder(1, 20));
    rec.Send(Reminder(0, 30));
    rec.Cancel(1);
    ASSERT_EQ(rec.sent.size(), 3u);
    EXPECT_EQ(rec.sent[2].fireTime, kNow + 30);
    EXPECT_EQ(rec.cancelled, (std::vector<int>{1}));
    ASSERT_EQ(rec.Scheduled().size(), 1u);
    EXPECT_EQ(rec.Scheduled()[0].notification.identifier, 0);
    EXPECT_EQ(rec.Scheduled()[0].fireTime, kNow + 30);
}

TEST(LocalNotificationsClock, WithoutASetClockTheComputersClockIsUsed) {
    vex::RecordingLocalNotifications rec;
    // The real clock may tick during the send, so the fire time is checked against readings taken
    // before and after it, not against one exact value.
    const std::int64_t before = vex::LocalNotifications::SystemNow();
    rec.Send(Reminder(0, 3600));
    const std::int64_t after = vex::LocalNotifications::SystemNow();
    EXPECT_GE(rec.sent[0].fireTime, before + 3600);
    EXPECT_LE(rec.sent[0].fireTime, after + 3600);
}

TEST(LocalNotificationsIcons, EveryIconNameReadsBack) {
    for (vex::NotificationIcon icon : {vex::NotificationIcon::Bell, vex::NotificationIcon::Heart,
                                       vex::NotificationIcon::Star, vex::NotificationIcon::Clock})
        EXPECT_EQ(vex::NotificationIconFromName(vex::NotificationIconName(icon)), icon);
    // Names are matched with their case: the stored form is "heart", so "Heart" is unknown and
    // gives no value.
    EXPECT_FALSE(vex::NotificationIconFromName("Heart").has_value());
}

}  // namespace

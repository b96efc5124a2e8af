#pragma once
// LocalNotifications: the phone's local reminders, scheduled by the game to call the player
// back after a while (the return reminders, the next daily gift). A reminder is sent with a
// delay and fires at the computer's clock time now + delay; sending one whose identifier is
// already scheduled replaces it, and a reminder is cancelled by its identifier.
//
// The desktop has no notification tray the game can rely on, so DesktopLocalNotifications
// keeps the schedule in "notifications.json" in the data folder, rewritten atomically on
// every change: {"notifications":[{"identifier":0,"fireTime":"2026-12-26T21:20:11Z",
// "title":...,"message":...,"ticker":...,"sound":true,"vibration":true,"lights":true,
// "smallIcon":"heart","smallIconColor":[0,0.5,0,1],"largeIcon":"app_icon"}, ...]}. Reminders
// whose time has passed have fired and are left out when it is next written. A file that is
// not such a schedule is treated as empty (logged once) and rewritten on the next change.
// RecordingLocalNotifications keeps everything in memory for tests. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace vex {

// The small icons a reminder can show beside its text.
enum class NotificationIcon { Bell, Heart, Star, Clock };

// The name of an icon in the schedule ("heart"), and back.
std::string_view NotificationIconName(NotificationIcon icon);
std::optional<NotificationIcon> NotificationIconFromName(std::string_view name);

// What the game hands over to schedule one reminder.
struct LocalNotification {
    int identifier = 0;
    // Seconds from now until it fires.
    std::int64_t delaySeconds = 0;
    std::string title;
    std::string message;
    std::string ticker;
    bool sound = true;
    bool vibration = true;
    bool lights = true;
    NotificationIcon smallIcon = NotificationIcon::Bell;
    Color smallIconColor = Color::White();
    std::string largeIcon;
};

// A reminder in the schedule: what was sent and when it fires (seconds since 1970, UTC).
struct ScheduledNotification {
    LocalNotification notification;
    std::int64_t fireTime = 0;
};

class LocalNotifications {
public:
    // The computer's clock: whole seconds since 1970, UTC.
    using Clock = std::function<std::int64_t()>;

    virtual ~LocalNotifications() = default;

    // Schedules the reminder to fire at Now() + its delay, replacing one with the same
    // identifier; returns its identifier.
    int Send(const LocalNotification& notification);
    // Takes the reminder with this identifier out of the schedule; nothing when there is none.
    virtual void Cancel(int identifier) = 0;
    // The reminders still to fire, in the order they were first scheduled.
    virtual std::vector<ScheduledNotification> Scheduled() = 0;

    // Replaces the clock (tests set a fixed one); an empty one goes back to the computer's.
    void SetClock(Clock clock);
    std::int64_t Now() const;
    static std::int64_t SystemNow();

    // The service the game uses; the desktop schedule until Set replaces it.
    static LocalNotifications& Get();
    static void Set(std::unique_ptr<LocalNotifications> service);

protected:
    virtual void Schedule(const ScheduledNotification& entry) = 0;

private:
    Clock clock_;
};

// The schedule as a file in the data folder (see above).
class DesktopLocalNotifications : public LocalNotifications {
public:
    static constexpr const char* kFileName = "notifications.json";

    void Cancel(int identifier) override;
    std::vector<ScheduledNotification> Scheduled() override;

    // The schedule's text form, and reading it back: nothing for a text that is not a
    // schedule (a bad entry spoils the whole file: it was not written by us).
    static std::string Write(const std::vector<ScheduledNotification>& entries);
    static std::optional<std::vector<ScheduledNotification>> Read(std::string_view text);

protected:
    void Schedule(const ScheduledNotification& entry) override;

private:
    // The stored schedule without the reminders that have fired; a damaged file reads as
    // empty. `stale` tells whether the file differs from what was returned.
    std::vector<ScheduledNotification> Load(bool* stale = nullptr);
    void Store(const std::vector<ScheduledNotification>& entries);
};

// Test double: the schedule in memory, and every send and cancel in order.
class RecordingLocalNotifications : public LocalNotifications {
public:
    void Cancel(int identifier) override;
    std::vector<ScheduledNotification> Scheduled() override { return schedule; }

    std::vector<ScheduledNotification> sent;
    std::vector<int> cancelled;
    std::vector<ScheduledNotification> schedule;

protected:
    void Schedule(const ScheduledNotification& entry) override;
};

}  // namespace vex

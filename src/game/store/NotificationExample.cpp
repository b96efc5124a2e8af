/*
 * Turns fixed reminder tables into notifications and hands them to the local-notification service.
 * Build fills in what a table entry does not hold: the shared look and a drawn message. StartNotif
 * and DailyNotif both address reminders by identifier, so the identifiers must stay distinct and
 * unchanged for a cancel to reach what was sent.
 */
#include "game/store/NotificationExample.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace vexgame {

const std::vector<NotificationExample::Reminder>& NotificationExample::ReturnReminders() {
    static const std::vector<Reminder> reminders = {
        {kNextDayReminder,
         24,
         {"Hurry Up! The enemies are approaching.",
          "You have an appointment with the daily battle. Don\u2019t be late."}},
        {kSecondDayReminder,
         48,
         {"Come on! The wizards need your help.", "Time\u2019s running out! Let\u2019s defend your kingdom!"}},
        {kLongAwayReminder, 128, {"Knock Knock. Are you there Vexmoor Warden?", "Ready to return for an adventure?"}},
    };
    return reminders;
}

const NotificationExample::Reminder& NotificationExample::DailyGiftReminder() {
    static const Reminder reminder = {kDailyGiftReminder, 24, {"Come On! Your daily gift is ready!"}};
    return reminder;
}

vex::LocalNotification NotificationExample::Build(const Reminder& reminder) {
    vex::LocalNotification n;
    n.identifier = reminder.identifier;
    // Widened before multiplying, so the product is 64-bit: 24 hours become 86400 seconds, 128
    // hours 460800.
    n.delaySeconds = static_cast<std::int64_t>(reminder.delayHours) * 3600;
    n.title = kTitle;
    // An empty list would leave no index to draw, so the message then keeps its default.
    if (!reminder.messages.empty())
        n.message = reminder.messages[static_cast<size_t>(vex::Random::Range(0, static_cast<int>(reminder.messages.size())))];
    n.ticker = kTicker;
    n.sound = true;
    n.vibration = true;
    n.lights = true;
    n.smallIcon = vex::NotificationIcon::Heart;
    n.smallIconColor = kSmallIconColor;
    n.largeIcon = kLargeIcon;
    return n;
}

void NotificationExample::StartNotif() {
    vex::LocalNotifications& service = vex::LocalNotifications::Get();
    // The cancels finish before the first send, so none of them can hit a reminder just scheduled
    // here.
    for (const Reminder& r : ReturnReminders()) service.Cancel(r.identifier);
    vex::Log::Info("Start");
    for (const Reminder& r : ReturnReminders()) service.Send(Build(r));
}

void NotificationExample::DailyNotif() {
    vex::LocalNotifications& service = vex::LocalNotifications::Get();
    service.Send(Build(DailyGiftReminder()));
    service.Cancel(kNextDayReminder);
}

}  // namespace vexgame

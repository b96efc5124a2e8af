#pragma once
// NotificationExample: the reminder scheduler beside the NotificationController on the
// game-data object. It knows the game's reminders: the three return reminders (0, 1 and 2,
// one, two and a little over five days away) that call a player back who stays away, and
// the daily-gift reminder (10, a day away) that replaces the next-day one when a daily gift
// is opened. Every reminder carries the game's title, ticker, sound, vibration and lights,
// the heart icon in green and the large "app_icon"; its message is drawn at random from
// its own list. The reminders are handed to the local-notification service.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/LocalNotifications.h"

namespace vexgame {

class NotificationExample : public vex::Component {
public:
    // One reminder of the game: its identifier, how long after scheduling it fires and the
    // messages it may say.
    struct Reminder {
        int identifier = 0;
        int delayHours = 0;
        std::vector<std::string> messages;
    };

    static constexpr int kNextDayReminder = 0;
    static constexpr int kSecondDayReminder = 1;
    static constexpr int kLongAwayReminder = 2;
    static constexpr int kDailyGiftReminder = 10;

    static constexpr const char* kTitle = "Vexmoor";
    static constexpr const char* kTicker = "Ticker";
    static constexpr const char* kLargeIcon = "app_icon";
    static constexpr vex::Color kSmallIconColor{0.0f, 0.5f, 0.0f, 1.0f};

    // The return reminders 0, 1 and 2, in the order they are sent.
    static const std::vector<Reminder>& ReturnReminders();
    // The daily-gift reminder 10.
    static const Reminder& DailyGiftReminder();
    // What the service is handed for `reminder`, with a message drawn from its list.
    static vex::LocalNotification Build(const Reminder& reminder);

    // Cancels reminders 0, 1 and 2, logs "Start" and sends them again, in that order.
    void StartNotif();
    // Sends the daily-gift reminder, then cancels the next-day reminder it replaces.
    void DailyNotif();
};

}  // namespace vexgame

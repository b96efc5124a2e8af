#pragma once
// NotificationController (first shape): the reminder check on the game-data object. The
// trusted clock asks for the return reminders once per run (NotificationCheck) and the daily
// gift asks for its own next-day reminder each time one is opened (DailyNotificationCheck).
//
// This is a first shape: both checks only log that they were asked for. The reminders and
// their schedule come with the reminders issue, which completes this class.
#include "engine/core/Component.h"

namespace vexgame {

class NotificationController : public vex::Component {
public:
    // The return reminders have been scheduled by this object.
    bool notificationFlag = false;

    // Schedules the return reminders, at most once per object.
    void NotificationCheck();
    // Schedules the daily-gift reminder.
    void DailyNotificationCheck();
};

}  // namespace vexgame

#pragma once
// NotificationController: the reminder check on the game-data object, which lives through
// the whole run of the program. The trusted clock asks for the return reminders once it has
// first asked for the time in a run (NotificationCheck: scheduled once per object, so once
// per run, replacing those of an earlier run), and the daily gift asks for its own next-day
// reminder each time one is opened (DailyNotificationCheck). The scheduling itself is the
// NotificationExample's beside it on the same object (added there when the object has none).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vexgame {

class NotificationExample;

class NotificationController : public vex::Component {
public:
    // The return reminders have been scheduled by this object.
    bool notificationFlag = false;
    // The scheduler; when not wired, the one on this object.
    vex::Ref<NotificationExample> notificationExample;

    // Schedules the return reminders, at most once per object.
    void NotificationCheck();
    // Schedules the daily-gift reminder.
    void DailyNotificationCheck();

private:
    NotificationExample* Scheduler();
};

}  // namespace vexgame

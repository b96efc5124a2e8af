// notifications.json as a damaged or hand-edited file could be: it reads as a schedule or as
// nothing, never crashes, and what reads as a schedule writes back to the same schedule.
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "engine/services/LocalNotifications.h"

VEXFUZZ_TARGET(ReminderSchedule) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = vex::DesktopLocalNotifications::Read(text);
    if (!entries) return 0;
    const auto again = vex::DesktopLocalNotifications::Read(vex::DesktopLocalNotifications::Write(*entries));
    if (!again || again->size() != entries->size()) vexfuzz::Violated("a schedule that does not read back whole");
    for (size_t i = 0; again && i < again->size() && i < entries->size(); ++i) {
        const vex::ScheduledNotification& a = (*entries)[i];
        const vex::ScheduledNotification& b = (*again)[i];
        if (a.fireTime != b.fireTime || a.notification.identifier != b.notification.identifier ||
            a.notification.message != b.notification.message || a.notification.smallIcon != b.notification.smallIcon)
            vexfuzz::Violated("a reminder that changed on the way back");
    }
    return 0;
}

/*
 * Forwards both reminder requests to a NotificationExample, using the wired reference first, then
 * a component on the same object, then a newly added one, which is kept for later calls.
 */
#include "game/store/NotificationController.h"

#include "engine/core/GameObject.h"
#include "game/store/NotificationExample.h"

namespace vexgame {

NotificationExample* NotificationController::Scheduler() {
    if (NotificationExample* wired = notificationExample.Get()) return wired;
    NotificationExample* found = gameObject()->GetComponent<NotificationExample>();
    if (!found) found = gameObject()->AddComponent<NotificationExample>();
    notificationExample = found;
    return found;
}

void NotificationController::NotificationCheck() {
    if (notificationFlag) return;
    Scheduler()->StartNotif();
    // Set after StartNotif returns, so later calls leave at the first test.
    notificationFlag = true;
}

void NotificationController::DailyNotificationCheck() { Scheduler()->DailyNotif(); }

}  // namespace vexgame

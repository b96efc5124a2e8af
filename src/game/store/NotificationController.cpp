#include "game/store/NotificationController.h"

#include "engine/core/Log.h"

namespace vexgame {

void NotificationController::NotificationCheck() {
    if (notificationFlag) return;
    notificationFlag = true;
    vex::Log::Info("first shape: NotificationController.NotificationCheck()");
}

void NotificationController::DailyNotificationCheck() {
    vex::Log::Info("first shape: NotificationController.DailyNotificationCheck()");
}

}  // namespace vexgame

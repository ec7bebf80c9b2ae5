#include "Base/Notification/LocalNotificationServiceImpl.h"

#include "engine/Core/Debug.h"

namespace hv {

void LocalNotificationServiceImplDesktop::Initialize() { initialized_ = true; }

void LocalNotificationServiceImplDesktop::RegisterSettings() {
  channel_ = LocalNotificationChannel{DefaultChannelId, DefaultChannelName, "test", 4};
}

void LocalNotificationServiceImplDesktop::SetLocalNotification(const std::string& message, int fireDelay) {
  SetLocalNotification(message, engine::DateTime::Now().AddSeconds(fireDelay));
}

void LocalNotificationServiceImplDesktop::SetLocalNotification(const std::string& message,
                                                               engine::DateTime dateTime) {
  scheduled_.push_back({DefaultChannelId, message, dateTime.ToLocalTime()});
  engine::Debug::Log("local notification on \"{}\" at {}: {}", DefaultChannelId,
                     dateTime.ToLocalTime().Format("yyyy-MM-dd HH:mm:ss"), message);
}

void LocalNotificationServiceImplDesktop::ClearAllLocalNotifications() { scheduled_.clear(); }

engine::Task<void> LocalNotificationServiceImplDesktop::RequestPermission(engine::CancellationToken) {
  return engine::CompletedTask();
}

}  // namespace hv

/*
 * Keeps a list of what was scheduled and, for each entry, starts a detached task that waits and
 * then posts to the desktop. Tasks started since the last clear share one cancellation token, so a
 * clear or the destructor ends their waits together. PostWhenDue is static and owns its message,
 * so a waiting task does not depend on this object staying alive.
 */
#include "Base/Notification/LocalNotificationServiceImpl.h"

#include "Base/Notification/DesktopNotifications.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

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
  // An entry stays listed after it has been posted; only a clear empties the list.
  scheduled_.push_back({DefaultChannelId, message, dateTime.ToLocalTime()});
  engine::Debug::Log("local notification on \"{}\" at {}: {}", DefaultChannelId,
                     dateTime.ToLocalTime().Format("yyyy-MM-dd HH:mm:ss"), message);
  // Both sides are Unix milliseconds, so the time zone plays no part. A time 90 s ahead waits
  // 90.0; one 5 s past gives -5.0, which becomes 0 below.
  const double delay = static_cast<double>(dateTime.UnixMilliseconds() - engine::DateTime::UtcNow().UnixMilliseconds()) / 1000.0;
  PostWhenDue(message, delay > 0 ? delay : 0, pending_->Token()).Forget();
}

void LocalNotificationServiceImplDesktop::ClearAllLocalNotifications() {
  scheduled_.clear();
  pending_->Cancel();
  // A cancelled source stays cancelled, so without a new one every later notification would end
  // before it was posted.
  pending_ = std::make_shared<engine::CancellationTokenSource>();
}

LocalNotificationServiceImplDesktop::~LocalNotificationServiceImplDesktop() { pending_->Cancel(); }

engine::Task<void> LocalNotificationServiceImplDesktop::PostWhenDue(std::string message, double delaySeconds,
                                                                    engine::CancellationToken ct) {
  try {
    auto due = engine::DelaySeconds(delaySeconds, engine::DelayType::Realtime, ct);
    co_await due;
  } catch (const engine::OperationCanceledException&) {
    co_return;  // cleared before it was due
  }
  if (!DesktopNotifications::Post(DefaultChannelName, message)) {
    engine::Debug::Log("local notification (no desktop notification daemon): {}", message);
  }
}

engine::Task<void> LocalNotificationServiceImplDesktop::RequestPermission(engine::CancellationToken) {
  return engine::CompletedTask();
}

}  // namespace hv

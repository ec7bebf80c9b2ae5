#pragma once
// LocalNotificationServiceImpl: the platform's local-notification centre as the
// local-notification service drives it, and its desktop form, which keeps and logs what
// is scheduled and posts each one to the desktop when it is due.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Text/DateTime.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class LocalNotificationServiceImpl {
 public:
  virtual ~LocalNotificationServiceImpl() = default;
  virtual void Initialize() = 0;
  // Registers the app's notification channel.
  virtual void RegisterSettings() = 0;
  // Due `fireDelay` seconds from now.
  virtual void SetLocalNotification(const std::string& message, int fireDelay) = 0;
  virtual void SetLocalNotification(const std::string& message, engine::DateTime dateTime) = 0;
  // Cancels the scheduled notifications, then the shown ones.
  virtual void ClearAllLocalNotifications() = 0;
  // Ends once the user's answer (or the platform's standing decision) is in; a
  // denied permission ends it too.
  virtual engine::Task<void> RequestPermission(engine::CancellationToken token) = 0;
};

struct LocalNotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 0;  // the platform's scale: 4 is high
};

struct ScheduledLocalNotification {
  std::string channelId;
  std::string message;
  engine::DateTime fireTime;  // local
};

// Posts each due notification to the desktop's notification daemon (the log when there
// is none); a clear cancels the ones not yet due.
class LocalNotificationServiceImplDesktop final : public LocalNotificationServiceImpl {
 public:
  LocalNotificationServiceImplDesktop() = default;
  ~LocalNotificationServiceImplDesktop() override;

  static inline const std::string DefaultChannelId = "local_notification";
  static inline const std::string DefaultChannelName = "Information";

  void Initialize() override;
  void RegisterSettings() override;
  void SetLocalNotification(const std::string& message, int fireDelay) override;
  void SetLocalNotification(const std::string& message, engine::DateTime dateTime) override;
  void ClearAllLocalNotifications() override;
  // The desktop has nothing to ask: granted.
  engine::Task<void> RequestPermission(engine::CancellationToken token) override;

  bool IsInitialized() const { return initialized_; }
  const std::optional<LocalNotificationChannel>& Channel() const { return channel_; }
  const std::vector<ScheduledLocalNotification>& Scheduled() const { return scheduled_; }

 private:
  static engine::Task<void> PostWhenDue(std::string message, double delaySeconds, engine::CancellationToken ct);

  bool initialized_ = false;
  std::optional<LocalNotificationChannel> channel_;
  std::vector<ScheduledLocalNotification> scheduled_;
  std::shared_ptr<engine::CancellationTokenSource> pending_ = std::make_shared<engine::CancellationTokenSource>();
};

}  // namespace hv

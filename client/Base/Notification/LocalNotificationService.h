#pragma once
// LocalNotificationService: schedules the app's local notifications while it is in
// the background (configured entries and registered sources) and cancels them all
// when it comes back.

#include "Base/Notification/ILocalNotification.h"
#include "Base/Notification/LocalNotificationInfo.h"
#include "Base/Notification/LocalNotificationServiceImpl.h"
#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"
#include "engine/Core/TypeName.h"
#include "engine/Text/DateTime.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class NotificationService;
struct LocalNotificationSettings;

class LocalNotificationService : public BehaviourService<LocalNotificationService> {
 public:
  LocalNotificationService();
  // The switches and the configured entries are read at each scheduling, as they are
  // then.
  using Dependencies =
      engine::Deps<DeferredAppService<NotificationService>, DeferredAppService<LocalNotificationSettings>>;
  void Construct(DeferredAppService<NotificationService> switches,
                 DeferredAppService<LocalNotificationSettings> entries) {
    switches_ = switches;
    entries_ = entries;
  }

  // Replaces the platform centre; call before the service's first frame.
  void SetImpl(std::shared_ptr<LocalNotificationServiceImpl> impl) { impl_ = std::move(impl); }
  LocalNotificationServiceImpl& Impl() const { return *impl_; }
  // Turns a configured entry's key into its message; the key itself until set.
  using Localizer = std::function<std::string(const std::string& key)>;
  void SetLocalizer(Localizer localizer) { localize_ = std::move(localizer); }

  void RegisterSettings();
  // Schedules the configured entries and the active sources, unless notifications are
  // switched off for the app or the device.
  void RegisterLocalNotification();
  void SetLocalNotification(const LocalNotificationInfo& info);
  // Today's local midnight plus the days, hours and minutes; a time already past is
  // not scheduled.
  void SetLocalNotification(const std::string& message, int daysAfter, int hour, int minute);
  // Ignored for a negative delay or an empty message.
  void SetLocalNotification(const std::string& message, int fireDelay);
  void SetLocalNotification(const std::string& message, engine::DateTime dateTime);
  void ClearAllLocalNotifications();

  // The same name may be added twice.
  void AddLocalNotification(std::shared_ptr<ILocalNotification> source);
  bool HasLocalNotification(std::string_view name) const;
  // Removes the first source of that name.
  void RemoveNotification(std::string_view name);

  engine::Task<void> RequestNotificationPermissionAsync();

 protected:
  void OnStart() override;
  void OnPause(bool paused) override;

 private:
  DeferredAppService<NotificationService> switches_;
  DeferredAppService<LocalNotificationSettings> entries_;
  static engine::Task<void> StartAsync(std::shared_ptr<LocalNotificationServiceImpl> impl,
                                       engine::CancellationToken token);

  std::shared_ptr<LocalNotificationServiceImpl> impl_;
  Localizer localize_;
  std::vector<std::shared_ptr<ILocalNotification>> localNotificationList_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::LocalNotificationService, "Halvern.Notification.LocalNotificationService",
                     "LocalNotificationService")

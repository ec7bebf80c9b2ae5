/*
 * Schedules notifications when the app pauses and clears them when it resumes, so the next pause
 * starts from an empty centre and does not double them. Configured entries are localised and
 * reduced to a delay in seconds, while registered sources supply a message and an absolute time;
 * both end in the platform centre held by impl_. Starting the service initialises that centre,
 * clears it and asks for permission, in that order.
 */
#include "Base/Notification/LocalNotificationService.h"

#include "Base/Notification/LocalNotificationSettings.h"
#include "Base/Notification/NotificationService.h"

#include <algorithm>
#include <cstdint>

namespace hv {

LocalNotificationService::LocalNotificationService()
    : impl_(std::make_shared<LocalNotificationServiceImplDesktop>()),
      localize_([](const std::string& key) { return key; }) {}

void LocalNotificationService::OnStart() { StartAsync(impl_, DestroyToken()).Forget(); }

// Being static and holding its own reference to the centre, the task does not touch the service
// while it waits for the permission answer.
engine::Task<void> LocalNotificationService::StartAsync(std::shared_ptr<LocalNotificationServiceImpl> impl,
                                                        engine::CancellationToken token) {
  // The channel is registered by the app's notification service, not here.
  impl->Initialize();
  impl->ClearAllLocalNotifications();
  auto requesting = impl->RequestPermission(token);
  co_await requesting;
}

void LocalNotificationService::OnPause(bool paused) {
  if (paused) {
    RegisterLocalNotification();
  } else {
    ClearAllLocalNotifications();
  }
}

void LocalNotificationService::RegisterSettings() { impl_->RegisterSettings(); }

void LocalNotificationService::RegisterLocalNotification() {
  auto* notifications = switches_.Get();
  if (!notifications->IsNotificationEnabledForApp() ||
      !notifications->IsNotificationEnabledForDevice()) {
    return;
  }
  for (const auto& entry : entries_->List) SetLocalNotification(entry);
  const auto sources = localNotificationList_;  // a source may add or remove sources
  // The copied list shares ownership, so a source removed during the loop stays alive and is still
  // asked; one added during it waits for the next scheduling.
  for (const auto& source : sources) {
    if (source->IsActive()) SetLocalNotification(source->GetMessage(), source->GetDateTime());
  }
}

void LocalNotificationService::SetLocalNotification(const LocalNotificationInfo& info) {
  SetLocalNotification(localize_(info.LocalizeKey), info.DaysAfter, info.Hour, info.Minute);
}

void LocalNotificationService::SetLocalNotification(const std::string& message, int daysAfter, int hour,
                                                    int minute) {
  // The clock is read once, so the midnight and the delay refer to the same moment. At 15:00, an
  // entry for 1 day at 9:30 gives 18.5 hours, or 66600 s; one for 0 days at 14:00 gives -3600 and
  // is dropped by the overload below.
  const engine::DateTime now = engine::DateTime::Now();
  const engine::DateTime target = engine::DateTime::FromLocalFields(now.Year(), now.Month(), now.Day())
                                      .AddDays(daysAfter)
                                      .AddHours(hour)
                                      .AddMinutes(minute);
  SetLocalNotification(message, static_cast<int32_t>(target.UnixSeconds() - now.UnixSeconds()));
}

void LocalNotificationService::SetLocalNotification(const std::string& message, int fireDelay) {
  // A delay of 0 passes: an entry due this very second is still scheduled.
  if (fireDelay < 0 || message.empty()) return;
  impl_->SetLocalNotification(message, fireDelay);
}

// The time goes on as given, and what a past time means is up to the centre; the desktop one takes
// it as due now.
void LocalNotificationService::SetLocalNotification(const std::string& message, engine::DateTime dateTime) {
  impl_->SetLocalNotification(message, dateTime);
}

void LocalNotificationService::ClearAllLocalNotifications() { impl_->ClearAllLocalNotifications(); }

void LocalNotificationService::AddLocalNotification(std::shared_ptr<ILocalNotification> source) {
  // Null is dropped here because the loops and name searches dereference each source unchecked.
  if (source) localNotificationList_.push_back(std::move(source));
}

bool LocalNotificationService::HasLocalNotification(std::string_view name) const {
  return std::any_of(localNotificationList_.begin(), localNotificationList_.end(),
                     [&](const auto& s) { return s->Name() == name; });
}

void LocalNotificationService::RemoveNotification(std::string_view name) {
  auto it = std::find_if(localNotificationList_.begin(), localNotificationList_.end(),
                         [&](const auto& s) { return s->Name() == name; });
  // An unknown name changes nothing; erasing the end iterator would be undefined behaviour.
  if (it != localNotificationList_.end()) localNotificationList_.erase(it);
}

engine::Task<void> LocalNotificationService::RequestNotificationPermissionAsync() {
  return impl_->RequestPermission(DestroyToken());
}

}  // namespace hv

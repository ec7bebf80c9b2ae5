/*
 * Answers the app switch from a store and the device switch from a platform implementation; the
 * service owns both and keeps no copy of either value. The default setup writes through to the
 * settings, while the second constructor accepts replacements.
 */
#include "Base/Notification/NotificationService.h"

#include "Base/Settings/SettingsService.h"

#include <utility>

namespace hv {

bool SettingsNotificationSwitchStore::GetNotificationEnabled(bool defaultValue) {
  return settings_->GetBool(SettingsKey::NotificationEnabled, defaultValue);
}

void SettingsNotificationSwitchStore::SetNotificationEnabled(bool enabled) {
  settings_->SetBool(SettingsKey::NotificationEnabled, enabled);
}

// The settings are borrowed through a plain pointer and must outlive this service.
NotificationService::NotificationService(SettingsService* settings)
    : NotificationService(std::make_unique<NotificationServiceImplDesktop>(),
                          std::make_unique<SettingsNotificationSwitchStore>(settings)) {}

NotificationService::NotificationService(std::unique_ptr<NotificationServiceImpl> impl,
                                         std::unique_ptr<NotificationSwitchStore> store)
    : impl_(std::move(impl)), store_(std::move(store)) {}

// The `true` is what a store returns before any choice was saved.
bool NotificationService::IsNotificationEnabledForApp() { return store_->GetNotificationEnabled(true); }
void NotificationService::SetNotificationEnabledForApp(bool enabled) { store_->SetNotificationEnabled(enabled); }
bool NotificationService::IsNotificationEnabledForDevice() { return impl_->IsPushNotificationEnabledForDevice(); }

}  // namespace hv

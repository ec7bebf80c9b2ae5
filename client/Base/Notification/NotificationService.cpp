#include "Base/Notification/NotificationService.h"

#include "Base/Settings/SettingsService.h"

#include <utility>

namespace hv {

bool SettingsNotificationSwitchStore::GetNotificationEnabled(bool defaultValue) {
  return ServiceLocator::Get<SettingsService>()->GetBool(SettingsKey::NotificationEnabled, defaultValue);
}

void SettingsNotificationSwitchStore::SetNotificationEnabled(bool enabled) {
  ServiceLocator::Get<SettingsService>()->SetBool(SettingsKey::NotificationEnabled, enabled);
}

NotificationService::NotificationService()
    : NotificationService(std::make_unique<NotificationServiceImplDesktop>(),
                          std::make_unique<SettingsNotificationSwitchStore>()) {}

NotificationService::NotificationService(std::unique_ptr<NotificationServiceImpl> impl,
                                         std::unique_ptr<NotificationSwitchStore> store)
    : impl_(std::move(impl)), store_(std::move(store)) {}

bool NotificationService::IsNotificationEnabledForApp() { return store_->GetNotificationEnabled(true); }
void NotificationService::SetNotificationEnabledForApp(bool enabled) { store_->SetNotificationEnabled(enabled); }
bool NotificationService::IsNotificationEnabledForDevice() { return impl_->IsPushNotificationEnabledForDevice(); }

}  // namespace hv

#include "Base/Notification/NotificationService.h"

#include <utility>

namespace hv {

NotificationService::NotificationService()
    : NotificationService(std::make_unique<NotificationServiceImplDesktop>(),
                          std::make_unique<MemoryNotificationSwitchStore>()) {}

NotificationService::NotificationService(std::unique_ptr<NotificationServiceImpl> impl,
                                         std::unique_ptr<NotificationSwitchStore> store)
    : impl_(std::move(impl)), store_(std::move(store)) {}

bool NotificationService::IsNotificationEnabledForApp() { return store_->GetNotificationEnabled(true); }
void NotificationService::SetNotificationEnabledForApp(bool enabled) { store_->SetNotificationEnabled(enabled); }
bool NotificationService::IsNotificationEnabledForDevice() { return impl_->IsPushNotificationEnabledForDevice(); }

}  // namespace hv

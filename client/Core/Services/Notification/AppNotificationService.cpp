/*
 * Starts notifications through the injected services, so Construct must run before Init.
 */
#include "Core/Services/Notification/AppNotificationService.h"

#include "Base/Notification/LocalNotificationService.h"
#include "Core/Services/Notification/PushMessagingService.h"

#include "engine/Core/Debug.h"

#include <exception>

namespace hv {

void AppNotificationService::Init() {
  // Created once and outside the try block, so the relay stays even when the start-up below fails.
  if (!pageRelay_) pageRelay_ = std::make_unique<NotificationPageRelay>(*notifications_, pages_);
  try {
    // If this throws, push messaging is not started.
    local_->RegisterSettings();
    push_->Initialize();
  } catch (const std::exception& e) {
    engine::Debug::LogError("notifications: start-up failed: {}", e.what());
  }
}

void AppNotificationService::RegisterTestNotification() {
  local_->SetLocalNotification("Notification Test", 10);
}

}  // namespace hv

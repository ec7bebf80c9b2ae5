#pragma once
// LocalNotificationSettings: the app's configured local notifications, scheduled at
// every pause; the app configures none. One list per locator.

#include "Base/Notification/LocalNotificationInfo.h"
#include "Base/ServiceLocator.h"

#include <vector>

namespace hv {

struct LocalNotificationSettings : Service<LocalNotificationSettings> {
  std::vector<LocalNotificationInfo> List;
};

}  // namespace hv

#pragma once
// LocalNotificationSettings: the app's configured local notifications, scheduled at
// every pause; the app configures none.

#include "Base/Notification/LocalNotificationInfo.h"

#include <vector>

namespace hv {

struct LocalNotificationSettings {
  static inline std::vector<LocalNotificationInfo> List;
};

}  // namespace hv

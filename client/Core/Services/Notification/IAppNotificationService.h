#pragma once
// IAppNotificationService: the app's notifications: local-notification settings and
// push messaging, initialised at start-up. Not built yet: the app shell binds a
// stand-in (BindShellStandIns). Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class IAppNotificationService : public virtual IServiceBase {
 public:
  virtual void Init() = 0;
};

}  // namespace hv

#pragma once
// IServerClock: starts the server-clock measurement of the room channel. Not built yet:
// the app shell binds a stand-in (BindShellStandIns). Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class IServerClock : public virtual IServiceBase {
 public:
  virtual void Initialize() = 0;
};

}  // namespace hv

#pragma once
// IServerClock: starts the server-clock measurement of the room channel, done by
// UnixtimeService (Core/Room/ServerClock/UnixtimeService.h), which BindRoomChannelServices
// binds. Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class IServerClock : public virtual IServiceBase {
 public:
  virtual void Initialize() = 0;
};

}  // namespace hv

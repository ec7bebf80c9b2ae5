#pragma once
// IServerClock: starts the server-clock measurement of the room channel, done by
// UnixtimeService (Core/Room/ServerClock/UnixtimeService.h), which BindRoomChannelServices
// binds. Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class IAreaSceneLoads;

class IServerClock : public virtual IServiceBase {
 public:
  // `areaLoads`: the app's area scenes, after each of whose loads the clock is measured
  // again; none where there are no area scenes (Core alone, its tests).
  virtual void Initialize(IAreaSceneLoads* areaLoads) = 0;
};

}  // namespace hv

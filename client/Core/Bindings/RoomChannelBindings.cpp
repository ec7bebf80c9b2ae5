#include "Core/Bindings/RoomChannelBindings.h"

#include "Base/ServiceLocator.h"
#include "Core/Bindings/BaseServiceBindings.h"
#include "Core/Service/ServerClock/UnixtimeService.h"
#include "Core/Socket/WSClientServiceRoomChannel.h"

namespace hv {

void BindRoomChannelServices() {
  BindCoreBaseServices();
  ServiceLocator::Bind<IUnixtimeService, UnixtimeService>();
  ServiceLocator::Bind<IServerClock, UnixtimeService>();
  ServiceLocator::Bind<IRoomChannel, WSClientServiceRoomChannel>();
}

}  // namespace hv

#include "Core/Bindings/RoomChannelBindings.h"

#include "Base/ServiceLocator.h"
#include "Core/Bindings/BaseServiceBindings.h"
#include "Core/Data/Avatar/IAvatarEquipment.h"
#include "Core/Service/ServerClock/UnixtimeService.h"
#include "Core/Service/Online/DevPushService.h"
#include "Core/Service/Online/WSClientService.h"

namespace hv {

void BindRoomChannelServices() {
  BindCoreBaseServices();
  ServiceLocator::Bind<IUnixtimeService, UnixtimeService>();
  ServiceLocator::Bind<IServerClock, UnixtimeService>();
  ServiceLocator::Bind<IRoomChannel, WSClientService>();
  // No push service on a desktop: the development server's push frames stand in.
  ServiceLocator::Bind<IPushService, DevPushService>();
  // A player who wears nothing until the players bind what the local avatar wears.
  ServiceLocator::Bind<IAvatarEquipment, NoAvatarEquipment>();
}

}  // namespace hv

#include "Core/Room/RoomChannelBindings.h"

#include "Base/ServiceLocator.h"
#include "Core/Services/BaseServiceBindings.h"
#include "Core/Records/Avatar/IAvatarEquipment.h"
#include "Core/Room/ServerClock/UnixtimeService.h"
#include "Core/Room/Notification/DevPushService.h"
#include "Core/Room/Online/WSClientService.h"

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

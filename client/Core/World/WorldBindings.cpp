/*
 * Registers the world layer's service implementations with ServiceLocator, on top of the room
 * channel's.
 */
#include "Core/World/WorldBindings.h"

#include "Base/ServiceLocator.h"
#include "Core/World/Art/ScreenProjector.h"
#include "Core/Room/RoomChannelBindings.h"
#include "Core/World/Gimmick/FieldItem/FieldItemRepository.h"
#include "Core/World/Area/AreaMasterDataService.h"
#include "Core/World/Area/WorldListService.h"
#include "Core/World/Media/MediaLibraryService.h"

namespace hv {

void BindWorldServices() {
  // The layer below goes first, so one call wires both and a caller need not bind the room channel
  // separately.
  BindRoomChannelServices();
  ServiceLocator::Bind<IMediaLibraryService, MediaLibraryService>();
  ServiceLocator::Bind<IAreaMasterDataService, AreaMasterDataService>();
  ServiceLocator::Bind<IFieldItemRepository, FieldItemRepository>();
  ServiceLocator::Bind<IWorldListService, WorldListService>();
  ServiceLocator::Bind<IScreenProjectorManager, ScreenProjectorManager>();
}

}  // namespace hv

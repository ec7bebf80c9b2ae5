/*
 * Adds the media, area, field item, world list and screen projector services to the room channel
 * layer, and is the base BindPlayerServices starts from.
 */
#include "Core/Bindings/WorldBindings.h"

#include "Base/ServiceLocator.h"
#include "Core/Art/ScreenProjector.h"
#include "Core/Bindings/RoomChannelBindings.h"
#include "Core/Gimmick/FieldItem/FieldItemRepository.h"
#include "Core/Service/Area/AreaMasterDataService.h"
#include "Core/Service/Area/WorldListService.h"
#include "Core/Service/Media/MediaLibraryService.h"

namespace hv {

void BindWorldServices() {
  // Brings in the base services too, so callers of this layer need no separate call for them.
  BindRoomChannelServices();
  ServiceLocator::Bind<IMediaLibraryService, MediaLibraryService>();
  ServiceLocator::Bind<IAreaMasterDataService, AreaMasterDataService>();
  ServiceLocator::Bind<IFieldItemRepository, FieldItemRepository>();
  ServiceLocator::Bind<IWorldListService, WorldListService>();
  ServiceLocator::Bind<IScreenProjectorManager, ScreenProjectorManager>();
}

}  // namespace hv

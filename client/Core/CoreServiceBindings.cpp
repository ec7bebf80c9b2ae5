#include "Core/CoreServiceBindings.h"

#include "Base/ServiceLocator.h"
#include "Core/Gimmick/FieldItem/FieldItemRepository.h"
#include "Core/Repositories/IAvatarEquipment.h"
#include "Core/Repositories/AvatarRepository.h"
#include "Core/Service/Ads/IRewardedVideoAds.h"
#include "Core/Service/Area/AreaMasterDataService.h"
#include "Core/Service/Area/WorldListService.h"
#include "Core/Service/Avatar/Motion/IMotionControllerSource.h"
#include "Core/Service/Download/IUnixtimeService.h"
#include "Core/Service/Media/MediaLibraryService.h"
#include "Core/Service/Network/MessageDialogPresenter.h"
#include "Core/Service/Online/WSClientService.h"
#include "Core/Service/ServerClock/UnixtimeService.h"
#include "Core/Service/User/DeviceContext.h"
#include "Core/Service/VoiceChat/VoiceChatBindings.h"

namespace hv {

void BindCoreServices() {
  ServiceLocator::Bind<IMessageDialogPresenter, MessageDialogPresenter>();
  ServiceLocator::Bind<IUnixtimeService, UnixtimeService>();
  ServiceLocator::Bind<IServerClock, UnixtimeService>();
  ServiceLocator::Bind<ILocalUnixClock, SystemUnixClock>();
  ServiceLocator::Bind<IDeviceContextProvider, AppDeviceContextProvider>();
  ServiceLocator::Bind<IMediaLibraryService, MediaLibraryService>();
  ServiceLocator::Bind<IRoomChannel, WSClientService>();
  ServiceLocator::Bind<IAvatarEquipment, AvatarRepository>();
  ServiceLocator::Bind<IAvatarRepository, AvatarRepository>();
  ServiceLocator::Bind<IAreaMasterDataService, AreaMasterDataService>();
  ServiceLocator::Bind<IFieldItemRepository, FieldItemRepository>();
  ServiceLocator::Bind<IRewardedVideoAds, NoRewardedVideoAds>();
  ServiceLocator::Bind<IWorldListService, WorldListService>();
  BindVoiceChatServices();

  // Avatar items: motion sets.
  ServiceLocator::Bind<IMotionControllerSource, MotionResourceControllerSource>();
}

}  // namespace hv

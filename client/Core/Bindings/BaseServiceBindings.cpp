/*
 * Pairs service interfaces with their implementing classes as the lowest layer of a chain.
 * BindRoomChannelServices calls this first, BindWorldServices calls that one, and
 * BindPlayerServices and BindCoreServices build on top.
 */
#include "Core/Bindings/BaseServiceBindings.h"

#include "Base/ServiceLocator.h"
#include "Core/Repositories/Unit/UnitRepository.h"
#include "Core/Service/Ads/IRewardedVideoAds.h"
#include "Core/Service/Download/IUnixtimeService.h"
#include "Core/Service/Network/MessageDialogPresenter.h"
#include "Core/Service/Notification/AppNotificationService.h"
#include "Core/Service/Twitter/TwitterService.h"
#include "Core/Service/Twitter/TwitterShareTweeter.h"
#include "Core/Service/User/DeviceContext.h"
#include "Core/Service/WebView/WebViewManager.h"
#include "Core/Service/WebView/WebViewPageRelay.h"

namespace hv {

// Each outer layer runs the inner one before adding its own pairs, so a pair meant to replace one
// from here belongs in an outer layer, after the inner call.
void BindCoreBaseServices() {
  ServiceLocator::Bind<IMessageDialogPresenter, MessageDialogPresenter>();
  ServiceLocator::Bind<ILocalUnixClock, SystemUnixClock>();
  ServiceLocator::Bind<IDeviceContextProvider, AppDeviceContextProvider>();
  ServiceLocator::Bind<IRewardedVideoAds, NoRewardedVideoAds>();
  ServiceLocator::Bind<IUnitRepository, UnitRepository>();
  ServiceLocator::Bind<IAppNotificationService, AppNotificationService>();
  ServiceLocator::Bind<ITwitterService, TwitterService>();
  ServiceLocator::Bind<IShareTweeter, TwitterShareTweeter>();
  ServiceLocator::Bind<IWebViewManager, WebViewManager>();
  ServiceLocator::Bind<IWebViewPageRelay, WebViewPageRelay>();
}

}  // namespace hv

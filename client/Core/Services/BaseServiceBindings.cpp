/*
 * Registers Core's base services with the ServiceLocator, pairing each interface with one concrete
 * class, so a change of implementation is made in this one place.
 */
#include "Core/Services/BaseServiceBindings.h"

#include "Base/ServiceLocator.h"
#include "Core/Services/QuarryKnights/UnitRepository.h"
#include "Core/Services/Ads/IRewardedVideoAds.h"
#include "Core/Services/Store/AppStore.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Services/Network/MessageDialogPresenter.h"
#include "Core/Services/Notification/AppNotificationService.h"
#include "Core/Services/Twitter/TwitterService.h"
#include "Core/Services/Twitter/TwitterShareTweeter.h"
#include "Core/Services/User/DeviceContext.h"
#include "Core/Services/WebView/WebViewManager.h"
#include "Core/Services/WebView/WebViewPageRelay.h"

namespace hv {

void BindCoreBaseServices() {
  ServiceLocator::Bind<IMessageDialogPresenter, MessageDialogPresenter>();
  ServiceLocator::Bind<ILocalUnixClock, SystemUnixClock>();
  ServiceLocator::Bind<IDeviceContextProvider, AppDeviceContextProvider>();
  // This binding and the next are unconditional: no platform or build switch here picks another
  // ads or store class, so whoever calls this function gets NoRewardedVideoAds and
  // DevelopmentAppStore for these two interfaces.
  ServiceLocator::Bind<IRewardedVideoAds, NoRewardedVideoAds>();
  ServiceLocator::Bind<IAppStore, DevelopmentAppStore>();
  ServiceLocator::Bind<IUnitRepository, UnitRepository>();
  ServiceLocator::Bind<IAppNotificationService, AppNotificationService>();
  ServiceLocator::Bind<ITwitterService, TwitterService>();
  ServiceLocator::Bind<IShareTweeter, TwitterShareTweeter>();
  ServiceLocator::Bind<IWebViewManager, WebViewManager>();
  ServiceLocator::Bind<IWebViewPageRelay, WebViewPageRelay>();
}

}  // namespace hv

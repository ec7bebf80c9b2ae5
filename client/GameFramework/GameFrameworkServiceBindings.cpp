#include "GameFramework/GameFrameworkServiceBindings.h"

#include "Base/ServiceLocator.h"
#include "GameFramework/Ads/AdsService.h"
#include "GameFramework/AppUpdate/AppUpdateService.h"
#include "GameFramework/GFAdsService.h"
#include "GameFramework/GFIAnalyticsBus.h"
#include "GameFramework/GFIConsentServices.h"
#include "GameFramework/GFRemoteConfigService.h"
#include "GameFramework/GFRemoteDataSwitch.h"
#include "GameFramework/Presets/Dialog/GFIFooterActions.h"
#include "GameFramework/Presets/Dialog/ShareDialog.h"

namespace hv {

void BindGameFrameworkServices() {
  ServiceLocator::Bind<GFIAdsService, GFAdsService>();
  ServiceLocator::Bind<GFIRemoteConfigService, GFRemoteConfigService>();
  ServiceLocator::Bind<GFIAppUpdateService, AppUpdateService>();
  ServiceLocator::Bind<GFIRemoteDataSwitch, GFRemoteDataSwitch>();
  ServiceLocator::Bind<GFIConsentServices, GFConsentServicesStandIn>();
  ServiceLocator::Bind<GFIFooterActions, GFFooterActionsStandIn>();
  ServiceLocator::Bind<GFIAnalyticsBus, GFAnalyticsBusStandIn>();
  ServiceLocator::Bind<AdsService, NoAdsService>();
  ServiceLocator::Bind<IShareTweeter, NoShareTweeter>();
}

}  // namespace hv

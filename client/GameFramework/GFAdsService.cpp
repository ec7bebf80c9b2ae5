#include "GameFramework/GFAdsService.h"

#include "GameFramework/GFRemoteConfigService.h"

namespace hv {

void GFAdsService::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  interstitialIntervalSec_ = ServiceLocator::Get<GFRemoteConfigService>()->GetInterstitialIntervalSec();
}

void GFAdsService::ShowBannerAd() {
  if (Switches().neverReadyAds || Switches().failShowAds) return;
  bannerShown_ = true;
}

}  // namespace hv

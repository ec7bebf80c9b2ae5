#pragma once
// GFAdsService: the framework's advertisement layer. No ad network ships with this
// client: the layer keeps the interstitial interval from the remote configuration and
// the banner's shown state, and honours the debug flags that make ads fail. GFIAdsService
// is bound to it (BindGameFrameworkServices) unless a test registers a fake there.
//
//   auto* ads = hv::ServiceLocator::Get<hv::GFAdsService>();
//   ads->Initialize();
//   ads->ShowBannerAd();
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "GameFramework/GFIAdsService.h"

#include <cstdint>

namespace hv {

class GFAdsService : public Service<GFAdsService>, public GFIAdsService {
 public:
  // Immediate; runs once.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  int32_t InterstitialIntervalSec() const { return interstitialIntervalSec_; }

  // Unless neverReadyAds or failShowAds is set.
  void ShowBannerAd() override;
  void HideBannerAd() override { bannerShown_ = false; }
  bool IsBannerShown() const { return bannerShown_; }

 private:
  bool initialized_ = false;
  bool bannerShown_ = false;
  int32_t interstitialIntervalSec_ = 0;
};

}  // namespace hv

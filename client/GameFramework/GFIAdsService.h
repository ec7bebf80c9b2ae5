#pragma once
// GFIAdsService: what the framework's debug pages need of the advertisement layer: the
// banner ad and the two failure switches. BindGameFrameworkServices binds it to
// GFAdsService; a test registers a fake under this type:
//
//   hv::ServiceLocator::Add<hv::GFIAdsService>(new MyAdsService());
//   hv::ServiceLocator::Get<hv::GFAdsSwitches>()->neverReadyAds = true;
//   hv::ServiceLocator::Get<hv::GFIAdsService>()->HideBannerAd();
//
// Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

// Debug switches, set only from the debug pages: ads never become ready / fail to show.
// One pair per locator, so a fresh one starts with both off.
class GFAdsSwitches : public Service<GFAdsSwitches> {
 public:
  bool neverReadyAds = false;
  bool failShowAds = false;
};

class GFIAdsService : public virtual IServiceBase {
 public:
  // Shows the banner unless one of the switches is set.
  virtual void ShowBannerAd() = 0;
  virtual void HideBannerAd() = 0;
};

}  // namespace hv

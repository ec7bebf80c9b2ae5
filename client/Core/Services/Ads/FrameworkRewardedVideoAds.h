#pragma once
// FrameworkRewardedVideoAds: the rewarded videos of the framework's advertisement layer
// (GFAdsService and the network back end behind it), for the in-world reward flow. The
// app binds it over NoRewardedVideoAds once the layer is bound:
//
//   hv::ServiceLocator::Bind<hv::IRewardedVideoAds, hv::FrameworkRewardedVideoAds>();
//
// Main thread only.

#include "Core/Services/Ads/IRewardedVideoAds.h"
#include "GameFramework/GFAdsService.h"

namespace hv {

class FrameworkRewardedVideoAds final : public IRewardedVideoAds {
 public:
  using Dependencies = engine::Deps<AppService<GFAdsService>>;
  explicit FrameworkRewardedVideoAds(GFAdsService* ads) : ads_(ads) {}

  bool HasRewardedVideoAd() override;
  engine::Task<bool> ShowRewardedVideoAd(std::optional<std::string> placement) override;

 private:
  GFAdsService* ads_;
};

}  // namespace hv

#include "Core/Services/Ads/FrameworkRewardedVideoAds.h"

#include "GameFramework/GFAdsService.h"

namespace hv {

bool FrameworkRewardedVideoAds::HasRewardedVideoAd() { return ServiceLocator::Get<GFAdsService>()->HasRewardedVideoAd(); }

engine::Task<bool> FrameworkRewardedVideoAds::ShowRewardedVideoAd(std::optional<std::string> placement) {
  auto showing = ServiceLocator::Get<GFAdsService>()->ShowRewardedVideoAd(std::move(placement));
  co_return co_await showing;
}

}  // namespace hv

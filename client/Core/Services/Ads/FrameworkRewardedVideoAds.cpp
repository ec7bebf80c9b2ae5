/*
 * Passes both rewarded video calls straight to the framework's GFAdsService, with no readiness
 * check of its own before showing one.
 */
#include "Core/Services/Ads/FrameworkRewardedVideoAds.h"

#include "GameFramework/GFAdsService.h"

namespace hv {

bool FrameworkRewardedVideoAds::HasRewardedVideoAd() { return ads_->HasRewardedVideoAd(); }

engine::Task<bool> FrameworkRewardedVideoAds::ShowRewardedVideoAd(std::optional<std::string> placement) {
  auto showing = ads_->ShowRewardedVideoAd(std::move(placement));
  co_return co_await showing;
}

}  // namespace hv

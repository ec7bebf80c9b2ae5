/*
 * Passes banner and rewarded-video requests to the ad layer unless a debug switch stops them. The
 * layer's interstitial interval comes from remote configuration, first in Initialize and again
 * after a watched rewarded video.
 */
#include "GameFramework/GFAdsService.h"

#include "GameFramework/Ads/AdsService.h"
#include "GameFramework/GFRemoteConfigService.h"

namespace hv {

void GFAdsService::Initialize() {
  if (initialized_) return;
  Layer().Initialize();
  Layer().ChangeInterstitialAdIntervalSec(remote_->GetInterstitialIntervalSec());
  // Set last, so a call that throws part-way can be repeated.
  initialized_ = true;
}

std::int32_t GFAdsService::InterstitialIntervalSec() const { return Layer().InterstitialAdIntervalSec(); }

void GFAdsService::ShowBannerAd() {
  if (switches_->neverReadyAds || switches_->failShowAds) return;
  bannerShown_ = true;
  Layer().ShowBannerAd();
}

void GFAdsService::HideBannerAd() {
  bannerShown_ = false;
  Layer().HideBannerAd();
}

void GFAdsService::SetNeverReadyAds(bool on) {
  switches_->neverReadyAds = on;
  if (on) {
    HideBannerAd();
  } else {
    ShowBannerAd();
  }
}

void GFAdsService::SetFailShowAds(bool on) {
  switches_->failShowAds = on;
  if (on) {
    HideBannerAd();
  } else {
    ShowBannerAd();
  }
}

bool GFAdsService::HasRewardedVideoAd() {
  // Tested first: with both switches on this answers true while ShowRewardedVideoAd still gives
  // false, so a caller gets as far as the failed show.
  if (switches_->failShowAds) return true;
  if (switches_->neverReadyAds) return false;
  return Layer().HasRewardedVideoAd();
}

engine::Task<bool> GFAdsService::ShowRewardedVideoAd(std::optional<std::string> placement) {
  if (switches_->failShowAds || switches_->neverReadyAds) co_return false;
  auto showing = Layer().ShowRewardedVideoAd(placement.value_or(""));
  const bool watched = co_await showing;
  if (!watched) co_return false;
  // Reached only after a watched video; an unwatched one leaves the interval unchanged.
  Layer().ChangeInterstitialAdIntervalSec(remote_->GetInterstitialIntervalSecAfterRewarded());
  co_return true;
}

}  // namespace hv

#pragma once
// GFAdsService: the framework's face of the advertisement layer (AdsService, bound to the
// network back end by the app). Initialize starts the layer and takes the interstitial
// interval from the remote configuration; the two debug switches make ads never ready
// or always fail. GFIAdsService is bound to it (BindGameFrameworkServices).
//
//   auto* ads = hv::ServiceLocator::Get<hv::GFAdsService>();
//   ads->Initialize();
//   if (ads->HasRewardedVideoAd()) bool watched = co_await ads->ShowRewardedVideoAd(std::nullopt);
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "GameFramework/Ads/AdsService.h"
#include "GameFramework/GFIAdsService.h"
#include "GameFramework/GFRemoteConfigService.h"

#include "engine/Async/Task.h"

#include <cstdint>
#include <optional>
#include <string>

namespace hv {

class GFAdsService : public Service<GFAdsService>, public GFIAdsService {
 public:
  using Dependencies =
      engine::Deps<AppService<AdsService>, AppService<GFRemoteConfigService>, AppService<GFAdsSwitches>>;
  GFAdsService(AdsService* layer, GFRemoteConfigService* remote, GFAdsSwitches* switches)
      : layer_(layer), remote_(remote), switches_(switches) {}

  // Immediate; runs once.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  std::int32_t InterstitialIntervalSec() const;

  // Unless NeverReadyAds or FailShowAds is set.
  void ShowBannerAd() override;
  void HideBannerAd() override;
  bool IsBannerShown() const { return bannerShown_; }

  bool NeverReadyAds() const { return switches_->neverReadyAds; }
  bool FailShowAds() const { return switches_->failShowAds; }
  // Setting hides the banner; clearing shows it (subject to the other switch).
  void SetNeverReadyAds(bool on);
  void SetFailShowAds(bool on);

  // True with FailShowAds set; false with NeverReadyAds set; else the layer's answer.
  bool HasRewardedVideoAd();
  // False without showing anything while a switch is set; a watched video moves the
  // interstitial interval to the remote "AdIntervalRV".
  engine::Task<bool> ShowRewardedVideoAd(std::optional<std::string> placement);

 private:
  AdsService& Layer() const { return *layer_; }
  AdsService* layer_;
  GFRemoteConfigService* remote_;
  GFAdsSwitches* switches_;
  bool initialized_ = false;
  bool bannerShown_ = false;
};

}  // namespace hv

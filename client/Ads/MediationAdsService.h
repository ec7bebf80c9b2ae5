#pragma once
// MediationAdsService: the advertisement layer on the mediation SDK. It starts the SDK
// once with the build's key, hands it the user's consent answer, sets up the rewarded
// unit, keeps its state, turns the SDK's notices into the layer's and forwards every paid
// impression to the game-analytics SDK. No banner or interstitial unit is set up.
//
//   hv::BindAdsServices();                                  // the layer and the SDK
//   hv::ServiceLocator::Get<hv::GFAdsService>()->Initialize();
//
// A video counts as watched when its reward notice comes before its hidden notice.
// Main thread only.

#include "Ads/MediationSdk.h"

#include "GameFramework/Ads/AdsService.h"
#include "GameFramework/GFIAnalyticsBus.h"
#include "GameFramework/GFIConsentServices.h"

#include "Base/ServiceLocator.h"

#include "engine/Scene/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace hv {

// The build's settings: the SDK key (86 characters) and the rewarded unit (16
// hexadecimal digits). Empty: the SDK is never started.
class MediationSettings : public Service<MediationSettings> {
 public:
  std::string sdkKey;
  std::string rewardedAdUnitId;
};

struct ImpressionData {
  std::string country;
  std::string network_name;
  std::string adunit_id;
  std::string adunit_format;
  std::string placement;
  std::string creative_id;
  double revenue = 0;
  // The keys in this order, no white space.
  std::string ToJson() const;
};

// One unit of the SDK: set up once with its id, ready once the SDK reported a loaded ad
// and no show has started since.
class RewardedVideoAd {
 public:
  explicit RewardedVideoAd(IMediationSdk* sdk) : sdk_(sdk) {}
  void SetupAd(const std::string& adUnitId);
  bool HasAd() const;
  void PreloadAd();
  void ShowAd(const std::string& placement);
  AdState State() const;
  bool IsSetupCompleted() const { return isSetupCompleted_; }
  const std::string& AdUnitId() const { return adUnitId_; }

  // The SDK's notices (one rewarded unit exists, so the unit id is not compared).
  void OnLoaded();
  void OnDisplayFailed();
  void OnHidden();
  void OnReward() { isRewarded_ = true; }

  std::function<void()> OnRewardedVideoAdLoaded;
  std::function<void(bool success)> OnRewardedVideoAdShowFinished;

 private:
  IMediationSdk* sdk_;
  std::string adUnitId_;
  bool isSetupCompleted_ = false;
  bool isReady_ = false;
  bool isRewarded_ = false;
};

class MediationAdsService : public AdsService, public IMediationSdkListener {
 public:
  using Dependencies = engine::Deps<AppService<AudioService>, AppService<IMediationSdk>, AppService<MediationSettings>,
                                    AppService<GFIConsentServices>, AppService<GFIAnalyticsBus>,
                                    DeferredAppService<DebugMenuService>>;
  MediationAdsService(AudioService* audio, IMediationSdk* sdk, MediationSettings* settings,
                      GFIConsentServices* consent, GFIAnalyticsBus* analytics,
                      DeferredAppService<DebugMenuService> debugMenu)
      : AdsService(audio, debugMenu), sdk_(sdk), settings_(settings), consent_(consent), analytics_(analytics), rewarded_(sdk) {}
  ~MediationAdsService() override;
  void Initialize() override;
  bool IsSdkInitialized() const { return sdkInitialized_; }
  RewardedVideoAd& Rewarded() { return rewarded_; }

  AdState BannerAdState() const override { return AdState::NotReady; }
  AdState InterstitialAdState() const override { return AdState::NotReady; }
  AdState RewardedVideoAdState() const override { return rewarded_.State(); }

  /* IMediationSdkListener */
  void OnSdkInitialized() override;
  void OnRewardedAdLoaded(const std::string& unit, const AdInfo& info) override;
  void OnRewardedAdLoadFailed(const std::string&, const std::string&) override {}
  void OnRewardedAdDisplayed(const std::string&, const AdInfo&) override {}
  void OnRewardedAdDisplayFailed(const std::string& unit, const std::string& error) override;
  void OnRewardedAdHidden(const std::string& unit, const AdInfo& info) override;
  void OnRewardedAdClicked(const std::string&, const AdInfo&) override {}
  void OnRewardedAdReceivedReward(const std::string& unit, const AdInfo& info) override;
  void OnAdRevenuePaid(const std::string& format, const std::string& unit, const AdInfo& info) override;

 protected:
  void ShowBannerAdImpl() override {}
  void HideBannerAdImpl() override {}
  bool HasInterstitialAdImpl() override { return false; }
  void PreloadInterstitialAdImpl() override {}
  void ShowInterstitialAdImpl(const std::string&) override {}
  bool HasRewardedVideoAdImpl() override { return rewarded_.HasAd(); }
  void PreloadRewardedVideoAdImpl() override { rewarded_.PreloadAd(); }
  void ShowRewardedVideoAdImpl(const std::string& placement) override { rewarded_.ShowAd(placement); }
  void ShowDebugViewImpl() override;

 private:
  engine::Task<void> SetGDPRConsentAsync();

  IMediationSdk* sdk_;
  MediationSettings* settings_;
  GFIConsentServices* consent_;
  GFIAnalyticsBus* analytics_;
  bool isInitialized_ = false;
  bool sdkStarted_ = false;
  bool sdkInitialized_ = false;
  RewardedVideoAd rewarded_;
  engine::CancellationTokenSource lifetime_;
};

void BindAdsServices();

namespace ads_dialogs {
struct Template {
  std::string name;
  std::function<engine::SceneObject*(engine::SceneObject*)> build;
};
const std::vector<Template>& Templates();
}  // namespace ads_dialogs

}  // namespace hv

#pragma once
// AdsService: the advertisement layer. It keeps ads loaded by a fill check every
// fillCheckIntervalSec, holds interstitials back for interstitialAdIntervalSec after the
// last full-screen ad, pauses the music while a full-screen ad plays and turns the
// implementation's end notice into the result of a show. The work with the outside SDK
// is the implementation's (the advertisement network back end); the stand-in has no
// unit set up.
//
//   auto* ads = hv::ServiceLocator::Get<hv::AdsService>();
//   if (ads->HasRewardedVideoAd()) { bool watched = co_await ads->ShowRewardedVideoAd("shop"); }
//
// One show of a kind at a time: await a show before starting the next. Main thread only.

#include "AV/AudioService.h"
#include "Base/DebugMenu/DebugMenuService.h"
#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <cstdint>
#include <string>

namespace hv {

enum class AdState : std::int32_t { NotReady = 0, Loading = 1, Ready = 2 };

class AdsService : public virtual IServiceBase, public IDisposable {
 public:
  // The music pauses while a full-screen ad plays.
  // The debug menu comes deferred: only a development build makes it, in Initialize.
  AdsService(AudioService* audio, DeferredAppService<DebugMenuService> debugMenu);
  ~AdsService() override { lifetime_.Cancel(); }
  void Dispose() override { lifetime_.Cancel(); }

  // Starts the fill check (once) and adds the development page.
  virtual void Initialize();

  void ShowBannerAd() { ShowBannerAdImpl(); }
  void HideBannerAd() { HideBannerAdImpl(); }
  bool HasInterstitialAd() { return HasInterstitialAdImpl(); }
  void PreloadInterstitialAd() { PreloadInterstitialAdImpl(); }
  // True when an interstitial was shown and ended successfully.
  engine::Task<bool> ShowInterstitialAdIfPossible(std::string placement, bool force);
  bool HasRewardedVideoAd() { return HasRewardedVideoAdImpl(); }
  void PreloadRewardedVideoAd() { PreloadRewardedVideoAdImpl(); }
  // True when a rewarded video was shown and ended with the reward.
  engine::Task<bool> ShowRewardedVideoAd(std::string placement);
  void ShowDebugView() { ShowDebugViewImpl(); }
  // The development overlay of the three units' states, under the debug menu's canvas;
  // showing it again while it exists does nothing. Before Initialize, and in a release
  // build, there is no menu to show it on.
  void ShowAdStatesDisplay();
  void HideAdStatesDisplay();
  engine::SceneObject* AdStatesDisplayObject() const { return adStatesDisplayObject_.Get(); }
  bool IsAdsEnabled() const { return true; }
  void ChangeFillCheckIntervalSec(std::int32_t sec) { fillCheckIntervalSec_ = sec; }
  void ChangeInterstitialAdIntervalSec(std::int32_t sec) { interstitialAdIntervalSec_ = sec; }
  std::int32_t InterstitialAdIntervalSec() const { return interstitialAdIntervalSec_; }
  void UpdateInterstitialAdLastShownTime();
  // Held back while now is not later than the last show plus the interval.
  bool IsIntervalValidTime(bool force) const;

  engine::Observable<engine::Unit> OnInterstitialAdLoaded() const { return onInterstitialAdLoaded_.AsObservable(); }
  engine::Observable<engine::Unit> OnRewardedVideoAdLoaded() const { return onRewardedVideoAdLoaded_.AsObservable(); }

  virtual AdState BannerAdState() const = 0;
  virtual AdState InterstitialAdState() const = 0;
  virtual AdState RewardedVideoAdState() const = 0;

 protected:
  virtual void ShowBannerAdImpl() = 0;
  virtual void HideBannerAdImpl() = 0;
  virtual bool HasInterstitialAdImpl() = 0;
  virtual void PreloadInterstitialAdImpl() = 0;
  virtual void ShowInterstitialAdImpl(const std::string& placement) = 0;
  virtual bool HasRewardedVideoAdImpl() = 0;
  virtual void PreloadRewardedVideoAdImpl() = 0;
  virtual void ShowRewardedVideoAdImpl(const std::string& placement) = 0;
  virtual void ShowDebugViewImpl() = 0;

  // The implementation's notices.
  void OnInterstitialAdLoadedEvent() { onInterstitialAdLoaded_.OnNext(engine::Unit{}); }
  void OnRewardedVideoAdLoadedEvent() { onRewardedVideoAdLoaded_.OnNext(engine::Unit{}); }
  void OnInterstitialAdShowFinishedEvent(bool success);
  void OnRewardedVideoAdShowFinishedEvent(bool success);

 private:
  engine::Task<void> FillCheckAsync(double periodSec, engine::CancellationToken ct);
  void AddDebugPage();
  engine::Task<void> ShowAdStatesWhenCanvasAsync(engine::CancellationToken ct);

  AudioService* audio_;
  DeferredAppService<DebugMenuService> debugMenuSource_;
  engine::Ref<DebugMenuService> debugMenu_;  // development builds, from Initialize
  bool started_ = false;
  bool isInterstitialAdShowFinished_ = false;
  bool isInterstitialAdShowSuccess_ = false;
  bool isRewardedVideoAdShowFinished_ = false;
  bool isRewardedVideoAdShowSuccess_ = false;
  std::int32_t interstitialAdIntervalSec_ = 30;
  std::int32_t fillCheckIntervalSec_ = 10;
  double interstitialAdLastShownTime_ = 0;  // real seconds since start
  engine::Subject<engine::Unit> onInterstitialAdLoaded_;
  engine::Subject<engine::Unit> onRewardedVideoAdLoaded_;
  engine::Ref<engine::SceneObject> adStatesDisplayObject_;
  engine::CancellationTokenSource lifetime_;
};

// No unit is set up: nothing is ever ready, every show ends false at once.
class NoAdsService : public AdsService {
 public:
  using Dependencies = engine::Deps<AppService<AudioService>, DeferredAppService<DebugMenuService>>;
  using AdsService::AdsService;
  AdState BannerAdState() const override { return AdState::NotReady; }
  AdState InterstitialAdState() const override { return AdState::NotReady; }
  AdState RewardedVideoAdState() const override { return AdState::NotReady; }

 protected:
  void ShowBannerAdImpl() override {}
  void HideBannerAdImpl() override {}
  bool HasInterstitialAdImpl() override { return false; }
  void PreloadInterstitialAdImpl() override {}
  void ShowInterstitialAdImpl(const std::string&) override {}
  bool HasRewardedVideoAdImpl() override { return false; }
  void PreloadRewardedVideoAdImpl() override {}
  void ShowRewardedVideoAdImpl(const std::string&) override {}
  void ShowDebugViewImpl() override {}
};

}  // namespace hv

#pragma once
// WatchAdsService: the one way to watch a rewarded video for a reward. It reserves the
// reward with the game server, plays the video and answers whether the caller may now
// claim the reward with its own request; it grants nothing itself. When no video can
// be shown, or it was not watched to its end, it says so in a message dialog (which is
// asked to show; the call does not wait for it to close).
//
//   bool ok = co_await hv::ServiceLocator::Get<hv::WatchAdsService>()->WatchAds(proto::GEM_FREE, ct);
//
// A transport failure of the reservation reaches the caller; a cancellation of `ct`
// after the reservation or after the video ends the call with a cancellation. Main
// thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/Ads/IRewardedVideoAds.h"
#include "GameFramework/GFIAdsService.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include "qk-ad-reward.pb.h"

namespace hv {

class WatchAdsService final : public Service<WatchAdsService> {
 public:
  enum class WatchAdsResult : int32_t { Success = 0, NoAds = 1, Failed = 2 };

  static constexpr const char* NoAdsTitleKey = "K-V264";
  static constexpr const char* AdsFailedTitleKey = "K-8KZF";

  using Dependencies = engine::Deps<AppService<ProtoAPIService>, AppService<IRewardedVideoAds>,
                                    AppService<DialogService>, AppService<ILocalizationService>,
                                    AppService<GFAdsSwitches>>;
  WatchAdsService(ProtoAPIService* api, IRewardedVideoAds* ads, DialogService* dialogs, ILocalizationService* texts,
                  GFAdsSwitches* switches)
      : api_(api), ads_(ads), dialogs_(dialogs), texts_(texts), switches_(switches) {}

  engine::Task<bool> WatchAds(proto::AdRewardType type, engine::CancellationToken token);
  engine::Task<proto::AdRewardReserveResponse> Reserve(proto::AdRewardType type, engine::CancellationToken token = {});
  engine::Task<WatchAdsResult> WatchAdsImpl();
  engine::Task<void> ShowNoAdsDialog(engine::CancellationToken token);
  engine::Task<void> ShowAdsFailedDialog(engine::CancellationToken token);

 private:
  ProtoAPIService* api_;
  IRewardedVideoAds* ads_;
  DialogService* dialogs_;
  ILocalizationService* texts_;
  GFAdsSwitches* switches_;  // the debug pages' stand-ins for a network that has nothing or fails
  static engine::Task<void> ShowMessageDialog(DialogService* dialogs, ILocalizationService* texts, const char* titleKey,
                                              engine::CancellationToken token);
};

}  // namespace hv

#pragma once
// IRewardedVideoAds: the rewarded-video side of the advertisement facade. No ad network
// ships with this client: BindCoreBaseServices binds NoRewardedVideoAds, which never has a
// video ready and says so in the log. A network's adapter replaces that binding.
//
//   auto* ads = hv::ServiceLocator::Get<hv::IRewardedVideoAds>();
//   if (ads->HasRewardedVideoAd()) { auto shown = ads->ShowRewardedVideoAd({}); bool watched = co_await shown; }
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"

#include <optional>
#include <string>

namespace hv {

class IRewardedVideoAds : public virtual IServiceBase {
 public:
  virtual bool HasRewardedVideoAd() = 0;
  // Completes when the video closes: true when it was watched to its end.
  virtual engine::Task<bool> ShowRewardedVideoAd(std::optional<std::string> placement) = 0;
};

class NoRewardedVideoAds final : public Service<NoRewardedVideoAds>, public IRewardedVideoAds {
 public:
  bool HasRewardedVideoAd() override;
  engine::Task<bool> ShowRewardedVideoAd(std::optional<std::string> placement) override;
};

}  // namespace hv

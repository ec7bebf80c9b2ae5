#pragma once
// AdRewardStatusCacheService: the latest advertisement reward status of each kind
// (remaining count, daily limit), for the offers of the upgrade screens. Its creation
// starts one load of AdRewardStatusRequest, not awaited; each entry of the answer is
// stored under its kind (a later one replacing an earlier one), then IsInitialized
// becomes true. A failed load is logged and leaves the cache unloaded for the run; the
// replies that carry a status (upgrades, time reductions, ad gems) store theirs.
//
//   auto* ads = hv::ServiceLocator::Get<hv::AdRewardStatusCacheService>();
//   int stock = ads->GetAdRewardStatus(proto::ASSET_REDUCE_TIME).value_or({}).remainingcount();
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/QuarryKnights/QKPaymentService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include "qk-ad-reward.pb.h"

#include <map>
#include <memory>
#include <optional>

namespace hv {

class AdRewardStatusCacheService final : public Service<AdRewardStatusCacheService>, public IDisposable {
 public:
  using Dependencies = engine::Deps<AppService<QKPaymentService>>;
  // Starts loading the statuses.
  explicit AdRewardStatusCacheService(QKPaymentService* payments);

  bool IsInitialized() const { return state_->initialized; }
  std::optional<proto::AdRewardTypeStatus> GetAdRewardStatus(proto::AdRewardType type) const;
  void UpdateAdRewardStatus(const proto::AdRewardTypeStatus& status);

  void Dispose() override { lifetime_.Cancel(); }

 private:
  struct State {
    std::map<int, proto::AdRewardTypeStatus> statuses;
    bool initialized = false;
  };
  // Shared with the load, which ends with the service's lifetime token.
  static engine::Task<void> Load(QKPaymentService* payments, std::shared_ptr<State> state, engine::CancellationToken ct);

  std::shared_ptr<State> state_ = std::make_shared<State>();
  engine::CancellationTokenSource lifetime_;
};

}  // namespace hv

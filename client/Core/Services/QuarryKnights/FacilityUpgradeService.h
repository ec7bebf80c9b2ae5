#pragma once
// FacilityUpgradeService: the upgrade requests of a facility of the user's fortress
// island, named by its skyland slot (`modelId`), and what a successful reply changes on
// this side: the advertisement status cache, the displayed balances, the upgrade queue,
// and the facility record it publishes for the island to show. The server decides; the
// replies are applied as given.
//
//   auto* upgrades = hv::ServiceLocator::Get<hv::FacilityUpgradeService>();
//   upgrades->OnUpdateFacility().Subscribe([](const proto::UserFacility& f) { ... }).AddTo(this);
//   proto::UserFacilityUpgradeResponse reply = co_await upgrades->UpgradeAsync("skyland_castle", ct);
//
// Each call returns the response as the server gave it; a failed one (`success` false,
// its note shown by the API client) changes nothing here. Transport failures and a
// cancellation of `ct` or of the service's lifetime reach the caller. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/UpgradingStatusService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"

#include "qk-user-facility.pb.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hv {

class AdRewardStatusCacheService;

class FacilityUpgradeService final : public Service<FacilityUpgradeService>, public IDisposable {
 public:
  // The advertisement cache is made at the first reply that carries its status: made
  // with this service, it would fetch its status at the fortress's entry instead.
  using Dependencies = engine::Deps<AppService<ProtoAPIService>, AppService<QKUserDataService>,
                                    AppService<UpgradingStatusService>, DeferredAppService<AdRewardStatusCacheService>>;
  FacilityUpgradeService(ProtoAPIService* api, QKUserDataService* user, UpgradingStatusService* upgrading,
                         DeferredAppService<AdRewardStatusCacheService> adStatus)
      : api_(api), user_(user), upgrading_(upgrading), adStatus_(adStatus) {}

  engine::Task<proto::UserFacilityUpgradeResponse> UpgradeAsync(std::string modelId, engine::CancellationToken ct = {});
  // `expendCost`: the finish-now price shown; the server refuses one below its own.
  engine::Task<proto::UserFacilityUpgradeNowResponse> UpgradeNowAsync(std::string modelId, std::int32_t expendCost,
                                                                      engine::CancellationToken ct = {});
  // Sent after a watched advertisement of FACILITY_REDUCE_TIME, whose reservation it uses.
  engine::Task<proto::UserFacilityReduceTimeResponse> ReduceTimeAsync(std::string modelId,
                                                                      engine::CancellationToken ct = {});

  // The facility record of every successful reply that carries one.
  engine::Observable<proto::UserFacility> OnUpdateFacility() const { return updated_.AsObservable(); }

  void Apply(const proto::UserFacilityUpgradeResponse& reply);
  void Apply(const proto::UserFacilityUpgradeNowResponse& reply);
  void Apply(const proto::UserFacilityReduceTimeResponse& reply);

  void Dispose() override { lifetime_.Cancel(); }

 private:
  template <class Response>
  engine::Task<Response> SendAndApply(std::shared_ptr<google::protobuf::Message> request, engine::CancellationToken ct);

  ProtoAPIService* api_;
  QKUserDataService* user_;
  UpgradingStatusService* upgrading_;
  DeferredAppService<AdRewardStatusCacheService> adStatus_;
  engine::CancellationTokenSource lifetime_;
  engine::Subject<proto::UserFacility> updated_;
};

}  // namespace hv

#pragma once
// AssetUpgradeService: the upgrade requests of a held character or weapon, and what a
// successful reply changes on this side: the asset store, the advertisement status
// cache, the displayed balances and the upgrade queue. The server decides; the replies
// are applied as given (the finish-now price taken off the gems is the reply's).
//
//   auto* upgrades = hv::ServiceLocator::Get<hv::AssetUpgradeService>();
//   if (!upgrades->HasFreeWorker()) { /* the shortage dialog */ }
//   auto starting = upgrades->UpgradeAsync(asset.assetid(), ct);
//   proto::UserAssetUpgradeResponse reply = co_await starting;
//   if (reply.success()) heldExp = reply.userexp().after();
//
// Each call returns the response as the server gave it; a failed one (`success` false,
// its note shown by the API client) changes nothing here. Transport failures and a
// cancellation of `ct` or of the service's lifetime reach the caller. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/QuarryKnights/AdRewardStatusCacheService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/UpgradingStatusService.h"
#include "Core/Services/QuarryKnights/UserAssetService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include "qk-user-asset.pb.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hv {

class AssetUpgradeService final : public Service<AssetUpgradeService>, public IDisposable {
 public:
  using Dependencies =
      engine::Deps<AppService<ProtoAPIService>, AppService<QKUserDataService>, AppService<UserAssetService>,
                   AppService<AdRewardStatusCacheService>, AppService<UpgradingStatusService>>;
  AssetUpgradeService(ProtoAPIService* api, QKUserDataService* user, UserAssetService* assets,
                      AdRewardStatusCacheService* adStatus, UpgradingStatusService* upgrading)
      : api_(api), user_(user), assets_(assets), adStatus_(adStatus), upgrading_(upgrading) {}

  // An upgrade starts only with a free worker (the displayed pair).
  bool HasFreeWorker() const;

  engine::Task<proto::UserAssetUpgradeResponse> UpgradeAsync(std::string assetId, engine::CancellationToken ct = {});
  // `expendCost`: the finish-now price shown; the server refuses one below its own.
  engine::Task<proto::UserAssetUpgradeNowResponse> UpgradeNowAsync(std::string assetId, std::int32_t expendCost,
                                                                   engine::CancellationToken ct = {});
  // Sent after a watched advertisement of ASSET_REDUCE_TIME, whose reservation it uses.
  engine::Task<proto::UserAssetUpgradeReduceTimeResponse> ReduceTimeAsync(std::string assetId,
                                                                          engine::CancellationToken ct = {});

  // What the calls do with a successful reply.
  void ApplyUpgrade(const proto::UserAssetUpgradeResponse& reply);
  void ApplyUpgradeNow(const proto::UserAssetUpgradeNowResponse& reply);
  void ApplyReduceTime(const proto::UserAssetUpgradeReduceTimeResponse& reply);

  // Ends the requests in flight: a reply that arrives after the app's services are gone
  // is applied to nothing.
  void Dispose() override { lifetime_.Cancel(); }

 private:
  // Static so the frame holds no `this` across the wait; `self` is touched only
  // once `lifetime` (cancelled by Dispose, before the service goes) has held.
  template <class Response>
  static engine::Task<Response> SendAndApply(ProtoAPIService* api, AssetUpgradeService* self,
                                             std::shared_ptr<google::protobuf::Message> request,
                                             engine::CancellationToken ct, engine::CancellationToken lifetime,
                                             void (AssetUpgradeService::*apply)(const Response&));

  ProtoAPIService* api_;
  QKUserDataService* user_;
  UserAssetService* assets_;
  AdRewardStatusCacheService* adStatus_;
  UpgradingStatusService* upgrading_;
  engine::CancellationTokenSource lifetime_;
};

}  // namespace hv

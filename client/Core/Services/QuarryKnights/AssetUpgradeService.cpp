/*
 * Sends the three upgrade requests and carries a successful reply over into the stores that this
 * side displays. The public calls only fill a request and pass it to SendAndApply together with a
 * member function pointer; that shared coroutine waits, checks for cancellation and calls the
 * matching Apply method. The Apply methods hand on what the server reports and calculate nothing
 * beyond the sign of the gem price.
 */
#include "Core/Services/QuarryKnights/AssetUpgradeService.h"

#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/QuarryKnights/AdRewardStatusCacheService.h"
#include "Core/Services/QuarryKnights/QKBattleData.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/UpgradingStatusService.h"
#include "Core/Services/QuarryKnights/UserAssetService.h"

namespace hv {

bool AssetUpgradeService::HasFreeWorker() const {
  // `first` is the number of free workers and `second` the total: {2, 2} becomes {1, 2} once one
  // upgrade runs.
  return user_->Worker().Value().first >= 1;
}

// The template is defined in this source file, which suffices while its callers are here as well.
template <class Response>
engine::Task<Response> AssetUpgradeService::SendAndApply(ProtoAPIService* api, AssetUpgradeService* self,
                                                        std::shared_ptr<google::protobuf::Message> request,
                                                        engine::CancellationToken ct,
                                                        engine::CancellationToken lifetime,
                                                        void (AssetUpgradeService::*apply)(const Response&)) {
  // Either token ends the request. The linked source and the shared request live in the coroutine
  // frame, so both last until the reply is in.
  const auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, lifetime);
  auto sent = api->RequestAsync<Response>(*request, linked.Token());
  Response reply = co_await sent;
  // `self` may be gone if the wait outlasted the service, so this check has to come before the
  // first use of it, even when a reply did arrive.
  lifetime.ThrowIfCancellationRequested();
  if (reply.success()) (self->*apply)(reply);
  co_return reply;
}

engine::Task<proto::UserAssetUpgradeResponse> AssetUpgradeService::UpgradeAsync(std::string assetId,
                                                                                 engine::CancellationToken ct) {
  auto request = std::make_shared<proto::UserAssetUpgradeRequest>();
  request->set_assetid(std::move(assetId));
  return SendAndApply<proto::UserAssetUpgradeResponse>(api_, this, std::move(request), std::move(ct), lifetime_.Token(),
                                                       &AssetUpgradeService::ApplyUpgrade);
}

engine::Task<proto::UserAssetUpgradeNowResponse> AssetUpgradeService::UpgradeNowAsync(std::string assetId,
                                                                                      std::int32_t expendCost,
                                                                                      engine::CancellationToken ct) {
  auto request = std::make_shared<proto::UserAssetUpgradeNowRequest>();
  request->set_assetid(std::move(assetId));
  request->set_expendcost(expendCost);
  return SendAndApply<proto::UserAssetUpgradeNowResponse>(api_, this, std::move(request), std::move(ct), lifetime_.Token(),
                                                          &AssetUpgradeService::ApplyUpgradeNow);
}

engine::Task<proto::UserAssetUpgradeReduceTimeResponse> AssetUpgradeService::ReduceTimeAsync(
    std::string assetId, engine::CancellationToken ct) {
  auto request = std::make_shared<proto::UserAssetUpgradeReduceTimeRequest>();
  request->set_assetid(std::move(assetId));
  return SendAndApply<proto::UserAssetUpgradeReduceTimeResponse>(api_, this, std::move(request), std::move(ct),
                                                                 lifetime_.Token(), &AssetUpgradeService::ApplyReduceTime);
}

void AssetUpgradeService::ApplyUpgrade(const proto::UserAssetUpgradeResponse& reply) {
  if (reply.has_asset()) assets_->UpdateUserAsset(reply.asset());
  if (reply.has_adstatus()) adStatus_->UpdateAdRewardStatus(reply.adstatus());
  if (reply.has_consumedcost()) {
    // The amount is added as it comes, so a cost has to arrive as a negative number, unlike
    // `expendcost` below, which is negated here.
    user_->AddResource(
        QKBattleData::ToQKResourceType(reply.consumedcost().currency()), reply.consumedcost().amount());
  }
  if (reply.has_upgradingstatus()) {
    upgrading_->UpdateUpgradingStatus(reply.upgradingstatus());
  }
}

void AssetUpgradeService::ApplyUpgradeNow(const proto::UserAssetUpgradeNowResponse& reply) {
  if (reply.has_asset()) assets_->UpdateUserAsset(reply.asset());
  // A price of 1 takes 100 gems to 99; a reply that leaves the price out reads as 0 and takes
  // nothing.
  user_->AddGems(-reply.expendcost());
  if (reply.has_upgradingstatus()) {
    upgrading_->UpdateUpgradingStatus(reply.upgradingstatus());
  }
}

void AssetUpgradeService::ApplyReduceTime(const proto::UserAssetUpgradeReduceTimeResponse& reply) {
  if (reply.has_asset()) assets_->UpdateUserAsset(reply.asset());
  if (reply.has_adstatus()) adStatus_->UpdateAdRewardStatus(reply.adstatus());
  if (reply.has_upgradingstatus()) {
    upgrading_->UpdateUpgradingStatus(reply.upgradingstatus());
  }
}

}  // namespace hv

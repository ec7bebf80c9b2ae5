/*
 * Sends the three asset upgrade requests (start, finish now, shorten the time) and spreads each
 * successful reply over the local services. Every request follows the same path: build the
 * message, await the reply, apply it if the server reports success, and return it to the caller
 * either way. The Apply methods hold no state of their own; they pass the parts of the reply on to
 * the asset, ad status, user data and upgrading status services.
 */
#include "Core/Service/QK/AssetUpgradeService.h"

#include "Core/Service/Network/ProtoAPIService.h"
#include "Core/Service/QK/AdRewardStatusCacheService.h"
#include "Core/Service/QK/QKBattleData.h"
#include "Core/Service/QK/QKUserDataService.h"
#include "Core/Service/QK/UpgradingStatusService.h"
#include "Core/Service/QK/UserAssetService.h"

namespace hv {

bool AssetUpgradeService::HasFreeWorker() const {
  return ServiceLocator::Get<QKUserDataService>()->Worker().Value().first >= 1;
}

// The by-value assetId lives in the coroutine's frame, so the caller's string need not outlive the
// call and the text can be moved into the request.
engine::Task<proto::UserAssetUpgradeResponse> AssetUpgradeService::UpgradeAsync(std::string assetId,
                                                                                 engine::CancellationToken ct) {
  proto::UserAssetUpgradeRequest request;
  request.set_assetid(std::move(assetId));
  auto sent = ServiceLocator::Get<ProtoAPIService>()->RequestAsync<proto::UserAssetUpgradeResponse>(request, ct);
  proto::UserAssetUpgradeResponse reply = co_await sent;
  // An unsuccessful reply changes no local data, and the caller must check success() itself. An
  // exception from the await leaves before this point, so nothing is applied then either.
  if (reply.success()) ApplyUpgrade(reply);
  co_return reply;
}

engine::Task<proto::UserAssetUpgradeNowResponse> AssetUpgradeService::UpgradeNowAsync(std::string assetId,
                                                                                      std::int32_t expendCost,
                                                                                      engine::CancellationToken ct) {
  proto::UserAssetUpgradeNowRequest request;
  request.set_assetid(std::move(assetId));
  request.set_expendcost(expendCost);
  auto sent = ServiceLocator::Get<ProtoAPIService>()->RequestAsync<proto::UserAssetUpgradeNowResponse>(request, ct);
  proto::UserAssetUpgradeNowResponse reply = co_await sent;
  // Applied before the return, so a caller that awaits the task resumes with the local services
  // already updated.
  if (reply.success()) ApplyUpgradeNow(reply);
  co_return reply;
}

engine::Task<proto::UserAssetUpgradeReduceTimeResponse> AssetUpgradeService::ReduceTimeAsync(
    std::string assetId, engine::CancellationToken ct) {
  proto::UserAssetUpgradeReduceTimeRequest request;
  request.set_assetid(std::move(assetId));
  auto sent =
      ServiceLocator::Get<ProtoAPIService>()->RequestAsync<proto::UserAssetUpgradeReduceTimeResponse>(request, ct);
  proto::UserAssetUpgradeReduceTimeResponse reply = co_await sent;
  if (reply.success()) ApplyReduceTime(reply);
  co_return reply;
}

void AssetUpgradeService::ApplyUpgrade(const proto::UserAssetUpgradeResponse& reply) {
  // Each part is optional in the reply; a missing one leaves its service as it was instead of
  // overwriting it with an empty message.
  if (reply.has_asset()) ServiceLocator::Get<UserAssetService>()->UpdateUserAsset(reply.asset());
  if (reply.has_adstatus()) ServiceLocator::Get<AdRewardStatusCacheService>()->UpdateAdRewardStatus(reply.adstatus());
  if (reply.has_consumedcost()) {
    ServiceLocator::Get<QKUserDataService>()->AddResource(
        QKBattleData::ToQKResourceType(reply.consumedcost().currency()), reply.consumedcost().amount());
  }
  if (reply.has_upgradingstatus()) {
    ServiceLocator::Get<UpgradingStatusService>()->UpdateUpgradingStatus(reply.upgradingstatus());
  }
}

void AssetUpgradeService::ApplyUpgradeNow(const proto::UserAssetUpgradeNowResponse& reply) {
  if (reply.has_asset()) ServiceLocator::Get<UserAssetService>()->UpdateUserAsset(reply.asset());
  // The charge comes from the reply, not from the expendCost the caller sent: a reply of 30 passes
  // -30. It has no presence check, and an unset number reads as 0, which passes 0.
  ServiceLocator::Get<QKUserDataService>()->AddGems(-reply.expendcost());
  if (reply.has_upgradingstatus()) {
    ServiceLocator::Get<UpgradingStatusService>()->UpdateUpgradingStatus(reply.upgradingstatus());
  }
}

// Unlike the other two, this reply carries no cost to book, so neither resources nor gems are
// touched.
void AssetUpgradeService::ApplyReduceTime(const proto::UserAssetUpgradeReduceTimeResponse& reply) {
  if (reply.has_asset()) ServiceLocator::Get<UserAssetService>()->UpdateUserAsset(reply.asset());
  if (reply.has_adstatus()) ServiceLocator::Get<AdRewardStatusCacheService>()->UpdateAdRewardStatus(reply.adstatus());
  if (reply.has_upgradingstatus()) {
    ServiceLocator::Get<UpgradingStatusService>()->UpdateUpgradingStatus(reply.upgradingstatus());
  }
}

}  // namespace hv

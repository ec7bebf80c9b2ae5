#include "Core/Services/QuarryKnights/AssetUpgradeService.h"

#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/QuarryKnights/AdRewardStatusCacheService.h"
#include "Core/Services/QuarryKnights/QKBattleData.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/UpgradingStatusService.h"
#include "Core/Services/QuarryKnights/UserAssetService.h"

namespace hv {

bool AssetUpgradeService::HasFreeWorker() const {
  return ServiceLocator::Get<QKUserDataService>()->Worker().Value().first >= 1;
}

template <class Response>
engine::Task<Response> AssetUpgradeService::SendAndApply(std::shared_ptr<google::protobuf::Message> request,
                                                        engine::CancellationToken ct,
                                                        engine::CancellationToken lifetime,
                                                        void (*apply)(const Response&)) {
  const auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, lifetime);
  auto sent = ServiceLocator::Get<ProtoAPIService>()->RequestAsync<Response>(*request, linked.Token());
  Response reply = co_await sent;
  lifetime.ThrowIfCancellationRequested();
  if (reply.success()) apply(reply);
  co_return reply;
}

engine::Task<proto::UserAssetUpgradeResponse> AssetUpgradeService::UpgradeAsync(std::string assetId,
                                                                                 engine::CancellationToken ct) {
  auto request = std::make_shared<proto::UserAssetUpgradeRequest>();
  request->set_assetid(std::move(assetId));
  return SendAndApply<proto::UserAssetUpgradeResponse>(std::move(request), std::move(ct), lifetime_.Token(),
                                                       &ApplyUpgrade);
}

engine::Task<proto::UserAssetUpgradeNowResponse> AssetUpgradeService::UpgradeNowAsync(std::string assetId,
                                                                                      std::int32_t expendCost,
                                                                                      engine::CancellationToken ct) {
  auto request = std::make_shared<proto::UserAssetUpgradeNowRequest>();
  request->set_assetid(std::move(assetId));
  request->set_expendcost(expendCost);
  return SendAndApply<proto::UserAssetUpgradeNowResponse>(std::move(request), std::move(ct), lifetime_.Token(),
                                                          &ApplyUpgradeNow);
}

engine::Task<proto::UserAssetUpgradeReduceTimeResponse> AssetUpgradeService::ReduceTimeAsync(
    std::string assetId, engine::CancellationToken ct) {
  auto request = std::make_shared<proto::UserAssetUpgradeReduceTimeRequest>();
  request->set_assetid(std::move(assetId));
  return SendAndApply<proto::UserAssetUpgradeReduceTimeResponse>(std::move(request), std::move(ct),
                                                                 lifetime_.Token(), &ApplyReduceTime);
}

void AssetUpgradeService::ApplyUpgrade(const proto::UserAssetUpgradeResponse& reply) {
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
  ServiceLocator::Get<QKUserDataService>()->AddGems(-reply.expendcost());
  if (reply.has_upgradingstatus()) {
    ServiceLocator::Get<UpgradingStatusService>()->UpdateUpgradingStatus(reply.upgradingstatus());
  }
}

void AssetUpgradeService::ApplyReduceTime(const proto::UserAssetUpgradeReduceTimeResponse& reply) {
  if (reply.has_asset()) ServiceLocator::Get<UserAssetService>()->UpdateUserAsset(reply.asset());
  if (reply.has_adstatus()) ServiceLocator::Get<AdRewardStatusCacheService>()->UpdateAdRewardStatus(reply.adstatus());
  if (reply.has_upgradingstatus()) {
    ServiceLocator::Get<UpgradingStatusService>()->UpdateUpgradingStatus(reply.upgradingstatus());
  }
}

}  // namespace hv

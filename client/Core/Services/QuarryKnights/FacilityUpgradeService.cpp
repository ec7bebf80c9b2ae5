/*
 * Sends the upgrade, finish-now and reduce-time requests for a facility and carries each
 * successful reply over to the client's other services. The public calls only fill in a request.
 * SendAndApply waits for the answer and picks the Apply overload by the reply's type. Each Apply
 * settles advertisement status or balances first, then publishes the facility record, and hands
 * over the queue state last.
 */
#include "Core/Services/QuarryKnights/FacilityUpgradeService.h"

#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/QuarryKnights/AdRewardStatusCacheService.h"
#include "Core/Services/QuarryKnights/QKBattleData.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/UpgradingStatusService.h"

namespace hv {

// The coroutine frame owns `request` through the shared_ptr, so the message passed on as
// `*request` stays alive until the wait ends.
template <class Response>
engine::Task<Response> FacilityUpgradeService::SendAndApply(std::shared_ptr<google::protobuf::Message> request,
                                                            engine::CancellationToken ct) {
  // The service outlives its callers' waits; its lifetime ends with the app's services.
  const engine::CancellationToken lifetime = lifetime_.Token();
  // Either side can end the wait: the caller through `ct`, or Dispose() through `lifetime_`.
  const auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, lifetime);
  auto sent = api_->RequestAsync<Response>(*request, linked.Token());
  Response reply = co_await sent;
  // Checks the local copy of the token, so no member is read before the service is known to be
  // still in use. `ct` is not checked again: once a successful reply has arrived, it is applied
  // even if the caller has just cancelled.
  lifetime.ThrowIfCancellationRequested();
  if (reply.success()) Apply(reply);
  co_return reply;
}

// Not a coroutine itself: it moves `modelId` into the request and returns SendAndApply's task, so
// nothing here has to outlive the call. The two calls below work the same way.
engine::Task<proto::UserFacilityUpgradeResponse> FacilityUpgradeService::UpgradeAsync(std::string modelId,
                                                                                       engine::CancellationToken ct) {
  auto request = std::make_shared<proto::UserFacilityUpgradeRequest>();
  request->set_modelid(std::move(modelId));
  return SendAndApply<proto::UserFacilityUpgradeResponse>(std::move(request), std::move(ct));
}

engine::Task<proto::UserFacilityUpgradeNowResponse> FacilityUpgradeService::UpgradeNowAsync(
    std::string modelId, std::int32_t expendCost, engine::CancellationToken ct) {
  auto request = std::make_shared<proto::UserFacilityUpgradeNowRequest>();
  request->set_modelid(std::move(modelId));
  request->set_expendcost(expendCost);
  return SendAndApply<proto::UserFacilityUpgradeNowResponse>(std::move(request), std::move(ct));
}

engine::Task<proto::UserFacilityReduceTimeResponse> FacilityUpgradeService::ReduceTimeAsync(
    std::string modelId, engine::CancellationToken ct) {
  auto request = std::make_shared<proto::UserFacilityReduceTimeRequest>();
  request->set_modelid(std::move(modelId));
  return SendAndApply<proto::UserFacilityReduceTimeResponse>(std::move(request), std::move(ct));
}

void FacilityUpgradeService::Apply(const proto::UserFacilityUpgradeResponse& reply) {
  // An unset protobuf message field reads as a default instance, so without the has_ checks an
  // absent part would be applied as an empty record.
  if (reply.has_adstatus()) adStatus_->UpdateAdRewardStatus(reply.adstatus());
  if (reply.has_consumedcost()) {
    // The amount is added with the sign the server gave it. A currency name outside the known list
    // arrives as QKResourceType::None.
    user_->AddResource(
        QKBattleData::ToQKResourceType(reply.consumedcost().currency()), reply.consumedcost().amount());
  }
  if (reply.has_facility()) updated_.OnNext(reply.facility());
  if (reply.has_upgradingstatus()) {
    upgrading_->UpdateUpgradingStatus(reply.upgradingstatus());
  }
}

void FacilityUpgradeService::Apply(const proto::UserFacilityUpgradeNowResponse& reply) {
  // The price charged is the reply's, not the one the caller sent. It is positive, hence the
  // negation; an unset price reads as 0 and leaves the gems as they are.
  user_->AddGems(-reply.expendcost());
  if (reply.has_facility()) updated_.OnNext(reply.facility());
  if (reply.has_upgradingstatus()) {
    upgrading_->UpdateUpgradingStatus(reply.upgradingstatus());
  }
}

// No balance changes in this overload; the advertisement status takes the place of a price.
void FacilityUpgradeService::Apply(const proto::UserFacilityReduceTimeResponse& reply) {
  if (reply.has_adstatus()) adStatus_->UpdateAdRewardStatus(reply.adstatus());
  if (reply.has_facility()) updated_.OnNext(reply.facility());
  if (reply.has_upgradingstatus()) {
    upgrading_->UpdateUpgradingStatus(reply.upgradingstatus());
  }
}

}  // namespace hv

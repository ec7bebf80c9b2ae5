/*
 * Loads the statuses once in the background and answers lookups from the map they are stored in.
 * The load works on a shared state instead of on the service, so the memory it writes to stays
 * alive as long as the coroutine does.
 */
#include "Core/Services/QuarryKnights/AdRewardStatusCacheService.h"

#include "Core/Services/QuarryKnights/QKPaymentService.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

namespace hv {

AdRewardStatusCacheService::AdRewardStatusCacheService(QKPaymentService* payments) {
  Load(payments, state_, lifetime_.Token()).Forget();
}

engine::Task<void> AdRewardStatusCacheService::Load(QKPaymentService* payments, std::shared_ptr<State> state,
                                                 engine::CancellationToken ct) {
  try {
    auto fetching = payments->GetAdRewardStatusAsync(ct);
    const proto::AdRewardStatusResponse response = co_await fetching;
    for (const auto& status : response.adstatuses()) state->statuses[status.adrewardtype()] = status;
    state->initialized = true;
  } catch (const engine::OperationCanceledException&) {
    // Passed on ahead of the general handler, so ending the service does not log a failed load.
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("ad reward status: not loaded: {}", e.what());
  }
}

std::optional<proto::AdRewardTypeStatus> AdRewardStatusCacheService::GetAdRewardStatus(proto::AdRewardType type) const {
  auto it = state_->statuses.find(type);
  if (it == state_->statuses.end()) return std::nullopt;
  return it->second;
}

void AdRewardStatusCacheService::UpdateAdRewardStatus(const proto::AdRewardTypeStatus& status) {
  state_->statuses[status.adrewardtype()] = status;
}

}  // namespace hv

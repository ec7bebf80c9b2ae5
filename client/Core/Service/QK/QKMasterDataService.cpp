#include "Core/Service/QK/QKMasterDataService.h"

#include "Core/Service/Network/ProtoAPIService.h"

namespace hv {

engine::Task<void> QKMasterDataService::GetAndCacheMasterData() {
  proto::MasterInitialGetRequest request;
  engine::Task<proto::MasterInitialGetResponse> requesting =
      ServiceLocator::Get<ProtoAPIService>()->RequestAsync<proto::MasterInitialGetResponse>(request);
  proto::MasterInitialGetResponse response = co_await requesting;
  // The service lives as long as the app; fetched again it may be a new instance.
  ServiceLocator::Get<QKMasterDataService>()->SetMasterData(std::move(response));
}

std::int32_t QKMasterDataService::LevelForExp(std::int32_t exp) const {
  std::int32_t level = 1;
  if (!masterData_) return level;
  for (const auto& entry : masterData_->levels()) {
    if (entry.requiredexp() <= exp && entry.level() > level) level = entry.level();
  }
  return level;
}

}  // namespace hv

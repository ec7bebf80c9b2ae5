/*
 * Picks the model entries out of the cache list and deletes those with the oldest timestamps until
 * 30 remain.
 */
#include "Core/Services/Cache/CacheServiceExtensions.h"

#include <algorithm>

namespace hv {

std::vector<std::shared_ptr<MetaData>> CacheServiceExtensions::GetModelMetaDataArray(const CacheService& service) {
  std::vector<std::shared_ptr<MetaData>> models;
  for (const auto& entry : service.GetCacheDataList().MetaDataList) {
    if (entry->Type == "ModelMetaData" || entry->Type == "SubModelsMasterData") models.push_back(entry);
  }
  return models;
}

engine::Task<void> CacheServiceExtensions::DeleteOldModelData(CacheService* service) {
  // Works on its own array of pointers, since DeleteCache changes the service's list during the
  // loop.
  std::vector<std::shared_ptr<MetaData>> models = GetModelMetaDataArray(*service);
  if (models.size() < KeptModelCount) co_return;
  std::stable_sort(models.begin(), models.end(),
                   [](const auto& a, const auto& b) { return a->Timestamp < b->Timestamp; });
  // The addition stands on the left to avoid an unsigned wrap: 35 models delete indexes 0 to 4,
  // and 30 delete none.
  for (size_t i = 0; i + KeptModelCount < models.size(); ++i) {
    auto drop = service->DeleteCache(models[i]);
    co_await drop;
  }
}

}  // namespace hv

#pragma once
// CacheServiceExtensions: the model entries of the file cache and their eviction.

#include "Core/Services/Cache/CacheService.h"

#include <memory>
#include <vector>

namespace hv {

class CacheServiceExtensions {
 public:
  static constexpr size_t KeptModelCount = 30;

  // The entries of type "ModelMetaData" or "SubModelsMasterData", in list order.
  static std::vector<std::shared_ptr<MetaData>> GetModelMetaDataArray(const CacheService& service);
  // Deletes the least recently used model files beyond the 30 newest, one after another.
  static engine::Task<void> DeleteOldModelData(CacheService* service);
};

}  // namespace hv

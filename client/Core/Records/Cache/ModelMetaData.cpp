/*
 * Fills in a model's cache entry, taking the local path from RemotePath because uri has already
 * been moved from.
 */
#include "Core/Records/Cache/ModelMetaData.h"

#include "Core/Records/Cache/CacheLocalPath.h"

namespace hv {

ModelMetaData::ModelMetaData(std::string uri, int64_t updateTime, int32_t timestamp) : MetaData(std::move(uri), updateTime) {
  Type = "ModelMetaData";
  Timestamp = timestamp;
  LocalPath = CacheLocalPath::ForModel(RemotePath);
}

}  // namespace hv

#pragma once
// ModelMetaData: the cache entry of a world model, stored below "cache/model/" in a
// folder named after the model's address.

#include "Core/Records/Cache/MetaData.h"

namespace hv {

class ModelMetaData : public MetaData {
 public:
  ModelMetaData() { Type = "ModelMetaData"; }
  // From a model's address and update time (the model records pass their `Uri` and
  // `UpdateTime`) and the entry's timestamp. `LocalPath` stays empty when the address
  // cannot be mapped safely into the cache folder, and the cache then refuses it.
  ModelMetaData(std::string uri, int64_t updateTime, int32_t timestamp);
};

}  // namespace hv

#pragma once
// CacheDataList: the ordered entries of the file cache, as mirrored in "cacheDataList.data";
// least recently written or used first.

#include "Core/Records/Cache/IJsonDeserializable.h"
#include "Core/Records/Cache/MetaData.h"

#include <memory>
#include <vector>

namespace hv {

class CacheDataList : public IJsonDeserializable {
 public:
  void Clear() { MetaDataList.clear(); }
  // Replaces the content with the entries of the list file's JSON text; throws for bad
  // JSON or an entry that lacks a key.
  void FromJsonOverride(std::string_view json) override;

  std::vector<std::shared_ptr<MetaData>> MetaDataList;
};
HV_RECORD(CacheDataList, MetaDataList)

}  // namespace hv

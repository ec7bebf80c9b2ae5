#pragma once
// AvatarItemMetaData: the cache entry of an avatar item's attachment file; it has no local path.

#include "Core/Records/Cache/MetaData.h"

namespace hv {

class AvatarItemMetaData : public MetaData {
 public:
  AvatarItemMetaData() { Type = "AvatarItemMetaData"; }
  explicit AvatarItemMetaData(std::string filePath) : MetaData(std::move(filePath), 0) { Type = "AvatarItemMetaData"; }
};

}  // namespace hv

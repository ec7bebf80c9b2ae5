#pragma once
// AvatarThumbnailMetaData: the cache entry of an avatar thumbnail, whose local copy lies
// outside the cache folder (the persistent data directory, "/", its thumbnail path).

#include "Core/Records/Cache/MetaData.h"

namespace hv {

class AvatarThumbnailMetaData : public MetaData {
 public:
  AvatarThumbnailMetaData() { Type = "AvatarThumbnailMetaData"; }
  // From a thumbnail's remote address and local path (the thumbnail master data passes both).
  AvatarThumbnailMetaData(std::string remotePath, std::string localPath) : MetaData(std::move(remotePath), 0) {
    Type = "AvatarThumbnailMetaData";
    LocalPath = std::move(localPath);
  }
};

}  // namespace hv

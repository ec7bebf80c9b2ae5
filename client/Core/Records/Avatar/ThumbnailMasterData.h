#pragma once
// ThumbnailMasterData: where an avatar's thumbnail lies on the content server and in
// the persistent data folder, and the cache entry that downloads it.
//
//   auto thumb = skin.GetThumbnailMasterData(false, "256");
//   thumb.GetRemoteUri();    // ServiceLocator::Get<Avatar::Constants>()->RemoteUrlPrefix() + thum_path
//
// Main thread only (the prefixes are process-wide state).

#include "Core/Records/Cache/ICacheable.h"

#include <string>

namespace hv {

class ThumbnailMasterData : public ICacheable {
 public:
  ThumbnailMasterData(std::string thumPath, bool isUserResource)
      : thum_path(std::move(thumPath)), isUserResource(isUserResource) {}

  // Below the user-resource storage when isUserResource, else the resource storage.
  std::string GetRemoteUri() const;
  std::string GetLocalPath() const;
  // "file://" and the local path.
  std::string GetLocalUri() const;
  std::shared_ptr<MetaData> CreateMetaData() const override;

  std::string thum_path;
  bool isUserResource;
};

}  // namespace hv

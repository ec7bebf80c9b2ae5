/*
 * Joins thum_path to a remote or local prefix and packs both results into a cache entry.
 */
#include "Core/Records/Avatar/ThumbnailMasterData.h"

#include "Core/Records/Avatar/Constants.h"
#include "Core/Records/Cache/AvatarThumbnailMetaData.h"

namespace hv {

std::string ThumbnailMasterData::GetRemoteUri() const {
  const auto* prefixes = ServiceLocator::Get<Avatar::Constants>();
  return (isUserResource ? prefixes->RemoteUserDataUrlPrefix() : prefixes->RemoteUrlPrefix()) + thum_path;
}

std::string ThumbnailMasterData::GetLocalPath() const { return Avatar::Constants::LocalUrlPrefix() + thum_path; }

std::string ThumbnailMasterData::GetLocalUri() const {
  return std::string(Avatar::Constants::LocalProtocol) + GetLocalPath();
}

std::shared_ptr<MetaData> ThumbnailMasterData::CreateMetaData() const {
  // The entry takes the plain path, without the file protocol. Its Version is 0, so entries made
  // here match each other in IsValid.
  return std::make_shared<AvatarThumbnailMetaData>(GetRemoteUri(), GetLocalPath());
}

}  // namespace hv

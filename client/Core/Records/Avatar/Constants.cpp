/*
 * Builds prefixes ending in "/", so callers append relative paths directly.
 */
#include "Core/Records/Avatar/Constants.h"

#include "engine/App/Application.h"

namespace hv::Avatar {

std::string Constants::LocalUrlPrefix() {
  // The generic form uses forward slashes on every platform, which file addresses need.
  return engine::Application::Instance().PersistentDataPath().generic_string() + "/";
}

void Constants::SetResourceStorageDomain(std::string_view resourceStorage) {
  remotePrefix_ = std::string(resourceStorage) + "/";
}

void Constants::SetUserResourceStorageDomain(std::string_view userResourceStorage) {
  remoteUserDataPrefix_ = std::string(userResourceStorage) + "/";
}

}  // namespace hv::Avatar

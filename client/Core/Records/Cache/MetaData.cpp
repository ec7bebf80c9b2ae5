/*
 * Builds the download address, adding the current local time to everything but "blob:" addresses.
 */
#include "Core/Records/Cache/MetaData.h"

#include <ctime>

namespace hv {

std::string MetaData::RemotePathWithCacheBuster() const {
  if (RemotePath.starts_with("blob:")) return RemotePath;
  return RemotePath + AdditionalURIWord();
}

std::string MetaData::AdditionalURIWord() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  // Fourteen digits and the closing NUL take 15 of the 16 bytes.
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return std::string("?hoge=") + text;
}

}  // namespace hv

#pragma once
// MetaData: one entry of the file cache (remote address, local copy, version, last use,
// kind); the entry kinds derive from it and are told apart by `Type`.

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <string>

namespace hv {

class MetaData {
 public:
  MetaData() = default;
  MetaData(std::string remotePath, int64_t version) : Version(version), RemotePath(std::move(remotePath)) {}
  virtual ~MetaData() = default;

  // Every kind compares versions alone: a version change is the one reason to fetch again.
  virtual bool IsValid(const MetaData& newMetaData) const { return Version == newMetaData.Version; }

  // The remote address with a time suffix that gets past intermediate caches; "blob:"
  // addresses are local to the device and are taken as they are.
  std::string RemotePathWithCacheBuster() const;
  // "?hoge=" and the device's local date and time as yyyyMMddHHmmss.
  static std::string AdditionalURIWord();

  int64_t Version = 0;
  std::string LocalPath;
  std::string RemotePath;
  int32_t Timestamp = 0;
  std::string Type;
};
HV_RECORD(MetaData, Version, LocalPath, RemotePath, Timestamp, Type)

}  // namespace hv

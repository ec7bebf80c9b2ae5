#pragma once
// The repository's readers of the two remote sources: each read fetches the source's
// wrapper service from the locator and hands it the key and the default.

#include "RemoteConfig/IConfigReader.h"

namespace hv {

class PrimaryRemoteConfigReader : public IConfigReader {
 public:
  bool GetBool(const std::string& key, bool defaultValue) override;
  int32_t GetInt(const std::string& key, int32_t defaultValue) override;
  std::string GetString(const std::string& key, const std::string& defaultValue) override;
};

class AnalyticsRemoteConfigReader : public IConfigReader {
 public:
  bool GetBool(const std::string& key, bool defaultValue) override;
  int32_t GetInt(const std::string& key, int32_t defaultValue) override;
  std::string GetString(const std::string& key, const std::string& defaultValue) override;
};

}  // namespace hv

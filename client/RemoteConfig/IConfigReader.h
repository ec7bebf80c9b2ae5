#pragma once
// IConfigReader: typed reads of a configuration key with the value to use when the
// reader has none.

#include <cstdint>
#include <string>

namespace hv {

class IConfigReader {
 public:
  virtual ~IConfigReader() = default;
  virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
  virtual int32_t GetInt(const std::string& key, int32_t defaultValue) = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
};

}  // namespace hv

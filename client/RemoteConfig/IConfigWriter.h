#pragma once
// IConfigWriter: typed writes of a configuration key.

#include <cstdint>
#include <string>

namespace hv {

class IConfigWriter {
 public:
  virtual ~IConfigWriter() = default;
  virtual void SetBool(const std::string& key, bool value) = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
};

}  // namespace hv

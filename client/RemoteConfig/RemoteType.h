#pragma once
// RemoteType: where a configuration key is read from.

#include <cstdint>
#include <string>

namespace hv {

enum class RemoteType : int32_t {
  Local = 0,      // the key's local override, else its built-in default
  Primary = 1,    // the primary remote-configuration service
  Analytics = 2,  // the analytics service's remote configuration
};

inline std::string RemoteTypeName(RemoteType type) {
  switch (type) {
    case RemoteType::Local:
      return "Local";
    case RemoteType::Primary:
      return "Primary";
    case RemoteType::Analytics:
      return "Analytics";
  }
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace hv

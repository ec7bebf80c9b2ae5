#pragma once
// HVRemoteConfigException: a configuration key that no settings group defines.

#include "Base/HVException.h"

#include <string>

namespace hv {

class HVRemoteConfigException : public HVException {
 public:
  explicit HVRemoteConfigException(const std::string& key)
      : HVException("Remote Config Key (" + key + ") does not exist.") {}
};

}  // namespace hv

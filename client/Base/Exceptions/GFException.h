#pragma once
// GFException: the game framework's own exception.

#include "Base/HVCoreException.h"

namespace hv {

class GFException : public HVCoreException {
 public:
  GFException() = default;
  explicit GFException(std::string message) : HVCoreException(std::move(message)) {}
};

}  // namespace hv

#pragma once
// HVCoreException: the exception of the framework's core libraries.

#include "Base/HVException.h"

namespace hv {

class HVCoreException : public HVException {
 public:
  HVCoreException() = default;
  explicit HVCoreException(std::string message) : HVException(std::move(message)) {}
};

}  // namespace hv

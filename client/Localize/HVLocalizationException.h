#pragma once
// HVLocalizationException: a language table could not be had (no language file was
// downloaded or read); the table in use stays installed.

#include "Base/HVException.h"

#include <string>

namespace hv {

class HVLocalizationException : public HVException {
 public:
  explicit HVLocalizationException(std::string message) : HVException(std::move(message)) {}
};

}  // namespace hv

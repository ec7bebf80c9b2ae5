#pragma once
// DataErrors: the one place where engine/Data raises its errors.
//
//   if (!ok) internal::ThrowFormatError("Base64: bad character");
//
// Format errors are FormatException, crypto failures CryptographicException;
// Messages never carry the data being decoded: it may be a secret.
//
// Internal to engine/Data: other modules catch std::exception, not these helpers.

#include "engine/Core/Exception.h"

#include <stdexcept>
#include <string>

namespace engine::internal {

// Malformed input: JSON text, Base64 text, a gzip stream.
[[noreturn]] inline void ThrowFormatError(const std::string& message) {
  throw FormatException(message);
}

// A cipher or key failure: bad padding, a key of the wrong size, a PEM that does not parse.
[[noreturn]] inline void ThrowCryptoError(const std::string& message) {
  throw CryptographicException(message);
}

}  // namespace engine::internal

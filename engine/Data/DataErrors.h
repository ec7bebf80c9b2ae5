#pragma once
// DataErrors: the one place where engine/Data raises its errors.
//
//   if (!ok) internal::ThrowFormatError("Base64: bad character");
//
// Until the engine's exception family is in place these throw std::runtime_error;
// switching to engine::FormatException (and a cryptographic kind) is one line each.
// Messages never carry the data being decoded: it may be a secret.
//
// Internal to engine/Data: other modules catch std::exception, not these helpers.

#include <stdexcept>
#include <string>

namespace engine::internal {

// Malformed input: JSON text, Base64 text, a gzip stream.
[[noreturn]] inline void ThrowFormatError(const std::string& message) {
  throw std::runtime_error(message);
}

// A cipher or key failure: bad padding, a key of the wrong size, a PEM that does not parse.
[[noreturn]] inline void ThrowCryptoError(const std::string& message) {
  throw std::runtime_error(message);
}

}  // namespace engine::internal

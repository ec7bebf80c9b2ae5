#pragma once
// Internal to engine/Text: the one place that decides which exception types the
// text module throws, so that moving to the engine's exception family is a
// one-line change per function. Not for use outside engine/Text.

#include "engine/Core/Exception.h"

#include <stdexcept>
#include <string>

namespace engine::text_internal {

// Malformed format strings, date texts, URIs and patterns.
[[noreturn]] inline void ThrowFormatError(const std::string& message) {
  throw FormatException(message);
}

// Arguments outside their range (indices, lengths, calendar fields).
[[noreturn]] inline void ThrowArgumentError(const std::string& message) {
  throw ArgumentOutOfRangeException(message);
}

// Failures of an underlying library at run time (ICU, PCRE2 match limits).
[[noreturn]] inline void ThrowRuntimeError(const std::string& message) {
  throw InvalidOperationException(message);
}

}  // namespace engine::text_internal

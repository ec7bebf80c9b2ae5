#pragma once
// StorageErrors: the one place where engine/Storage raises its errors.
//
//   if (escapes) internal::ThrowPathRefused("a path outside the data root");
//
// Refused paths are ArgumentException, file failures IOException;
// Internal to engine/Storage.

#include "engine/Core/Exception.h"

#include <stdexcept>
#include <string>

namespace engine::internal {

// A path that would leave the data root (absolute, "..", a symlink out).
[[noreturn]] inline void ThrowPathRefused(const std::string& message) { throw ArgumentException(message); }

// The file system or the database failed.
[[noreturn]] inline void ThrowIOError(const std::string& message) { throw IOException(message); }

}  // namespace engine::internal

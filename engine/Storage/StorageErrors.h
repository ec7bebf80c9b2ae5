#pragma once
// StorageErrors: the one place where engine/Storage raises its errors.
//
//   if (escapes) internal::ThrowPathRefused("a path outside the data root");
//
// Until the engine's exception family is in place these throw std::runtime_error;
// switching to engine::ArgumentException and engine::IOException is one line each.
// Internal to engine/Storage.

#include <stdexcept>
#include <string>

namespace engine::internal {

// A path that would leave the data root (absolute, "..", a symlink out).
[[noreturn]] inline void ThrowPathRefused(const std::string& message) { throw std::runtime_error(message); }

// The file system or the database failed.
[[noreturn]] inline void ThrowIOError(const std::string& message) { throw std::runtime_error(message); }

}  // namespace engine::internal

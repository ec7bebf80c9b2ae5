/*
 * Holds one process-wide identity behind a mutex: Set checks the identifier and replaces the whole
 * value, and Current hands out a copy, so a later Set never changes what a caller already has.
 */
#include "engine/Core/ApplicationInfo.h"

#include "engine/Core/Exception.h"

#include <mutex>

namespace engine {
namespace {

struct Stored {
  std::mutex mutex;
  ApplicationInfo info;
};

Stored& stored() {
  static Stored s;
  return s;
}

}  // namespace

void ApplicationInfo::Set(ApplicationInfo info) {
  // Checked before the lock is taken, so a rejected identity leaves the stored one untouched.
  if (!IsUsableIdentifier(info.identifier)) {
    throw ArgumentException("Not a usable application identifier: '" + info.identifier + "'");
  }
  std::lock_guard lock(stored().mutex);
  stored().info = std::move(info);
}

ApplicationInfo ApplicationInfo::Current() {
  std::lock_guard lock(stored().mutex);
  return stored().info;
}

bool ApplicationInfo::IsUsableIdentifier(std::string_view identifier) {
  return !identifier.empty() && identifier != "." && identifier != ".." &&
         identifier.find('/') == std::string_view::npos && identifier.find('\0') == std::string_view::npos;
}

}  // namespace engine

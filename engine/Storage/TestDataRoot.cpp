#include "engine/Storage/TestDataRoot.h"

#include "engine/Storage/DataRoot.h"
#include "engine/Storage/Preferences.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine::testing {
namespace fs = std::filesystem;

TestDataRoot::TestDataRoot() {
  std::string pattern = (fs::temp_directory_path() / ("hv-test-" + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make the test data root " + pattern + ": " + std::strerror(errno));
  }
  path_ = pattern;
  const fs::path data = path_ / "data";
  fs::create_directories(data / "temporary-cache");
  fs::create_directories(path_ / "xdg-data");
  fs::create_directories(path_ / "xdg-cache");
  ::setenv("HV_DATA_DIR", data.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (path_ / "xdg-data").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (path_ / "xdg-cache").c_str(), 1);
  // The screenshot album lives under the pictures directory: never the user's own.
  ::setenv("XDG_PICTURES_DIR", (path_ / "pictures").c_str(), 1);
  // As engine::Application sets them from HV_DATA_DIR, for tests that make none.
  DataRoot::SetPersistentPath(data);
  DataRoot::SetCachePath(data / "temporary-cache");
  Preferences::SetDefaultPath({});
}

TestDataRoot::~TestDataRoot() {
  // Closes the default store before its file goes.
  Preferences::SetDefaultPath({});
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace engine::testing

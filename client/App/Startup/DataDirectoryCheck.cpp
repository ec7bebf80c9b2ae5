#include "App/Startup/DataDirectoryCheck.h"

#include "engine/App/Application.h"
#include "engine/Storage/Preferences.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace hv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kProbeName = ".hv-write-probe";

std::string SystemError(int error) { return std::error_code(error, std::generic_category()).message(); }

// A real write with its blocks reserved: a read-only or full file system fails here,
// without a sync on the main thread at every launch.
std::optional<std::string> ProbeDirectory(const char* what, const fs::path& root) {
  std::error_code ec;
  fs::create_directories(root, ec);
  if (ec) return std::string("the ") + what + " " + root.string() + " cannot be created: " + ec.message();
  if (!fs::is_directory(root, ec)) return std::string("the ") + what + " " + root.string() + " is not a directory";
  const fs::path probe = root / kProbeName;
  auto failed = [&](int error) {
    return std::string("the ") + what + " " + root.string() + " cannot be written: " + SystemError(error);
  };
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return failed(errno);
  static const char bytes[512] = {};
  int error = ::posix_fallocate(fd, 0, sizeof bytes);
  // A file system (or device) that cannot reserve blocks: the write tells.
  if (error == EOPNOTSUPP || error == EINVAL || error == ENODEV || error == ESPIPE) error = 0;
  if (error == 0 && ::write(fd, bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes)) {
    error = errno != 0 ? errno : ENOSPC;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  fs::remove(probe, ec);
  if (error != 0) return failed(error);
  return std::nullopt;
}

// Opens the app's store itself (a second connection would checkpoint and sync as it
// closes) and writes nothing: the directory's probe already showed that it takes writes.
std::optional<std::string> ProbePreferences() {
  const fs::path file = engine::Preferences::DefaultPath();
  try {
    if (!engine::Preferences::Default().IsWritable()) {
      return "the preference store " + file.string() + " cannot be used: it can only be read";
    }
  } catch (const std::exception& e) {
    return "the preference store " + file.string() + " cannot be used: " + e.what();
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckDataDirectories() {
  auto& app = engine::Application::Instance();
  if (auto problem = ProbeDirectory("data directory", app.PersistentDataPath())) return problem;
  if (auto problem = ProbePreferences()) return problem;
  if (auto problem = ProbeDirectory("cache directory", app.CachePath())) return problem;
  return std::nullopt;
}

}  // namespace hv

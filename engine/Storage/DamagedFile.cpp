#include "engine/Storage/DamagedFile.h"

#include "engine/Storage/StorageErrors.h"

#include <chrono>
#include <ctime>
#include <string>

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

}  // namespace

fs::path MoveDamagedFileAside(const fs::path& file, std::initializer_list<const char*> siblingSuffixes) {
  const std::string base = file.string() + ".corrupt-" + UtcStamp();
  fs::path target = base;
  std::error_code ec;
  for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n) target = base + "-" + std::to_string(n);
  fs::rename(file, target, ec);
  if (ec) internal::ThrowIOError("cannot move the damaged " + file.string() + " aside: " + ec.message());
  for (const char* suffix : siblingSuffixes) {
    const fs::path side = file.string() + suffix;
    if (fs::exists(fs::symlink_status(side, ec))) fs::rename(side, target.string() + suffix, ec);
  }
  return target;
}

}  // namespace engine

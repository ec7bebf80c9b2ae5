/*
 * Finds the name of the local time zone and its offset from UTC. Id tries the TZ variable, then
 * two system files, and falls back to "UTC"; the offset methods all go through OffsetSecondsAt and
 * ask the C library instead.
 */
#include "engine/Text/LocalTimeZone.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string_view>

#include "engine/Text/Unicode.h"

namespace engine {
namespace {

// "/usr/share/zoneinfo/Asia/Tokyo" → "Asia/Tokyo"; other texts unchanged.
std::string WithoutZoneInfoPrefix(std::string_view path) {
  // The last match counts, so absolute and relative link targets such as
  // "../usr/share/zoneinfo/Asia/Tokyo" both give "Asia/Tokyo".
  constexpr std::string_view marker = "zoneinfo/";
  const size_t at = path.rfind(marker);
  if (at != std::string_view::npos) path.remove_prefix(at + marker.size());
  // The "posix/" and "right/" trees hold the same zones.
  for (std::string_view tree : {"posix/", "right/"}) {
    if (path.substr(0, tree.size()) == tree) path.remove_prefix(tree.size());
  }
  return std::string(path);
}

}  // namespace

std::string LocalTimeZone::Id() {
  if (const char* tz = std::getenv("TZ")) {
    std::string_view v = tz;
    if (!v.empty() && v[0] == ':') v.remove_prefix(1);
    // A TZ that is set but empty decides the zone too; the system files are not consulted.
    if (v.empty()) return "UTC";
    return WithoutZoneInfoPrefix(v);
  }
  {
    std::ifstream file("/etc/timezone");
    std::string line;
    if (file && std::getline(file, line)) {
      std::string id(Unicode::Trim(line));
      if (!id.empty()) return id;
    }
  }
  char target[4096];
  // readlink adds no terminating zero, so the id is built from the returned length. It gives -1
  // when the path is missing or not a link.
  const ssize_t n = readlink("/etc/localtime", target, sizeof target - 1);
  if (n > 0) {
    std::string id = WithoutZoneInfoPrefix(std::string_view(target, static_cast<size_t>(n)));
    if (!id.empty()) return id;
  }
  return "UTC";
}

int LocalTimeZone::OffsetSecondsAt(int64_t unixSeconds) {
  tzset();  // localtime_r need not re-read TZ; a changed TZ must take effect
  const time_t t = static_cast<time_t>(unixSeconds);
  tm local{};
  // Conversion fails when the year does not fit in tm; the offset then counts as 0.
  if (localtime_r(&t, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

int LocalTimeZone::OffsetSecondsNow() {
  return OffsetSecondsAt(static_cast<int64_t>(std::time(nullptr)));
}

int LocalTimeZone::WholeHourOffset() {
  // At -3:30 the offset is -12600 seconds and the result -3, not -4.
  return OffsetSecondsNow() / 3600;  // integer division truncates toward zero
}

}  // namespace engine

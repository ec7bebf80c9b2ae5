#pragma once
// LocalTimeZone: the device's time-zone id and its offset from UTC.
//
//   std::string id = engine::LocalTimeZone::Id();        // "Asia/Tokyo"
//   int hours = engine::LocalTimeZone::WholeHourOffset(); // 9; +5:30 gives 5, -9:30 gives -9
//
// The zone is the `TZ` variable when set (a leading ':' and a ".../zoneinfo/" path
// prefix are dropped; an empty TZ means UTC), else the system's configured zone
// (/etc/timezone, else the target of the /etc/localtime link), else "UTC". Offsets
// come from the C library for that zone (tm_gmtoff), so daylight saving counts.
//
// Main thread only: the C library's zone state is process-wide, and a test that sets
// TZ (setenv) must not race with other threads reading local time.

#include <cstdint>
#include <string>

namespace engine {

class LocalTimeZone {
 public:
  static std::string Id();
  // Offset of local time from UTC, in seconds, at the given instant.
  static int OffsetSecondsAt(int64_t unixSeconds);
  static int OffsetSecondsNow();
  // The whole hours of the offset now, the fraction dropped toward zero.
  static int WholeHourOffset();
};

}  // namespace engine

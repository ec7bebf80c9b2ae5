#include "Core/Services/Download/IUnixtimeService.h"

#include "engine/Text/DateTime.h"

namespace hv {

void ServerTimeReading::SetLocal(int64_t unixMs) {
  // Floor, so that a time before 1970 still gives seconds that belong to the same reading.
  int64_t sec = unixMs / 1000;
  if (unixMs % 1000 < 0) --sec;
  localSec_.store(sec);
  localMs_.store(unixMs);
}

int64_t SystemUnixClock::NowUnixMilliseconds() { return engine::DateTime::UtcNow().UnixMilliseconds(); }

}  // namespace hv

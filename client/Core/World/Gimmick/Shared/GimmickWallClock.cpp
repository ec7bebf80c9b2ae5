/*
 * Turns the clock's Unix milliseconds into a position in the UTC year and a second of local time.
 */
#include "Core/World/Gimmick/Shared/GimmickWallClock.h"

#include "Core/Services/Download/IUnixtimeService.h"

#include "engine/Text/CivilDate.h"

#include <cstdint>
#include <ctime>

namespace hv {

double GimmickWallClock::SecondsSinceYearStartUtc() const {
  const int64_t now = clock_->NowUnixMilliseconds();
  // Floor division keeps times before 1970 on their own day: -1 ms falls on day -1, not day 0.
  const int64_t days = engine::civil::FloorDiv(now, 86'400'000);
  const int64_t yearStart = engine::civil::DaysFromCivil(engine::civil::CivilFromDays(days).year, 1, 1);
  return static_cast<double>(now - yearStart * 86'400'000) / 1000.0;
}

int GimmickWallClock::LocalSecond() const {
  const std::time_t now = static_cast<std::time_t>(clock_->NowUnixMilliseconds() / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_sec can be 60 on a leap second, which becomes 0 here.
  return local.tm_sec % 60;
}

}  // namespace hv

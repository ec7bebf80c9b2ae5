/*
 * Reads the ILocalUnixClock service for both values, leaving the year arithmetic to SecondsOfYear
 * and the time zone to localtime_r.
 */
#include "Core/Gimmick/Shared/GimmickWallClock.h"

#include "Core/Gimmick/GimmickClock.h"
#include "Core/Service/Download/IUnixtimeService.h"

#include <ctime>

namespace hv {

double GimmickWallClock::SecondsSinceYearStartUtc() const {
  return GimmickClock::SecondsOfYear(ServiceLocator::Get<ILocalUnixClock>()->NowUnixMilliseconds());
}

int GimmickWallClock::LocalSecond() const {
  const std::time_t now = static_cast<std::time_t>(ServiceLocator::Get<ILocalUnixClock>()->NowUnixMilliseconds() / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_sec may be 60 in a leap second; the remainder turns that into 0.
  return local.tm_sec % 60;
}

}  // namespace hv

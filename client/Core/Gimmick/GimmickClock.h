#pragma once
// GimmickClock: the phase that world motions shared by every visitor take from the
// device's UTC clock: the seconds since 00:00 UTC on 1 January of the current year,
// modulo the motion's period. Every client that runs the same loop is then at the
// same point of it without any record being sent.
//
//   double passed = hv::GimmickClock::PassedTime(10.0);   // 0 <= passed < 10

#include "Core/Service/Download/IUnixtimeService.h"

#include "Base/ServiceLocator.h"

#include "engine/Text/CivilDate.h"

#include <cmath>
#include <cstdint>

namespace hv {

class GimmickClock {
 public:
  GimmickClock() = delete;

  // Seconds since the start of the UTC year of `unixMilliseconds`.
  static double SecondsOfYear(int64_t unixMilliseconds) {
    const int64_t days = engine::civil::FloorDiv(unixMilliseconds, 86'400'000);
    const int64_t yearStart = engine::civil::DaysFromCivil(engine::civil::CivilFromDays(days).year, 1, 1);
    return static_cast<double>(unixMilliseconds - yearStart * 86'400'000) / 1000.0;
  }
  // The phase within `period` seconds now; 0 for a period that is not positive.
  static double PassedTime(double period) {
    if (!(period > 0.0)) return 0.0;
    const int64_t now = ServiceLocator::Get<ILocalUnixClock>()->NowUnixMilliseconds();
    return std::fmod(SecondsOfYear(now), period);
  }
};

}  // namespace hv

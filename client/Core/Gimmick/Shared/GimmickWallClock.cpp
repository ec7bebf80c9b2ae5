#include "Core/Gimmick/Shared/GimmickClock.h"

#include <chrono>
#include <ctime>

namespace hv {

double GimmickClock::SecondsSinceYearStartUtc() const {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto today = floor<days>(now);
  const year_month_day ymd{today};
  const sys_days yearStart{ymd.year() / January / 1};
  return duration<double>(now - yearStart).count();
}

int GimmickClock::LocalSecond() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_sec % 60;
}

}  // namespace hv

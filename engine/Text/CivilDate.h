#pragma once
// CivilDate: calendar arithmetic on the proleptic Gregorian calendar, counted in
// days since 1970-01-01 (H. Hinnant's algorithms). The one calendar of the engine:
// DateTime and the protobuf JSON timestamps are written on it.
//
//   engine::civil::DaysFromCivil(2024, 3, 5);        // 19787
//   engine::civil::Date d = engine::civil::CivilFromDays(19787);  // {2024, 3, 5}
//   engine::civil::DaysInMonth(2024, 2);              // 29
//
// Any year, negative ones included (year 0 is 1 BC); months 1..12 and days
// 1..DaysInMonth are the caller's to check. Constexpr, stateless, thread-safe.

#include <cstdint>

namespace engine::civil {

struct Date {
  std::int64_t year = 1970;
  int month = 1;
  int day = 1;
  friend constexpr bool operator==(const Date&, const Date&) = default;
};

// a / b rounded towards negative infinity (b > 0).
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

constexpr bool IsLeapYear(std::int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int DaysInMonth(std::int64_t year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of year-month-day.
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2;
  const std::int64_t era = FloorDiv(year, 400);
  const std::int64_t yoe = year - era * 400;                                    // [0, 399]
  const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;  // [0, 365]
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;               // [0, 146096]
  return era * 146097 + doe - 719468;
}

// The date `days` after 1970-01-01.
constexpr Date CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = FloorDiv(days, 146097);
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  Date date;
  date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = yoe + era * 400 + (date.month <= 2);
  return date;
}

}  // namespace engine::civil

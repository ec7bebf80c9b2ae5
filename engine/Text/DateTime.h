#pragma once
// DateTime: an instant to the millisecond, seen in UTC or in local time.
//
//   auto now = engine::DateTime::Now();                          // local
//   std::string stamp = now.Format("yyyyMMddHHmmss");            // "20240305090704"
//   auto t = engine::DateTime::FromUtcFields(2024, 3, 5, 9, 7, 4);
//   t.AddDays(1).DayOfWeek();                                    // DayOfWeek::Wednesday
//   auto back = engine::DateTime::ParseIso8601("2024-03-05T09:07:04.250+09:00");
//
// A value is an instant (Unix milliseconds) and a kind. The calendar fields are those
// of the kind: UTC, or local time with the local offset in force at that instant
// (fixed when the value is made; see LocalTimeZone). Comparison and equality are by
// instant, so a UTC and a local value of the same moment are equal. Adding moves the
// instant (adding a day across a daylight-saving change moves 24 hours).
// Proleptic Gregorian calendar, years 1..9999.
//
// Values are immutable and thread-safe to share; making local values reads the C
// library's zone state (see LocalTimeZone: main thread when tests change TZ).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Utc, Local };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  DateTime();  // 1970-01-01T00:00:00Z

  static DateTime UtcNow();
  static DateTime Now();
  static DateTime FromUnixMilliseconds(int64_t milliseconds, DateTimeKind kind = DateTimeKind::Utc);
  static DateTime FromUnixSeconds(int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);
  // Fields out of range are an argument error. A local time that does not exist or
  // exists twice (daylight-saving change) is resolved by the C library's mktime.
  static DateTime FromUtcFields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                int millisecond = 0);
  static DateTime FromLocalFields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                  int millisecond = 0);

  /* Instant */
  int64_t UnixMilliseconds() const { return ms_; }
  int64_t UnixSeconds() const;  // rounded down
  DateTimeKind Kind() const { return kind_; }
  DateTime ToUniversalTime() const { return FromUnixMilliseconds(ms_, DateTimeKind::Utc); }
  DateTime ToLocalTime() const { return FromUnixMilliseconds(ms_, DateTimeKind::Local); }

  /* Calendar fields of the kind */
  int Year() const { return year_; }
  int Month() const { return month_; }
  int Day() const { return day_; }
  int Hour() const { return hour_; }
  int Minute() const { return minute_; }
  int Second() const { return second_; }
  int Millisecond() const { return millisecond_; }
  engine::DayOfWeek DayOfWeek() const;
  int DayOfYear() const;  // 1..366
  // Seconds the fields are ahead of UTC (0 for UTC values).
  int OffsetSeconds() const { return offsetSeconds_; }

  /* Arithmetic */
  DateTime AddMilliseconds(int64_t n) const { return FromUnixMilliseconds(ms_ + n, kind_); }
  DateTime AddSeconds(int64_t n) const { return AddMilliseconds(n * 1000); }
  DateTime AddMinutes(int64_t n) const { return AddMilliseconds(n * 60'000); }
  DateTime AddHours(int64_t n) const { return AddMilliseconds(n * 3'600'000); }
  DateTime AddDays(int64_t n) const { return AddMilliseconds(n * 86'400'000); }

  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ms_ == b.ms_; }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) { return a.ms_ <=> b.ms_; }

  /* Texts */
  // Invariant-culture patterns: yyyy yy y, MMMM MMM MM M, dddd ddd dd d, HH H, hh h,
  // mm m, ss s, f..fffffff, F..FFFFFFF, tt t, K, zzz zz z, '...' and "..." literals,
  // '\' escapes one character, '%' marks a one-letter pattern; other characters are
  // copied. A single letter is a standard format: d "MM/dd/yyyy", D, t "HH:mm",
  // T "HH:mm:ss", g, G "MM/dd/yyyy HH:mm:ss", s, u, o/O (ISO 8601), r/R (RFC 1123).
  std::string Format(std::string_view pattern) const;
  // "2024-03-05T09:07:04.000Z" (UTC) or "2024-03-05T18:07:04.000+09:00" (local).
  std::string ToIso8601() const;
  // "yyyy-MM-dd", optionally followed by 'T' (or a space) and "HH:mm", ":ss", a
  // fraction (kept to the millisecond, rounded down), then "Z", "+hh:mm", "+hhmm" or
  // "+hh". Without a zone designator the time is taken as UTC. The result is a UTC
  // value of that instant. Malformed text is a format error (std::invalid_argument
  // for now).
  static DateTime ParseIso8601(std::string_view text);
  static std::optional<DateTime> TryParseIso8601(std::string_view text);

 private:
  DateTime(int64_t ms, DateTimeKind kind);

  int64_t ms_ = 0;
  DateTimeKind kind_ = DateTimeKind::Utc;
  int offsetSeconds_ = 0;
  int year_ = 1970, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0, millisecond_ = 0;
};

}  // namespace engine

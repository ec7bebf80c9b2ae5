/*
 * Checks DateTime, LocalTimeZone and the calendar functions against fixed examples. Tests that
 * depend on the local zone set TZ through a shared fixture, which puts the old value back after
 * each test, so their order does not matter. The calendar functions need no zone and are tested at
 * compile time and by a walk through every supported day.
 */
#include "engine/Core/Exception.h"
#include "engine/Text/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Text/CivilDate.h"
#include "engine/Text/LocalTimeZone.h"

namespace engine {
namespace {

// Sets TZ for one test and puts the previous value back.
class ZoneFixture : public ::testing::Test {
 protected:
  // Changing the variable is not enough: tzset makes the C library take over the new zone.
  void SetZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  void SetUp() override {
    // Copied into a string because a later setenv may invalidate the pointer. An unset variable
    // leaves saved_ empty, which TearDown tells apart from a TZ set to "".
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
  }
  void TearDown() override {
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
    // Has to follow the restored variable, or the C library would keep the zone of the finished
    // test.
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

using DateTimeTest = ZoneFixture;
using LocalTimeZoneTest = ZoneFixture;

// One instant is checked field by field and then rebuilt from its fields. Day 65 is 31 + 29 + 5,
// as 2024 is a leap year.
TEST_F(DateTimeTest, ConvertsUnixTimeToCalendarFields) {
  const DateTime t = DateTime::FromUnixMilliseconds(1'709'629'624'250);  // 2024-03-05T09:07:04.250Z
  EXPECT_EQ(t.Year(), 2024);
  EXPECT_EQ(t.Month(), 3);
  EXPECT_EQ(t.Day(), 5);
  EXPECT_EQ(t.Hour(), 9);
  EXPECT_EQ(t.Minute(), 7);
  EXPECT_EQ(t.Second(), 4);
  EXPECT_EQ(t.Millisecond(), 250);
  EXPECT_EQ(t.DayOfWeek(), DayOfWeek::Tuesday);
  EXPECT_EQ(t.DayOfYear(), 65);
  EXPECT_EQ(t.UnixSeconds(), 1'709'629'624);
  EXPECT_EQ(DateTime::FromUtcFields(2024, 3, 5, 9, 7, 4, 250), t);

  // Division that rounds towards zero would put this instant in 1970 and second 0.
  const DateTime before = DateTime::FromUnixMilliseconds(-1);  // negative instants round down
  EXPECT_EQ(before.Year(), 1969);
  EXPECT_EQ(before.Millisecond(), 999);
  EXPECT_EQ(before.UnixSeconds(), -1);
  EXPECT_EQ(DateTime::FromUtcFields(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
  EXPECT_EQ(DateTime::FromUtcFields(9999, 12, 31, 23, 59, 59, 999).UnixMilliseconds(), 253'402'300'799'999);
}

// Starts half an hour before midnight on the day before a leap day, so small steps cross both a
// day and a month. In Tokyo, nine hours ahead, 23:30 on the 28th is 08:30 on the 29th.
TEST_F(DateTimeTest, AddsAndComparesByInstant) {
  const DateTime t = DateTime::FromUtcFields(2024, 2, 28, 23, 30);
  EXPECT_EQ(t.AddDays(1).Day(), 29);  // leap year
  EXPECT_EQ(t.AddDays(2).Month(), 3);
  EXPECT_EQ(t.AddMinutes(45).Hour(), 0);
  EXPECT_LT(t, t.AddMilliseconds(1));
  SetZone("Asia/Tokyo");
  EXPECT_EQ(t.ToLocalTime(), t);  // same moment, other view
  EXPECT_EQ(t.ToLocalTime().Day(), 29);
  EXPECT_EQ(t.ToLocalTime().Hour(), 8);
}

TEST_F(DateTimeTest, RefusesFieldsOutOfRange) {
  EXPECT_THROW(DateTime::FromUtcFields(2023, 2, 29), engine::ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime::FromUtcFields(2024, 13, 1), engine::ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime::FromUtcFields(2024, 1, 1, 24), engine::ArgumentOutOfRangeException);
  // Above the last permitted second, 253,402,300,799.
  EXPECT_THROW(DateTime::FromUnixSeconds(400'000'000'000), engine::ArgumentOutOfRangeException);
}

// The UTC value lies at 00:07 and its Tokyo view at 09:07, so a pattern that used the wrong kind
// would show another hour. "u" is the one case here that must print the UTC hour from the local
// value.
TEST_F(DateTimeTest, FormatsTheAppsPatterns) {
  SetZone("Asia/Tokyo");
  const DateTime utc = DateTime::FromUtcFields(2024, 3, 5, 0, 7, 4, 25);
  const DateTime local = utc.ToLocalTime();  // 09:07:04.025 in Tokyo
  struct Case {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"yyyyMMddHHmmss", "20240305090704"},
      {"MMddHH", "030509"},
      {"yy-M-d_H.m.s", "24-3-5_9.7.4"},
      {"yyyyMMddHHmm", "202403050907"},
      {"ddd MMM dd HH:mm:ss K yyyy", "Tue Mar 05 09:07:04 +09:00 2024"},
      {"dddd, MMMM d", "Tuesday, March 5"},
      {"hh:mm tt", "09:07 AM"},
      {"HH:mm:ss.fff zzz", "09:07:04.025 +09:00"},
      {"ss.FFF", "04.025"},
      {"'at' HH\\h", "at 09h"},
      {"G", "03/05/2024 09:07:04"},
      {"d", "03/05/2024"},
      {"u", "2024-03-05 00:07:04Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(local.Format(c.pattern), c.text) << c.pattern;
  EXPECT_EQ(utc.Format("yyyyMMddHHmm"), "202403050007");
  EXPECT_EQ(utc.Format("%K"), "Z");  // one letter alone would be a standard format
  // 00:07 plus 13 hours is 13:07, which checks the 12-hour clock past noon.
  EXPECT_EQ(utc.AddHours(13).Format("h tt"), "1 PM");
  // Q alone is no standard format, and the next pattern never closes its quote.
  EXPECT_THROW(local.Format("Q"), engine::FormatException);
  EXPECT_THROW(local.Format("'open"), engine::FormatException);
}

TEST_F(DateTimeTest, WritesAndReadsIso8601) {
  // An offset with a half hour and a negative sign shows mistakes in either: 09:07 less 3:30 is
  // 05:37.
  SetZone("America/St_Johns");  // -3:30 in March before the change
  const DateTime utc = DateTime::FromUtcFields(2024, 3, 5, 9, 7, 4, 250);
  EXPECT_EQ(utc.ToIso8601(), "2024-03-05T09:07:04.250Z");
  EXPECT_EQ(utc.ToLocalTime().ToIso8601(), "2024-03-05T05:37:04.250-03:30");
  EXPECT_EQ(DateTime::ParseIso8601(utc.ToLocalTime().ToIso8601()), utc);

  // Different spellings of nearly the same moment: a fourth fraction digit is dropped, a missing
  // zone means UTC, and missing seconds or a missing time count as zero. The date alone is 19787
  // days of 86,400,000 ms.
  struct Case {
    const char* text;
    int64_t unixMs;
  } cases[] = {
      {"2024-03-05T09:07:04.250Z", 1'709'629'624'250},
      {"2024-03-05T18:07:04.250+09:00", 1'709'629'624'250},
      {"2024-03-05T18:07:04.2509+0900", 1'709'629'624'250},
      {"2024-03-05 09:07:04.25", 1'709'629'624'250},
      {"2024-03-05T09:07Z", 1'709'629'620'000},
      {"2024-03-05", 1'709'596'800'000},
      {"2024-03-05T10:07:04.25+01", 1'709'629'624'250},
  };
  for (const Case& c : cases) EXPECT_EQ(DateTime::ParseIso8601(c.text).UnixMilliseconds(), c.unixMs) << c.text;
  // Each text breaks one rule, among them fixed digit counts, a real calendar day, at least one
  // fraction digit, a two-digit offset hour and nothing after the zone.
  for (const char* bad : {"", "2024-3-5", "2024-02-30", "2024-03-05T25:00", "2024-03-05T09:07:04.", "2024-03-05Tx",
                          "2024-03-05T09:07:04+9", "2024-03-05T09:07:04Z junk"}) {
    EXPECT_FALSE(DateTime::TryParseIso8601(bad).has_value()) << bad;
  }
  EXPECT_THROW(DateTime::ParseIso8601("yesterday"), engine::FormatException);
}

// The same wall-clock hour lies on either side of the change, so noon is 11:00 UTC in January and
// 10:00 UTC in July.
TEST_F(DateTimeTest, LocalFieldsFollowDaylightSaving) {
  SetZone("Europe/Berlin");
  const DateTime winter = DateTime::FromLocalFields(2024, 1, 15, 12);
  const DateTime summer = DateTime::FromLocalFields(2024, 7, 15, 12);
  EXPECT_EQ(winter.OffsetSeconds(), 3600);
  EXPECT_EQ(summer.OffsetSeconds(), 7200);
  EXPECT_EQ(winter.ToUniversalTime().Hour(), 11);
  EXPECT_EQ(summer.ToUniversalTime().Hour(), 10);
  EXPECT_EQ(summer.Hour(), 12);
}

// A leading colon and the zoneinfo folder are not part of the id. Whole hours are cut towards
// zero: -9:30 gives -9, where rounding down would give -10. In a POSIX rule the sign is reversed,
// so "-13:45" lies east of UTC and gives 13.
TEST_F(LocalTimeZoneTest, ReadsZoneIdAndWholeHourOffsetFromTz) {
  struct Case {
    const char* tz;
    const char* id;
    int wholeHours;
  } cases[] = {
      {"Asia/Tokyo", "Asia/Tokyo", 9},
      {":Asia/Kolkata", "Asia/Kolkata", 5},               // +5:30
      {"/usr/share/zoneinfo/Pacific/Marquesas", "Pacific/Marquesas", -9},  // -9:30
      {"UTC", "UTC", 0},
      {"", "UTC", 0},
      {"<+1345>-13:45", "<+1345>-13:45", 13},             // POSIX rule, no name in the database
  };
  for (const Case& c : cases) {
    SetZone(c.tz);
    EXPECT_EQ(LocalTimeZone::Id(), c.id) << c.tz;
    EXPECT_EQ(LocalTimeZone::WholeHourOffset(), c.wholeHours) << c.tz;
  }
}

// The zone of the machine is unknown here, so only the shape of the id is tested: not empty, and
// no path left in it.
TEST_F(LocalTimeZoneTest, FallsBackToTheSystemZoneWithoutTz) {
  unsetenv("TZ");
  tzset();
  const std::string id = LocalTimeZone::Id();
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(id.find("zoneinfo"), std::string::npos);
}

static_assert(civil::DaysFromCivil(1970, 1, 1) == 0);
static_assert(civil::DaysFromCivil(2024, 3, 5) == 19787);
// The first and last supported days, -719162 here and 2932896 below, match the range limits of
// DateTime.
static_assert(civil::DaysFromCivil(1, 1, 1) == -719162);
static_assert(civil::CivilFromDays(-1) == civil::Date{1969, 12, 31});
static_assert(civil::CivilFromDays(2932896) == civil::Date{9999, 12, 31});
// Century years are leap years only when divisible by 400.
static_assert(civil::DaysInMonth(2000, 2) == 29 && civil::DaysInMonth(1900, 2) == 28);

// The counter grows by one per calendar day, so a gap, a repeated day or a wrong month length
// shows at the first date it affects. Both directions are compared with it.
TEST(CivilDate, EveryDayOfYearsOneTo9999RoundTripsInOrder) {
  std::int64_t days = civil::DaysFromCivil(1, 1, 1);
  for (std::int64_t year = 1; year <= 9999; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= civil::DaysInMonth(year, month); ++day, ++days) {
        // One check per day is too slow under the sanitizers: report the first miss only.
        if (civil::DaysFromCivil(year, month, day) != days || civil::CivilFromDays(days) != civil::Date{year, month, day}) {
          // FAIL returns from the test and so leaves all three loops at once.
          FAIL() << year << "-" << month << "-" << day << " is not day " << days;
        }
      }
    }
  }
  // After the loops the counter stands one past the last day, which must be the first day of year
  // 10000.
  EXPECT_EQ(days, civil::DaysFromCivil(10000, 1, 1));
}

}  // namespace
}  // namespace engine

/*
 * Turns Unix milliseconds into calendar fields and text, and fields and text back into
 * milliseconds. The factories and the ISO parser end in the private constructor, which checks the
 * range, fixes the local offset and fills the fields once. Format and the day-of-week and
 * day-of-year methods only read those fields, so they never look up the zone again. Fields taken
 * from a caller or a text are checked before they reach DaysFromCivil, which does not check them.
 * Values out of range are argument errors and bad patterns or texts are format errors, except that
 * TryParseIso8601 returns nullopt.
 */
#include "engine/Text/DateTime.h"

#include <chrono>
#include <ctime>

#include "engine/Text/CivilDate.h"
#include "engine/Text/LocalTimeZone.h"
#include "engine/Text/TextError.h"

namespace engine {
namespace {

constexpr int64_t kMsPerDay = 86'400'000;
// Day -719162 times kMsPerDay. Both limits are inclusive and apply to the UTC instant, not to the
// local fields.
constexpr int64_t kMinMs = -62'135'596'800'000;  // 0001-01-01T00:00:00Z
constexpr int64_t kMaxMs = 253'402'300'799'999;  // 9999-12-31T23:59:59.999Z

// Indexed by the engine::DayOfWeek values, so Sunday must stay first; the months are indexed by
// month - 1. Format cuts the short names from the first three letters.
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

using civil::DaysFromCivil;
using civil::DaysInMonth;
using civil::FloorDiv;

// The month must be tested before the day, because DaysInMonth uses month - 1 as a table index.
// Second 60 is refused, so leap seconds cannot be expressed.
void CheckFields(int year, int month, int day, int hour, int minute, int second, int ms) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || ms < 0 || ms > 999) {
    text_internal::ThrowArgumentError("date-time fields out of range: " + std::to_string(year) + "-" +
                                      std::to_string(month) + "-" + std::to_string(day) + " " + std::to_string(hour) +
                                      ":" + std::to_string(minute) + ":" + std::to_string(second) + "." +
                                      std::to_string(ms));
  }
}

// The sign does not count towards the width: -5 at width 2 gives "-05". A value longer than the
// width is written whole.
void AppendPadded(std::string& out, int64_t value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out += '-';
  if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
  out += digits;
}

// The sign is taken off first so that the division and remainder work on a positive number. For
// -12600 seconds, form 3 gives "-03:30" and form 2 gives "-03", dropping the minutes. A zero
// offset gets '+'.
void AppendOffset(std::string& out, int offsetSeconds, int form) {  // form: 1 "+9", 2 "+09", 3 "+09:00"
  out += offsetSeconds < 0 ? '-' : '+';
  const int a = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
  AppendPadded(out, a / 3600, form == 1 ? 1 : 2);
  if (form == 3) {
    out += ':';
    AppendPadded(out, (a / 60) % 60, 2);
  }
}

// The views point at string literals, so they outlive the call. An empty view means the letter is
// no standard format, which Format reports as an error. Letters such as those in 'GMT' are quoted
// because a bare M would print the month.
std::string_view StandardPattern(char c) {
  switch (c) {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    case 'f': return "dddd, dd MMMM yyyy HH:mm";
    case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 'M': case 'm': return "MMMM dd";
    case 'y': case 'Y': return "yyyy MMMM";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'o': case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'r': case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    default: return {};
  }
}

}  // namespace

DateTime::DateTime() = default;

// The offset has to be known before the split, since the fields are those of the shifted time.
// FloorDiv keeps the time of day non-negative before 1970: -1 ms is day -1 with 86,399,999 ms
// left, so 1969-12-31 23:59:59.999.
DateTime::DateTime(int64_t ms, DateTimeKind kind) : ms_(ms), kind_(kind) {
  if (ms < kMinMs || ms > kMaxMs) text_internal::ThrowArgumentError("date-time outside years 1..9999: " + std::to_string(ms) + " ms");
  if (kind == DateTimeKind::Local) offsetSeconds_ = LocalTimeZone::OffsetSecondsAt(FloorDiv(ms, 1000));
  const int64_t shown = ms + static_cast<int64_t>(offsetSeconds_) * 1000;
  const int64_t days = FloorDiv(shown, kMsPerDay);
  const int64_t inDay = shown - days * kMsPerDay;
  const civil::Date date = civil::CivilFromDays(days);
  year_ = static_cast<int>(date.year);
  month_ = date.month;
  day_ = date.day;
  hour_ = static_cast<int>(inDay / 3'600'000);
  minute_ = static_cast<int>(inDay / 60'000 % 60);
  second_ = static_cast<int>(inDay / 1000 % 60);
  millisecond_ = static_cast<int>(inDay % 1000);
}

DateTime DateTime::UtcNow() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return DateTime(std::chrono::duration_cast<std::chrono::milliseconds>(now).count(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
  return UtcNow().ToLocalTime();
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds, DateTimeKind kind) {
  return DateTime(milliseconds, kind);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
  // Tested before the multiplication, which could otherwise overflow for large inputs.
  if (seconds < kMinMs / 1000 || seconds > kMaxMs / 1000) text_internal::ThrowArgumentError("date-time outside years 1..9999: " + std::to_string(seconds) + " s");
  return DateTime(seconds * 1000, kind);
}

DateTime DateTime::FromUtcFields(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  CheckFields(year, month, day, hour, minute, second, millisecond);
  // The LL factors keep the products in 64 bits. For 2024-03-05 09:07:04.250 this is 19787 days,
  // or 1,709,596,800,000 ms, plus 32,824,250 ms, giving 1,709,629,624,250.
  const int64_t ms = DaysFromCivil(year, month, day) * kMsPerDay + hour * 3'600'000LL + minute * 60'000LL +
                     second * 1000LL + millisecond;
  return DateTime(ms, DateTimeKind::Utc);
}

DateTime DateTime::FromLocalFields(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  CheckFields(year, month, day, hour, minute, second, millisecond);
  // Rereads TZ, so that a zone changed since the last call is the one used below.
  tzset();
  tm fields{};
  // tm counts years from 1900 and months from 0.
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // A negative value lets mktime find out whether daylight saving is in force; 0 or 1 would assert
  // it and could shift the result by an hour.
  fields.tm_isdst = -1;
  const time_t t = mktime(&fields);
  // On 1969-12-31 a result of -1 is accepted as a real time. In zones east of UTC that second
  // falls on 1970-01-01: 08:59:59 in Tokyo gives the guess 32399, and less the offset 32400 that
  // is -1 again.
  if (t == static_cast<time_t>(-1) && !(year == 1969 && month == 12 && day == 31)) {
    // mktime's -1 is also 1969-12-31T23:59:59Z; fall back to the offset at that moment.
    const int64_t guess = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return DateTime((guess - LocalTimeZone::OffsetSecondsAt(guess)) * 1000 + millisecond, DateTimeKind::Local);
  }
  // tm has no milliseconds, so they are added here. The constructor derives the fields anew from
  // the instant, so a skipped local time shows as the time mktime chose.
  return DateTime(static_cast<int64_t>(t) * 1000 + millisecond, DateTimeKind::Local);
}

int64_t DateTime::UnixSeconds() const {
  // Rounds down, so -1 ms belongs to second -1 and not to second 0.
  return FloorDiv(ms_, 1000);
}

DayOfWeek DateTime::DayOfWeek() const {
  const int64_t days = DaysFromCivil(year_, month_, day_);  // 1970-01-01 was a Thursday
  // days % 7 may be negative, hence the + 7; the + 4 puts day 0 on Thursday. Day 19787 leaves 5,
  // and (5 + 7 + 4) % 7 is 2, Tuesday.
  return static_cast<engine::DayOfWeek>(((days % 7) + 7 + 4) % 7);
}

int DateTime::DayOfYear() const {
  return static_cast<int>(DaysFromCivil(year_, month_, day_) - DaysFromCivil(year_, 1, 1)) + 1;
}

// Walks the pattern in runs of one repeated letter, where the length of the run picks the form of
// the field. An empty pattern means "G", and a single letter must be a standard format.
std::string DateTime::Format(std::string_view pattern) const {
  if (pattern.empty()) pattern = "G";
  if (pattern.size() == 1) {
    if (std::string_view standard = StandardPattern(pattern[0]); !standard.empty()) {
      // These patterns end in a literal Z or GMT, so the fields must be in UTC. The inner call
      // gets a longer pattern and cannot come back here.
      if (pattern[0] == 'u' || pattern[0] == 'r' || pattern[0] == 'R') return ToUniversalTime().Format(standard);
      pattern = standard;
    } else {
      text_internal::ThrowFormatError("unknown date-time format \"" + std::string(pattern) + "\"");
    }
  }
  std::string out;
  const int dow = static_cast<int>(DayOfWeek());
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    // Also the number of pattern characters to skip at the end of the loop, so the quote, escape
    // and '%' cases overwrite it.
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    switch (c) {
      case 'y':
        // For 2005, "yy" gives "05" and "y" gives "5".
        if (run <= 2) AppendPadded(out, year_ % 100, static_cast<int>(run));
        else AppendPadded(out, year_, static_cast<int>(run));
        break;
      case 'M':
        if (run <= 2) AppendPadded(out, month_, static_cast<int>(run));
        else if (run == 3) out += std::string_view(kMonthNames[month_ - 1]).substr(0, 3);
        else out += kMonthNames[month_ - 1];
        break;
      case 'd':
        if (run <= 2) AppendPadded(out, day_, static_cast<int>(run));
        else if (run == 3) out += std::string_view(kDayNames[dow]).substr(0, 3);
        else out += kDayNames[dow];
        break;
      case 'H': AppendPadded(out, hour_, run >= 2 ? 2 : 1); break;
      // Hours 0 and 12 both show as 12, and 13 shows as 1.
      case 'h': AppendPadded(out, hour_ % 12 == 0 ? 12 : hour_ % 12, run >= 2 ? 2 : 1); break;
      case 'm': AppendPadded(out, minute_, run >= 2 ? 2 : 1); break;
      case 's': AppendPadded(out, second_, run >= 2 ? 2 : 1); break;
      case 'f':
      case 'F': {
        // Seven is the number of digits built below: three of milliseconds and four zeros.
        if (run > 7) text_internal::ThrowFormatError("too many fraction digits in \"" + std::string(pattern) + "\"");
        std::string digits;
        AppendPadded(digits, millisecond_, 3);
        digits.append(4, '0');
        // Cuts without rounding: 25 ms becomes "0250000", of which "ff" keeps "02".
        digits.resize(run);
        if (c == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
          if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();  // "ss.FFF" on a whole second
        }
        out += digits;
        break;
      }
      case 't':
        out += run == 1 ? (hour_ < 12 ? "A" : "P") : (hour_ < 12 ? "AM" : "PM");
        break;
      case 'K':
        for (size_t k = 0; k < run; ++k) {
          // Only the UTC kind writes 'Z'; a local time with a zero offset writes "+00:00".
          if (kind_ == DateTimeKind::Utc) out += 'Z';
          else AppendOffset(out, offsetSeconds_, 3);
        }
        break;
      case 'z': AppendOffset(out, offsetSeconds_, run >= 3 ? 3 : static_cast<int>(run)); break;
      case '\'':
      case '"': {
        // Looks for the same quote character, so the other kind may stand inside the literal. The
        // new run covers both quotes: 4 for 'at'.
        const size_t close = pattern.find(c, i + 1);
        if (close == std::string_view::npos) text_internal::ThrowFormatError("unterminated quote in date-time format \"" + std::string(pattern) + "\"");
        out += pattern.substr(i + 1, close - i - 1);
        run = close - i + 1;
        break;
      }
      case '\\':
        if (i + 1 >= pattern.size()) text_internal::ThrowFormatError("date-time format ends in '\\'");
        out += pattern[i + 1];
        run = 2;
        break;
      case '%':
        run = 1;  // marks a one-letter custom pattern; writes nothing
        break;
      default:
        out.append(run, c);
        break;
    }
    i += run;
  }
  return out;
}

std::string DateTime::ToIso8601() const {
  return Format("yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffK");
}

// Moves the cursor i through the text once, checking the layout first and the field ranges
// afterwards. Nothing here throws for malformed text.
std::optional<DateTime> DateTime::TryParseIso8601(std::string_view text) {
  size_t i = 0;
  // Takes exactly the given count of digits and moves the cursor only on success. This is why
  // "2024-3-5" is refused.
  auto number = [&](size_t digits, int& out) {
    if (i + digits > text.size()) return false;
    out = 0;
    for (size_t k = 0; k < digits; ++k) {
      const char c = text[i + k];
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    i += digits;
    return true;
  };
  // Consumes the character only if it is there, so it serves for both required and optional
  // separators.
  auto expect = [&](char c) {
    if (i < text.size() && text[i] == c) {
      ++i;
      return true;
    }
    return false;
  };
  int year, month, day, hour = 0, minute = 0, second = 0, ms = 0;
  if (!number(4, year) || !expect('-') || !number(2, month) || !expect('-') || !number(2, day)) return std::nullopt;
  int offset = 0;
  if (i < text.size() && (text[i] == 'T' || text[i] == 't' || text[i] == ' ')) {
    ++i;
    if (!number(2, hour) || !expect(':') || !number(2, minute)) return std::nullopt;
    if (expect(':')) {
      if (!number(2, second)) return std::nullopt;
      if (expect('.') || expect(',')) {
        size_t digits = 0;
        // The scale runs 100, 10, 1, 0, so digits after the third add nothing: ".2509" gives 200 +
        // 50 + 0 + 0 = 250 ms.
        int scale = 100;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
          ms += (text[i] - '0') * scale;
          scale /= 10;
          ++i;
          ++digits;
        }
        if (digits == 0) return std::nullopt;
      }
    }
    // Nothing to do: the offset is already 0, the same as when no zone is given.
    if (expect('Z') || expect('z')) {
    } else if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      const int sign = text[i++] == '-' ? -1 : 1;
      int oh = 0, om = 0;
      if (!number(2, oh)) return std::nullopt;
      if (expect(':')) {
        if (!number(2, om)) return std::nullopt;
      } else if (i < text.size()) {
        if (!number(2, om)) return std::nullopt;
      }
      if (oh > 23 || om > 59) return std::nullopt;
      offset = sign * (oh * 3600 + om * 60);
    }
  }
  // Refuses anything left over, such as the rest of "Z junk".
  if (i != text.size()) return std::nullopt;
  // No test for negative values is needed, since number() reads digits only. The month again comes
  // before DaysInMonth.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59) {
    return std::nullopt;
  }
  // The offset is subtracted because the fields run ahead of UTC by it: 18:07:04+09:00 is
  // 09:07:04Z.
  const int64_t ms64 = DaysFromCivil(year, month, day) * kMsPerDay + hour * 3'600'000LL + minute * 60'000LL +
                       second * 1000LL + ms - offset * 1000LL;
  // The offset can carry valid fields past the limits: 0001-01-01T00:00+01:00 lies an hour before
  // the first instant. Without this test the constructor would throw.
  if (ms64 < kMinMs || ms64 > kMaxMs) return std::nullopt;
  return DateTime(ms64, DateTimeKind::Utc);
}

DateTime DateTime::ParseIso8601(std::string_view text) {
  if (auto parsed = TryParseIso8601(text)) return *parsed;
  text_internal::ThrowFormatError("not an ISO 8601 date-time: \"" + std::string(text) + "\"");
}

}  // namespace engine

/*
 * Writes numbers as text without using the locale. Shortest rearranges the scientific output of
 * std::to_chars, while Fixed, the double form of Grouped, and Custom take their digits from
 * RoundedDigits and add sign, commas and literals themselves. The sign is chosen after rounding in
 * those three, so a value that rounds to zero has none. The int64_t form of Grouped works on the
 * integer's own digits, and RoundHalfToEven stands apart, returning a number.
 */
#include "engine/Text/NumberText.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/Text/TextError.h"

namespace engine {
namespace {

template <class T>
std::string SpecialText(T value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

// Shortest round-trip digits laid out in the general form (see the header).
template <class T>
std::string ShortestText(T value, int positionalDigits) {
  // Must come first: for infinities and NaN std::to_chars writes words with no exponent, and the
  // parsing below expects an 'e'.
  if (!std::isfinite(value)) return SpecialText(value);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<size_t>(r.ptr - buf));
  // sci: [-]d[.ddd]e(+|-)XX
  bool negative = false;
  if (!sci.empty() && sci[0] == '-') {
    negative = true;
    sci.remove_prefix(1);
  }
  const size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = 0;
  std::string_view exp = sci.substr(e + 1);
  // std::from_chars reads a '-' but refuses a '+', so the plus has to go first.
  if (exp[0] == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), exponent);

  std::string out = negative ? "-" : "";
  // Zero arrives as "0e+00" and leaves here with its sign, so negative zero gives "-0".
  if (digits == "0") return out + "0";
  // 1234.5 arrives as "1.2345e+03": digits is "12345" and scale is 4, so the point goes after the
  // fourth digit.
  const int scale = exponent + 1;  // digits before the point
  const int maxDigits = std::max(static_cast<int>(digits.size()), positionalDigits);
  // For a double, 1e14 has scale 15 and is written out, while 1e15 has scale 16 and becomes
  // "1E+15". At the small end 0.0001 has scale -3 and stays positional; 0.00001 has -4 and becomes
  // "1E-05".
  if (scale > maxDigits || scale < -3) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    const int a = std::abs(exponent);
    if (a < 10) out += '0';
    out += std::to_string(a);
  } else if (scale <= 0) {
    // 0.00012 has digits "12" and scale -3, so three zeros follow the point.
    out += "0." + std::string(static_cast<size_t>(-scale), '0') + digits;
  } else if (static_cast<size_t>(scale) >= digits.size()) {
    // 1200 has digits "12" and scale 4, so two zeros are added to reach the units place.
    out += digits + std::string(static_cast<size_t>(scale) - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<size_t>(scale)) + "." + digits.substr(static_cast<size_t>(scale));
  }
  return out;
}

void CheckDecimals(int decimals) {
  if (decimals < 0 || decimals > 100) text_internal::ThrowArgumentError("decimals out of range: " + std::to_string(decimals));
}

std::string GroupThousands(const std::string& digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // Counts from the right end: with seven digits, commas go before index 1 (six left) and index
    // 4 (three left), giving "1,234,567".
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

bool AllZero(const std::string& s) {
  // An empty string counts as zero too, which Fixed and Custom need when there are no fraction
  // digits.
  return s.find_first_not_of('0') == std::string::npos;
}

}  // namespace

std::string NumberText::Shortest(float value) {
  return ShortestText(value, 7);
}
std::string NumberText::Shortest(double value) {
  return ShortestText(value, 15);
}

void NumberText::RoundedDigits(double value, int decimals, std::string& integerDigits, std::string& fractionDigits) {
  // The limit of 100 also keeps the index fraction[decimals] below within the 1074 digits written.
  CheckDecimals(decimals);
  // Every double is exact within 1074 fraction digits, so this text is the exact
  // value and rounding it by hand gives the halves-away-from-zero result.
  char buf[1500];
  // The longest text is 309 integer digits, a point and 1074 fraction digits, 1384 in all, so it
  // fits the buffer. The fixed precision also means that the point is there even for whole
  // numbers.
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, 1074);
  std::string_view exact(buf, static_cast<size_t>(r.ptr - buf));
  const size_t point = exact.find('.');
  std::string digits(exact.substr(0, point));
  std::string_view fraction = exact.substr(point + 1);
  digits.append(fraction.substr(0, static_cast<size_t>(decimals)));
  // One digit settles the rounding because the text is exact. For 99.75 at 0 decimals digits is
  // "99" and the next digit is 7; both nines turn to 0, the carry runs off the front, and a 1 is
  // inserted to make "100".
  if (fraction[static_cast<size_t>(decimals)] >= '5') {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) digits.insert(digits.begin(), '1');
    else ++digits[i - 1];
  }
  // Counted back from the end, so a digit gained by the carry goes to the integer part and the
  // fraction keeps exactly `decimals` digits.
  const size_t intLength = digits.size() - static_cast<size_t>(decimals);
  integerDigits = digits.substr(0, intLength);
  fractionDigits = digits.substr(intLength);
  // Leading zeros of the integer part ("00.5" cannot happen, but "0" must stay).
  const size_t nz = integerDigits.find_first_not_of('0');
  integerDigits = nz == std::string::npos ? "0" : integerDigits.substr(nz);
}

std::string NumberText::Fixed(double value, int decimals) {
  if (!std::isfinite(value)) return SpecialText(value);
  std::string integer, fraction;
  RoundedDigits(value, decimals, integer, fraction);
  // A value that rounds to zero is written without a minus sign ("-0.001" → "0.00").
  const bool negative = std::signbit(value) && !(integer == "0" && AllZero(fraction));
  std::string out = negative ? "-" : "";
  out += integer;
  if (decimals > 0) out += "." + fraction;
  return out;
}

std::string NumberText::Grouped(double value, int decimals) {
  if (!std::isfinite(value)) return SpecialText(value);
  std::string integer, fraction;
  RoundedDigits(value, decimals, integer, fraction);
  // Same sign rule as in Fixed: -0.4 at 0 decimals gives "0".
  const bool negative = std::signbit(value) && !(integer == "0" && AllZero(fraction));
  std::string out = negative ? "-" : "";
  out += GroupThousands(integer);
  if (decimals > 0) out += "." + fraction;
  return out;
}

std::string NumberText::Grouped(int64_t value, int decimals) {
  CheckDecimals(decimals);
  // Unsigned negation also covers the smallest int64_t, whose magnitude does not fit in int64_t.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string out = value < 0 ? "-" : "";
  out += GroupThousands(std::to_string(magnitude));
  if (decimals > 0) out += "." + std::string(static_cast<size_t>(decimals), '0');
  return out;
}

double NumberText::RoundHalfToEven(double value) {
  if (!std::isfinite(value)) return value;
  const double down = std::floor(value);
  const double diff = value - down;
  if (diff < 0.5) return down;
  if (diff > 0.5) return down + 1.0;
  // Exactly halfway, the even neighbour wins: 13.5 has down 13, which is odd, so 14. For -12.5
  // floor gives -13, fmod gives -1, and the result is -12.
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

float NumberText::RoundHalfToEven(float value) {
  // Every float is exact as a double, so widening neither creates nor hides a half.
  return static_cast<float>(RoundHalfToEven(static_cast<double>(value)));
}

// Works in two passes: the first splits the pattern into pieces and counts places, the second
// writes the rounded digits into them. With "#,##0.0", 1234.56 rounds to "1234" and "6" and comes
// out as "1,234.6". NaN and infinities return before the pattern is read.
std::string NumberText::Custom(double value, std::string_view pattern) {
  if (!std::isfinite(value)) return SpecialText(value);
  // Read the pattern: literal pieces before, between and after the digit positions.
  struct Piece {
    char kind;  // '0', '#', '.', or 'L' for a literal
    std::string literal;
  };
  std::vector<Piece> pieces;
  bool grouping = false, seenPoint = false;
  int intZeros = 0, fracZeros = 0, fracHashes = 0;
  bool seenDigitBeforePoint = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '0' || c == '#') {
      if (seenPoint) {
        if (c == '0') {
          if (fracHashes > 0) fracHashes++;  // "0.#0" reads as two optional places
          else fracZeros++;
        } else {
          fracHashes++;
        }
      } else {
        if (c == '0') intZeros++;
        seenDigitBeforePoint = true;
      }
      pieces.push_back({c, {}});
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      pieces.push_back({'.', {}});
    } else if (c == ',' && !seenPoint && seenDigitBeforePoint) {
      // Only the flag is kept, so the comma itself is not printed. A comma before the first digit
      // position or after the point falls through to the literal branch.
      grouping = true;
    } else if (c == '\'' || c == '"') {
      const size_t close = pattern.find(c, i + 1);
      if (close == std::string_view::npos) text_internal::ThrowFormatError("unterminated quote in number format \"" + std::string(pattern) + "\"");
      pieces.push_back({'L', std::string(pattern.substr(i + 1, close - i - 1))});
      // Moves to the closing quote; the loop's ++i then steps past it.
      i = close;
    } else if (c == '\\' && i + 1 < pattern.size()) {
      pieces.push_back({'L', std::string(1, pattern[++i])});
    } else {
      pieces.push_back({'L', std::string(1, c)});
    }
  }
  const int decimals = fracZeros + fracHashes;
  std::string integer, fraction;
  // A pattern with more than 100 fraction places is refused in here as an argument error, not a
  // format error.
  RoundedDigits(value, decimals, integer, fraction);
  // Optional fraction places drop trailing zeros.
  while (static_cast<int>(fraction.size()) > fracZeros && !fraction.empty() && fraction.back() == '0') fraction.pop_back();
  // Without a '0' before the point a zero integer part disappears: "#.##" writes 0.5 as ".5".
  if (integer == "0" && intZeros == 0) integer.clear();
  while (static_cast<int>(integer.size()) < intZeros) integer.insert(integer.begin(), '0');
  // Has to be worked out before grouping, since AllZero would not accept the commas in a padded
  // "0,000".
  const bool isZero = AllZero(integer) && AllZero(fraction);
  if (grouping) integer = GroupThousands(integer);

  // The sign goes in front of the whole text, before literals: -5 with "a0" gives "-a5".
  std::string out = std::signbit(value) && !isZero ? "-" : "";
  // Integer digits go where the first integer placeholder is; fraction digits fill
  // the fraction placeholders in order.
  bool integerWritten = false;
  size_t fracIndex = 0;
  bool inFraction = false;
  for (const Piece& p : pieces) {
    if (p.kind == 'L') {
      out += p.literal;
    } else if (p.kind == '.') {
      inFraction = true;
      // Optional places may all have been dropped, and the point goes with them: "0.##" writes 2
      // as "2".
      if (!fraction.empty()) out += '.';
    } else if (!inFraction) {
      // The whole integer is written at the first position and the later ones add nothing, so a
      // literal between integer positions comes out after all the integer digits.
      if (!integerWritten) {
        out += integer;
        integerWritten = true;
      }
    } else if (fracIndex < fraction.size()) {
      out += fraction[fracIndex++];
    }
  }
  return out;
}

}  // namespace engine

#pragma once
// NumberText: the texts of numbers as the app writes them (records, labels, logs).
//
//   engine::NumberText::Shortest(0.1f);          // "0.1"   (reads back to the same float)
//   engine::NumberText::Shortest(1e-5f);         // "1E-05"
//   engine::NumberText::Fixed(2.5, 0);           // "3"     (halves away from zero)
//   engine::NumberText::Grouped(1234567.891, 2); // "1,234,567.89"
//   engine::NumberText::RoundHalfToEven(12.5);   // 12.0
//
// Layout of Shortest (the general form): the fewest significant digits that read
// back to the same value; positional unless the decimal exponent is below -5 or at
// least 15 (double) / 7 (float) digits long, then "d.dddE+XX" with at least two
// exponent digits. "-0" keeps its sign; NaN and infinities are "NaN", "Infinity" and
// "-Infinity". Every finite result is a valid JSON number.
//
// Fixed and Grouped round the exact binary value, halves away from zero, as the
// app's "F" and "N" formats do. Thread-safe: stateless.

#include <cstdint>
#include <string>

namespace engine {

class NumberText {
 public:
  static std::string Shortest(float value);
  static std::string Shortest(double value);
  // `decimals` digits after the point (0..100).
  static std::string Fixed(double value, int decimals);
  // Fixed with "," between groups of three integer digits.
  static std::string Grouped(double value, int decimals);
  static std::string Grouped(int64_t value, int decimals);

  // The nearest whole number, halves to the even neighbour (12.5 → 12, 37.5 → 38,
  // -12.5 → -12), whatever the floating-point environment's rounding mode.
  static double RoundHalfToEven(double value);
  static float RoundHalfToEven(float value);

  // Pattern of '0' (digit), '#' (optional digit), '.', ',' (grouping, when inside
  // the integer digits) and literal characters ('...' or "..." quote, '\' escapes),
  // e.g. "0.00", "000", "#,##0.0". One section only; halves away from zero.
  static std::string Custom(double value, std::string_view pattern);

  // Exact decimal digits of |value| rounded at `decimals` places, halves away from
  // zero: integer digits (at least "0") and fraction digits. Internal helper shared
  // with the formatter.
  static void RoundedDigits(double value, int decimals, std::string& integerDigits, std::string& fractionDigits);
};

}  // namespace engine

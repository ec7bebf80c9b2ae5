/*
 * Checks number-to-text conversion through tables that pair each input with the exact text
 * expected. Shortest texts are also parsed back with std::from_chars, so a text that is short but
 * loses bits fails too. The remaining tests cover fixed decimals, grouping, rounding halves to
 * even and custom patterns, with rows picked near ties, signs and zero.
 */
#include "engine/Text/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// T can't be deduced from the argument, so callers name it, and the parse then rounds at that
// type's precision. A failed parse is reported with the text and leaves the value at zero, so the
// test goes on.
template <class T>
T ReadBack(const std::string& text) {
  T value{};
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(r.ec, std::errc()) << text;
  return value;
}

TEST(NumberTextTest, WritesShortestFloatTextsThatReadBack) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.1f, "0.1"},
      {1e-5f, "1E-05"},
      {3.4028235e38f, "3.4028235E+38"},
      {-0.0f, "-0"},
      {0.0f, "0"},
      {1.0f / 3.0f, "0.33333334"},
      {16777216.0f, "16777216"},
      {1e7f, "1E+07"},
      {1234567.0f, "1234567"},
      {0.0001f, "0.0001"},
      {-2.5f, "-2.5"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
  };
  // Size alone doesn't decide the notation: 1e7f takes an exponent while the larger 16777216 stays
  // plain.
  for (const Case& c : cases) {
    const std::string text = NumberText::Shortest(c.value);
    EXPECT_EQ(text, c.text);
    const float back = ReadBack<float>(text);
    // -0.0f == 0.0f is true, so the equality below would accept a lost minus sign.
    EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << text;
    EXPECT_EQ(back, c.value) << text;
  }
}

TEST(NumberTextTest, WritesShortestDoubleTexts) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {0.1f, "0.10000000149011612"},  // a float widened keeps its binary value
      {1e15, "1E+15"},
      {123456789012345.0, "123456789012345"},
      {1e-5, "1E-05"},
      {5e-324, "5E-324"},
      {1.7976931348623157e308, "1.7976931348623157E+308"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText::Shortest(c.value), c.text);
    EXPECT_EQ(ReadBack<double>(NumberText::Shortest(c.value)), c.value);
  }
  // NaN stays out of the table because it compares unequal even to itself, so the read-back check
  // would fail.
  EXPECT_EQ(NumberText::Shortest(std::nan("")), "NaN");
  EXPECT_EQ(NumberText::Shortest(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(NumberTextTest, FixedRoundsExactValueHalvesAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {2.5, 0, "3"},      {-2.5, 0, "-3"},    {0.125, 2, "0.13"}, {1.005, 2, "1.00"},  // 1.005 is below the tie in binary
      {9.995, 2, "9.99"}, {9.9951, 2, "10.00"}, {-0.001, 2, "0.00"}, {3.0, 3, "3.000"},
      {123.456, 1, "123.5"},
  };
  // 2.5 and 0.125 are exact in binary and so real ties, while 9.995 is stored slightly below its
  // tie and gives 9.99. -0.001 rounds to zero and drops its sign.
  for (const Case& c : cases) EXPECT_EQ(NumberText::Fixed(c.value, c.decimals), c.text) << c.value;
  EXPECT_EQ(NumberText::Grouped(1234567.891, 2), "1,234,567.89");
  // The tie moves away from zero to 1000, so the separator has to come from the rounded digits,
  // not from 999.
  EXPECT_EQ(NumberText::Grouped(-999.5, 0), "-1,000");
  EXPECT_EQ(NumberText::Grouped(int64_t{-1234}, 0), "-1,234");
}

TEST(NumberTextTest, RoundsHalvesToEven) {
  struct Case {
    double value, rounded;
  } cases[] = {{12.5, 12}, {37.5, 38}, {-12.5, -12}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-0.7, -1}, {313.0, 313}};
  // Only exact halves look at the neighbour's parity: 12.5 goes down to 12 and 37.5 up to 38,
  // while -0.7 simply goes to the nearest, -1.
  for (const Case& c : cases) EXPECT_EQ(NumberText::RoundHalfToEven(c.value), c.rounded) << c.value;
  EXPECT_EQ(NumberText::RoundHalfToEven(2.5f), 2.0f);
}

TEST(NumberTextTest, FormatsCustomPatterns) {
  struct Case {
    double value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {1.5, "0.00", "1.50"},       {7, "000", "007"},           {1234.5, "#,##0.0", "1,234.5"},
      {0.5, "#.##", ".5"},         {2.0, "0.##", "2"},          {-3.14159, "0.0#", "-3.14"},
      {12, "SWITCH_000", "SWITCH_012"}, {5, "0 'pts'", "5 pts"}, {-0.001, "0.00", "0.00"},
  };
  // '#' drops a digit that isn't needed, so 0.5 gives ".5" and 2.0 loses even its point. '0' keeps
  // the place, quotes vanish around literal text, and the letters of SWITCH_ pass through.
  for (const Case& c : cases) EXPECT_EQ(NumberText::Custom(c.value, c.pattern), c.text) << c.pattern;
}

}  // namespace
}  // namespace engine

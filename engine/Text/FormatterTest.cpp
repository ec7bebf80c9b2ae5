/*
 * Checks the formatter through its public calls with tables of formats and expected texts, plus
 * lists of formats that must throw. The positional tests expect exceptions for malformed input,
 * while the named test expects such input to come back as written. Number and date layouts are
 * checked only through placeholders here, so a failure may come from NumberText or DateTime as
 * well as from the formatter.
 */
#include "engine/Core/Exception.h"
#include "engine/Text/Formatter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace engine {
namespace {

TEST(FormatterTest, FillsPositionalPlaceholdersWithSpecs) {
  // The texts are formatted while the array is being built, so an exception from one Format call
  // ends the test before anything is compared.
  struct Case {
    std::string text, expected;
  } cases[] = {
      {Formatter::Format("{0}", 42), "42"},
      {Formatter::Format("{1}-{0}-{1}", "a", "b"), "b-a-b"},
      {Formatter::Format("{0:D2}:{1:D2}", 3, 7), "03:07"},
      {Formatter::Format("play_start_{0:D3}", 1), "play_start_001"},
      {Formatter::Format("{0:D3}", 1234), "1234"},
      {Formatter::Format("{0:D3}", -5), "-005"},
      {Formatter::Format("{0:X}", 255), "FF"},
      {Formatter::Format("{0:x4}", 255), "00ff"},
      {Formatter::Format("{0:X2}", uint8_t{10}), "0A"},
      {Formatter::Format("{0:X}", -1), "FFFFFFFFFFFFFFFF"},
      {Formatter::Format("{0:N0}", 1234567), "1,234,567"},
      {Formatter::Format("{0:N}", 1234.5), "1,234.50"},
      {Formatter::Format("{0:N0}", -1234.5), "-1,235"},
      {Formatter::Format("{0:F2}", 3.14159), "3.14"},
      {Formatter::Format("{0:F0}", 2.5), "3"},
      {Formatter::Format("{0:F1}", 7), "7.0"},
      {Formatter::Format("{0:0.00}", 1.0 / 3), "0.33"},
      {Formatter::Format("SWITCH_{0:000}", 1), "SWITCH_001"},
      {Formatter::Format("{0:MMddHH}{1:00}", DateTime::FromUtcFields(2024, 1, 14, 9, 37), 30), "01140930"},
      {Formatter::Format("?hoge={0:yyyyMMddHHmmss}", DateTime::FromUtcFields(2024, 3, 5, 9, 7, 4)), "?hoge=20240305090704"},
      {Formatter::Format("{0} {1} {2}", 0.1f, 1e-5f, 0.1), "0.1 1E-05 0.1"},
      {Formatter::Format("{0}/{1}", true, false), "True/False"},
      {Formatter::Format("{0:X2}", "text"), "text"},  // specs do not apply to texts
      {Formatter::Format("{0}", FormatArg()), ""},
      {Formatter::Format("{{{0}}} {{}}", 5), "{5} {}"},
      {Formatter::Format("{0}", std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
      {Formatter::Format("{0}", std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
      {Formatter::Format("{0}", "日本 😀"), "日本 😀"},
      {Formatter::Format("no placeholders"), "no placeholders"},
  };
  // EXPECT_EQ carries on after a mismatch, so one run reports every wrong row.
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(FormatterTest, ReportsMalformedFormatsAndMissingArguments) {
  // One argument is passed, so index 0 alone is valid and "{1}" stands for a missing argument. The
  // others break the syntax: no closing brace, a lone '}', or an index that is not plain digits.
  for (const char* bad : {"{1}", "{0", "}", "{a}", "{}", "{-1}", "x { 0}", "{0:D2", "{0,5}"}) {
    EXPECT_THROW(Formatter::Format(bad, 1), engine::FormatException) << bad;
  }
  // "Q" has the shape of a standard specifier, so it is not tried as a custom pattern and must be
  // refused. D and X exist for integers but not for floats, which the next two lines pin down.
  EXPECT_THROW(Formatter::Format("{0:Q}", 1), engine::FormatException);
  EXPECT_THROW(Formatter::Format("{0:D2}", 1.5), engine::FormatException);
  EXPECT_THROW(Formatter::Format("{0:X}", 1.5f), engine::FormatException);
}

TEST(FormatterTest, FillsNamedParametersAndLeavesUnknownNamesAsWritten) {
  // The keys cover a digit and underscore in a name and a name outside ASCII; "absent" is in the
  // map without a value, which must differ from a name that is not in the map.
  const FormatParameters params = {
      {"gem", 1500}, {"name", "Aki"}, {"absent", FormatArg()}, {"rate", 0.5}, {"a_1", "x"}, {"語", "ok"},
  };
  // The format is stored unformatted so that the loop can print it beside a failure.
  struct Case {
    const char* format;
    const char* expected;
  } cases[] = {
      {"Get ${gem} gems", "Get 1500 gems"},
      {"Hi {name}!", "Hi Aki!"},
      {"{rate:F2} ${a_1} {語}", "0.50 x ok"},
      {"with ${absent} gap", "with  gap"},              // absent value: empty text, spaces kept
      {"${other} and {other}", "${other} and {other}"},  // unknown names stay as written
      {"${a-b} {a b} {} ${}", "${a-b} {a b} {} ${}"},    // not names: copied
      {"{{name}} $${gem}", "{name} $1500"},
      {"${name", "${name"},
      {"{gem:D6}", "001500"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Formatter::FormatNamed(c.format, params), c.expected) << c.format;
  // Inserted texts are not searched again.
  EXPECT_EQ(Formatter::FormatNamed("${x}", {{"x", "${x}"}}), "${x}");
}

}  // namespace
}  // namespace engine

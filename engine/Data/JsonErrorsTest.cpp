/*
 * Feeds broken JSON to the nlohmann parser and checks the exact text DescribeJsonParseError makes
 * of each failure. The inputs carry a marker word that must not turn up in the result.
 */
#include "engine/Data/JsonErrors.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Catches the library's base exception, so that faults other than parse errors are described too.
// If the text parses after all, the test is marked failed and the empty result then misses the
// expected text as well.
std::string FailureOf(const std::string& text) {
  try {
    const nlohmann::json parsed = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return DescribeJsonParseError(e);
  }
  ADD_FAILURE() << "parsed: " << text;
  return {};
}

TEST(JsonErrorsTest, NamesTheOffsetAndTheFaultButNoneOfTheInput) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // The first input is 24 bytes long and ends inside its string, so the offset equals its length.
  // In the second, 12 bytes of prefix and 39 of string text put the control character at byte 51.
  const Case cases[] = {
      {R"({"atoken": "s3cr3t-t0k3n)",
       "at byte 24: syntax error while parsing value - invalid string: missing closing quote"},
      // The library's own words inside the input change nothing.
      {"{\"atoken\": \"s3cr3t; last read: 'x'; expected s3cr3t\x01\"}",
       "at byte 51: syntax error while parsing value - invalid string: control character U+0001 (SOH) must be "
       "escaped to \\u0001"},
      {R"({"atoken": s3cr3t})", "at byte 11: syntax error while parsing value - invalid literal"},
      {"", "at byte 0: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
      {R"({"n": 1e99999})", "(JSON reader error 406)"},
  };
  for (const Case& c : cases) {
    const std::string text = FailureOf(c.text);
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos) << text;
    EXPECT_EQ(text.find("99999"), std::string::npos) << text;
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

}  // namespace
}  // namespace engine

/*
 * Table-driven tests of the three text checks. Each table pairs a text with the expected answer,
 * and the limits are tried on both sides, at the last accepted value and one past it. Strings
 * holding brackets, commas, escaped quotes and escaped backslashes check that the scanners leave a
 * string exactly where a parser would.
 */
#include "devserver/transport/BoundedJson.h"

#include <gtest/gtest.h>

#include <string>

namespace hv::devserver {
namespace {

// Gives `depth` openers, then as many closers: Nested(2) is "[[]]".
std::string Nested(std::size_t depth, char open = '[', char close = ']') {
  return std::string(depth, open) + std::string(depth, close);
}

TEST(DevServerJsonDepth, CountsNestingOfArraysAndObjectsOutsideStrings) {
  struct Case {
    const char* name;
    std::string text;
    bool tooDeep;
  };
  // An enclosing object or array adds one level, so kMaxJsonDepth - 1 inside it is just at the
  // limit. In the escaped backslash case the string closes after the pair, and the 64 arrays
  // behind it plus the outer one make 65.
  const Case cases[] = {
      {"at the limit", Nested(kMaxJsonDepth), false},
      {"one past", Nested(kMaxJsonDepth + 1), true},
      {"objects count too", "{\"a\":" + Nested(kMaxJsonDepth - 1) + "}", false},
      {"objects past", "{\"a\":" + Nested(kMaxJsonDepth) + "}", true},
      {"siblings do not add up", "[" + Nested(kMaxJsonDepth - 1) + "," + Nested(kMaxJsonDepth - 1) + "]", false},
      {"brackets in a string", "[\"" + Nested(kMaxJsonDepth + 1) + "\"]", false},
      {"an escaped quote stays in the string", "[\"\\\"" + Nested(kMaxJsonDepth + 1) + "\"]", false},
      {"an escaped backslash ends before the quote", "[\"\\\\\"," + Nested(kMaxJsonDepth) + "]", true},
      {"unclosed", std::string(kMaxJsonDepth + 1, '{'), true},
      {"scalars", "\"text\"", false},
  };
  for (const auto& c : cases) {
    // EXPECT_EQ lets the loop go on after a failure, so the trace tells which case failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JsonTooDeep(c.text), c.tooDeep);
  }
}

TEST(DevServerJsonElements, CountsValuesOutsideStringsAsAnUpperBound) {
  // The array counts as a value too: zeros(99) holds 100 values, counted as 1 + 1 opener + 98
  // commas. The first zero is written regardless of `count`.
  auto zeros = [](std::size_t count) {
    std::string text = "[0";
    for (std::size_t i = 1; i < count; ++i) text += ",0";
    return text + "]";
  };
  struct Case {
    const char* name;
    std::string text;
    std::size_t limit;
    bool tooMany;
  };
  // The limits stay below the text lengths, apart from the unlimited case, so the scan runs rather
  // than the early return on size.
  const Case cases[] = {
      {"an array and its values at the limit", zeros(99), 100, false},
      {"one value past", zeros(100), 100, true},
      {"nested arrays count", "[[[[]]]]", 3, true},
      {"object members count once each", R"({"a":1,"b":2})", 3, false},
      {"separators in strings do not", "[\"" + std::string(500, ',') + "\"]", 3, false},
      {"an escaped quote keeps the string open", "[\"\\\"" + std::string(500, ',') + "\"]", 3, false},
      {"no limit", zeros(1000), static_cast<std::size_t>(-1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JsonTooManyElements(c.text, c.limit), c.tooMany);
  }
}

TEST(DevServerJsonKeys, FindsAKeyNamedTwiceInAnyObjectAfterUnescaping) {
  struct Case {
    const char* text;
    bool repeated;
  };
  const Case cases[] = {
      {R"({"uid":1,"ua":2})", false},
      {R"({"uid":999,"uid":111})", true},
      {R"({"uid":999,"\u0075id":111})", true},
      {R"({"a":{"uid":1,"uid":2}})", true},
      {R"([{"uid":1},{"uid":2}])", false},  // one key per object
      {R"({"a":{"k":1},"b":{"k":1}})", false},
      {R"({"a":[{"k":1,"k":1}]})", true},
      {R"({"u\u0000":1,"u":2})", false},  // a NUL keeps the keys apart
      {R"("uid uid")", false},
      {R"({"uid":1,)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JsonHasRepeatedKeys(c.text), c.repeated);
  }
}

}  // namespace
}  // namespace hv::devserver

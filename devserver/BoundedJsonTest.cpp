/*
 * Checks JsonTooDeep on both sides of the depth limit, and that brackets inside strings are left
 * out.
 */
#include "devserver/BoundedJson.h"

#include <gtest/gtest.h>

#include <string>

namespace hv::devserver {
namespace {

std::string Nested(std::size_t depth, char open = '[', char close = ']') {
  return std::string(depth, open) + std::string(depth, close);
}

TEST(DevServerJsonDepth, CountsNestingOfArraysAndObjectsOutsideStrings) {
  struct Case {
    const char* name;
    std::string text;
    bool tooDeep;
  };
  // The outer bracket counts as a level: 63 nested arrays inside an object make 64 and pass, 64
  // make 65 and fail. In the escaped backslash case the quote after the pair closes the string, so
  // the arrays behind it count.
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
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JsonTooDeep(c.text), c.tooDeep);
  }
}

}  // namespace
}  // namespace hv::devserver

#include "Core/Records/User/UserName.h"

#include <gtest/gtest.h>

#include <string>

namespace hv {
namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// One rule for every name: typed names are refused beyond 16 UTF-16 units, a peer's
// is cut to them for display, never inside a character.
TEST(UserNameTest, SixteenUtf16UnitsAreTheLimitForTypedNamesAndReceivedOnesAreCutToThem) {
  const std::string a = "\xE3\x81\x82";         // あ: one unit, three bytes
  const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600: two units, four bytes
  struct Case {
    std::string name;
    bool acceptable;
    std::string shown;
  };
  const Case cases[] = {
      {"", false, ""},
      {"Mika", true, "Mika"},
      {Repeat("p", 16), true, Repeat("p", 16)},
      {Repeat("p", 17), false, Repeat("p", 16)},
      {Repeat(a, 16), true, Repeat(a, 16)},
      {Repeat(a, 17), false, Repeat(a, 16)},
      {Repeat(smile, 8), true, Repeat(smile, 8)},
      // 15 units, then a pair that would end past the limit: the pair goes whole.
      {Repeat("x", 15) + smile, false, Repeat("x", 15)},
      {Repeat("n", 1'000'000), false, Repeat("n", 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 40));
    EXPECT_EQ(UserName::IsAcceptable(c.name), c.acceptable);
    EXPECT_EQ(UserName::ForDisplay(c.name), c.shown);
  }
}

}  // namespace
}  // namespace hv

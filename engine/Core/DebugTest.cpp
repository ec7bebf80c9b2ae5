#include "engine/Core/Debug.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugTest, LogOutputCannotBeForgedByTheTextItCarries) {
  struct Case {
    std::string given;
    std::string shown;
  };
  const Case cases[] = {
      {"plain text, tabs\tand ünïcödé", "plain text, tabs\tand ünïcödé"},
      {"hi\n[00:00:00.000] [error] start-up failed", "hi\n    [00:00:00.000] [error] start-up failed"},
      {"over\rwrite", "over\\x0dwrite"},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {"bell\x07 del\x7f", "bell\\x07 del\\x7f"},
      {"c1 \xc2\x9b" "31m", "c1 \\u009b31m"},
      {"nbsp\xc2\xa0ok", "nbsp\xc2\xa0ok"},
      {"trailing \xc2", "trailing \xc2"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::Debug::Printable(c.given), c.shown) << c.given;
}

}  // namespace

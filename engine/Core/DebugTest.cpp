/*
 * Checks Debug::Printable against a table of inputs with their exact expected output, then against
 * one message over the length limit. No logger or sink is involved.
 */
#include "engine/Core/Debug.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugTest, LogOutputCannotBeForgedByTheTextItCarries) {
  struct Case {
    std::string given;
    std::string shown;
  };
  // Some rows must come out unchanged: the dash shares its first two bytes with the line separator
  // but ends in 0x94, below 0xa8, and the no-break space lies just past the C1 range.
  const Case cases[] = {
      {"plain text, tabs\tand ünïcödé", "plain text, tabs\tand ünïcödé"},
      {"hi\n[00:00:00.000] [error] start-up failed", "hi\\n[00:00:00.000] [error] start-up failed"},
      {"chat\r\n\x1b[2K\x1b[1G[12:00:00.000] [error] start-up failed",
       "chat\\x0d\\n\\x1b[2K\\x1b[1G[12:00:00.000] [error] start-up failed"},
      {"line\xe2\x80\xa8sep \xe2\x80\xae" "evil \xe2\x81\xa6iso", "line\\u2028sep \\u202eevil \\u2066iso"},
      {"dash \xe2\x80\x94 ok", "dash \xe2\x80\x94 ok"},
      {"over\rwrite", "over\\x0dwrite"},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {"bell\x07 del\x7f", "bell\\x07 del\\x7f"},
      {"c1 \xc2\x9b" "31m", "c1 \\u009b31m"},
      {"nbsp\xc2\xa0ok", "nbsp\xc2\xa0ok"},
      {"trailing \xc2", "trailing \xc2"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::Debug::Printable(c.given), c.shown) << c.given;
  // A huge message (a peer's million-character name) is cut at a whole character.
  const std::string huge = "\xc3\xa9" + std::string(20000, 'x');
  // The input has 2 + 20000 bytes, of which 16384 are shown, leaving 3618 to be counted.
  const std::string shown = engine::Debug::Printable(huge);
  EXPECT_LT(shown.size(), 16500u);
  EXPECT_NE(shown.find("(3618 more bytes)"), std::string::npos) << shown.substr(16380);
}

}  // namespace

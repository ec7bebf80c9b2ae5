#pragma once
// MiddleTruncate: shortens a text in its middle to a width limit, counting one for a
// UTF-16 code unit below U+0080 and two for any other (so CJK counts double).
//
//   MiddleTruncate::TruncateText("abcdefghijklmnopqrst", 10, "...");  // "abcde...pqrst"
//
// The symbol's own width is not counted, so a result may be wider than the limit.
// Stateless and thread-safe.

#include <string>
#include <string_view>

namespace hv {

class MiddleTruncate {
 public:
  static std::string TruncateText(std::string_view originalText, int limitLength, std::string_view truncateSymbol);
  static bool IsHalfWidthChar(char16_t c) { return c < 0x80; }
};

}  // namespace hv

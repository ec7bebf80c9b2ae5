/*
 * Parses in one pass from left to right and checks the form before the range, so malformed text
 * gives a FormatException even when its digits are too large.
 */
#include "Core/World/Gimmick/Markers/DecimalId.h"

#include "engine/Core/Exception.h"
#include "engine/Core/OverflowException.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

namespace hv {

int32_t ParseDecimalInt32(std::string_view text) {
  size_t i = 0;
  auto space = [&](size_t k) { return k < text.size() && std::isspace(static_cast<unsigned char>(text[k])); };
  while (space(i)) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t digitsStart = i;
  // Digits past 32 bits keep the value just beyond the limit, so it never overflows.
  constexpr int64_t kBeyond = int64_t{std::numeric_limits<int32_t>::max()} + 2;
  int64_t value = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    // The cap is 2147483649, one more than a plain overflow needs: negated it is still below the
    // minimum, whereas 2147483648 would turn into the valid -2147483648.
    value = std::min(value * 10 + (text[i++] - '0'), kBeyond);
  }
  const size_t digitsEnd = i;
  while (space(i)) ++i;
  if (digitsStart == digitsEnd || i != text.size()) {
    throw engine::FormatException("Not a decimal integer: \"" + std::string(text) + "\"");
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) {
    throw engine::OverflowException("Out of range for a 32-bit integer: \"" + std::string(text) + "\"");
  }
  return static_cast<int32_t>(value);
}

}  // namespace hv

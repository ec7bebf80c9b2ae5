/*
 * Turns hexadecimal colour text into a colour, giving none as soon as the length or a digit does
 * not fit.
 */
#include "Core/QuarryKnights/Widgets/HtmlColor.h"

#include <cstdint>

namespace hv {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<engine::Color> ParseHtmlColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  // Both lengths are even, so text[i + 1] below stays in range.
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha starts at 255, so six digits give an opaque colour.
  std::uint8_t channels[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // For "FF8000", i = 2 reads '8' and '0', giving 128 for channels[1].
    channels[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return engine::Color8(channels[0], channels[1], channels[2], channels[3]).ToColor();
}

}  // namespace hv

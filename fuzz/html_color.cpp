// Colours of prize boxes (client/Core/QuarryKnights/Widgets/HtmlColor): the server writes them as
// text. Whatever the text, the parse returns none or a colour within 0..1 that writes
// back to the same digits.

#include "FuzzCheck.h"

#include "Core/QuarryKnights/Widgets/HtmlColor.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto colour = hv::ParseHtmlColor(text);
  if (!colour) return 0;
  const auto c8 = colour->ToColor8();
  const std::uint8_t channels[4] = {c8.r, c8.g, c8.b, c8.a};
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
  HV_FUZZ_CHECK(digits.size() == 6 || digits.size() == 8);
  static constexpr char kHex[] = "0123456789abcdef";
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const std::uint8_t v = channels[i / 2];
    HV_FUZZ_CHECK(std::tolower(static_cast<unsigned char>(digits[i])) == kHex[v >> 4]);
    HV_FUZZ_CHECK(std::tolower(static_cast<unsigned char>(digits[i + 1])) == kHex[v & 15]);
  }
  if (digits.size() == 6) HV_FUZZ_CHECK(c8.a == 255);
  return 0;
}

#include "Localize/MiddleTruncate.h"

#include "engine/Text/Unicode.h"

namespace hv {

std::string MiddleTruncate::TruncateText(std::string_view originalText, int limitLength,
                                         std::string_view truncateSymbol) {
  const std::u16string units = engine::Unicode::ToUtf16(originalText);
  long long width = 0;
  size_t walked = 0;
  while (walked < units.size() && width <= limitLength) {
    width += IsHalfWidthChar(units[walked]) ? 1 : 2;
    ++walked;
  }
  if (width <= limitLength) return std::string(originalText);
  // `walked` counts the unit that went over the limit; keep half of that from each end.
  const size_t half = walked / 2;
  std::string result = engine::Unicode::FromUtf16(std::u16string_view(units).substr(0, half));
  result.append(truncateSymbol);
  result.append(engine::Unicode::FromUtf16(std::u16string_view(units).substr(units.size() - half)));
  return result;
}

}  // namespace hv

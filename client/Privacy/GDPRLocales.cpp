/*
 * Splits a text at its commas and gives up on the whole text at the first entry that is not two
 * letters from A to Z.
 */
#include "Privacy/GDPRLocales.h"

namespace hv {

std::optional<std::vector<std::string>> ParseGDPRLocales(std::string_view text) {
  std::vector<std::string> codes;
  size_t start = 0;
  // With <=, a trailing comma still yields an empty last entry: "DE," reaches start 3 at size 3
  // and is rejected.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view item = text.substr(start, end - start);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item.size() != 2 || item[0] < 'A' || item[0] > 'Z' || item[1] < 'A' || item[1] > 'Z') return std::nullopt;
    codes.emplace_back(item);
    start = end + 1;
  }
  if (codes.empty()) return std::nullopt;
  return codes;
}

}  // namespace hv

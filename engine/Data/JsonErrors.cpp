#include "engine/Data/JsonErrors.h"

#include <string_view>

namespace engine {

std::string DescribeJsonParseError(const nlohmann::json::exception& e) {
  const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e);
  if (parse == nullptr) return "(JSON reader error " + std::to_string(e.id) + ")";
  // "[json.exception.parse_error.101] parse error at line 1, column 14: <what happened>
  // [; last read: '<input>'][; expected <token kind>]": the description names no input
  // before "; last read", and what follows it may be any input at all.
  std::string_view what = parse->what();
  const std::size_t start = what.find(": ");
  what = start == std::string_view::npos ? std::string_view() : what.substr(start + 2);
  what = what.substr(0, what.find("; last read:"));
  // The library counts from 1 (and 0 for no position).
  const std::size_t offset = parse->byte > 0 ? parse->byte - 1 : 0;
  std::string text = "at byte " + std::to_string(offset);
  if (!what.empty()) {
    text += ": ";
    text += what;
  }
  return text;
}

}  // namespace engine

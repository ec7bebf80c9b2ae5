/*
 * Replaces named placeholders in one pass over the source, and plain substrings in place.
 */
#include "Localize/Placeholders.h"

#include "engine/Text/Regex.h"

namespace hv::placeholders {

std::string ReplaceDollarBrace(std::string_view source,
                               const std::function<std::optional<std::string>(std::string_view)>& valueOf) {
  static const engine::Regex dollarBrace(R"(\$\{(\w+)\})");
  std::string result;
  size_t copied = 0;
  for (const auto& match : dollarBrace.Matches(source)) {
    std::optional<std::string> value = valueOf(match.Group(1).Value());
    // The copied position stays put, so an unresolved placeholder goes out with the next stretch
    // of source: for "${x} ${y}" with just y = 1, "${x} " is appended before the 1.
    if (!value) continue;
    result.append(source.substr(copied, match.Index() - copied));
    result.append(*value);
    copied = match.Index() + match.Length();
  }
  result.append(source.substr(copied));
  return result;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // Going on behind the inserted text keeps "a" replaced by "aa" from looping forever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace hv::placeholders

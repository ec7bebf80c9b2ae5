#pragma once
// Placeholders: the "${name}" placeholders of localised texts and the plain
// replace-all that the language files and the labels use.
//
//   hv::placeholders::ReplaceDollarBrace("${gem} gems", [](std::string_view name) {
//     return name == "gem" ? std::optional<std::string>("30") : std::nullopt;
//   });                                                    // "30 gems"
//
// Main thread only (the pattern is compiled once).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hv::placeholders {

// Each "${name}" whose value `valueOf` gives is replaced; the others stay as written.
std::string ReplaceDollarBrace(std::string_view source,
                               const std::function<std::optional<std::string>(std::string_view)>& valueOf);

// Every occurrence of `from`, left to right; replaced text is not searched again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

}  // namespace hv::placeholders

#pragma once
// The consent countries of a configuration text: two-letter upper-case codes separated
// by commas (spaces around them allowed). Outside input: none for any other text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

std::optional<std::vector<std::string>> ParseGDPRLocales(std::string_view text);

}  // namespace hv

#pragma once
// HtmlColor: a colour the server writes as text, "#RRGGBB" or "#RRGGBBAA" (hexadecimal
// digits in either case, the "#" optional), into a colour; none for any other text.

#include "engine/Math/Color.h"

#include <optional>
#include <string_view>

namespace hv {

std::optional<engine::Color> ParseHtmlColor(std::string_view text);

}  // namespace hv

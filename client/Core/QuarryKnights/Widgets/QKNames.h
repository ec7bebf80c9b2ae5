#pragma once
// QKNames: what a player reads for a fortress id (a knight, a weapon, a currency or a
// resource): its name in the language tables under "QK_NAME_<id>", or the id itself
// where no table names it yet.
//
//   label->SetText(qk_names::DisplayName(texts, "ch_001"));   // "Quarry Knight"
//
// Main thread (the localization service's rule).

#include "Localize/ILocalizationService.h"

#include <string>
#include <string_view>

namespace hv::qk_names {

inline constexpr std::string_view KeyPrefix = "QK_NAME_";

inline std::string DisplayName(ILocalizationService* texts, std::string_view id) {
  const std::string key = std::string(KeyPrefix) + std::string(id);
  std::string name = texts ? texts->GetLocalizedValue(key) : key;
  return name == key ? std::string(id) : name;
}

}  // namespace hv::qk_names

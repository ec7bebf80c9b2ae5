#pragma once
// EnumExtend: the value type each settings key is declared with, which the typed
// reads and writes of SettingsService hold callers to.

#include "Base/Settings/SettingsKey.h"

#include <optional>
#include <typeindex>

namespace hv {

struct EnumExtend {
  EnumExtend() = delete;
  // bool, std::int32_t, float or std::string; none for a key without restriction.
  static std::optional<std::type_index> GetValueType(SettingsKey key);
};

}  // namespace hv

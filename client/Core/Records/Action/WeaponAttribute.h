#pragma once
// WeaponAttribute: the element of a weapon, carried by attack records and by the
// attacks of custom-game characters.

#include <cstdint>

namespace hv {

enum class WeaponAttribute : int32_t { None = 0, Fire = 1, Ice = 2 };

}  // namespace hv

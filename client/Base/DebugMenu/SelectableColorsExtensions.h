#pragma once
// SelectableColorsExtensions: the tint colours of the debug screens' pressable
// controls. The selected colour, multiplier and fade stay as they were.

#include "engine/UI/Selectable.h"

namespace hv {

class SelectableColorsExtensions {
 public:
  static void ApplyDropdownColors(engine::Selectable& control);
  static void ApplyScrollbarColors(engine::Selectable& control);
};

}  // namespace hv

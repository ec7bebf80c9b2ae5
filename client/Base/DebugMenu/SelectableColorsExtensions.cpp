/*
 * Gives dropdowns and scrollbars one shared grey tint set.
 */
#include "Base/DebugMenu/SelectableColorsExtensions.h"

namespace hv {

namespace {
// Edits the control's current colours and writes them back, so fields not named here survive.
// Normal and highlighted are equal: hovering shows no change.
void ApplyPlain(engine::Selectable& control) {
  auto colors = control.colors();
  colors.normal = engine::Color8(240, 240, 240, 255).ToColor();
  colors.highlighted = engine::Color8(240, 240, 240, 255).ToColor();
  colors.pressed = engine::Color8(200, 200, 200, 255).ToColor();
  colors.disabled = engine::Color8(100, 100, 100, 255).ToColor();
  control.SetColors(colors);
}
}  // namespace

void SelectableColorsExtensions::ApplyDropdownColors(engine::Selectable& control) { ApplyPlain(control); }
void SelectableColorsExtensions::ApplyScrollbarColors(engine::Selectable& control) { ApplyPlain(control); }

}  // namespace hv

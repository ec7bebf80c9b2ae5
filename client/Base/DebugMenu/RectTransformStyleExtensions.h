/*
 * Declares a stateless set of presets that overwrite parts of a rectangle owned by the caller.
 * They are applied once and not tracked, so a rectangle must be styled again after its anchors or
 * the screen size change.
 */
#pragma once
// RectTransformStyleExtensions: the layout rectangles of the debug screens. Sizes
// are in units of the debug canvas (reference 1080 x 1980); S is three quarters of
// the screen's shorter side in pixels, read when a preset is applied.

#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"

namespace hv {

class RectTransformStyleExtensions {
 public:
  // Computed on each call from the current screen, unlike the fixed sizes below, so do not cache
  // it across a change of resolution.
  static float DefaultRootSize();
  static float DefaultMenuSize();
  static constexpr float DefaultMessageBoxSize = 900.f;
  static constexpr float DebugMenuScrollRectSize = 900.f;

  static void Stretch(engine::RectTransform& rt);
  static void ApplyRootStyle(engine::RectTransform& rt);
  static void ApplyMenuStyle(engine::RectTransform& rt);
  static void ApplyButtonStyleDefault(engine::RectTransform& rt);
  static void ApplyDropdownStyle(engine::RectTransform& rt);
  // Forwards to Stretch, so it also resets pivot and scale.
  static void ApplyDropdownItemBackgroundStyle(engine::RectTransform& rt) { Stretch(rt); }
  static void ApplyDropdownContentStyle(engine::RectTransform& rt);
  static void ApplyDropdownCaptionStyle(engine::RectTransform& rt);
  static void ApplyDropdownArrowStyle(engine::RectTransform& rt);
  static void ApplyDropdownItemCheckmarkStyle(engine::RectTransform& rt);
  static void ApplyDropdownItemLabelStyle(engine::RectTransform& rt);
  static void ApplyDropdownItemStyleDefault(engine::RectTransform& rt);
  static void ApplyDropdownScrollRectStyle(engine::RectTransform& rt);
  static void ApplyMenuItemButtonStyle(engine::RectTransform& rt);
  static void ApplyDebugMenuContentStyle(engine::RectTransform& rt);
  static void ApplyMessageBox(engine::RectTransform& rt);
  static void ApplyMessageBoxTitleStyle(engine::RectTransform& rt);
  static void ApplyMessageBoxScrollViewStyle(engine::RectTransform& rt);
  // Shares the dropdown list's rectangle: a change to that preset moves ordinary scroll content
  // too.
  static void ApplyScrollContentDefault(engine::RectTransform& rt) { ApplyDropdownScrollRectStyle(rt); }
  static void ApplyScrollbarStyle(engine::RectTransform& rt);
  static void ApplyScrollbarSlidingAreaStyle(engine::RectTransform& rt);
  static void ApplyScrollbarHandleStyle(engine::RectTransform& rt);
  static void ApplyViewportStyleDefault(engine::RectTransform& rt) { Stretch(rt); }
  static void ApplyFPSTextStyle(engine::RectTransform& rt);
  // Needs the canvas because the safe area comes from the screen and has to be placed within that
  // canvas.
  static void ApplyFPSRootStyle(engine::RectTransform& rt, const engine::Canvas& canvas);
};

}  // namespace hv

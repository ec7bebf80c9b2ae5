#pragma once
// UIDebugTextStyleExtensions: the text styles of the debug screens' labels.

namespace hv {

class UIDebugText;

class UIDebugTextStyleExtensions {
 public:
  static void ApplyDefaultStyle(UIDebugText& text);
  static void ApplyMessageBoxTitleStyle(UIDebugText& text);
  static void ApplyMessageBoxMessageStyle(UIDebugText& text);
  static void ApplyMenuItemButtonStyle(UIDebugText& text);
  static void ApplyDropdownCaptionStyle(UIDebugText& text);
  static void ApplyDropdownArrowStyle(UIDebugText& text);
  static void ApplyDropdownItemCheckmarkStyle(UIDebugText& text);
  static void ApplyDropdownItemLabelStyle(UIDebugText& text);
  static void ApplyFPSTextStyle(UIDebugText& text);
};

}  // namespace hv

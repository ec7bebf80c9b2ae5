#include "Base/DebugMenu/UIDebugTextStyleExtensions.h"

#include "Base/DebugMenu/RectTransformStyleExtensions.h"
#include "Base/DebugMenu/UIDebugElement.h"

namespace hv {

using engine::Alignment;
using engine::Color;
using S = RectTransformStyleExtensions;

void UIDebugTextStyleExtensions::ApplyDefaultStyle(UIDebugText& t) {
  t.Text->SetFontSize(32);
  t.Text->SetColor(Color::Black());
  t.Text->SetAlignment(Alignment::MiddleCenter);
  t.Text->SetText("placeholder");
  t.Text->SetRaycastTarget(false);
}

void UIDebugTextStyleExtensions::ApplyMessageBoxTitleStyle(UIDebugText& t) {
  S::ApplyMessageBoxTitleStyle(t.RectTransform());
  t.Text->SetFontSize(28);
  t.Text->SetColor(Color::Grey());
}

void UIDebugTextStyleExtensions::ApplyMessageBoxMessageStyle(UIDebugText& t) {
  t.Text->SetFontSize(24);
  t.Text->SetColor(Color::Black());
}

void UIDebugTextStyleExtensions::ApplyMenuItemButtonStyle(UIDebugText& t) {
  S::ApplyMenuItemButtonStyle(t.RectTransform());
  t.Text->SetFontSize(48);
  t.Text->SetColor(Color::White());
  t.Text->SetAlignment(Alignment::MiddleCenter);
}

void UIDebugTextStyleExtensions::ApplyDropdownCaptionStyle(UIDebugText& t) {
  S::ApplyDropdownCaptionStyle(t.RectTransform());
  t.Text->SetFontSize(48);
  t.Text->SetAlignment(Alignment::MiddleLeft);
}

void UIDebugTextStyleExtensions::ApplyDropdownArrowStyle(UIDebugText& t) {
  S::ApplyDropdownArrowStyle(t.RectTransform());
  t.Text->SetColor(Color::Black());
  t.Text->SetBold(true);
  t.Text->SetAutoSize(true);
}

void UIDebugTextStyleExtensions::ApplyDropdownItemCheckmarkStyle(UIDebugText& t) {
  S::ApplyDropdownItemCheckmarkStyle(t.RectTransform());
  t.Text->SetColor(Color::Red());
  t.Text->SetBold(true);
  t.Text->SetAutoSize(true);
}

void UIDebugTextStyleExtensions::ApplyDropdownItemLabelStyle(UIDebugText& t) {
  S::ApplyDropdownItemLabelStyle(t.RectTransform());
  t.Text->SetColor(engine::Color8(50, 50, 50, 255).ToColor());
  t.Text->SetAlignment(Alignment::MiddleLeft);
  t.Text->SetAutoSize(true);
}

void UIDebugTextStyleExtensions::ApplyFPSTextStyle(UIDebugText& t) {
  S::ApplyFPSTextStyle(t.RectTransform());
  t.Text->SetFontSize(24);
  t.Text->SetColor(Color::Green());
  t.Text->SetAlignment(Alignment::LowerLeft);
  t.Text->SetHorizontalOverflow(engine::Label::HorizontalOverflow::Overflow);
  t.Text->SetVerticalOverflow(engine::Label::VerticalOverflow::Overflow);
}

}  // namespace hv

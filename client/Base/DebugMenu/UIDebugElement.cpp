/*
 * Turns a bare scene object into a styled debug widget when an element is attached to it. Each
 * derived OnCreate here first runs its base class's step, which fills rt, then adds engine
 * components and keeps the ones needed later in public pointers. Sizes and colours come partly
 * from the style extension classes, while the located service supplies the canvas and the default
 * font. Click callbacks go through the components created here, so they can be registered only
 * after OnCreate has run.
 */
#include "Base/DebugMenu/UIDebugElement.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "Base/DebugMenu/RectTransformStyleExtensions.h"
#include "Base/DebugMenu/SelectableColorsExtensions.h"
#include "Base/DebugMenu/UIDebugTextStyleExtensions.h"
#include "Base/ServiceLocator.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Mask.h"
#include "engine/UI/Screen.h"

namespace hv {

using engine::Image;
using S = RectTransformStyleExtensions;

// The callers test the result for null: without the service a text element is still built, only
// with no font set, and Canvas() gives null.
DebugMenuService* UIDebugElement::GetDebugMenuService() { return ServiceLocator::Get<hv::DebugMenuService>(); }

engine::Canvas* UIDebugElement::Canvas() const {
  auto* service = GetDebugMenuService();
  return service ? service->DebugMenuCanvas() : nullptr;
}

void UIDebugElement::OnCreate() { rt = engine::RectTransform::Of(owner()); }

void UIDebugText::OnCreate() {
  UIDebugElement::OnCreate();
  Text = object().AddComponent<engine::Label>();
  if (auto* service = GetDebugMenuService()) Text->SetFont(service->GetDebugResourceLoader().GetDefaultFont());
  UIDebugTextStyleExtensions::ApplyDefaultStyle(*this);
}

void UIDebugText::SetText(std::string message) { Text->SetText(std::move(message)); }

void UIDebugImage::OnCreate() {
  UIDebugElement::OnCreate();
  Image = object().AddComponent<engine::Image>();
  // Before :: only types and namespaces are looked up, so Image::Type reaches engine::Image even
  // though the member pointer has the same name.
  Image->SetType(Image::Type::Sliced);
}

void UIDebugButton::OnCreate() {
  UIDebugElement::OnCreate();
  Button = object().AddComponent<engine::Button>();
  Image = object().AddComponent<engine::Image>();
  // This is only a starting size. A builder may change it afterwards, as the input box does with
  // its 300 by 60 buttons.
  rt->SetSizeDelta({900, 100});
  Button->SetTargetGraphic(Image);
  Image->SetColor(DefaultButtonColor.ToColor());
  Image->SetType(Image::Type::Sliced);
}

// Adds a listener and replaces none, so registering two callbacks runs both on one click. Button
// is null before OnCreate.
void UIDebugButton::RegisterClickCallback(std::function<void()> callback) {
  Button->onClick.AddListener(std::move(callback));
}

void UIDebugToggleButton::OnCreate() {
  UIDebugElement::OnCreate();
  Toggle = object().AddComponent<engine::Toggle>();
  Image = object().AddComponent<engine::Image>();
  rt->SetSizeDelta({900, 100});
  Toggle->SetTargetGraphic(Image);
  Image->SetColor(OnColor.ToColor());
  Image->SetType(Image::Type::Sliced);
  // The state shows only as the background colour: there is no check mark.
  auto* image = Image;
  auto paint = [image](bool on) { image->SetColor((on ? OnColor : OffColor).ToColor()); };
  // The listener below runs only when the state changes, so the starting state is painted by hand.
  // Without this call a toggle that starts off would still show OnColor.
  paint(Toggle->isOn());
  Toggle->onValueChanged.AddListener(paint);
}

void UIDebugToggleButton::RegisterClickCallback(std::function<void()> callback) {
  // Drops the new state, for callers that only need to know that it changed.
  Toggle->onValueChanged.AddListener([callback = std::move(callback)](bool) { callback(); });
}

void UIDebugToggleButton::RegisterClickCallback(std::function<void(bool)> callback) {
  Toggle->onValueChanged.AddListener(std::move(callback));
}

void UIDebugDropdown::OnCreate() {
  UIDebugElement::OnCreate();
  Dropdown = object().AddComponent<DebugDropdown>();
  Image = object().AddComponent<engine::Image>();
  auto* layout = object().AddComponent<engine::LayoutElement>();
  S::ApplyDropdownStyle(*rt);
  SelectableColorsExtensions::ApplyDropdownColors(*Dropdown);
  Image->SetType(Image::Type::Sliced);
  layout->SetFlexibleWidth(1);
  layout->SetMinHeight(60);
  Dropdown->SetTargetGraphic(Image);
}

void UIDebugDropdownItem::OnCreate() {
  UIDebugElement::OnCreate();
  Toggle = object().AddComponent<engine::Toggle>();
  S::ApplyDropdownItemStyleDefault(*rt);
}

void UIDebugScrollRect::OnCreate() {
  UIDebugElement::OnCreate();
  ScrollRect = object().AddComponent<engine::ScrollView>();
  Image = object().AddComponent<engine::Image>();
  Image->SetType(Image::Type::Sliced);
  ScrollRect->SetHorizontal(false);
  ScrollRect->SetMovementType(engine::ScrollView::MovementType::Clamped);
}

void UIDebugScrollView::OnCreate() {
  UIDebugScrollRect::OnCreate();
  ScrollRect->SetHorizontal(false);
  // Replaces the Clamped movement set by the base step, so it has to come after that call.
  ScrollRect->SetMovementType(engine::ScrollView::MovementType::Elastic);
  auto* layout = object().AddComponent<engine::LayoutElement>();
  layout->SetFlexibleWidth(1);
  layout->SetFlexibleHeight(1);
  rt->SetSizeDelta({900, 900});
}

void UIDebugScrollView::SetScrollbar(UIDebugScrollbar* scrollbar) {
  // A null scrollbar is passed on as null, which leaves the view without a vertical bar.
  ScrollRect->SetVerticalScrollbar(scrollbar ? scrollbar->Scrollbar : nullptr,
                                   engine::ScrollView::ScrollbarVisibility::AutoHideAndExpandViewport, -3);
}

void UIDebugMenuContent::OnCreate() {
  UIDebugScrollRect::OnCreate();
  S::ApplyDebugMenuContentStyle(*rt);
  ScrollRect->SetHorizontal(false);
  ScrollRect->SetMovementType(engine::ScrollView::MovementType::Elastic);
  auto* layout = object().AddComponent<engine::LayoutElement>();
  layout->SetFlexibleWidth(1);
  layout->SetFlexibleHeight(1);
}

void UIDebugScrollContent::OnCreate() {
  UIDebugElement::OnCreate();
  S::ApplyDropdownScrollRectStyle(*rt);
  auto* fitter = object().AddComponent<engine::ContentSizeFitter>();
  fitter->SetHorizontalFit(engine::FitMode::PreferredSize);
  fitter->SetVerticalFit(engine::FitMode::PreferredSize);
  auto* layout = object().AddComponent<engine::VerticalLayoutGroup>();
  layout->SetPadding({0, 0, 50, 50});
  layout->SetSpacing(20);
  layout->SetChildAlignment(engine::Alignment::UpperCenter);
  // Children keep their own sizes and the fitter above sizes this object to their sum. Three
  // buttons 100 high with the spacing of 20 need 3 * 100 + 2 * 20 = 340, plus the padding.
  layout->SetChildControlSize(false, false);
  layout->SetChildForceExpand(false, false);
}

void UIDebugScrollbar::OnCreate() {
  UIDebugElement::OnCreate();
  S::ApplyScrollbarStyle(*rt);
  Scrollbar = object().AddComponent<engine::Scrollbar>();
  auto* image = object().AddComponent<engine::Image>();
  image->SetType(Image::Type::Sliced);
  image->SetColor(engine::Color::Grey());
  Scrollbar->SetDirection(engine::Scrollbar::Direction::BottomToTop);
  SelectableColorsExtensions::ApplyScrollbarColors(*Scrollbar);
}

void UIDebugViewport::OnCreate() {
  UIDebugElement::OnCreate();
  // The mask clips the children to this rectangle. It needs the image added next as its shape, but
  // that image itself is not drawn.
  object().AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
  object().AddComponent<engine::Image>()->SetType(Image::Type::Sliced);
  S::Stretch(*rt);
}

void UIDebugMenuRootCanvas::OnCreate() {
  UIDebugElement::OnCreate();
  S::ApplyRootStyle(*rt);
  rootCanvas = object().AddComponent<engine::Canvas>();
  auto* scaler = object().AddComponent<engine::CanvasScaler>();
  scaler->SetScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  // The choice is made once, from the screen size at creation: 1080 by 1920 takes the first branch
  // and 1920 by 1080 the second. The test is strict, so a square screen is handled as landscape.
  if (engine::Screen::width() < engine::Screen::height()) {
    scaler->SetScaleWithScreenSize({1080, 1980}, 0.f);
  } else {
    scaler->SetScaleWithScreenSize({1980, 1080}, 1.f);
  }
  object().AddComponent<engine::CanvasRaycaster>();
}

}  // namespace hv

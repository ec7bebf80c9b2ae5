/*
 * Assembles the widgets of the debug screens from named objects and wires the engine controls to
 * the parts they drive. Each builder creates the outer element first and hangs the inner ones
 * under it, then applies layout presets and connects references. The dropdown is the most
 * involved: it builds a list template, fills its options from the service's page names and strips
 * the template down to engine parts.
 */
#include "Base/DebugMenu/UIDebugBuilder.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "Base/DebugMenu/RectTransformStyleExtensions.h"
#include "Base/DebugMenu/UIDebugTextStyleExtensions.h"

#include <algorithm>

namespace hv {

using S = RectTransformStyleExtensions;
using T = UIDebugTextStyleExtensions;

// Without a service the object goes directly under the parent and keeps its local layout; with
// neither service nor parent it stays a root object.
void AttachDebugObject(engine::SceneObject* object, engine::SceneObject* parent) {
  if (auto* service = UIDebugElement::GetDebugMenuService()) {
    service->AddToHierarchy(object, parent);
  } else if (parent) {
    object->transform().SetParent(&parent->transform(), false);
  }
}

UIDebugMenuRootCanvas* UIDebugMenuRootCanvasBuilder::Build(engine::Component* parent) {
  return AddUI<UIDebugMenuRootCanvas>("DebugMenuCanvas", parent);
}

UIDebugButton* UIDebugButtonBuilder::Build(engine::Component* parent) {
  auto* button = AddUI<UIDebugButton>("Button", parent);
  button->Text = AddUI<UIDebugText>("Text", button);
  return button;
}

UIDebugToggleButton* UIDebugToggleButtonBuilder::Build(engine::Component* parent) {
  auto* button = AddUI<UIDebugToggleButton>("Button", parent);
  button->Text = AddUI<UIDebugText>("Text", button);
  return button;
}

UIDebugScrollbar* UIDebugScrollbarBuilder::Build(engine::Component* parent) {
  auto* bar = AddUI<UIDebugScrollbar>("Scrollbar", parent);
  auto* area = AddUI<UIDebugEmpty>("Sliding Area", bar);
  // Applied after AddUI, so the preset overrides whatever the element's own set-up put there.
  S::ApplyScrollbarSlidingAreaStyle(area->RectTransform());
  auto* handle = AddUI<UIDebugImage>("Handle", area);
  S::ApplyScrollbarHandleStyle(handle->RectTransform());
  bar->Scrollbar->SetTargetGraphic(handle->Image);
  bar->Scrollbar->SetHandleRect(&handle->RectTransform());
  return bar;
}

UIDebugScrollView* UIDebugScrollViewBuilder::Build(engine::Component* parent) {
  auto* view = AddUI<UIDebugScrollView>("Scroll View", parent);
  auto* viewport = AddUI<UIDebugViewport>("Viewport", view);
  auto* content = AddUI<UIDebugScrollContent>("Content", viewport);
  // The overload that takes a name builds the bar first and then renames it from "Scrollbar".
  auto* bar = UIDebugScrollbarBuilder().Build("Scrollbar Vertical", view);
  view->ScrollRect->SetViewport(&viewport->RectTransform());
  view->ScrollRect->SetContent(&content->RectTransform());
  view->Content = content;
  view->SetScrollbar(bar);
  return view;
}

UIDebugDropdownItem* UIDebugDropdownItemBuilder::Build(engine::Component* parent) {
  auto* item = AddUI<UIDebugDropdownItem>("Item", parent);
  auto* background = AddUI<UIDebugImage>("Item Background", item);
  S::Stretch(background->RectTransform());
  auto* check = AddUI<UIDebugText>("Item Checkmark", item);
  T::ApplyDropdownItemCheckmarkStyle(*check);
  // The checkmark is a text glyph, not an image; its label is handed over as the check graphic
  // below.
  check->SetText(">");
  auto* label = AddUI<UIDebugText>("Item Label", item);
  T::ApplyDropdownItemLabelStyle(*label);
  label->SetText("item label");
  item->SetItemBackground(background->Image);
  item->SetItemCehckmark(check->Text);
  item->ItemLabel = label->Text;
  return item;
}

UIDebugDropdown* UIDebugDropdownBuilder::Build(engine::Component* parent) {
  auto* dropdown = AddUI<UIDebugDropdown>("Dropdown", parent);
  auto* label = AddUI<UIDebugText>("Label", dropdown);
  T::ApplyDropdownCaptionStyle(*label);
  label->SetText("Option A");
  auto* arrow = AddUI<UIDebugText>("Arrow", dropdown);
  T::ApplyDropdownArrowStyle(*arrow);
  arrow->SetText("v");

  auto* templ = AddUI<UIDebugScrollRect>("Template", dropdown);
  auto* viewport = AddUI<UIDebugViewport>("Viewport", templ);
  auto* content = AddUI<UIDebugEmpty>("Content", viewport);
  // One sample row under the content; its label is registered below as the item text of the
  // control.
  auto* item = UIDebugDropdownItemBuilder().Build(content);
  S::ApplyDropdownScrollRectStyle(templ->RectTransform());
  S::ApplyDropdownContentStyle(content->RectTransform());

  templ->ScrollRect->SetContent(&content->RectTransform());
  templ->ScrollRect->SetViewport(&viewport->RectTransform());
  auto* control = dropdown->Dropdown;
  control->SetTemplate(&templ->RectTransform());
  control->SetCaptionText(label->Text);
  control->SetItemText(item->ItemLabel);

  control->ClearOptions();
  auto names = GetDebugMenuService() ? GetDebugMenuService()->GetDebugMenuNames() : std::vector<std::string>{};
  // The placeholders cover both a missing service and a service without pages, so the control is
  // not left with an empty list.
  if (names.empty()) names = {"Option A", "Option B"};
  control->SetOptions(std::move(names));

  // The open list and its outside-tap catcher must draw above the debug canvas.
  control->onClicked.AddListener([control] {
    auto* service = UIDebugElement::GetDebugMenuService();
    auto* canvas = service ? service->DebugMenuCanvas() : nullptr;
    // Without a canvas there is no order to draw above, so the list keeps its own.
    if (!canvas) return;
    // For a canvas at 10000 the list gets 11000 and the blocker 10999. The blocker must stay below
    // the list, or it would take the taps meant for the rows; the differing clamp limits keep that
    // gap even at the top of the range.
    const int n = canvas->sortingOrder() + DropdownListSortingOrderOffset;
    for (auto& child : control->object().children()) {
      if (child->name() != "Dropdown List") continue;
      if (auto* c = child->GetComponent<engine::Canvas>()) c->SetSortingOrder(std::clamp(n, 0, 32767));
    }
    // The list is looked up under the control but the blocker under the canvas, both by object
    // name, so those names must match what the control creates.
    for (auto& child : canvas->object().children()) {
      if (child->name() != "Blocker") continue;
      if (auto* c = child->GetComponent<engine::Canvas>()) c->SetSortingOrder(std::clamp(n - 1, 0, 32766));
    }
  });

  // Only plain engine parts stay in the template: it is a shape, not a live view.
  engine::SceneObject* templateObject = &templ->object();
  // Inactive children are included. The pointers templ, viewport, content and item must not be
  // used after this loop; the control holds only engine parts, which remain, and templateObject
  // was taken beforehand.
  for (auto* element : templateObject->GetComponentsInChildren<UIDebugElement>(true)) {
    engine::DestroyNow(element);
  }
  // Hidden last, once everything is wired, so the template itself does not show beneath the closed
  // dropdown.
  templateObject->SetActive(false);
  return dropdown;
}

}  // namespace hv

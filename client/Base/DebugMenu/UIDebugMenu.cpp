/*
 * Builds the menu panel and fills its scroll view with one button or toggle per entry of the
 * chosen page. The dropdown's value is the page index handed to the service, and each change
 * empties the list and fills it again. The entry widgets hold shared pointers to their menu items,
 * so a click acts on the item itself.
 */
#include "Base/DebugMenu/UIDebugMenu.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "Base/DebugMenu/RectTransformStyleExtensions.h"
#include "Base/DebugMenu/UIDebugTextStyleExtensions.h"

#include "engine/Reactive/Broker.h"

namespace hv {

void UIDebugMenu::OnCreate() {
  UIDebugElement::OnCreate();
  RectTransformStyleExtensions::ApplyMenuStyle(*rt);
  object().AddComponent<engine::Image>()->SetColor(engine::Color::White());
  auto* layout = object().AddComponent<engine::VerticalLayoutGroup>();
  layout->SetChildControlSize(false, false);
  layout->SetChildForceExpand(false, false);
  layout->SetChildAlignment(engine::Alignment::UpperCenter);
  auto* fitter = object().AddComponent<engine::ContentSizeFitter>();
  fitter->SetHorizontalFit(engine::FitMode::PreferredSize);
  fitter->SetVerticalFit(engine::FitMode::PreferredSize);
}

UIDebugMenu* UIDebugMenuBuilder::Build(engine::Component* parent) {
  auto* menu = AddUI<UIDebugMenu>("DebugMenu", parent);
  auto* dropdown = UIDebugDropdownBuilder().Build(menu);
  auto* scroll = UIDebugScrollViewBuilder().Build(menu);
  // The listener keeps a Ref instead of the raw pointer, so a change that arrives after the scroll
  // view is gone finds null and does nothing.
  engine::Ref<UIDebugScrollView> scrollRef(scroll);
  dropdown->Dropdown->onValueChanged.AddListener([scrollRef](int index) {
    if (auto* s = scrollRef.Get()) RefreshScrollView(*s, index);
  });
  // The listener runs only on a change, so the first page is filled in here.
  RefreshScrollView(*scroll, dropdown->Dropdown->value());
  // Needed when there is no service, as the refresh then returns before its own reset.
  ResetPosition(*scroll);
  return menu;
}

void UIDebugMenuBuilder::RefreshScrollView(UIDebugScrollView& scrollView, int menuIndex) {
  auto& content = scrollView.Content->object();
  // Hidden at once so that the new entries alone are laid out and found this frame.
  for (auto& child : content.children()) {
    child->SetActive(false);
    engine::Destroy(child.get());
  }
  auto* service = GetDebugMenuService();
  if (!service) return;
  for (const auto& entry : service->GetDebugMenuItems(menuIndex)) {
    // An entry that is neither kind is skipped without a widget.
    if (auto item = std::dynamic_pointer_cast<DebugMenu::Item>(entry)) {
      auto* button = UIDebugButtonBuilder().Build(scrollView.Content);
      button->object().SetName(item->Name);
      UIDebugTextStyleExtensions::ApplyMenuItemButtonStyle(*button->Text);
      button->Text->SetText(item->Name);
      // Capturing the shared pointer keeps the item alive as long as the button's callback. The
      // close message goes out last, after both actions have run.
      button->RegisterClickCallback([item] {
        if (item->Action) item->Action(*item);
        if (item->action) item->action();
        if (item->isAutoClosedOnCompleted) engine::Broker::Publish(PopupCloseMessage{});
      });
    } else if (auto toggleItem = std::dynamic_pointer_cast<DebugMenu::ToggleItem>(entry)) {
      auto* toggle = UIDebugToggleButtonBuilder().Build(scrollView.Content);
      toggle->object().SetName(toggleItem->Name);
      UIDebugTextStyleExtensions::ApplyMenuItemButtonStyle(*toggle->Text);
      toggle->Text->SetText(toggleItem->Name);
      // Set before the callback is registered, so showing the stored state does not run the item's
      // Action.
      toggle->Toggle->SetIsOn(toggleItem->IsOn());
      toggle->RegisterClickCallback([toggleItem](bool on) {
        // Stored first, so that Action sees the new state when it reads the item.
        toggleItem->SetIsOn(on);
        if (toggleItem->Action) toggleItem->Action(*toggleItem);
      });
    }
  }
  ResetPosition(scrollView);
}

void UIDebugMenuBuilder::ResetPosition(UIDebugScrollView& scrollView) {
  scrollView.Content->RectTransform().SetLocalPosition({0, 0, 0});
}

}  // namespace hv

/*
 * Keeps a list of texts and a selected index, and builds the open list from scratch on each Show.
 * A tap on an item sets the index and then hides the list, while a tap outside hides it through
 * the blocker. The refs to the list and the blocker are the only record of the open state, so Hide
 * destroys both objects and clears both refs together.
 */
#include "Base/DebugMenu/DebugDropdown.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Layout.h"
#include "engine/UI/Toggle.h"

#include <algorithm>

namespace hv {

using engine::RectTransform;
using engine::SceneObject;

void DebugDropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshCaption();
}

void DebugDropdown::SetOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  // Keeps the selection in range without notifying: index 4 with three new options becomes 2. The
  // inner max makes the upper bound 0 for an empty list, since clamp needs a bound that is not
  // below the lower one.
  value_ = std::clamp(value_, 0, std::max(0, static_cast<int>(options_.size()) - 1));
  RefreshCaption();
}

void DebugDropdown::SetValue(int index) {
  index = std::clamp(index, 0, std::max(0, static_cast<int>(options_.size()) - 1));
  if (index == value_) return;
  value_ = index;
  RefreshCaption();
  onValueChanged.Invoke(value_);
}

void DebugDropdown::SetCaptionText(engine::Label* label) {
  caption_ = label;
  RefreshCaption();
}

void DebugDropdown::RefreshCaption() {
  // With no options, index 0 fails the size test, so the empty vector is not read and the label
  // keeps its text.
  if (auto* c = caption_.Get(); c && value_ < static_cast<int>(options_.size())) c->SetText(options_[value_]);
}

void DebugDropdown::OnPointerClick(engine::PointerEventData&) {
  if (!IsInteractable()) return;
  if (!IsExpanded()) Show();
  onClicked.Invoke();
}

void DebugDropdown::Show() {
  if (IsExpanded() || options_.empty()) return;
  auto* own = &object();
  auto* canvas = own->GetComponentInParent<engine::Canvas>();
  engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
  // The list must draw above its blocker and both above the root canvas: a root at 10000 gives
  // 10001 and 10002. Without a root canvas there is no blocker, and the order counts from 0.
  const int order = root ? root->sortingOrder() : 0;

  if (root) {
    // Catches taps outside the open list; drawn just below it.
    auto* blocker = SceneObject::Create<RectTransform>("Blocker", &root->object());
    auto& brt = *RectTransform::Of(blocker);
    brt.SetAnchors({0, 0}, {1, 1});
    brt.SetOffsetMin({0, 0});
    brt.SetOffsetMax({0, 0});
    auto* bc = blocker->AddComponent<engine::Canvas>();
    bc->SetOverrideSorting(true);
    bc->SetSortingOrder(order + 1);
    blocker->AddComponent<engine::CanvasRaycaster>();
    blocker->AddComponent<engine::Image>()->SetColor(engine::Color::Transparent());
    blocker->AddComponent<engine::Button>()->onClick.AddListener([this] { Hide(); });
    blocker_ = blocker;
  }

  auto* list = SceneObject::Create<RectTransform>("Dropdown List", own);
  auto& lrt = *RectTransform::Of(list);
  if (auto* t = template_.Get()) {
    lrt.SetAnchors(t->anchorMin(), t->anchorMax());
    lrt.SetPivot(t->pivot());
    lrt.SetAnchoredPosition(t->anchoredPosition());
    lrt.SetSizeDelta(t->sizeDelta());
  }
  auto* lc = list->AddComponent<engine::Canvas>();
  lc->SetOverrideSorting(true);
  lc->SetSortingOrder(order + 2);
  list->AddComponent<engine::CanvasRaycaster>();
  list->AddComponent<engine::Image>();
  auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
  layout->SetChildControlSize(true, false);
  layout->SetChildForceExpand(true, false);
  layout->SetChildAlignment(engine::Alignment::UpperCenter);

  // The layout group controls item widths only, so each item's height comes from this size.
  const float itemHeight = 60.f;
  const engine::Label* style = itemText_.Get();
  for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
    auto* item = SceneObject::Create<RectTransform>("Item " + std::to_string(i) + ": " + options_[i], list);
    RectTransform::Of(item)->SetSizeDelta({0, itemHeight});
    auto* bg = item->AddComponent<engine::Image>();
    auto* toggle = item->AddComponent<engine::Toggle>();
    toggle->SetTargetGraphic(bg);
    toggle->SetIsOnWithoutNotify(i == value_);
    auto* labelObject = SceneObject::Create<RectTransform>("Item Label", item);
    auto& labelRt = *RectTransform::Of(labelObject);
    labelRt.SetAnchors({0, 0}, {1, 1});
    labelRt.SetOffsetMin({20, 0});
    labelRt.SetOffsetMax({0, 0});
    auto* label = labelObject->AddComponent<engine::Label>();
    if (style) {
      label->SetFont(style->font());
      label->SetColor(style->color());
      label->SetAlignment(style->alignment());
    }
    // Lets the tap reach the toggle's background instead of stopping at the text.
    label->SetRaycastTarget(false);
    label->SetText(options_[i]);
    // The new toggle state is ignored: tapping the selected item turns its toggle off, yet
    // SetValue sees no change and the list still closes.
    toggle->onValueChanged.AddListener([this, i](bool) {
      SetValue(i);
      Hide();
    });
  }
  list_ = list;
}

void DebugDropdown::Hide() {
  if (auto* l = list_.Get()) engine::Destroy(l);
  if (auto* b = blocker_.Get()) engine::Destroy(b);
  list_ = nullptr;
  blocker_ = nullptr;
}

void DebugDropdown::OnDisable() {
  // The blocker sits under the root canvas, not under this object, so it would stay and catch taps
  // if it were not removed here.
  Hide();
  Selectable::OnDisable();
}

void DebugDropdown::OnDestroy() { Hide(); }

}  // namespace hv

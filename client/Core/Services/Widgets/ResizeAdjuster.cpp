/*
 * Collects size changes in a flag and answers them in the late update, so several changes before
 * it cost one refit.
 */
#include "Core/Services/Widgets/ResizeAdjuster.h"

#include "View/UI/SafeArea.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UIEvents.h"

namespace hv {

void ResizeAdjuster::SetSafeAreaArray(std::vector<SafeArea*> areas) {
  safeAreaArray_.assign(areas.begin(), areas.end());
  // Keeps OnStart from adding the children to a list that was chosen earlier.
  safeAreaArraySet_ = true;
}

void ResizeAdjuster::OnCreate() {
  if (auto* rt = engine::RectTransform::Of(&object())) {
    rt->dimensionsChanged.AddListener([this] { shouldAdjust_ = true; }).AddTo(this);
  }
}

void ResizeAdjuster::OnStart() {
  if (safeAreaArraySet_) return;
  for (SafeArea* area : object().GetComponentsInChildren<SafeArea>(true)) safeAreaArray_.emplace_back(area);
}

void ResizeAdjuster::OnLateUpdate() {
  if (!shouldAdjust_) return;
  // Cleared before the work, so that a resize raised during it sets the flag again for the next
  // frame.
  shouldAdjust_ = false;
  // The appliers convert through their parents' rectangles, which must be current.
  engine::UIEvents::Current().UpdateLayouts();
  for (const auto& area : safeAreaArray_) {
    if (SafeArea* a = area.Get()) a->Apply();
  }
}

}  // namespace hv

/*
 * Looks for a control that would hide or take taps from a screen rectangle. It filters canvases
 * first, then walks the controls under each remaining one and stops at the first overlap.
 */
#include "View/UI/ScreenCover.h"

#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"

#include <algorithm>

namespace hv::screen_cover {

namespace {

// Strict comparison: rectangles that only share an edge, such as 0..10 and 10..20, do not overlap.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return std::min(a.xMax(), b.xMax()) > std::max(a.xMin(), b.xMin()) &&
         std::min(a.yMax(), b.yMax()) > std::max(a.yMin(), b.yMin());
}

// Starts at the object itself and climbs to the root, since a transparent group anywhere above
// hides the control.
bool Faded(const engine::SceneObject& o) {
  for (auto* t = &o.transform(); t != nullptr; t = t->parent()) {
    if (auto* group = t->object().GetComponent<engine::CanvasGroup>(); group != nullptr && group->alpha() <= 0.f) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool IsCoveredByButtonsAbove(const engine::Rect& screenRect, int sortingOrder) {
  for (auto* canvas : engine::SceneManager::Instance().FindObjectsByType<engine::Canvas>()) {
    // An equal order is skipped too; only canvases strictly above the mark count.
    if (!canvas->IsActiveAndEnabled() || !canvas->isRootCanvas() ||
        canvas->renderMode() == engine::RenderMode::WorldSpace || canvas->sortingOrder() <= sortingOrder) {
      continue;
    }
    for (auto* control : canvas->object().GetComponentsInChildren<engine::Selectable>()) {
      if (!control->IsActiveAndEnabled() || Faded(control->object())) continue;
      auto* rect = engine::RectTransform::Of(&control->object());
      if (rect != nullptr && Overlap(rect->WorldRect(), screenRect)) return true;
    }
  }
  return false;
}

bool IsCoveredByButtonsAbove(const engine::RectTransform& rect, int sortingOrder) {
  return IsCoveredByButtonsAbove(rect.WorldRect(), sortingOrder);
}

}  // namespace hv::screen_cover

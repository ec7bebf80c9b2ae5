/*
 * Swallows touches by switching one graphic's raycast target: OnCreate builds it switched off,
 * Block switches it on and counts up, and Unblock counts down.
 */
#include "View/Input/TouchBlocker.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"

#include <algorithm>

namespace hv {

void TouchBlocker::OnCreate() {
  auto& owner = object();
  auto* canvas = owner.AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(DefaultSortingOrder);
  owner.AddComponent<engine::CanvasRaycaster>();
  // A bare graphic draws nothing: it only takes the hits of the canvas it fills.
  auto* blocker = owner.AddComponent<engine::Graphic>();
  blocker->SetRaycastTarget(false);
  blocker_ = blocker;
}

void TouchBlocker::Block() {
  if (auto* b = blocker_.Get()) b->SetRaycastTarget(true);
  ++count_;
}

void TouchBlocker::Unblock() {
  const int before = count_;
  count_ = std::max(count_ - 1, 0);
  // Tests the count from before the decrement: 2 leaves 1 and keeps catching, 1 leaves 0 and
  // stops, and 0 stays 0.
  if (before <= 1) {
    if (auto* b = blocker_.Get()) b->SetRaycastTarget(false);
  }
}

bool TouchBlocker::IsBlocking() const {
  auto* b = blocker_.Get();
  return b && b->raycastTarget();
}

}  // namespace hv

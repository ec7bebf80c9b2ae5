/*
 * Passes the viewpoint handler's axis to the rig's two axes each frame and switches the handler
 * together with this component. Enabling waits until a handler has been supplied, while disabling
 * acts at once.
 */
#include "Core/Players/Camera/ViewpointController.h"

#include "engine/Async/Waits.h"

namespace hv {

void ViewpointController::Constructor(engine::OrbitRig* rig, ViewpointInputHandler* viewpointInputHandler) {
  rig_ = engine::Ref<engine::OrbitRig>(rig);
  viewpointInputHandler_ = engine::Ref<ViewpointInputHandler>(viewpointInputHandler);
}

bool ViewpointController::IsRotatingViewpoint() const {
  // There is no dead zone: the slightest input counts as rotating, which in turn holds zoom back
  // on phones. Without a handler nothing rotates.
  return viewpointInputHandler_ && viewpointInputHandler_->InputAxis().squaredLength() > 0.f;
}

void ViewpointController::OnEnable() { EnableInputHandlerWhenReady().Forget(); }

engine::Task<void> ViewpointController::EnableInputHandlerWhenReady() {
  auto ready = engine::WaitUntil([this] { return static_cast<bool>(viewpointInputHandler_); }, DestroyToken());
  co_await ready;
  // Disabled again while waiting: the handler stays as the disable left it.
  if (IsActiveAndEnabled()) viewpointInputHandler_->SetEnabled(true);
}

void ViewpointController::OnUpdate() {
  if (!rig_ || !viewpointInputHandler_) return;
  const engine::Vector2 axis = viewpointInputHandler_->InputAxis();
  rig_->xAxis.inputValue = axis.x;
  rig_->yAxis.inputValue = axis.y;
}

void ViewpointController::OnDisable() {
  if (viewpointInputHandler_) viewpointInputHandler_->SetEnabled(false);
  if (rig_) {
    // OnUpdate no longer runs to overwrite these while disabled, so a last non-zero input would
    // otherwise stay in the rig.
    rig_->xAxis.inputValue = 0.f;
    rig_->yAxis.inputValue = 0.f;
  }
}

}  // namespace hv

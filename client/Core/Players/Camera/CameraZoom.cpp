/*
 * Turns raw touch, wheel and gamepad input into a bounded zoom coefficient and a per-read delta.
 * Both UpdateInput methods clear the delta first, so a read without input reports no change.
 */
#include "Core/Players/Camera/CameraZoom.h"

#include "Core/Players/Input/PCInputHandlerForMultiple.h"

#include "engine/Input/Input.h"

#include <algorithm>

namespace hv {

void MobileCameraZoomInputHandler::UpdateInput() {
  delta_ = 0.f;
  const auto& touches = engine::Input::touches();
  if (touches.size() < 2) return;
  const engine::Touch& a = touches[0];
  const engine::Touch& b = touches[1];
  const float distance = (a.position - b.position).magnitude();
  // The second finger's landing fixes the baseline that later moves are measured from.
  if (b.phase == engine::TouchPhase::Began) {
    startCoef_ = coef_;
    startDistance_ = distance;
    return;
  }
  // A frame where one finger rests changes nothing; the next one where both move catches up, since
  // the distance is compared with the baseline.
  if (a.phase != engine::TouchPhase::Moved || b.phase != engine::TouchPhase::Moved) return;
  const float old = coef_;
  // From coefficient 1.0 at 200 pixels, closing to 100 gives 1.0 + 100 × 0.001 = 1.1.
  coef_ = std::clamp(startCoef_ + (startDistance_ - distance) * 0.001f, min_, max_);
  delta_ = coef_ - old;
}

void PCCameraZoomInputHandler::UpdateInput() {
  delta_ = 0.f;
  const auto& pad = engine::Input::gamepad();
  if (pad.connected) {
    if (pad.button(engine::GamepadButton::LeftShoulder).held) {
      delta_ = -0.03f;
    } else if (pad.button(engine::GamepadButton::RightShoulder).held) {
      delta_ = 0.03f;
    }
  }
  delta_ += engine::Input::mouseScrollDelta().y * 0.1f;
  coef_ = std::clamp(coef_ + delta_, min_, max_);
}

bool CameraZoomControllerBase::EnableZoom() const {
  // The dialog test is the desktop input source's: any loaded dialog.
  return input_->IsCameraZoomable() &&
         PCInputHandlerForMultiple::IsControlEnabled(dialogs_);
}

}  // namespace hv

/*
 * Carries the input type over to two scene objects: the orbit rig's invert flags and the camera
 * UI's visibility. A missing rig or UI object is skipped, leaving the scene as it was.
 */
#include "Core/Players/Camera/CameraSettingsComponents.h"

namespace hv {

void ApplyCameraInvertSettings::InitializeInvertSettings() {
  switch (input_->CurrentInputHandlerType()) {
    case InputHandlerType::Mobile:
    case InputHandlerType::PCCursor:
    case InputHandlerType::PCDrag: SetInvertInput(false, true); break;
    default: break;
  }
}

void ApplyCameraInvertSettings::SetInvertInput(bool x, bool y) {
  if (!rig_) return;
  rig_->xAxis.invert = x;
  rig_->yAxis.invert = y;
}

void CameraUIDisabler::OnStart() {
  if (!cameraUIObject_) return;
  const bool cursor = input_->CurrentInputHandlerType() == InputHandlerType::PCCursor;
  cameraUIObject_->SetActive(!cursor);
}

}  // namespace hv

/*
 * Decides between rotating and zooming from the times of the last conflicting activity.
 * OnLateUpdate first applies the current answers to both controllers, then stamps this frame's
 * rotation, movement and zoom for later frames to judge by. CharacterUserInputManager, at the end,
 * takes no part in this gating and just mirrors its brain's movement state.
 */
#include "Core/Players/Camera/UserInputManager.h"

#include "Core/Players/Camera/CameraZoomController.h"
#include "Core/Players/Camera/ViewpointController.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Players/Input/MobileInputView.h"

#include "engine/Input/Input.h"

namespace hv {

void UserInputManager::Constructor(CharacterBrain* characterBrain, CameraZoomController* cameraZoomController,
                                   ViewpointController* viewpointController, MobileInputView* mobileInputView) {
  characterBrain_ = engine::Ref<CharacterBrain>(characterBrain);
  cameraZoomController_ = engine::Ref<CameraZoomController>(cameraZoomController);
  viewpointController_ = engine::Ref<ViewpointController>(viewpointController);
  mobileInputView_ = engine::Ref<MobileInputView>(mobileInputView);
}

int64_t UserInputManager::Now() const { return clock_->UnixtimeMsecOnServer(); }

bool UserInputManager::IsMobile() const {
  return input_->CurrentInputHandlerType() == InputHandlerType::Mobile;
}

bool UserInputManager::IsMovementJoystickDragged() const {
  auto* axes = mobileInputView_ ? mobileInputView_->FindAxes("Movement") : nullptr;
  return axes && axes->Drag();
}

bool UserInputManager::IsMoving() const {
  // A dragged joystick counts as moving even while the brain detects no movement.
  if (IsMovementJoystickDragged()) return true;
  return characterBrain_ && characterBrain_->IsMovementDetected();
}

bool UserInputManager::IsZoomingCamera() const { return cameraZoomController_ && cameraZoomController_->IsZoomingCamera(); }

bool UserInputManager::IsRotatingViewpoint() const {
  return viewpointController_ && viewpointController_->IsRotatingViewpoint();
}

bool UserInputManager::IsZoomableCamera() const {
  if (IsMoving() || IsRotatingViewpoint()) return false;
  // With the last rotation or movement stamped at 1000 ms, zoom is refused at 1299 and allowed at
  // 1300.
  return Now() - lastNonZoomOperationUnixtime_ >= ZoomableIntervalMilliSec;
}

bool UserInputManager::IsRotatableCamera() const {
  const int64_t now = Now();
  if (now - lastNonRotateOperationUnixtime_ < RotatableIntervalMilliSec) return false;
  if (!IsMobile()) return true;
  if (IsZoomingCamera()) return false;
  // Fewer than two touches cannot be a pinch.
  if (engine::Input::touchCount() < 2) return true;
  // One of the touches belongs to the joystick, so another may turn the view.
  if (IsMovementJoystickDragged()) return true;
  // Two free fingers may rotate only inside the span in which IsZoomableCamera still refuses zoom.
  // A rotation under way renews that span each frame and so continues; once it runs out, the
  // fingers are left to the pinch.
  return now - lastNonZoomOperationUnixtime_ < ZoomableIntervalMilliSec;
}

bool UserInputManager::CanZoomCamera() const { return !IsMobile() || IsZoomableCamera(); }

bool UserInputManager::CanRotateViewpoint() const { return !IsMobile() || IsRotatableCamera(); }

void UserInputManager::OnLateUpdate() {
  if (viewpointController_) viewpointController_->SetEnabled(CanRotateViewpoint());
  if (cameraZoomController_) cameraZoomController_->SetEnabled(CanZoomCamera());
  const int64_t now = Now();
  // Renewed in each frame the activity lasts, so the waiting time counts from its end, not from
  // its start.
  if (IsRotatingViewpoint() || IsMoving()) lastNonZoomOperationUnixtime_ = now;
  if (IsZoomingCamera()) lastNonRotateOperationUnixtime_ = now;
}

void CharacterUserInputManager::Constructor(CharacterBrain* characterBrain) {
  characterBrain_ = engine::Ref<CharacterBrain>(characterBrain);
}

void CharacterUserInputManager::OnUpdate() { isMoving_ = characterBrain_ && characterBrain_->IsMovementDetected(); }

}  // namespace hv

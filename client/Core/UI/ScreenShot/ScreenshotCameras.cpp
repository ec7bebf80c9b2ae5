/*
 * Flies and zooms the free camera, one step per frame while enabled. The transform controller
 * smooths the input into a velocity, gives it to the body or, without one, to its own transform,
 * and then turns the view; the rig camera follows that transform. The zoom controller multiplies
 * the field of view found on enabling by a coefficient and puts the old value back on disabling.
 * Both choose touch or desktop input in OnEnable, so a later change of the touch flag waits for
 * the next enabling.
 */
#include "Core/UI/ScreenShot/ScreenshotCameras.h"

#include "Core/Players/Input/MobileInputHandlerForMultiple.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Math/Quaternion.h"

#include <algorithm>
#include <vector>

namespace hv {


// Direction and length are split so that the length can be capped at 1: flying diagonally is no
// faster than straight. The threshold keeps a zero input from dividing by zero. With speed 0.1 the
// full target is 3, so from rest the velocity goes 1.8, then 2.52. The smoothing is per call, not
// scaled by the frame time.
engine::Vector3 ScreenshotCameraTransformController::NextVelocity(engine::Vector3 prev, engine::Vector3 d, float speed) {
  const float length = d.magnitude();
  const engine::Vector3 direction = length > 0.00001f ? d * (1.f / length) : engine::Vector3();
  const engine::Vector3 target = direction * std::min(length, 1.f) * (speed * 30.f);
  return prev + (target - prev) * Smoothing;
}

// Space alone gives 0.5, Space with E gives 1, and Space with C cancels to 0.
float ScreenshotCameraTransformController::VerticalInput(bool jump, bool dollyUp, bool crouch, bool dollyDown) {
  return (jump ? 0.5f : 0.f) + (dollyUp ? 0.5f : 0.f) - (crouch ? 0.5f : 0.f) - (dollyDown ? 0.5f : 0.f);
}

// Without touch controls this reads the smoothed velocity, which fades over several frames, so it
// stays true for a while after the keys are released.
bool ScreenshotCameraTransformController::IsMoving() const {
  if (inputHandler_) return inputHandler_->GetBool("MovementJoystickSupporter");
  return EnabledMovement && prevMovement_.squaredLength() > 0;
}

void ScreenshotCameraTransformController::OnEnable() {
  inputHandler_.reset();
  if (MobileInputView* view = mobileInputView_.Get(); view && touch_) {
    std::vector<InputButton*> buttons;
    std::vector<InputAxes*> axes;
    for (const auto& b : view->InputButtons) {
      if (b) buttons.push_back(b.Get());
    }
    for (const auto& a : view->InputAxes) {
      if (a) axes.push_back(a.Get());
    }
    inputHandler_ = std::make_unique<MobileInputHandlerForMultiple>(buttons, axes);
    inputHandler_->Initialize();
  }
  // Starting from the target camera's pose keeps the picture from jumping when the rig camera goes
  // live.
  if (engine::Transform* target = targetCamera_.Get()) {
    transform().SetPositionAndRotation(target->position(), target->rotation());
  }
  prevMovement_ = {};
  if (engine::Collider* collider = collider_.Get()) collider->SetEnabled(true);
  if (engine::RigCamera* camera = virtualCamera_.Get()) {
    camera->SetFollow(&transform());
    camera->followOffset = {0, 0, 0};
    camera->ResetState();
    camera->SetEnabled(true);
  }
}

void ScreenshotCameraTransformController::OnDisable() {
  inputHandler_.reset();
  if (engine::Collider* collider = collider_.Get()) collider->SetEnabled(false);
  // A body left with its velocity would drift on while the controller is off.
  if (engine::RigidBody* body = body_.Get()) body->SetVelocity({});
  if (engine::RigCamera* camera = virtualCamera_.Get()) camera->SetEnabled(false);
}

void ScreenshotCameraTransformController::OnUpdate() {
  const float dt = static_cast<float>(engine::Time::deltaTime());
  if (EnabledMovement) {
    using engine::Input;
    using engine::Key;
    engine::Vector2 m;
    float v = 0.f;
    if (IInputHandler* touch = inputHandler_.get()) {
      m = touch->GetVector2("Movement");
      v = VerticalInput(touch->GetBool("Jump"), touch->GetBool("CameraDollyUp"), touch->GetBool("Crouch"),
                        touch->GetBool("CameraDollyDown"));
    } else {
      m = {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
      v = VerticalInput(Input::GetKey(Key::Space), Input::GetKey(Key::E), Input::GetKey(Key::C), Input::GetKey(Key::Q));
    }
    const engine::Vector3 d = transform().forward() * m.y + transform().up() * v + transform().right() * m.x;
    prevMovement_ = NextVelocity(prevMovement_, d, speed);
    if (engine::RigidBody* body = body_.Get()) {
      body->SetVelocity(prevMovement_);  // the physics step moves it, and walls stop it
    } else {
      transform().SetPosition(transform().position() + prevMovement_ * dt);
    }
  } else {
    prevMovement_ = {};  // the body keeps the velocity it had
  }
  if (EnabledRotate && viewpointAxis_) {
    const engine::Vector2 a = viewpointAxis_();
    const engine::Quaternion yaw = engine::Quaternion::AngleAxis(a.x * rotSpeed * dt * 30.f, engine::Vector3::Up());
    const engine::Quaternion pitch = engine::Quaternion::AngleAxis(a.y * rotSpeed * dt * -30.f, transform().right());
    // The pitch axis is the camera's right before the yaw, so the pitch is applied first and the
    // yaw about the world's up after it; this adds no roll.
    transform().SetRotation(yaw * pitch * transform().rotation());
  }
}

float ScreenshotCameraZoomController::NextWheelCoef(float coef, float scroll, float sensitivity, float min, float max) {
  return std::clamp(coef + scroll * sensitivity, min, max);
}

void ScreenshotCameraZoomController::OnEnable() {
  zoomCoef_ = 1.f;
  deltaCoef_ = 0.f;
  pinch_.reset();
  if (touch_) pinch_ = std::make_unique<MobileCameraZoomInputHandler>(1.f, minCoef, maxCoef);
  // The base for every later zoom step, so the rig camera must be set before enabling.
  if (engine::RigCamera* camera = virtualCamera_.Get()) initialFieldOfView_ = camera->fieldOfView;
}

void ScreenshotCameraZoomController::OnDisable() {
  pinch_.reset();
  if (engine::RigCamera* camera = virtualCamera_.Get()) camera->fieldOfView = initialFieldOfView_;
}

void ScreenshotCameraZoomController::SetZoomByCoef(float zoomCoef) {
  if (engine::RigCamera* camera = virtualCamera_.Get()) camera->fieldOfView = initialFieldOfView_ * zoomCoef;
}

// The inverse of the coefficient: at 0.5 a field of view of 60 becomes 30 and the ratio is 2.
// Without a usable camera it is 1.
float ScreenshotCameraZoomController::GetZoomRatio() const {
  const engine::RigCamera* camera = virtualCamera_.Get();
  return camera && camera->fieldOfView > 0 ? initialFieldOfView_ / camera->fieldOfView : 1.f;
}

void ScreenshotCameraZoomController::OnUpdate() {
  // Cleared before the early returns, so a blocked frame does not go on reporting the last zoom
  // step.
  deltaCoef_ = 0.f;
  if (!EnabledZooom) return;
  if (engine::Input::gamepad().connected) return;
  if (pinch_) {
    pinch_->UpdateInput();
    deltaCoef_ = pinch_->DeltaCoef();
    zoomCoef_ = pinch_->ZoomCoef();
    SetZoomByCoef(zoomCoef_);
    return;
  }
  const float next = NextWheelCoef(zoomCoef_, engine::Input::mouseScrollDelta().y, WheelSensitivity, minCoef, maxCoef);
  // Taken after clamping: at the limit further scrolling gives 0 and does not count as zooming.
  deltaCoef_ = next - zoomCoef_;
  zoomCoef_ = next;
  SetZoomByCoef(zoomCoef_);
}

}  // namespace hv

#pragma once
// The screenshot mode's free camera and its zoom. The presenter enables both when the
// mode opens (the free camera takes the main camera's pose and its rig camera goes
// live over the area's orbit rig), hands them their permissions every frame, and
// disables both when the mode ends (the orbit rig is live again, the field of view
// restored).
//
//   free->SetParts(&mainCamera->transform(), freeRigCamera, viewpointInput);
//   free->SetBody(body, collider);   // a dynamic body without gravity, on the same object
//   zoom->SetRigCamera(freeRigCamera);
//   free->SetEnabled(true); zoom->SetEnabled(true);
//
// Desktop keys: W/A/S/D or the arrows fly along the camera's own axes, Space and E
// rise, C and Q sink; the viewpoint drag turns (yaw about the world's up, pitch about
// the camera's right); the wheel zooms, not while a gamepad is connected. On touch
// input the mode view's on-screen controls fly it (the "Movement" stick, the
// "CameraDollyUp" and "CameraDollyDown" buttons, bound before enabling) and a
// two-finger pinch zooms. With a body the camera moves as that body, by its velocity,
// and collides with the world (its collider is on exactly while the controller is);
// without one it moves its transform. Main thread only.

#include "Core/Players/Camera/CameraZoom.h"
#include "Core/Players/Camera/IViewpointInputHandler.h"
#include "Core/Players/Input/IInputHandler.h"
#include "Core/Players/Input/MobileInputView.h"

#include "engine/CameraRig/RigCamera.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <functional>
#include <memory>

namespace hv {

class ScreenshotCameraTransformController : public engine::Behaviour {
 public:
  static constexpr float Smoothing = 0.6f;

  void SetParts(engine::Transform* targetCamera, engine::RigCamera* virtualCamera,
                std::function<engine::Vector2()> viewpointAxis) {
    targetCamera_ = targetCamera;
    virtualCamera_ = virtualCamera;
    viewpointAxis_ = std::move(viewpointAxis);
  }

  void SetBody(engine::RigidBody* body, engine::Collider* collider) {
    body_ = body;
    collider_ = collider;
    if (collider) collider->SetEnabled(enabled());
  }

  // The mode view's on-screen controls, read when `touch` (the touch input's in use);
  // before enabling.
  void Bind(MobileInputView* mobileInputView, bool touch) {
    mobileInputView_ = mobileInputView;
    touch_ = touch;
  }

  bool EnabledRotate = true;
  bool EnabledMovement = true;
  float speed = 0.1f;
  float rotSpeed = 2.f;

  // Touch input: the movement stick is held. Otherwise: moving and allowed to.
  bool IsMoving() const;
  engine::Vector3 Velocity() const { return prevMovement_; }

  // One frame's smoothing towards the velocity of the input `d` (own axes already
  // applied), capped at full input.
  static engine::Vector3 NextVelocity(engine::Vector3 prev, engine::Vector3 d, float speed);
  // The vertical input of the held buttons: up and down halves, between -1 and 1.
  static float VerticalInput(bool jump, bool dollyUp, bool crouch, bool dollyDown);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Transform> targetCamera_;
  engine::Ref<engine::RigCamera> virtualCamera_;
  std::function<engine::Vector2()> viewpointAxis_;
  engine::Ref<MobileInputView> mobileInputView_;
  bool touch_ = false;
  engine::Ref<engine::RigidBody> body_;
  engine::Ref<engine::Collider> collider_;
  // The touch controls' source while enabled on touch input; none on the desktop.
  std::unique_ptr<IInputHandler> inputHandler_;
  engine::Vector3 prevMovement_;
};

class ScreenshotCameraZoomController : public engine::Behaviour {
 public:
  static constexpr float WheelSensitivity = 0.1f * 0.25f;

  void SetRigCamera(engine::RigCamera* virtualCamera) { virtualCamera_ = virtualCamera; }
  // Whether the touch input's in use (a pinch zooms, not the wheel); before enabling.
  void SetTouchInput(bool touch) { touch_ = touch; }

  float maxCoef = 1.5f;
  float minCoef = 0.5f;
  bool EnabledZooom = true;

  void SetZoomByCoef(float zoomCoef);
  // The field of view when enabled over the current one: 2 at the closest zoom.
  float GetZoomRatio() const;
  bool IsZoomingCamera() const { return EnabledZooom && deltaCoef_ > 0; }
  float ZoomCoef() const { return zoomCoef_; }
  // The wheel's step: scrolling up raises the coefficient (zooms out).
  static float NextWheelCoef(float coef, float scroll, float sensitivity, float min, float max);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::RigCamera> virtualCamera_;
  // The pinch while enabled on touch input; the wheel otherwise.
  std::unique_ptr<MobileCameraZoomInputHandler> pinch_;
  bool touch_ = false;
  float initialFieldOfView_ = 60.f;
  float zoomCoef_ = 1.f;
  float deltaCoef_ = 0.f;
};

}  // namespace hv

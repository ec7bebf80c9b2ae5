#pragma once
// FirstPersonCameraTarget: the point the first-person virtual camera follows. Its
// parent stands at the local avatar's eyes and turns by yaw, the target itself by
// pitch; both ease toward the angles the viewpoint input (the orbit camera's) steers,
// the short way round, with the shown pitch held within ±89°.
//
//   target->SetLocalPlayer(localPlayer);
//   target->SetViewpointInputHandler(viewpointObject->GetComponent<hv::IViewpointInputHandler>());
//   target->SetRotation(actor->rotation());   // look the way the avatar faces, level
//
// Without a LocalPlayerCustomize, or while it knows no eye position (no humanoid
// head), nothing moves. Runs after the animation (LateUpdate). Main thread only.

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class IViewpointInputHandler;
class LocalPlayer;
class LocalPlayerCustomize;

class FirstPersonCameraTarget : public engine::Behaviour {
 public:
  static constexpr float MinPitch = -89.f;
  static constexpr float MaxPitch = 89.f;

  HV_CLONEABLE(FirstPersonCameraTarget)

  /* SCENE SET-UP */
  void SetLocalPlayer(LocalPlayer* localPlayer);
  // The handler lives on a scene component; none means no input.
  void SetViewpointInputHandler(IViewpointInputHandler* handler);
  float lerpTimePerSeconds = 10.f;

  /* SETTINGS (copied every frame by the presenter) */
  float Speed = 200.f;
  bool InverseY = false;
  bool InverseX = false;

  /* LOOK */
  // Restarts the look from an orientation: its yaw, and a level pitch.
  void SetRotation(engine::Quaternion rotation);
  // The local avatar's customize component when it is a LocalPlayerCustomize.
  LocalPlayerCustomize* GetLocalPlayerCustomize() const;
  // One frame of the look with the eyes at `eyePosition` (exposed for tests).
  void Look(engine::Vector3 eyePosition, engine::Vector2 input, float deltaTime);

  float currentPitch() const { return currentPitch_; }
  float currentRotAxisY() const { return currentRotAxisY_; }
  float targetPitch() const { return targetPitch_; }
  float targetRotAxisY() const { return targetRotAxisY_; }

  // One turn off below -360 or above 360, then clamped to min..max.
  static float ClampAngle(float angle, float min, float max);
  static float RoundAngle(float angle);

 protected:
  void OnLateUpdate() override;

 private:
  engine::Ref<LocalPlayer> localPlayer_;
  IViewpointInputHandler* viewpointInputHandler_ = nullptr;
  engine::Ref<engine::Component> viewpointInputComponent_;
  bool viewpointInputIsComponent_ = false;
  float currentPitch_ = 0.f;
  float currentRotAxisY_ = 0.f;
  float targetPitch_ = 0.f;
  float targetRotAxisY_ = 0.f;
};

}  // namespace hv

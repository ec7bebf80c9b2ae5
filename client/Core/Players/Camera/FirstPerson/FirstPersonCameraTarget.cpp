/*
 * Drives a two-level look: the parent takes the eye position and the yaw, this transform the
 * pitch. OnLateUpdate gathers the eye position and the input axis for Look, which moves the target
 * angles by the input and then eases the current angles toward them. SetRotation sets targets and
 * currents together, so the view jumps there without easing.
 */
#include "Core/Players/Camera/FirstPerson/FirstPersonCameraTarget.h"

#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Camera/IViewpointInputHandler.h"
#include "Core/Players/Local/LocalPlayer.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

// The signed step from current to target the short way: within -180..180.
float ShortestDelta(float current, float target) {
  // fmod keeps the sign of the difference, so a negative remainder is lifted by one turn first.
  // From 350 to 10, −340 becomes 20; from 10 to 350, 340 becomes −20.
  float delta = std::fmod(target - current, 360.f);
  if (delta < 0.f) delta += 360.f;
  if (delta > 180.f) delta -= 360.f;
  return delta;
}

}  // namespace

void FirstPersonCameraTarget::SetLocalPlayer(LocalPlayer* localPlayer) {
  localPlayer_ = engine::Ref<LocalPlayer>(localPlayer);
}

void FirstPersonCameraTarget::SetViewpointInputHandler(IViewpointInputHandler* handler) {
  viewpointInputHandler_ = handler;
  // A handler that is a component may go with its object: held so that we notice.
  auto* component = dynamic_cast<engine::Component*>(handler);
  // Remembered apart from the reference, because an empty reference alone cannot tell a destroyed
  // component from a handler that never was one.
  viewpointInputIsComponent_ = component != nullptr;
  viewpointInputComponent_ = engine::Ref<engine::Component>(component);
}

LocalPlayerCustomize* FirstPersonCameraTarget::GetLocalPlayerCustomize() const {
  LocalPlayer* player = localPlayer_.Get();
  return player ? dynamic_cast<LocalPlayerCustomize*>(player->PlayerCustomize()) : nullptr;
}

void FirstPersonCameraTarget::SetRotation(engine::Quaternion rotation) {
  const float yaw = rotation.eulerDegrees().y;
  currentRotAxisY_ = targetRotAxisY_ = yaw;
  currentPitch_ = targetPitch_ = 0.f;
}

float FirstPersonCameraTarget::RoundAngle(float angle) {
  if (angle < -360.f) angle += 360.f;
  if (angle > 360.f) angle -= 360.f;
  return angle;
}

float FirstPersonCameraTarget::ClampAngle(float angle, float min, float max) {
  return std::clamp(RoundAngle(angle), min, max);
}

void FirstPersonCameraTarget::OnLateUpdate() {
  LocalPlayerCustomize* customize = GetLocalPlayerCustomize();
  engine::Vector3 eye;
  if (!customize || !customize->TryGetEyePosition(eye)) return;
  engine::Vector2 input{0, 0};
  // The raw pointer does not show that its component is gone, so it must not be called then; the
  // look goes on with zero input.
  const bool handlerGone = viewpointInputIsComponent_ && !viewpointInputComponent_;
  if (viewpointInputHandler_ && !handlerGone) input = viewpointInputHandler_->InputAxis();
  Look(eye, input, static_cast<float>(engine::Time::deltaTime()));
}

void FirstPersonCameraTarget::Look(engine::Vector3 eyePosition, engine::Vector2 input, float deltaTime) {
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  parent->SetPosition(eyePosition);
  // The share of the remaining angle covered this frame: 0.02 s × 10 gives 0.2. From 0.1 s on it
  // is held at 1, so a slow frame lands on the target and does not overshoot.
  const float t = std::clamp(deltaTime * lerpTimePerSeconds, 0.f, 1.f);

  const float yawStep = input.x * Speed * deltaTime;
  targetRotAxisY_ += InverseX ? -yawStep : yawStep;
  const float pitchStep = input.y * Speed * deltaTime;
  targetPitch_ += InverseY ? -pitchStep : pitchStep;

  currentRotAxisY_ += t * ShortestDelta(currentRotAxisY_, targetRotAxisY_);
  currentPitch_ += t * ShortestDelta(currentPitch_, targetPitch_);
  // Only the shown pitch is held: the target may run on past the limit.
  currentPitch_ = ClampAngle(currentPitch_, MinPitch, MaxPitch);

  // Yaw on the parent and pitch on the child keep the two turns apart: the pitch tilts about the
  // already turned sideways axis, so neither adds roll.
  parent->SetLocalRotation(engine::Quaternion::Euler(0.f, currentRotAxisY_, 0.f));
  transform().SetLocalRotation(engine::Quaternion::Euler(currentPitch_, 0.f, 0.f));
}

}  // namespace hv

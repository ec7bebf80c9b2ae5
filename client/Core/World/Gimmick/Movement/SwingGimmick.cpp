/*
 * Swings a node with a looping rotation tween on a kinematic body. Init records the rest pose,
 * waits for the completion flag, sets up the body and then either leaves the motion to a linked
 * switch or builds the tween and aligns it with the shared clock. The on and off tweens both work
 * from the recorded rest angles, so repeated switching adds no drift.
 */
#include "Core/World/Gimmick/Movement/SwingGimmick.h"

#include "Core/Records/Extensions/TransformExtension.h"

#include "engine/Async/Waits.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Tween/TransformTweens.h"

namespace hv {

engine::Task<void> SwingGimmick::Init(engine::ReadOnlyReactiveProperty<bool> isCompleteReactiveProperty) {
  NormalizeParentAspect();
  TransformExtension::ToPositiveAngle(transform());
  defaultLocalEulerAngles_ = transform().localEulerDegrees();
  defaultLocalPosition_ = transform().localPosition();
  if (Speed() == 0.f) SetSpeed(kDefaultSpeed);

  auto complete = engine::WaitUntil([isCompleteReactiveProperty] { return isCompleteReactiveProperty.Value(); },
                                    DestroyToken());
  co_await complete;
  isParentMoving_ = IsParentMoving();
  auto* body = GetComponent<engine::RigidBody>();
  if (!body) body = object().AddComponent<engine::RigidBody>();
  body->SetDrag(0);
  body->SetAngularDrag(0);
  body->SetMass(200.f);
  body->SetUseGravity(false);
  body->SetKinematic(true);
  body->SetInterpolation(engine::RigidBodyInterpolation::Interpolate);
  hasBody_ = true;

  SetUpSwitch();
  // With a switch linked, no tween is built here and no phase is taken from the clock.
  if (IsSwitchLinked()) co_return;
  SetupAnimation();
  const float oneWay = selfTween_ ? selfTween_->Duration(false) : 0.f;
  // A full period is there and back, so an angle of 60 at speed 60 gives 2 × 1 = 2 seconds.
  auto synchro = SynchroMove(2 * oneWay);
  co_await synchro;
  SetBackgroundResume();
}

void SwingGimmick::SetupAnimation() {
  if (selfTween_) selfTween_->Kill();
  const engine::Vector3 v = ExtraOptions::Axis::ToVector(axis_);
  // Starting half the angle ahead centres the swing on the rest pose: 60 runs from +30 through 0
  // to -30.
  transform().SetLocalEulerDegrees(defaultLocalEulerAngles_ + v * (static_cast<float>(angle_) * 0.5f));
  selfTween_ = engine::TweenLocalRotate(transform(), v * static_cast<float>(-angle_), OneWaySeconds(),
                                        engine::RotationMode::LocalAxisAdd);
  selfTween_->SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetUpdate(engine::TweenUpdate::FixedStep);
  selfTween_->Pause();
}

void SwingGimmick::SetupOffAnimation() {
  if (selfTween_) selfTween_->Kill();
  selfOffTween_ = engine::TweenLocalRotate(transform(), defaultLocalEulerAngles_, OneWaySeconds());
  selfOffTween_->SetEase(engine::Ease::Linear).SetUpdate(engine::TweenUpdate::FixedStep);
  // Exactly at rest in the end, however the tween ends.
  selfOffTween_->OnKill([this, life = Life()] {
    if (life->alive) transform().SetLocalEulerDegrees(defaultLocalEulerAngles_);
  });
  selfOffTween_->Pause();
}

void SwingGimmick::OnFixedStep() {
  if (!isParentMoving_ || !hasBody_) return;
  auto* body = GetComponent<engine::RigidBody>();
  engine::Transform* parent = transform().parent();
  // The body is moved only once it has left its recorded place under the parent.
  if (!body || !parent || transform().localPosition() == defaultLocalPosition_) return;
  body->MovePosition(parent->TransformPoint(defaultLocalPosition_));
}

}  // namespace hv

/*
 * Moves a door either by physics or by tweens, a choice Init makes once. A turning door without a
 * switch gets a hinge and is left to the physics engine; other doors record their rest pose and
 * use the switch base. SetupAnimation and SetupOffAnimation build paused tweens, whose completion
 * callbacks keep isOpen_ in step for doors that slide or turn. A finished opening also starts the
 * auto-close wait, which returns the door to its rest pose.
 */
#include "Core/World/Gimmick/Door/DoorGimmick.h"

#include "Core/Records/Extensions/TransformExtension.h"
#include "Core/World/Gimmick/Contracts/GimmickColliders.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"


#include "engine/Async/Waits.h"
#include "engine/Physics/Joint.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/TweenManager.h"
#include "engine/Tween/TweenSequence.h"

namespace hv {

void DoorGimmick::Init() {
  if (IsRotate() && !IsSwitchLinked()) {
    // Pushed open by the character; the hinge's spring (with auto-close) swings it back.
    isPushDoor_ = true;
    const Hinge h = LimitsSettings();
    GimmickColliders::Convex(object());
    auto* body = GetComponent<engine::RigidBody>();
    if (!body) body = object().AddComponent<engine::RigidBody>();
    body->SetUseGravity(false);
    body->SetMass(h.mass);
    auto* hinge = object().AddComponent<engine::HingeJoint>();
    hinge->SetAnchor({0, 1, 0});
    hinge->SetAxis({0, 1, 0});
    hinge->SetSpring(h.useSpring, h.spring, h.damper, h.targetPosition);
    hinge->SetLimits({h.minAngle, h.maxAngle});
    hinge->SetUseLimits(true);
    // A push door records no rest pose and sets up no switch; EnableDoor refuses turning doors, so
    // a touch starts no tween against the hinge.
    return;
  }
  // Slides and closing tweens are measured from this pose, so the door must stand in its closed
  // place when Init runs.
  defaultLocalPosition_ = transform().localPosition();
  defaultLocalRotation_ = transform().localEulerDegrees();
  SetUpSwitch();
}

// An angle of 90 gives the limits 0 to 90 for RotateRight and -90 to 0 for RotateLeft. The
// spring's target of 0 is the closed position, so with auto-close it pulls the door shut from
// either side.
DoorGimmick::Hinge DoorGimmick::LimitsSettings() const {
  Hinge h;
  if (doorType_ == DoorType::RotateRight) h.maxAngle = static_cast<float>(angle_);
  if (doorType_ == DoorType::RotateLeft) h.minAngle = -static_cast<float>(angle_);
  h.useSpring = autoClose_;
  h.spring = 400.f;
  h.damper = 0.f;
  h.targetPosition = 0.f;
  h.mass = 20.f;
  return h;
}

bool DoorGimmick::EnableDoor() const {
  if (selfTween_ && selfTween_->IsPlaying()) return false;
  return !isOpen_ && !IsSwitchLinked() && !IsRotate();
}

void DoorGimmick::ProcessEnterAction(ICharacterActor& /*actor*/) {
  if (EnableDoor()) OnSwitchOn(true).Forget();
}

engine::Vector3 DoorGimmick::SlideDirection() const {
  engine::Vector3 base;
  switch (doorType_) {
    case DoorType::MoveX: base = {1, 0, 0}; break;
    case DoorType::MoveX_Reverse: base = {-1, 0, 0}; break;
    case DoorType::MoveY: base = {0, 1, 0}; break;
    case DoorType::MoveY_Reverse: base = {0, -1, 0}; break;
    case DoorType::MoveZ: base = {0, 0, 1}; break;
    case DoorType::MoveZ_Reverse: base = {0, 0, -1}; break;
    default: break;
  }
  // The axis is turned with the door's own rotation, so MoveX follows the door's local x. Types
  // without a slide axis pass in a zero vector.
  return TransformExtension::LocalEulerAnglesToDirectionVector(transform(), base);
}

void DoorGimmick::SetupAnimation() {
  if (selfTween_ && selfTween_->IsPlaying()) return;
  engine::TweenManager::Current().KillByTarget(&transform());
  // A closing tween killed just above may have left the door part-way; the slide has to start from
  // the rest position.
  if (engine::Vector3::Distance(transform().localPosition(), defaultLocalPosition_) >= 0.00001f) {
    transform().SetLocalPosition(defaultLocalPosition_);
  }
  std::shared_ptr<engine::Tween> tween;
  if (IsSlide()) {
    if (!isOpen_) tween = engine::TweenLocalMove(transform(), defaultLocalPosition_ + SlideDirection() * distance_, MoveTime);
  } else if (doorType_ == DoorType::Hide) {
    auto seq = engine::TweenSequence::Create();
    engine::Ref<engine::SceneObject> door(&object());
    // The callbacks hold a Ref because they can run after the door object is gone.
    seq->AppendCallback([door] {
      if (door) door->SetActive(false);
    });
    if (autoClose_) {
      seq->AppendInterval(AutoCloseInterval).AppendCallback([door] {
        if (door) door->SetActive(true);
      });
    }
    seq->SetLink(&object());
    tween = seq;
  } else if (IsRotate()) {
    const float turn = doorType_ == DoorType::RotateRight ? static_cast<float>(angle_) : -static_cast<float>(angle_);
    if (!isOpen_) tween = engine::TweenLocalRotate(transform(), {0, turn, 0}, MoveTime, engine::RotationMode::LocalAxisAdd);
  }
  // An open door, or a type without motion, builds nothing and leaves selfTween_ as it was.
  if (!tween) return;
  // Hide skips OnOpened: its sequence brings the door back itself after 3 s, and isOpen_ stays
  // false throughout.
  if (doorType_ != DoorType::Hide) tween->OnComplete([this] { OnOpened(); });
  tween->Pause();
  selfTween_ = tween;
}

void DoorGimmick::OnOpened() {
  isOpen_ = true;
  if (autoClose_) AutoCloseAsync().Forget();
}

engine::Task<void> DoorGimmick::AutoCloseAsync() {
  auto wait = engine::DelaySeconds(AutoCloseInterval, DestroyToken());
  co_await wait;
  // The door may have been closed during the wait, for example by its switch.
  if (!isOpen_) co_return;
  // Through the switch too, so that everything on it closes with the door.
  if (IsSwitchLinked()) Switches().SetSwitchState(Tag(), false);
  // A closing already under way, perhaps started by the switch change above, is left to finish
  // instead of being killed and restarted.
  if (selfOffTween_ && selfOffTween_->IsPlaying()) co_return;
  engine::TweenManager::Current().KillByTarget(&transform());
  selfOffTween_ = CloseTween();
}

// Both branches aim at the absolute rest pose, not back by the opening amount, so a door stopped
// part-way still closes exactly. isOpen_ turns false only when the 0.5 s move completes, so a
// touch during closing does not reopen the door.
std::shared_ptr<engine::Tween> DoorGimmick::CloseTween() {
  std::shared_ptr<engine::Tween> tween;
  if (IsRotate()) {
    tween = engine::TweenLocalRotation(transform(), engine::Quaternion::Euler(defaultLocalRotation_), CloseTime);
  } else {
    tween = engine::TweenLocalMove(transform(), defaultLocalPosition_, CloseTime);
  }
  tween->OnComplete([this] { isOpen_ = false; });
  return tween;
}

void DoorGimmick::SetupOffAnimation() {
  if (selfOffTween_ && selfOffTween_->IsPlaying()) return;
  engine::TweenManager::Current().KillByTarget(&transform());
  std::shared_ptr<engine::Tween> tween;
  if (IsSlide() || IsRotate()) {
    tween = CloseTween();
  } else if (doorType_ == DoorType::Hide) {
    auto seq = engine::TweenSequence::Create();
    engine::Ref<engine::SceneObject> door(&object());
    seq->AppendCallback([door] {
      if (door) door->SetActive(true);
    });
    tween = seq;
  } else {
    return;  // None: the previous off tween stays
  }
  // Paused, so that building the tween does not yet move or show the door.
  tween->Pause();
  selfOffTween_ = tween;
}

}  // namespace hv

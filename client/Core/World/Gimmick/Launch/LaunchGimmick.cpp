/*
 * Turns the launch settings into a velocity and puts it on a character that enters or stays in the
 * trigger. Init works out the velocity at once, and a coroutine then waits for the area import
 * before asking whether the parent moves. Until that answer is in, launches use the velocity from
 * Init. The optional spin is a looping tween that the launcher only watches through a weak
 * pointer, and it is stopped by its tween id.
 */
#include "Core/World/Gimmick/Launch/LaunchGimmick.h"

#include "Core/Records/Extensions/TransformExtension.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/World/Gimmick/GimmickSettings.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"
#include "Core/World/Gimmick/Switch/SwitchGimmickBase.h"


#include "engine/Async/Waits.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/TweenManager.h"
#include "engine/Tween/ValueTween.h"

#include <cmath>

namespace hv {

// Only injected services and settings are copied. The tween id, velocity and set-up state start
// fresh, so a copy needs an Init of its own.
LaunchGimmick::LaunchGimmick(const LaunchGimmick& other)
    : CharacterDetector(other),
      gimmicks_(other.gimmicks_),
      vertical_(other.vertical_),
      direction_(other.direction_), power_(other.power_), twist_(other.twist_) {}

void LaunchGimmick::SetPower(float power) {
  if (!gimmick::AcceptFinite("LaunchGimmick", *this, power, "power")) return;
  // CalculateAddVelocity takes the square root of the power, so a negative one would give NaN.
  if (power < 0.f) {
    engine::Debug::LogWarning("LaunchGimmick on {}: negative power {} refused", name(), power);
    return;
  }
  power_ = power;
}

void LaunchGimmick::Init(engine::ReadOnlyReactiveProperty<bool> isAreaImportCompleted) {
  // Appends to the default prefix, so Init is meant to run once: a second call would add the name
  // again.
  tweenId_ += object().name();
  launchVelocity_ = CalculateAddVelocity();
  defaultLocalPosition_ = transform().localPosition();
  SetUp(std::move(isAreaImportCompleted)).Forget();
}

engine::Task<void> LaunchGimmick::SetUp(engine::ReadOnlyReactiveProperty<bool> isAreaImportCompleted) {
  auto completed = engine::WaitUntil([isAreaImportCompleted] { return isAreaImportCompleted.Value(); }, DestroyToken());
  co_await completed;
  // Asked only after the wait, so that a parent registered while the import was running is
  // counted.
  isParentMoving_ = IsParentMoving();
  if (isParentMoving_ && !GetComponent<engine::RigidBody>()) {
    auto* body = object().AddComponent<engine::RigidBody>();
    body->SetKinematic(true);
  }
  setUp_ = true;
}

bool LaunchGimmick::IsParentMoving() const {
  // The registry is asked about the direct parent only; a moving grandparent does not count.
  const engine::Transform* parent = transform().parent();
  if (!parent) return false;
  return gimmicks_->GetGimmick<IMovingPlatformGimmick>(parent) != nullptr;
}

engine::Vector3 LaunchGimmick::CalculateAddVelocity() const {
  const engine::Vector3 direction =
      TransformExtension::EulerAnglesToDirectionVector(transform(), ExtraOptions::Axis::ToVector(direction_));
  const float jumpSpeed = vertical_->jumpSpeed;
  // Power 9 with jump speed 10 gives 3 * 10 = 30 along the turned axis.
  return direction * (std::sqrt(power_) * jumpSpeed);
}

void LaunchGimmick::ProcessEnterAction(ICharacterActor& actor) {
  actor.ForceNotGrounded(3);
  Launch(actor);
  if (twist_) TwistCharacter(actor);
}

void LaunchGimmick::Launch(ICharacterActor& actor) {
  actor.ForceNotGrounded(3);
  if (isParentMoving_) launchVelocity_ = CalculateAddVelocity();
  actor.SetVelocity(launchVelocity_);
}

void LaunchGimmick::TwistCharacter(ICharacterActor& actor) {
  // One spin per launcher: a character that stays in the trigger is launched every
  // physics step, and a spin started per step would pile up tweens that all write the
  // same rotation until the character lands.
  if (auto running = spin_.lock(); running && running->IsActive()) return;
  engine::Transform& character = actor.ActorObject().transform();
  engine::Ref<engine::Transform> characterRef(&character);
  const engine::Vector3 start = character.eulerDegrees();
  // The getter returns the captured start, not the live angles that the setter keeps changing.
  // From a yaw of 0, 540 degrees is one and a half turns in 0.15 s.
  auto spin = engine::TweenTo<engine::Vector3>(
      [start] { return start; },
      [characterRef](engine::Vector3 euler) {
        if (engine::Transform* t = characterRef.Get()) t->SetRotation(engine::Quaternion::Euler(euler));
      },
      engine::Vector3(0.f, 540.f, 0.f), 0.15f);
  spin->SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Restart).SetId(tweenId_);
  spin->SetTarget(&character);
  // The actor outlives none of this: its grounded state is read through its object.
  engine::Ref<engine::SceneObject> actorObject(&actor.ActorObject());
  ICharacterActor* actorPtr = &actor;
  const std::string id = tweenId_;
  spin->OnLoopComplete([actorObject, actorPtr, id] {
    // The object is tested first because actorPtr may be read only while it exists. The test runs
    // at the end of a loop, so a landing in mid-loop still finishes that loop.
    if (!actorObject.Get() || actorPtr->IsGrounded()) engine::TweenManager::Current().KillById(id, true);
  });
  spin_ = spin;
}

void LaunchGimmick::KillTween() { engine::TweenManager::Current().KillById(tweenId_, true); }

// Only a spin still alive needs stopping; when the frame loop itself is going away its
// tweens are gone already.
void LaunchGimmick::OnDestroy() {
  if (auto running = spin_.lock(); running && running->IsActive()) KillTween();
}

}  // namespace hv

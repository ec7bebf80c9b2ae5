/*
 * Turns a node about one axis by tweening its local Euler angles and passing each value to a
 * kinematic body through RotateLocal. Init records the rest pose, and SetUp waits for the import,
 * sets the body to that pose and, without a tag, builds the turning tween one fixed step later.
 * That tween then starts at the clock's phase, or stays paused until a character enters when
 * onTouch_ is set. SetupOffAnimation swaps it for a turn back to the rest angles, while
 * OnFixedStep holds the node at its rest position.
 */
#include "Core/Gimmick/Launch/RotateGimmick.h"

#include "Core/Extensions/RigidbodyTweenExtensions.h"
#include "Core/Gimmick/GimmickClock.h"
#include "Core/Gimmick/GimmickSettings.h"
#include "Core/Gimmick/Launch/MoveGimmick.h"
#include "Core/Gimmick/Shared/GimmickService.h"

#include "Base/ServiceLocator.h"

#include "engine/Async/Waits.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/ValueTween.h"

namespace hv {

namespace {
// Sets the node's local rotation through its body (the parent's rotation times the
// local one), or directly without a body.
void RotateLocal(engine::Transform& node, engine::RigidBody* body, engine::Vector3 euler) {
  const engine::Quaternion local = engine::Quaternion::Euler(euler);
  if (!body) {
    node.SetLocalRotation(local);
    return;
  }
  const engine::Transform* parent = node.parent();
  body->MoveRotation(parent ? parent->rotation() * local : local);
}
}  // namespace

// Leaves out the rest pose, body and tweens, which belong to one node; a clone gets its own
// through Init.
RotateGimmick::RotateGimmick(const RotateGimmick& other)
    : CharacterDetector(other),
      axis_(other.axis_),
      loop_(other.loop_),
      onTouch_(other.onTouch_),
      speed_(other.speed_),
      delay_(other.delay_),
      tag_(other.tag_) {}

void RotateGimmick::SetSpeed(float speed) {
  if (gimmick::AcceptFinite("RotateGimmick", *this, speed, "speed")) speed_ = speed;
}
void RotateGimmick::SetDelay(float delay) {
  if (gimmick::AcceptFinite("RotateGimmick", *this, delay, "delay")) delay_ = delay;
}

// Taken before SetUp starts, because these values are the pose that SetUp, SetupOffAnimation and
// OnFixedStep restore.
void RotateGimmick::Init(engine::ReadOnlyReactiveProperty<bool> isAreaImportCompleted) {
  defaultLocalEulerAngles_ = transform().localEulerDegrees();
  defaultLocalPosition_ = transform().localPosition();
  SetUp(std::move(isAreaImportCompleted)).Forget();
}

void RotateGimmick::Init(bool isAreaImportCompleted) {
  engine::ReactiveProperty<bool> completed(isAreaImportCompleted);
  Init(completed.AsReadOnly());
}

// Ignores a source of another type. New settings do not touch a tween already built;
// SetupAnimation has to run again for them to count.
void RotateGimmick::CopyFrom(const ICopyableGimmick& source) {
  const auto* other = dynamic_cast<const RotateGimmick*>(&source);
  if (!other) return;
  tag_ = other->tag_;
  delay_ = other->delay_;
  speed_ = other->speed_;
  axis_ = other->axis_;
  loop_ = other->loop_;
  onTouch_ = other->onTouch_;
}

engine::Task<void> RotateGimmick::SetUp(engine::ReadOnlyReactiveProperty<bool> isComplete) {
  auto completed = engine::WaitUntil([isComplete] { return isComplete.Value(); });
  co_await completed;
  auto* gimmicks = ServiceLocator::Get<GimmickService>();
  const engine::Transform* parent = transform().parent();
  isParentMoving_ = parent && (gimmicks->GetGimmick<MoveGimmick>(parent) || gimmicks->GetGimmick<RotateGimmick>(parent));
  engine::RigidBody* body = GetComponent<engine::RigidBody>();
  if (!body) body = object().AddComponent<engine::RigidBody>();
  body->SetKinematic(true);
  body->MoveRotation(parent ? parent->rotation() * engine::Quaternion::Euler(defaultLocalEulerAngles_)
                            : engine::Quaternion::Euler(defaultLocalEulerAngles_));
  rb_ = body;
  setUp_ = true;
  if (!gimmick::IsBlank(tag_)) co_return;
  // MoveRotation takes effect in the physics step, and SetupAnimation reads the live angles as its
  // start, so the rest pose must have been applied first.
  auto step = engine::WaitForFixedStep();
  co_await step;
  SetupAnimation();
  if (onTouch_ || !selfTween_) co_return;
  // One turn is the whole period here: Restart has no way back, so nothing is doubled as in
  // MoveGimmick's LoopPeriod.
  SynchroMove(selfTween_->Duration(false));
}

// Builds one full turn from the current angles, paused. Speed is in degrees per second: 90 gives a
// 4 s turn. The end is the start plus 360 degrees about the axis, the same orientation, so a
// restarting loop shows no jump.
void RotateGimmick::SetupAnimation() {
  if (selfTween_) selfTween_->Kill();
  selfTween_.reset();
  if (!(speed_ > 0.f)) return;
  const engine::Vector3 start = transform().localEulerDegrees();
  const engine::Vector3 end = start + ExtraOptions::Axis::ToVector(axis_) * 360.f;
  engine::Ref<RotateGimmick> self(this);
  auto tween = engine::TweenProperty(
      transform(), [start](engine::Transform&) { return start; },
      [self](engine::Transform& t, engine::Vector3 euler) {
        if (RotateGimmick* g = self.Get()) RotateLocal(t, g->rb_.Get(), euler);
      },
      end, 360.f / speed_);
  tween->SetEase(engine::Ease::Linear).SetLoops(loop_ ? -1 : 1, engine::LoopType::Restart);
  tween->Pause();
  selfTween_ = std::move(tween);
}

// Both old tweens are killed before the live angles are read, so nothing else turns the node
// during the way home.
void RotateGimmick::SetupOffAnimation() {
  if (selfTween_) selfTween_->Kill();
  selfTween_.reset();
  if (selfOffTween_) selfOffTween_->Kill();
  selfOffTween_.reset();
  if (!(speed_ > 0.f)) return;
  // The Euler difference is turned literally, not along the shortest way.
  const engine::Vector3 from = transform().localEulerDegrees();
  // The way home lasts as long as a full turn, whatever angle is left: at speed 90 it takes 4 s
  // from 10 degrees as well as from 300. From 350 to 0 the node turns back through all 350
  // degrees.
  const engine::Vector3 home = defaultLocalEulerAngles_;
  engine::Ref<RotateGimmick> self(this);
  auto tween = engine::TweenProperty(
      transform(), [from](engine::Transform&) { return from; },
      [self](engine::Transform& t, engine::Vector3 euler) {
        if (RotateGimmick* g = self.Get()) RotateLocal(t, g->rb_.Get(), euler);
      },
      home, 360.f / speed_);
  tween->SetEase(engine::Ease::Linear);
  // Writes the rest angles directly to the transform, so the turn ends on them exactly.
  tween->OnComplete([self, home] {
    if (RotateGimmick* g = self.Get()) g->transform().SetLocalEulerDegrees(home);
  });
  tween->Pause();
  selfOffTween_ = std::move(tween);
}

void RotateGimmick::SynchroMove(float duration) {
  if (!selfTween_) return;
  selfTween_->Goto(static_cast<float>(GimmickClock::PassedTime(duration)), /*andPlay=*/true);
}

// A touch only resumes the paused tween, so its phase depends on the moment of contact and not on
// the clock.
void RotateGimmick::ProcessEnterAction(ICharacterActor&) {
  if (onTouch_ && selfTween_) selfTween_->Play();
}

// Moves the body back when the node has drifted 0.00001 units or more from its rest position. The
// target is recomputed through the parent on each correction, so it stays right under a moving
// parent.
void RotateGimmick::OnFixedStep() {
  engine::RigidBody* body = rb_.Get();
  if (!body) return;
  if ((transform().localPosition() - defaultLocalPosition_).sqrMagnitude() < 1e-10f) return;
  const engine::Transform* parent = transform().parent();
  body->MovePosition(parent ? parent->TransformPoint(defaultLocalPosition_) : defaultLocalPosition_);
}

void RotateGimmick::OnDestroy() {
  if (selfTween_) selfTween_->Kill();
  if (selfOffTween_) selfOffTween_->Kill();
}

}  // namespace hv

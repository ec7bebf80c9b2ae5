/*
 * Spins a node by tweening its local Euler angles and passing each value to a kinematic body as a
 * world rotation. Init records the resting pose and starts SetUp, which waits for the import,
 * prepares the body and then builds the tween unless a switch is linked. The forward and return
 * tweens exclude each other: building the return one kills the forward one. Both are created
 * paused, and both stay null when the speed is not positive, so users of selfTween_ test it first.
 */
#include "Core/World/Gimmick/Launch/RotateGimmick.h"

#include "Core/Records/Extensions/RigidbodyTweenExtensions.h"
#include "Core/World/Gimmick/GimmickSettings.h"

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
  // The body takes a world rotation; without a parent the local rotation already is one.
  body->MoveRotation(parent ? parent->rotation() * local : local);
}
}  // namespace

// The body, the resting pose and setUp_ are not taken over, so a copy needs its own Init.
RotateGimmick::RotateGimmick(const RotateGimmick& other)
    : SwitchGimmickBase(other),
      axis_(other.axis_),
      loop_(other.loop_),
      onTouch_(other.onTouch_) {
  // The base copies the settings; a copy builds tweens of its own.
  selfTween_.reset();
  selfOffTween_.reset();
}


void RotateGimmick::Init(engine::ReadOnlyReactiveProperty<bool> isAreaImportCompleted) {
  NormalizeParentAspect();
  // The pose is read after the parent is normalized and before SetUp can move anything; the return
  // turn and OnFixedStep both aim at it.
  defaultLocalEulerAngles_ = transform().localEulerDegrees();
  defaultLocalPosition_ = transform().localPosition();
  SetUp(std::move(isAreaImportCompleted)).Forget();
}

void RotateGimmick::Init(bool isAreaImportCompleted) {
  engine::ReactiveProperty<bool> completed(isAreaImportCompleted);
  Init(completed.AsReadOnly());
}

void RotateGimmick::CopyFrom(const ICopyableGimmick& source) {
  const auto* other = dynamic_cast<const RotateGimmick*>(&source);
  if (!other) return;
  CopySwitchSettings(*other);
  // SetupAnimation reads these only while building, so a tween built earlier keeps its old axis
  // and loop count.
  axis_ = other->axis_;
  loop_ = other->loop_;
  onTouch_ = other->onTouch_;
}

engine::Task<void> RotateGimmick::SetUp(engine::ReadOnlyReactiveProperty<bool> isComplete) {
  auto completed = engine::WaitUntil([isComplete] { return isComplete.Value(); }, DestroyToken());
  co_await completed;
  isParentMoving_ = IsParentMoving();
  const engine::Transform* parent = transform().parent();
  engine::RigidBody* body = GetComponent<engine::RigidBody>();
  if (!body) body = object().AddComponent<engine::RigidBody>();
  body->SetKinematic(true);
  body->MoveRotation(parent ? parent->rotation() * engine::Quaternion::Euler(defaultLocalEulerAngles_)
                            : engine::Quaternion::Euler(defaultLocalEulerAngles_));
  rb_ = body;
  setUp_ = true;
  SetUpSwitch();
  if (IsSwitchLinked()) co_return;
  // The fixed step lets the rotation requested above reach the transform, whose angles
  // SetupAnimation takes as its start.
  auto step = engine::WaitForFixedStep(DestroyToken());
  co_await step;
  SetupAnimation();
  // A touch gimmick keeps its paused tween until ProcessEnterAction plays it.
  if (onTouch_ || !selfTween_) co_return;
  auto synchro = SynchroMove(selfTween_->Duration(false));
  co_await synchro;
  SetBackgroundResume();
}

void RotateGimmick::SetupAnimation() {
  if (selfTween_) selfTween_->Kill();
  selfTween_.reset();
  const float speed = Speed();
  // Written as a negation so that NaN is refused too, before the division below.
  if (!(speed > 0.f)) return;
  const engine::Vector3 start = transform().localEulerDegrees();
  // From 30 degrees at speed 90 the angle runs to 390 in 4 seconds; a restart at 30 shows no jump,
  // being the same orientation.
  const engine::Vector3 end = start + ExtraOptions::Axis::ToVector(axis_) * 360.f;
  engine::Ref<RotateGimmick> self(this);
  auto tween = engine::TweenProperty(
      transform(), [start](engine::Transform&) { return start; },
      [self](engine::Transform& t, engine::Vector3 euler) {
        if (RotateGimmick* g = self.Get()) RotateLocal(t, g->rb_.Get(), euler);
      },
      end, 360.f / speed);
  tween->SetEase(engine::Ease::Linear).SetLoops(loop_ ? -1 : 1, engine::LoopType::Restart);
  tween->Pause();
  selfTween_ = std::move(tween);
}

void RotateGimmick::SetupOffAnimation() {
  if (selfTween_) selfTween_->Kill();
  selfTween_.reset();
  if (selfOffTween_) selfOffTween_->Kill();
  selfOffTween_.reset();
  const float speed = Speed();
  if (!(speed > 0.f)) return;
  // The Euler difference is turned literally, not along the shortest way.
  const engine::Vector3 from = transform().localEulerDegrees();
  const engine::Vector3 home = defaultLocalEulerAngles_;
  engine::Ref<RotateGimmick> self(this);
  auto tween = engine::TweenProperty(
      transform(), [from](engine::Transform&) { return from; },
      [self](engine::Transform& t, engine::Vector3 euler) {
        if (RotateGimmick* g = self.Get()) RotateLocal(t, g->rb_.Get(), euler);
      },
      home, 360.f / speed);
  tween->SetEase(engine::Ease::Linear);
  tween->OnComplete([self, home] {
    if (RotateGimmick* g = self.Get()) g->transform().SetLocalEulerDegrees(home);
  });
  tween->Pause();
  selfOffTween_ = std::move(tween);
}

void RotateGimmick::ProcessEnterAction(ICharacterActor&) {
  if (onTouch_ && selfTween_) selfTween_->Play();
}

void RotateGimmick::OnFixedStep() {
  engine::RigidBody* body = rb_.Get();
  if (!body) return;
  // The limit is a squared length, so drift under 0.00001 units is left alone.
  if ((transform().localPosition() - defaultLocalPosition_).squaredLength() < 1e-10f) return;
  const engine::Transform* parent = transform().parent();
  body->MovePosition(parent ? parent->TransformPoint(defaultLocalPosition_) : defaultLocalPosition_);
}

void RotateGimmick::OnDestroy() { SwitchGimmickBase::OnDestroy(); }

}  // namespace hv

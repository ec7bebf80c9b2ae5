/*
 * Builds the tweens that carry a node away from its home position and back, and feeds their values
 * to a kinematic body. Init records the home pose at once; SetUp waits for the import, adds the
 * body, and then either leaves the mover to its switch or builds the forward tween and starts it
 * in the shared phase. SetupAnimation and SetupOffAnimation return paused tweens, and building one
 * discards the earlier forward tween. Positions are handled in the parent's space and turned into
 * world space only when the body is moved.
 */
#include "Core/World/Gimmick/Launch/MoveGimmick.h"

#include "Core/Records/Extensions/RigidbodyTweenExtensions.h"
#include "Core/Records/Extensions/TransformExtension.h"
#include "Core/World/Gimmick/GimmickSettings.h"
#include "Core/World/Gimmick/Launch/MotionPath.h"

#include "engine/Async/Waits.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/ValueTween.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace hv {

MoveGimmick::MoveGimmick(const MoveGimmick& other)
    : SwitchGimmickBase(other),
      direction_(other.direction_),
      moveType_(other.moveType_),
      loop_(other.loop_),
      turn_(other.turn_),
      distance_(other.distance_) {
  // The base copies the settings; a copy builds tweens of its own.
  selfTween_.reset();
  selfOffTween_.reset();
}

void MoveGimmick::SetDistance(float distance) {
  if (gimmick::AcceptFinite("MoveGimmick", *this, distance, "distance")) distance_ = distance;
}

void MoveGimmick::Init(engine::ReadOnlyReactiveProperty<bool> isCompleteReactiveProperty) {
  // Taken before the wait: the tweens start from or return to this pose, and OnFixedStep compares
  // the rotation with it.
  defaultLocalPosition_ = transform().localPosition();
  defaultLocalRotation_ = transform().localRotation();
  SetUp(std::move(isCompleteReactiveProperty)).Forget();
}

void MoveGimmick::Init(bool isAreaImportCompleted) {
  engine::ReactiveProperty<bool> completed(isAreaImportCompleted);
  Init(completed.AsReadOnly());
}

void MoveGimmick::CopyFrom(const ICopyableGimmick& source) {
  // The cast yields null for another kind of gimmick, which leaves this one unchanged. Direction,
  // type and distance enter a tween when it is built, so one that exists keeps its old path.
  const auto* other = dynamic_cast<const MoveGimmick*>(&source);
  if (!other) return;
  CopySwitchSettings(*other);
  direction_ = other->direction_;
  moveType_ = other->moveType_;
  loop_ = other->loop_;
  turn_ = other->turn_;
  distance_ = other->distance_;
}

engine::Task<void> MoveGimmick::SetUp(engine::ReadOnlyReactiveProperty<bool> isComplete) {
  auto completed = engine::WaitUntil([isComplete] { return isComplete.Value(); }, DestroyToken());
  co_await completed;
  isParentMoving_ = IsParentMoving();
  engine::RigidBody* body = GetComponent<engine::RigidBody>();
  // The body must be in place before a tween plays, because MoveLocal falls back to writing the
  // transform without one.
  if (!body) body = object().AddComponent<engine::RigidBody>();
  body->SetKinematic(true);
  rb_ = body;
  SetUpSwitch();
  // A switch-linked mover rests until its switch plays it.
  if (IsSwitchLinked()) co_return;
  SetupAnimation();
  // A speed of 0 or less builds no tween, so there is no phase to join.
  if (!selfTween_) co_return;
  auto synchro = SynchroMove(LoopPeriod());
  co_await synchro;
  SetBackgroundResume();
}

float MoveGimmick::LoopPeriod() const {
  // Written as a negation so that NaN is caught along with 0 and negative speeds, before the
  // division.
  if (!(Speed() > 0.f)) return 0.f;
  // Distance 4 at speed 2 takes 2 s, or 4 s with the way back.
  const float trip = distance_ / Speed();
  return turn_ ? trip * 2.f : trip;
}

void MoveGimmick::MoveLocal(engine::Vector3 local) {
  if (engine::RigidBody* body = rb_.Get()) {
    const engine::Transform* parent = transform().parent();
    // MovePosition takes a world position; without a parent the local one is already that.
    body->MovePosition(parent ? parent->TransformPoint(local) : local);
  } else {
    transform().SetLocalPosition(local);
  }
}

void MoveGimmick::SetupAnimation() {
  if (selfTween_) selfTween_->Complete();
  selfTween_.reset();
  // The squared limit 1e-10 stands for a distance of 0.00001, so smaller offsets are left alone.
  if ((transform().localPosition() - defaultLocalPosition_).squaredLength() >= 1e-10f) {
    transform().SetLocalPosition(defaultLocalPosition_);
  }
  const float speed = Speed();
  if (!(speed > 0.f)) return;
  const engine::Vector3 d =
      TransformExtension::LocalEulerAnglesToDirectionVector(transform(), ExtraOptions::Axis::ToVector(direction_));
  const float duration = distance_ / speed;
  const engine::Vector3 origin = defaultLocalPosition_;
  // The tween's callbacks hold a checked reference, because they may run after the gimmick is
  // destroyed.
  engine::Ref<MoveGimmick> self(this);
  std::shared_ptr<engine::Tween> tween;
  if (moveType_ == ExtraOptions::Move::Type::Parabolic) {
    // The node's world pitch is the throwing angle. Height comes from the throw formula alone,
    // while d adds only its x and z shares, in equal steps.
    const float angle = transform().eulerDegrees().x;
    std::vector<engine::Vector3> points;
    points.reserve(kParabolicPoints);
    for (int i = 0; i < kParabolicPoints; ++i) {
      const float step = static_cast<float>(i);
      points.push_back(origin + CalculateParabolicPath(angle, speed, duration * step / kParabolicPoints,
                                                       d.x * distance_ / kParabolicPoints * step,
                                                       d.z * distance_ / kParabolicPoints * step));
    }
    // The tween runs a fraction from 0 to 1 and the path turns it into a point by length, so the
    // pace comes from the easing and not from the spacing of the points.
    auto path = std::make_shared<MotionPath>(std::move(points));
    tween = engine::TweenProperty(
        transform(), [](engine::Transform&) { return 0.f; },
        [self, path](engine::Transform&, float s) {
          if (MoveGimmick* g = self.Get()) g->MoveLocal(path->At(s));
        },
        1.f, duration);
    tween->SetEase(engine::Ease::OutQuad);
  } else {
    const engine::Vector3 end = origin + d * distance_;
    tween = engine::TweenProperty(
        transform(), [origin](engine::Transform&) { return origin; },
        [self](engine::Transform&, engine::Vector3 p) {
          if (MoveGimmick* g = self.Get()) g->MoveLocal(p);
        },
        end, duration);
    tween->SetEase(engine::Ease::Linear);
  }
  // One Yoyo loop is a single trip, so with turn set but loop off the mover stops at the far end.
  tween->SetLoops(loop_ ? -1 : 1, turn_ ? engine::LoopType::Yoyo : engine::LoopType::Restart);
  tween->Pause();
  selfTween_ = std::move(tween);
}

void MoveGimmick::SetupOffAnimation() {
  // Killed rather than completed, so that the way back starts where the node is now.
  if (selfTween_) selfTween_->Kill();
  selfTween_.reset();
  if (selfOffTween_) selfOffTween_->Kill();
  selfOffTween_.reset();
  const engine::Vector3 from = transform().localPosition();
  const float r = (from - defaultLocalPosition_).magnitude();
  const float speed = Speed();
  // No way back is needed at home, and no duration exists without speed. Otherwise 3 m at speed 2
  // takes 1.5 s.
  if (r == 0.f || !(speed > 0.f)) return;
  const engine::Vector3 home = defaultLocalPosition_;
  engine::Ref<MoveGimmick> self(this);
  auto tween = engine::TweenProperty(
      transform(), [from](engine::Transform&) { return from; },
      [self](engine::Transform&, engine::Vector3 p) {
        if (MoveGimmick* g = self.Get()) g->MoveLocal(p);
      },
      home, r / speed);
  tween->SetEase(engine::Ease::Linear);
  // Writes home straight to the transform, so the resting position carries no rounding from the
  // parent's transform and the exact r == 0 test holds next time.
  tween->OnComplete([self, home] {
    if (MoveGimmick* g = self.Get()) g->transform().SetLocalPosition(home);
  });
  tween->Pause();
  selfOffTween_ = std::move(tween);
}

// For 30 degrees, velocity 5 and 1 s the height is 5 * 0.5 - 4.905 = -2.405. x and z pass through
// unchanged.
engine::Vector3 MoveGimmick::CalculateParabolicPath(float angle, float velocity, float time, float x, float z) {
  constexpr float kGravity = 9.81f;
  const float radians = angle * std::numbers::pi_v<float> / 180.f;
  return {x, velocity * time * std::sin(radians) - 0.5f * kGravity * time * time, z};
}

void MoveGimmick::OnFixedStep() {
  engine::RigidBody* body = rb_.Get();
  // The reference stays empty until SetUp has run, so no rotation is held before the import
  // completes.
  if (!body) return;
  // The dot product is the cosine of half the angle between the rotations, so a deviation below
  // about 0.16 degrees is ignored.
  if (engine::Quaternion::Dot(transform().localRotation(), defaultLocalRotation_) > 0.999999f) return;
  const engine::Transform* parent = transform().parent();
  body->MoveRotation(parent ? defaultLocalRotation_ * parent->rotation() : defaultLocalRotation_);
}

void MoveGimmick::OnDestroy() { SwitchGimmickBase::OnDestroy(); }

}  // namespace hv

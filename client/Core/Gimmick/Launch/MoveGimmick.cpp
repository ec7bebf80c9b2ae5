/*
 * Moves a node from its rest position along a line or parabola by means of a tween that feeds
 * local positions to a kinematic body. Init records the rest pose, then SetUp waits for the area
 * import, prepares the body and, for a mover without a tag, builds the tween and starts it at the
 * phase the clock gives. A tagged mover stops after the body is ready. SetupOffAnimation replaces
 * the motion with a straight trip home. Both builders leave their tween paused, and leave none
 * when the speed is not positive, so a caller has to test for one.
 */
#include "Core/Gimmick/Launch/MoveGimmick.h"

#include "Core/Extensions/RigidbodyTweenExtensions.h"
#include "Core/Extensions/TransformExtension.h"
#include "Core/Gimmick/GimmickClock.h"
#include "Core/Gimmick/GimmickSettings.h"
#include "Core/Gimmick/Launch/MotionPath.h"
#include "Core/Gimmick/Launch/RotateGimmick.h"
#include "Core/Gimmick/Shared/GimmickService.h"

#include "Base/ServiceLocator.h"

#include "engine/Async/Waits.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/ValueTween.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace hv {

// Copies the settings but not the rest pose, body or tweens, which belong to one node, so a clone
// needs its own Init.
MoveGimmick::MoveGimmick(const MoveGimmick& other)
    : CharacterDetector(other),
      direction_(other.direction_),
      moveType_(other.moveType_),
      loop_(other.loop_),
      turn_(other.turn_),
      distance_(other.distance_),
      speed_(other.speed_),
      delay_(other.delay_),
      tag_(other.tag_) {}

void MoveGimmick::SetDistance(float distance) {
  if (gimmick::AcceptFinite("MoveGimmick", *this, distance, "distance")) distance_ = distance;
}
void MoveGimmick::SetSpeed(float speed) {
  if (gimmick::AcceptFinite("MoveGimmick", *this, speed, "speed")) speed_ = speed;
}
void MoveGimmick::SetDelay(float delay) {
  if (gimmick::AcceptFinite("MoveGimmick", *this, delay, "delay")) delay_ = delay;
}

// The rest pose has to be recorded before any motion starts, because SetupAnimation measures its
// path from it and SetupOffAnimation returns to it. SetUp then runs on its own and Init does not
// wait for it.
void MoveGimmick::Init(engine::ReadOnlyReactiveProperty<bool> isCompleteReactiveProperty) {
  defaultLocalPosition_ = transform().localPosition();
  defaultLocalRotation_ = transform().localRotation();
  SetUp(std::move(isCompleteReactiveProperty)).Forget();
}

void MoveGimmick::Init(bool isAreaImportCompleted) {
  engine::ReactiveProperty<bool> completed(isAreaImportCompleted);
  Init(completed.AsReadOnly());
}

// A source of another type is ignored. A tween that is already built keeps its old path and timing
// until SetupAnimation runs again.
void MoveGimmick::CopyFrom(const ICopyableGimmick& source) {
  const auto* other = dynamic_cast<const MoveGimmick*>(&source);
  if (!other) return;
  tag_ = other->tag_;
  delay_ = other->delay_;
  speed_ = other->speed_;
  direction_ = other->direction_;
  moveType_ = other->moveType_;
  loop_ = other->loop_;
  turn_ = other->turn_;
  distance_ = other->distance_;
}

engine::Task<void> MoveGimmick::SetUp(engine::ReadOnlyReactiveProperty<bool> isComplete) {
  auto completed = engine::WaitUntil([isComplete] { return isComplete.Value(); });
  co_await completed;
  auto* gimmicks = ServiceLocator::Get<GimmickService>();
  const engine::Transform* parent = transform().parent();
  isParentMoving_ = parent && (gimmicks->GetGimmick<MoveGimmick>(parent) || gimmicks->GetGimmick<RotateGimmick>(parent));
  engine::RigidBody* body = GetComponent<engine::RigidBody>();
  if (!body) body = object().AddComponent<engine::RigidBody>();
  // A kinematic body is not pushed by forces or gravity, so the motion stays with MovePosition.
  body->SetKinematic(true);
  rb_ = body;
  // A switch-linked mover rests until its switch plays it.
  if (!gimmick::IsBlank(tag_)) co_return;
  SetupAnimation();
  if (selfTween_) SynchroMove(LoopPeriod());
}

// Seconds until the motion repeats: distance 6 at speed 2 is a 3 s trip, or 6 s with turn_, which
// adds the way back. A speed that is not positive gives 0 instead of a division by zero.
float MoveGimmick::LoopPeriod() const {
  if (!(speed_ > 0.f)) return 0.f;
  const float trip = distance_ / speed_;
  return turn_ ? trip * 2.f : trip;
}

// The body wants a world position, so the local point goes through the parent's transform as it is
// at this moment; the path thereby follows a parent that moves itself.
void MoveGimmick::MoveLocal(engine::Vector3 local) {
  if (engine::RigidBody* body = rb_.Get()) {
    const engine::Transform* parent = transform().parent();
    body->MovePosition(parent ? parent->TransformPoint(local) : local);
  } else {
    transform().SetLocalPosition(local);
  }
}

void MoveGimmick::SetupAnimation() {
  if (selfTween_) selfTween_->Complete();
  selfTween_.reset();
  // Puts the node back at rest, since an earlier tween may have left it elsewhere. The limit is a
  // squared length: offsets below 0.00001 units are not rewritten.
  if ((transform().localPosition() - defaultLocalPosition_).sqrMagnitude() >= 1e-10f) {
    transform().SetLocalPosition(defaultLocalPosition_);
  }
  if (!(speed_ > 0.f)) return;
  const engine::Vector3 d =
      TransformExtension::LocalEulerAnglesToDirectionVector(transform(), ExtraOptions::Axis::ToVector(direction_));
  const float duration = distance_ / speed_;
  const engine::Vector3 origin = defaultLocalPosition_;
  // The setters below can outlive the gimmick, so they hold a Ref and do nothing once it is empty.
  engine::Ref<MoveGimmick> self(this);
  std::shared_ptr<engine::Tween> tween;
  if (moveType_ == ExtraOptions::Move::Type::Parabolic) {
    const float angle = transform().eulerDegrees().x;
    std::vector<engine::Vector3> points;
    points.reserve(kParabolicPoints);
    for (int i = 0; i < kParabolicPoints; ++i) {
      const float step = static_cast<float>(i);
      // Sample i lies at the fraction i / kParabolicPoints of the trip, in time as in horizontal
      // distance. The height comes from the throw formula alone, so d.y plays no part.
      points.push_back(origin + CalculateParabolicPath(angle, speed_, duration * step / kParabolicPoints,
                                                       d.x * distance_ / kParabolicPoints * step,
                                                       d.z * distance_ / kParabolicPoints * step));
    }
    auto path = std::make_shared<MotionPath>(std::move(points));
    // The tween runs a bare fraction from 0 to 1 and the path turns it into a point, so the easing
    // shapes the progress along the whole curve.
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
  // A count of -1 repeats without end. Yoyo plays every second loop backwards, which is why
  // LoopPeriod counts two trips when turn_ is set.
  tween->SetLoops(loop_ ? -1 : 1, turn_ ? engine::LoopType::Yoyo : engine::LoopType::Restart);
  tween->Pause();
  selfTween_ = std::move(tween);
}

// Clears both tweens first so that two never drive the node at once. The trip home keeps the
// normal speed: 3 units away at speed 2 takes 1.5 s. A node already at rest gets no tween.
void MoveGimmick::SetupOffAnimation() {
  if (selfTween_) selfTween_->Kill();
  selfTween_.reset();
  if (selfOffTween_) selfOffTween_->Kill();
  selfOffTween_.reset();
  const engine::Vector3 from = transform().localPosition();
  const float r = (from - defaultLocalPosition_).magnitude();
  if (r == 0.f || !(speed_ > 0.f)) return;
  const engine::Vector3 home = defaultLocalPosition_;
  engine::Ref<MoveGimmick> self(this);
  auto tween = engine::TweenProperty(
      transform(), [from](engine::Transform&) { return from; },
      [self](engine::Transform&, engine::Vector3 p) {
        if (MoveGimmick* g = self.Get()) g->MoveLocal(p);
      },
      home, r / speed_);
  tween->SetEase(engine::Ease::Linear);
  // The last write goes straight to the transform, so the node ends on the exact rest position.
  tween->OnComplete([self, home] {
    if (MoveGimmick* g = self.Get()) g->transform().SetLocalPosition(home);
  });
  tween->Pause();
  selfOffTween_ = std::move(tween);
}

// Starts the tween at the clock's phase. With distance 6, speed 2 and a looping return trip the
// period is 6 s: 20 s into the year gives phase 2, 4 units out on a straight path; 16 s gives
// phase 4, again 4 units out but heading back.
void MoveGimmick::SynchroMove(float duration) {
  if (!selfTween_) return;
  const double passed = GimmickClock::PassedTime(duration);
  selfTween_->Goto(static_cast<float>(passed), /*andPlay=*/true);
}

// Only the height is computed; x and z pass through. Angle 30, velocity 10 and time 0.5 give 2.5 -
// 1.226, about 1.274.
engine::Vector3 MoveGimmick::CalculateParabolicPath(float angle, float velocity, float time, float x, float z) {
  constexpr float kGravity = 9.81f;
  const float radians = angle * std::numbers::pi_v<float> / 180.f;
  return {x, velocity * time * std::sin(radians) - 0.5f * kGravity * time * time, z};
}

void MoveGimmick::OnFixedStep() {
  engine::RigidBody* body = rb_.Get();
  if (!body) return;
  if (engine::Quaternion::Dot(transform().localRotation(), defaultLocalRotation_) > 0.999999f) return;
  const engine::Transform* parent = transform().parent();
  body->MoveRotation(parent ? defaultLocalRotation_ * parent->rotation() : defaultLocalRotation_);
}

void MoveGimmick::OnDestroy() {
  if (selfTween_) selfTween_->Kill();
  if (selfOffTween_) selfOffTween_->Kill();
}

}  // namespace hv

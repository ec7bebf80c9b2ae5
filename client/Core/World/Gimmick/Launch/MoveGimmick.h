#pragma once
// MoveGimmick: carries a node back and forth along a straight line or a throw
// parabola in its local frame, through its kinematic body so that what stands on it
// is carried. Without a switch it plays from the moment the area import completes,
// in phase with every other client by the wall clock.
//
//   move->SetDirection("x"); move->SetType("straight"); move->SetDistance(4);
//   move->SetSpeed(2); move->SetLoop(true); move->SetTurn(true);
//   move->Init(areaImporter->IsCompleteReactiveProperty());   // out and back every 4 s
//
// Speed, Delay, Tag, the condition and the stop behaviour are the switch base's.
// Main thread only.

#include "Core/Records/Area/ExtraOptions.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"
#include "Core/World/Gimmick/Switch/SwitchGimmickBase.h"

#include "engine/Async/Task.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Tween/Tween.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class RigidBody;
}

namespace hv {

class MoveGimmick : public SwitchGimmickBase, public IMovingPlatformGimmick, public ICopyableGimmick {
 public:
  // Points of the parabolic path; the last is at 99/100 of the way.
  static constexpr int kParabolicPoints = 100;

  MoveGimmick() = default;
  MoveGimmick(const MoveGimmick& other);
  HV_CLONEABLE(MoveGimmick)

  /* SETTINGS (the importer's; text properties convert with ExtraOptions; non-finite
     numbers are refused with a log line) */
  std::string Direction() const { return ExtraOptions::Axis::ToString(direction_); }
  void SetDirection(std::string_view axisText) { direction_ = ExtraOptions::Axis::ToEnum(axisText); }
  std::string Type() const { return ExtraOptions::Move::ToString(moveType_); }
  void SetType(std::string_view moveText) { moveType_ = ExtraOptions::Move::ToEnum(moveText); }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Turn() const { return turn_; }
  void SetTurn(bool turn) { turn_ = turn; }
  float Distance() const { return distance_; }
  void SetDistance(float distance);
  // Speed (metres per second; 0 or less: no motion), Delay, Tag, the condition and
  // the stop behaviour come from the switch base.

  /* LIFECYCLE */
  void Init(engine::ReadOnlyReactiveProperty<bool> isCompleteReactiveProperty);
  void Init(bool isAreaImportCompleted) override;
  // Takes the settings of another MoveGimmick; anything else is ignored.
  void CopyFrom(const ICopyableGimmick& source) override;

  /* MOTION */
  // Builds the forward tween, paused; none for a speed of 0 or less.
  void SetupAnimation() override;
  // Builds the tween back to the default position, paused; none when it is there.
  void SetupOffAnimation() override;
  // One trip's time, doubled for a back-and-forth: the period of the shared phase.
  float LoopPeriod() const;

  // (x, velocity t sin(angle) - g t^2 / 2, z), angle in degrees, g = 9.81.
  static engine::Vector3 CalculateParabolicPath(float angle, float velocity, float time, float x, float z);

  engine::Vector3 DefaultLocalPosition() const { return defaultLocalPosition_; }

 protected:
  void OnFixedStep() override;
  void OnDestroy() override;

 private:
  engine::Task<void> SetUp(engine::ReadOnlyReactiveProperty<bool> isComplete);
  void MoveLocal(engine::Vector3 local);

  ExtraOptions::Axis::AxisType direction_ = ExtraOptions::Axis::AxisType::None;
  ExtraOptions::Move::Type moveType_ = ExtraOptions::Move::Type::None;
  engine::Ref<engine::RigidBody> rb_;
  engine::Quaternion defaultLocalRotation_ = engine::Quaternion::Identity();
  engine::Vector3 defaultLocalPosition_;
  bool loop_ = false;
  bool turn_ = false;
  float distance_ = 0.f;
};

}  // namespace hv

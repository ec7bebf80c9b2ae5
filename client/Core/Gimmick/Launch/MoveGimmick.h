#pragma once
// MoveGimmick: carries a node back and forth along a straight line or a throw
// parabola in its local frame, kept in phase on every client by the wall clock or
// played by a named switch.

#include "Core/Data/Area/ExtraOptions.h"

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"

#include <string>
#include <string_view>

namespace hv {

class MoveGimmick : public engine::Behaviour {
 public:
  MoveGimmick() = default;
  MoveGimmick(const MoveGimmick& other);
  HV_CLONEABLE(MoveGimmick)

  /* SETTINGS (the importer's; text properties convert with ExtraOptions) */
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

  void Init(engine::ReadOnlyReactiveProperty<bool> isCompleteReactiveProperty);

  // (x, velocity t sin(angle) - g t^2 / 2, z), angle in degrees, g = 9.81.
  static engine::Vector3 CalculateParabolicPath(float angle, float velocity, float time, float x, float z);

 protected:
  ExtraOptions::Axis::AxisType direction_ = ExtraOptions::Axis::AxisType::None;
  ExtraOptions::Move::Type moveType_ = ExtraOptions::Move::Type::None;
  engine::Quaternion defaultLocalRotation_ = engine::Quaternion::identity();
  engine::Vector3 defaultLocalPosition_;
  bool loop_ = false;
  bool turn_ = false;
  float distance_ = 0.f;
};

}  // namespace hv

#pragma once
// LaunchGimmick: throws a player character that touches the node along one of the
// node's axes (turned by the node's world angles), optionally spinning it until it
// lands. The effect stays on the touching user's device: nothing is sent.

#include "Core/Data/Area/ExtraOptions.h"

#include "engine/Math/Vector3.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"
#include "engine/Tween/Tween.h"

#include <string>
#include <string_view>

namespace hv {

class LaunchGimmick : public engine::Behaviour {
 public:
  LaunchGimmick() = default;
  LaunchGimmick(const LaunchGimmick& other);
  HV_CLONEABLE(LaunchGimmick)

  /* SETTINGS (the importer's; non-finite numbers are refused with a log line) */
  ExtraOptions::Axis::AxisType Direction() const { return direction_; }
  void SetDirection(ExtraOptions::Axis::AxisType direction) { direction_ = direction; }
  void SetDirection(std::string_view axisText) { direction_ = ExtraOptions::Axis::ToEnum(axisText); }
  float Power() const { return power_; }
  void SetPower(float power);
  bool Twist() const { return twist_; }
  void SetTwist(bool twist) { twist_ = twist; }

  void Init(engine::ReadOnlyReactiveProperty<bool> isAreaImportCompleted);

  // Direction turned by the node's world angles, times sqrt(Power) times the local
  // character's jump speed: Power 4 with jump speed 10 gives 20 m/s.
  engine::Vector3 CalculateAddVelocity() const;
  engine::Vector3 LaunchVelocity() const { return launchVelocity_; }
  const std::string& TweenId() const { return tweenId_; }

 protected:
  float power_ = 0.f;
  bool twist_ = false;
  ExtraOptions::Axis::AxisType direction_ = ExtraOptions::Axis::AxisType::None;
  engine::Vector3 launchVelocity_;
  std::string tweenId_ = "TwistCharacterAnim";
  engine::Vector3 defaultLocalPosition_;
  bool isParentMoving_ = false;
};

}  // namespace hv

#pragma once
// SwingGimmick: swings a node to and fro about one axis, `Angle` degrees from end to
// end at `Speed` degrees per second (0 means 60), eased by a sine. Alone it swings for
// ever in step with every visitor (its phase comes from the wall clock, one period
// being a swing there and back); linked to a switch it starts and stops with it.
// On a moving parent it rides along with the parent.
//
//   auto* swing = node->AddComponent<hv::SwingGimmick>();
//   swing->SetAxis("x"); swing->SetAngle(60);
//   swing->Init(importer->IsComplete()).Forget();
//
// Main thread only; the motion advances in the physics step.

#include "Core/Records/Area/ExtraOptions.h"
#include "Core/World/Gimmick/Switch/SwitchGimmickBase.h"

#include "engine/Math/Vector3.h"
#include "engine/Reactive/ReactiveProperty.h"

#include <cstdint>
#include <string_view>

namespace hv {

class SwingGimmick : public SwitchGimmickBase, public IMovingPlatformGimmick {
 public:
  using AxisType = ExtraOptions::Axis::AxisType;
  static constexpr float kDefaultSpeed = 60.f;

  void SetAxis(std::string_view text) { axis_ = ExtraOptions::Axis::ToEnum(text); }
  AxisType Axis() const { return axis_; }
  void SetAngle(int32_t degrees) { angle_ = degrees; }
  int32_t Angle() const { return angle_; }

  engine::Task<void> Init(engine::ReadOnlyReactiveProperty<bool> isCompleteReactiveProperty);

  engine::Vector3 DefaultLocalEulerAngles() const { return defaultLocalEulerAngles_; }
  // Seconds of one way from end to end.
  float OneWaySeconds() const { return Speed() > 0 ? static_cast<float>(angle_) / Speed() : 0.f; }

 protected:
  void SetupAnimation() override;
  void SetupOffAnimation() override;
  void OnFixedStep() override;

 private:
  AxisType axis_ = AxisType::None;
  int32_t angle_ = 0;
  engine::Vector3 defaultLocalEulerAngles_;
  engine::Vector3 defaultLocalPosition_;
  bool hasBody_ = false;
};

}  // namespace hv

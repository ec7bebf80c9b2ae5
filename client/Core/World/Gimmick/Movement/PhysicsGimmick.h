#pragma once
// PhysicsGimmick: a node the player can push to turn about one axis, within MaxAngle
// degrees either side of its start angle; each physics step turns it back to the limit
// it passed. Axis None leaves a free body without limits.
//
//   auto* flap = node->AddComponent<hv::PhysicsGimmick>();
//   flap->SetAxis("z"); flap->SetMass(5); flap->SetMaxAngle(30);
//   flap->Init();
//
// Main thread only; the limit is kept in the physics step.

#include "Core/Records/Area/ExtraOptions.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"

#include "engine/Scene/Component.h"

#include <cstdint>
#include <string_view>

namespace hv {

class PhysicsGimmick : public engine::Behaviour, public IGimmick {
 public:
  using AxisType = ExtraOptions::Axis::AxisType;

  void SetAxis(std::string_view text) { axis_ = ExtraOptions::Axis::ToEnum(text); }
  AxisType Axis() const { return axis_; }
  void SetMass(float mass) { mass_ = mass; }
  void SetMaxAngle(int32_t degrees) { maxAngle_ = degrees; }
  void Init();

  engine::Transform& Owner() override { return transform(); }
  int32_t MinAngle() const { return minAngle_; }
  // After Init: the upper limit itself.
  int32_t MaxAngle() const { return maxAngle_; }
  float Mass() const { return mass_; }

 protected:
  void OnFixedStep() override;

 private:
  // The component of the local Euler angles (0..360) about the axis; reversed axes
  // read their plain axis.
  float LocalAngle() const;
  void TurnTo(float limit);

  AxisType axis_ = AxisType::None;
  int32_t minAngle_ = 0;
  float mass_ = 0.f;
  int32_t maxAngle_ = 0;
  bool initialized_ = false;
};

}  // namespace hv
